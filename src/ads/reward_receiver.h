// What a scene controller offers the reward dispatch. The menu and the level controllers
// implement one of these, register while they live (from start to destroy), and the dispatch
// pays through whichever serves the active scene; a scene with none pays nothing.
#pragma once
#include <string>

namespace rs {

class GameObject;
class Object;

class RewardReceiver {
public:
    virtual ~RewardReceiver() = default;
    // The scene this receiver serves ("MainMenu", "IndoorShooting", ...).
    virtual std::string rewardScene() const = 0;
};

// "MainMenu".
class MenuRewardReceiver : public RewardReceiver {
public:
    virtual void GiveFreeCash(int cash) = 0;
    virtual void GiveFreeGems(int gems) = 0;
};

// The level scenes.
class LevelRewardReceiver : public RewardReceiver {
public:
    // Give2xCash in the shooting scenes, Give2xGems in the cannon scene.
    virtual void payDoubleReward() = 0;
    // RemoveAdsOnWatchAds.
    virtual void payAdsFree() = 0;
    // skiplevel.
    virtual void paySkipLevel() = 0;
    // The controller's get2xGemsButton, hidden once the doubled reward is paid.
    virtual GameObject* doubleRewardButton() = 0;
};

// Registration; `owner` is the receiver's behaviour: once it is gone the entry reads empty.
void registerRewardReceiver(RewardReceiver* receiver, Object* owner);
void unregisterRewardReceiver(RewardReceiver* receiver);

}  // namespace rs
