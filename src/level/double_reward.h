// The doubled level reward that a rewarded ad pays on a level-complete panel, said once for the
// shooting and cannon controllers: the balance takes the reward at once, the panel's text then
// counts up to the double. A game that quits during the count-up has been paid.
#pragma once
#include "engine/ref.h"
#include "engine/routine.h"

namespace rs {

class Behaviour;
class Text;

// Reads the reward `rewardText` shows (a whole number; anything else, or below 0, counts as 0),
// adds it once more to the balance under `balanceKey` (the base reward was paid when the level
// was won) and starts the count-up on `owner`.
void payDoubledReward(Behaviour& owner, Ref<Text> rewardText, const char* balanceKey);

// AddTotalCoinsText: `text` climbs from currentCoins to afterCoins over about 0.83 s of game time
// (whole numbers, cut towards zero), then shows afterCoins. It only shows; nothing is paid here.
Routine AddTotalCoinsText(Ref<Text> text, int currentCoins, int afterCoins);

}  // namespace rs
