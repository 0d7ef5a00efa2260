/*
 * Runs operations on live singletons, given a text name such as "raycastfire.fire" and a list of
 * string arguments. A table maps the name to a closure that checks the arguments, checks that the
 * instance exists and then calls the method. The table is built on first use and kept for the rest
 * of the run, while instances may come and go, so the closures hold references to the static
 * instance slots and look at them again on each call. The outcome goes back to the caller as a
 * CallResult.
 */
#include "headless/call_table.h"

#include <functional>
#include <map>

#include "ads/ads_manager.h"
#include "ads/firebase_manager.h"
#include "kit/gun.h"
#include "kit/weapon_selector.h"
#include "shooting/game_manager_outdoor.h"
#include "shooting/game_manger_indoor.h"
#include "shooting/level_event_manager.h"
#include "shooting/raycastfire.h"

namespace rs {

namespace {
using Args = std::vector<std::string>;
// Returns false when the arguments do not fit.
using Op = std::function<CallResult(const Args&)>;

// Accepts the text only if stoi used all of it: for "12x" it stops after 2 of 3 characters, so the
// result is false. Empty text and numbers outside int make stoi throw, which also ends as false.
// Read out only after a true result, because "12x" still leaves 12 in it.
bool toInt(const std::string& s, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// The slot is captured by reference, not its present value: the table outlives scene changes, and
// a pointer copied now would go stale. Arguments are checked before the instance, so surplus words
// give BadArguments even when nothing is live.
template <class T, class F>
Op noArgs(Ref<T>& inst, F f) {
    return [&inst, f](const Args& a) {
        if (!a.empty()) return CallResult::BadArguments;
        if (!inst) return CallResult::NoInstance;
        f(inst.get());
        return CallResult::Ok;
    };
}

// Same order of checks as noArgs, for exactly one whole number. The value reaches f without a
// range check, so an operation with limits has to test them in its own lambda.
template <class T, class F>
Op intArg(Ref<T>& inst, F f) {
    return [&inst, f](const Args& a) {
        int v = 0;
        if (a.size() != 1 || !toInt(a[0], v)) return CallResult::BadArguments;
        if (!inst) return CallResult::NoInstance;
        f(inst.get(), v);
        return CallResult::Ok;
    };
}

// The level controllers share their operation names; list them once for both.
template <class C>
void addLevelController(std::map<std::string, Op>& t, const std::string& cls) {
    // This names the class's static slot, so the closures may keep referring to it after this
    // function returns.
    auto& inst = C::Instance;
    t[cls + ".Pause"] = noArgs(inst, [](C* c) { c->Pause(); });
    t[cls + ".Resume"] = noArgs(inst, [](C* c) { c->Resume(); });
    t[cls + ".Restart"] = noArgs(inst, [](C* c) { c->Restart(); });
    t[cls + ".Home"] = noArgs(inst, [](C* c) { c->Home(); });
    t[cls + ".BackToMainMenu"] = noArgs(inst, [](C* c) { c->BackToMainMenu(); });
    t[cls + ".NextLevelMainMenu"] = noArgs(inst, [](C* c) { c->NextLevelMainMenu(); });
    t[cls + ".skiplevel"] = noArgs(inst, [](C* c) { c->skiplevel(); });
    t[cls + ".Give2xCash"] = noArgs(inst, [](C* c) { c->Give2xCash(); });
    t[cls + ".RemoveAdsOnWatchAds"] = noArgs(inst, [](C* c) { c->RemoveAdsOnWatchAds(); });
    t[cls + ".ShowRewardedVideoAd"] = noArgs(inst, [](C* c) { c->ShowRewardedVideoAd(); });
    t[cls + ".InternetConnenctedCheck"] = noArgs(inst, [](C* c) { c->InternetConnenctedCheck(); });
    t[cls + ".OkButton"] = noArgs(inst, [](C* c) { c->OkButton(); });
    t[cls + ".ShowADMob"] = noArgs(inst, [](C* c) { c->ShowADMob(); });
    t[cls + ".ShowAdMobUnity"] = noArgs(inst, [](C* c) { c->ShowAdMobUnity(); });
    t[cls + ".SetLevelPlayState"] = intArg(inst, [](C* c, int v) {
        // The range is tested on the int, before the cast to the enum. A value outside 0 to 4 is
        // dropped and the call still reports Ok, since the argument itself was well formed.
        if (v >= 0 && v <= 4) c->SetLevelPlayState(static_cast<LevelPlayState>(v));
    });
}

std::map<std::string, Op>& table() {
    // Built once, on the first call, and the same map is returned from then on. A new operation
    // needs just one more row here.
    static std::map<std::string, Op> t = [] {
        std::map<std::string, Op> m;
        addLevelController<GameMangerIndoor>(m, "GameMangerIndoor");
        addLevelController<GameManagerOutdoor>(m, "GameManagerOutdoor");
        auto& rf = raycastfire::instance;
        m["raycastfire.fire"] = noArgs(rf, [](raycastfire* r) { r->fire(); });
        m["raycastfire.firebullet"] = noArgs(rf, [](raycastfire* r) { r->firebullet(); });
        m["raycastfire.fireMelee"] = noArgs(rf, [](raycastfire* r) { r->fireMelee(); });
        m["raycastfire.LevelComplete"] = noArgs(rf, [](raycastfire* r) { r->LevelComplete(); });
        m["raycastfire.LevelCompletePanel"] = noArgs(rf, [](raycastfire* r) { r->LevelCompletePanel(); });
        m["raycastfire.ShowRemoveAdsPanel"] = noArgs(rf, [](raycastfire* r) { r->ShowRemoveAdsPanel(); });
        m["raycastfire.BackRemoveAdsPanel"] = noArgs(rf, [](raycastfire* r) { r->BackRemoveAdsPanel(); });
        m["raycastfire.ConfetiDestroy"] = noArgs(rf, [](raycastfire* r) { r->ConfetiDestroy(); });
        m["raycastfire.ShowAdMobUnity"] = noArgs(rf, [](raycastfire* r) { r->ShowAdMobUnity(); });
        m["raycastfire.ADsOnOddLevels"] = noArgs(rf, [](raycastfire* r) { r->ADsOnOddLevels(); });
        m["raycastfire.ADsOnOddLevelsIndoor"] = noArgs(rf, [](raycastfire* r) { r->ADsOnOddLevelsIndoor(); });
        auto& ws = weaponselector::instance;
        m["weaponselector.select"] = intArg(ws, [](weaponselector* w, int v) {
            // The index is compared with the gun list at the moment of the call. With 3 guns, 0 to
            // 2 select one, while 3 or -1 does nothing and still gives Ok.
            if (v >= 0 && v < static_cast<int>(w->guns.size())) w->select(v);
        });
        m["weaponselector.Shoot"] = noArgs(ws, [](weaponselector* w) {
            // With no current gun the call does nothing and gives Ok.
            if (Gun* g = w->current()) g->Shoot();
        });
        auto& lem = LevelEventManager::instance;
        m["LevelEventManager.IncrementDeaths"] = noArgs(lem, [](LevelEventManager* l) { l->IncrementDeaths(); });
        m["LevelEventManager.SetGameModeCampaign"] = noArgs(lem, [](LevelEventManager* l) { l->SetGameModeCampaign(); });
        m["LevelEventManager.SetGameModeEvents"] = noArgs(lem, [](LevelEventManager* l) { l->SetGameModeEvents(); });
        auto& ads = AdsManager::Instance;
        m["AdsManager.ShowInterstitialAdPriority"] = noArgs(ads, [](AdsManager* a) { a->ShowInterstitialAdPriority(); });
        m["AdsManager.ShowRewardedAdPriority"] = noArgs(ads, [](AdsManager* a) { a->ShowRewardedAdPriority(); });
        m["AdsManager.ShowBanner"] = noArgs(ads, [](AdsManager* a) { a->ShowBanner(); });
        m["AdsManager.HideBanner"] = noArgs(ads, [](AdsManager* a) { a->HideBanner(); });
        m["AdsManager.ShowAdaptiveBanner"] = noArgs(ads, [](AdsManager* a) { a->ShowAdaptiveBanner(); });
        m["AdsManager.HideAdaptiveBanner"] = noArgs(ads, [](AdsManager* a) { a->HideAdaptiveBanner(); });
        m["AdsManager.SaveDate"] = noArgs(ads, [](AdsManager* a) { a->SaveDate(); });
        auto& fb = FirebaseManager::Instance;
        // Written out by hand because it takes two shapes of arguments: a name alone, or a name, a
        // second string and a whole number. Two arguments, or a third that is not a number, give
        // BadArguments. Unlike the helpers above, it tests the instance first, so NoInstance wins
        // over a wrong argument count.
        m["FirebaseManager.LogCustomEvent"] = [&fb](const Args& a) {
            if (!fb) return CallResult::NoInstance;
            int n = 0;
            if (a.size() == 1)
                fb->LogCustomEvent(a[0]);
            else if (a.size() == 3 && toInt(a[2], n))
                fb->LogCustomEvent(a[0], a[1], n);
            else
                return CallResult::BadArguments;
            return CallResult::Ok;
        };
        return m;
    }();
    return t;
}
}  // namespace

// The name must match a key exactly, including case. An unknown name is told apart from a known
// operation whose instance is missing, which its closure reports as NoInstance.
CallResult callOperation(const std::string& name, const std::vector<std::string>& args) {
    auto it = table().find(name);
    if (it == table().end()) return CallResult::NoSuchOperation;
    return it->second(args);
}

std::vector<std::string> callableOperations() {
    std::vector<std::string> out;
    // The map is ordered by key, so the names come out sorted and in the same order each time.
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

}  // namespace rs
