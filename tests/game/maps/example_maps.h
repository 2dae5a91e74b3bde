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

}  // namespace tc
