// Example maps the map tests and the end-to-end tests share.
#pragma once

namespace tc {

// Two rooms: dig to a key, open the door, take the crown.
inline constexpr const char* kTwoRoomMap =
    "// Two rooms: dig to a key, open the door, take the crown.\n"
    "ground: Dirt\n"
    "map:\n"
    "##########\n"
    "#__C_____#\n"
    "#........#\n"
    "#####D####\n"
    "#..K.....#\n"
    "#___P____#\n"
    "##########\n";

// Three rooms from the bottom: the player's with Key2, the rival's with Key1, and the crown's.
inline constexpr const char* kRivalBeyondTheDoorMap =
    "rivals: 1\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "###D###\n"
    "#.K.R.#\n"
    "###D###\n"
    "#.K...#\n"
    "#__P__#\n"
    "#######\n";

}  // namespace tc
