// Remote values as the fetch delivers them: any bytes as the server's values, fetched, activated and
// read into the remote-configuration controller's fields. A JSON object is taken as the server's
// keys and values; anything else (a number, a list, bare text) is sent as every key the game reads.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/firebase_manager.h"
#include "engine/log.h"
#include "platform/remote_config_client.h"
#include "platform/service_clock.h"
#include "platform/service_world.h"

namespace {

const char* const kKeys[] = {"Ads_Priority",
                             "Menu_Ads",
                             "Admob_Ads",
                             "Unity_Ads",
                             "Facebook_Ads",
                             "Adaptive_Ad",
                             "New_Interstitial_On_Loading",
                             "Start_Button_On_Loading",
                             "NewAdaptiveBannerF",
                             "NewMediumRectBannerF",
                             "RewardedAdsButton",
                             "FiveAdsRewardPanel",
                             "Show_Nativead",
                             "IsAppOpenAd",
                             "Back_Button_Ad",
                             "PlayButtonAd",
                             "Enable_GDPR_in_Game",
                             "CrossPromotionImageLink",
                             "CrossPromotionStoreLink"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using json = nlohmann::json;
    rs::Log::setEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    json parsed = rs::ServiceWorld::parse(text, error);  // as a world file or a `service` line reads it
    json values = json::object();
    if (parsed.is_object()) {
        values = std::move(parsed);
    } else {
        // Bare text (or too deep to be a world's) is what a server sends as a string; it need not
        // be valid UTF-8.
        json one = parsed.is_discarded() ? json(text) : std::move(parsed);
        for (const char* key : kKeys) values[key] = one;
    }
    auto& world = rs::ServiceWorld::get();  // a load replaces the whole world: no reset needed
    if (!world.loadJson({{"remote", {{"values", values}}}}, error)) __builtin_trap();  // any values are the server's

    auto& rc = rs::RemoteConfigClient::get();
    rc.reset();
    bool delivered = false;
    rc.fetch(0, [&delivered](rs::FetchResult r) { delivered = r.status == rs::FetchResult::Status::Success; });
    rs::ServiceClock::get().advance(rs::ServiceWorld::kMaxSeconds);
    if (!delivered) __builtin_trap();
    rc.activate();
    rs::FirebaseManager f;
    f.readFetchedValues();
    // The cut to 16 bits keeps what fits.
    if (rc.getValue("Ads_Priority").asLong() == 3 && f.AdsPriority != 3) __builtin_trap();
    rs::ServiceClock::get().clear();
    rs::Log::clear();
    return 0;
}
