// The simulated world the service clients live in: reachability, how each network and format
// behaves, what the remote-config server holds, the consent library's answers; and the record of
// what happened (ads loaded and shown, rewards paid, consent asked, fetches). Scripts change it
// while the game runs. Reads and writes are locked: the clients' threads record into it.
#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/bounded_text.h"

namespace rs {

class ServiceWorld {
public:
    static ServiceWorld& get();

    // Every latency and duration is within a day; a file is at most 1 MB.
    static constexpr double kMaxSeconds = 86400;
    // A remote value is one JSON string on one line and may be long (hostile worlds carry kilobytes).
    static constexpr TextBounds kFileBounds{.maxBytes = 1024 * 1024, .maxLine = 64 * 1024};

    // Every value at its default; `online` false is the headless runner's world without a file.
    void reset(bool online);
    // Values from a world file or text, laid over the defaults; a wrong shape is refused whole.
    bool load(const std::string& file, std::string& error);
    // The same from a file's text; `name` is the file's, for the error.
    bool loadText(const std::string& text, const std::string& name, std::string& error);
    bool loadJson(const nlohmann::json& world, std::string& error);
    // JSON text as the world takes it: nested at most kMaxDepth deep (a deeper value is refused,
    // since copying and writing one recurses a level at a time). Discarded, with `error`, when refused.
    static nlohmann::json parse(const std::string& text, std::string& error);
    static constexpr int kMaxDepth = 64;
    // PATH is dot-separated ("admob.rewarded.fill"); VALUE is JSON, a bare word a string.
    bool set(const std::string& path, const std::string& value, std::string& error);

    // Reads; a missing value reads as its default.
    // Reachable now: `net`, and not in the offline stretch of a flapping connection (`flap`).
    bool net() const;
    nlohmann::json at(const std::string& path) const;
    bool flag(const std::string& path) const;
    double seconds(const std::string& path) const;
    std::string text(const std::string& path) const;
    bool hasFormat(const std::string& network, const std::string& format) const;

    // The record.
    void recordLoaded(const std::string& network, const std::string& format);
    void recordShown(const std::string& network, const std::string& format);
    void recordClicked(const std::string& network, const std::string& format);
    void recordRewardPaid();
    void recordConsentUpdate();
    void recordConsentFormLoaded();
    void recordConsentFormShown();
    void recordFetch();
    nlohmann::json record() const;
    // Every value in force now (a replay keeps it).
    nlohmann::json values() const;

    static nlohmann::json defaults();

private:
    mutable std::mutex m_;
    nlohmann::json world_ = defaults();
    nlohmann::json loaded_ = nlohmann::json::array(), shown_ = nlohmann::json::array(),
                   clicked_ = nlohmann::json::array();
    int rewardsPaid_ = 0, consentUpdates_ = 0, consentFormsLoaded_ = 0, consentFormsShown_ = 0, fetches_ = 0;
};

}  // namespace rs
