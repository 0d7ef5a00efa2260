/*
 * Pays a finished rewarded ad through the controller registered for the active scene. Controllers
 * enter and leave a shared list; dispatchReward checks that the scene can pay, finds its receiver
 * there and casts it to the menu or level interface to call the paying operation. Each successful
 * payment is also recorded in the service world.
 */
#include "ads/reward_dispatch.h"

#include <vector>

#include "ads/reward_receiver.h"
#include "core/play_mode.h"
#include "core/scene_names.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "platform/service_world.h"

namespace rs {

namespace {
struct Entry {
    // A raw pointer, which cannot tell when its object is gone; `owner` tells that, so test it
    // before using this one.
    RewardReceiver* receiver;
    Ref<Object> owner;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}

constexpr int kFreeCash = 200;
constexpr int kFreeGems = 5;

// A value beyond the name table prints as its number, so logging never indexes past the end.
std::string typeName(RewardAdType t) {
    auto names = enumNames(t);
    auto i = static_cast<size_t>(t);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(t));
}

RewardReceiver* receiverFor(const std::string& scene) {
    auto& all = entries();
    // Entries with a dead owner go first, because the loop below calls through the raw receiver
    // pointer.
    std::erase_if(all, [](const Entry& e) { return !e.owner; });
    // Searched from the newest back: when two live receivers serve the same scene, the later
    // registration wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->receiver->rewardScene() == scene) return it->receiver;
    return nullptr;
}

bool paid() {
    ServiceWorld::get().recordRewardPaid();
    return true;
}
}  // namespace

void registerRewardReceiver(RewardReceiver* receiver, Object* owner) {
    // Removing an earlier entry keeps each receiver listed once and moves a repeated registration
    // to the end, where the search starts.
    unregisterRewardReceiver(receiver);
    entries().push_back({receiver, Ref<Object>(owner)});
}

void unregisterRewardReceiver(RewardReceiver* receiver) {
    std::erase_if(entries(), [receiver](const Entry& e) { return e.receiver == receiver; });
}

void clearRewardReceivers() { entries().clear(); }

bool dispatchReward(RewardAdType type, const std::string& scene) {
    bool menu = scene == scenes::MainMenu;
    bool level = playModeOfScene(scene) != nullptr;
    if (!menu && !level) {
        Log::warning("reward " + typeName(type) + " completed in scene \"" + scene + "\", which pays no rewards");
        return false;
    }
    RewardReceiver* r = receiverFor(scene);
    if (!r) {
        Log::warning("reward " + typeName(type) + " completed in " + scene + ", but no controller there takes rewards");
        return false;
    }
    if (menu) {
        // A receiver of the wrong kind gives null here; the type tests below then fall through to
        // a log line and false.
        auto* m = dynamic_cast<MenuRewardReceiver*>(r);
        if (m && type == RewardAdType::FixedCoins) {
            m->GiveFreeCash(kFreeCash);
            return paid();
        }
        if (m && type == RewardAdType::FreeGems) {
            m->GiveFreeGems(kFreeGems);
            return paid();
        }
        if (type == RewardAdType::DoubleCoins) {
            // The menu holds no level result to double.
            Log::warning("reward DoubleCoins completed in MainMenu: there is no level reward to double; nothing paid");
            return false;
        }
        Log::info("reward " + typeName(type) + " pays nothing in MainMenu");
        return false;
    }
    auto* l = dynamic_cast<LevelRewardReceiver*>(r);
    if (!l) return false;
    switch (type) {
        case RewardAdType::DoubleCoins:
            l->payDoubleReward();
            // Hidden after the payment, so that the same result cannot be doubled again from this
            // button; a controller may return null.
            if (GameObject* b = l->doubleRewardButton()) b->setActive(false);
            return paid();
        case RewardAdType::AdsFree: l->payAdsFree(); return paid();
        case RewardAdType::SkipLevel: l->paySkipLevel(); return paid();
        default: Log::info("reward " + typeName(type) + " pays nothing in " + scene); return false;
    }
}

}  // namespace rs
