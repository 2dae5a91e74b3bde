// Racers: the characters in the race as the world sees them — the player and the rivals its
// director lists — for world objects that look for whom to hit without asking which kind it is.
#pragma once

#include <vector>

namespace tc {

class Character;

// The player of the level, when it has one.
Character* PlayerCharacter();
// The rivals still in the race, in the director's order (which settles every tie); none in a level
// without a director.
std::vector<Character*> RivalCharacters();
// The same into `rivals`, whose room is kept: for callers that ask every frame.
void GatherRivalCharacters(std::vector<Character*>& rivals);

}  // namespace tc
