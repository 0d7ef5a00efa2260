/*
 * Pays a level reward a second time and animates the panel text up to the doubled figure. The
 * amount is read back from the text itself, so it must be read before the count-up starts to
 * rewrite that text.
 */
#include "level/double_reward.h"

#include <charconv>
#include <string>

#include "core/balance.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace rs {

namespace {
int shownReward(const Text* text) {
    if (!text) return 0;
    const std::string& s = text->text;
    int c = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), c);
    // The whole text must be a number: "250" gives 250, while "250 x" and an empty text give 0.
    if (ec != std::errc() || end != s.data() + s.size() || c < 0) return 0;
    return c;
}
}  // namespace

void payDoubledReward(Behaviour& owner, Ref<Text> rewardText, const char* balanceKey) {
    const int shown = shownReward(rewardText.get());
    const int doubled = addToBalance(shown, shown);
    // Half the doubled amount: the shown reward, or a little less where the double saturates.
    Prefs::setInt(balanceKey, addToBalance(Prefs::getInt(balanceKey), doubled / 2));
    owner.startRoutine(AddTotalCoinsText(rewardText, shown, doubled));
}

Routine AddTotalCoinsText(Ref<Text> text, int currentCoins, int afterCoins) {
    float t = 0.f;
    while (t < 1.f) {
        if (text)
            text->text = std::to_string(
                static_cast<long long>(currentCoins + (static_cast<double>(afterCoins) - currentCoins) * t));
        t += Time::deltaTime() * 1.2f;
        co_await nextFrame();
    }
    // The loop ends without drawing t = 1, so the exact figure is set here.
    if (text) text->text = std::to_string(afterCoins);
}

}  // namespace rs
