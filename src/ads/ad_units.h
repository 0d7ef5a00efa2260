// The ad controller's units as data: each record holds the texts and flags one unit uses, and the
// controller runs every unit of a kind through the same steps (load, loaded, failed, show, hide,
// destroy). The log lines are the ones players' logs and the scenarios know; keep them as they stand.
#pragma once
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "platform/ad_network_client.h"

namespace rs {

// An AdMob full-screen unit: held from the request on, shown once it reports loaded, dropped and
// loaded again after it closes.
struct FullScreenUnit {
    std::shared_ptr<SimAd> AdsManager::*ad;
    std::string AdsManager::*id;
    AdFormat format;
    bool AdsManager::*loading = nullptr;     // none: the unit keeps no loading flag
    void (AdsManager::*reload)() = nullptr;  // none: nothing is loaded again after a show
    const char* loadingLine = nullptr;       // logged at the request; none: nothing
    bool loadingLineInReports = false;       // logged again ahead of the loaded and failed reports
    const char* loadedLine = nullptr;        // + the response
    const char* failedLine = nullptr;        // + the error
    const char* closedLine = nullptr;
    const char* showFailedLine = nullptr;  // + the error
    bool replacesOld = false;              // the old object is destroyed before the new request
    bool pays = false;                     // a rewarded unit: its reward goes to the reward dispatch
};

// An Audience Network full-screen unit: a loaded flag and a closed flag, a new load after each show.
struct AudienceUnit {
    std::shared_ptr<SimAd> AdsManager::*ad;
    std::string AdsManager::*id;
    AdFormat format;
    bool AdsManager::*loaded;
    bool AdsManager::*closed;
    void (AdsManager::*reload)();
    bool heldByAdFree = false;  // no load during the ad-free period
    const char* emptyIdLine = nullptr;
    const char* loadedLine = nullptr;
    const char* failedLine = nullptr;  // + the error
    const char* closedLine = nullptr;
    const char* destroyedLine = nullptr;  // the activity went away without a close
    bool pays = false;
};

// An AdMob banner view.
struct BannerUnit {
    std::shared_ptr<SimAd> AdsManager::*ad;
    bool AdsManager::*loaded;
    std::string AdsManager::*id;
    AdFormat format;
    bool initHeldByAdFree = false;   // the set-up does nothing during the ad-free period
    bool initNeedsAdmob = false;     // ... nor with AdMob switched off
    bool announceFirst = false;      // the set-up line comes before the empty-id test
    bool loadNeedsNet = false;       // the load needs the connection and no ad-free period
    bool rectangle = false;          // hidden until a screen asks, top left; else at the chosen position
    bool destroyNeedsLoad = false;   // destroy only a loaded view, and clear its loaded flag
    bool remembersPosition = false;  // a move also becomes the chosen position
    const char* initLine = nullptr;
    const char* emptyIdLine = nullptr;
    const char* loadLine = nullptr;
    const char* loadedLine = nullptr;
    const char* failedLine = nullptr;  // + the error
};

}  // namespace rs
