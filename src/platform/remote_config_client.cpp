/*
 * Serves configuration values from three maps: registered defaults, the last successful fetch, and
 * the active set that activate() copies from it. fetch() settles its answer from ServiceWorld at
 * the call, and ServiceClock later delivers it on the worker thread, where the fetched values are
 * stored before the callback runs. getValue() does not see them until activate(). One mutex guards
 * the maps and is released before a callback, so a callback may call activate() or getValue().
 */
#include "platform/remote_config_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/wall_clock.h"
#include "platform/service_clock.h"
#include "platform/service_world.h"

namespace rs {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The server sends text; a world value is written as the text the server would send.
ConfigValue serverText(const nlohmann::json& v) {
    // Strings are taken as they are because dump() would wrap them in quotes; the number 3 becomes
    // "3". A null gives a value without text, which reads as false, 0 or an empty string.
    if (v.is_string()) return {v.get<std::string>()};
    if (v.is_boolean()) return {v.get<bool>() ? "true" : "false"};
    if (v.is_null()) return {};
    return {v.dump()};
}

std::string throttleEnd() {
    std::tm t = WallClock::now();
    // mktime() carries an hour past the end of the day, so 23:30 becomes hour 24 and then 00:30 on
    // the next day. The -1 lets it work out daylight saving for the new time.
    t.tm_hour += 1;
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
    std::tm out{};
    localtime_r(&when, &out);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &out);
    return buf;
}
}  // namespace

bool ConfigValue::asBool(bool* ok) const {
    static const char* yes[] = {"1", "true", "t", "yes", "y", "on"};
    static const char* no[] = {"0", "false", "f", "no", "n", "off", ""};
    // An unset value becomes the empty string, which is in the second list, so it reads as false
    // with `ok` true.
    std::string s = lower(text.value_or(""));
    if (ok) *ok = true;
    for (const char* w : yes)
        if (s == w) return true;
    for (const char* w : no)
        if (s == w) return false;
    if (ok) *ok = false;
    return false;
}

long long ConfigValue::asLong(bool* ok) const {
    // Unset text reads as 0 with `ok` true, but text that is set and empty fails. from_chars()
    // skips no spaces and takes no plus sign, and the end check refuses "12abc".
    const std::string s = text.value_or("0");
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    bool good = ec == std::errc() && end == s.data() + s.size() && !s.empty();
    if (ok) *ok = good;
    return good ? v : 0;
}

RemoteConfigClient& RemoteConfigClient::get() {
    static RemoteConfigClient c;
    return c;
}

void RemoteConfigClient::checkAndFixDependencies(std::function<void(std::string)> done) {
    std::string status = ServiceWorld::get().text("remote.dependencies");
    std::string name = status == "available" ? "Available" : status;
    // Even without a delay the callback is delivered by ServiceClock::advance(), not inside this
    // call.
    ServiceClock::get().schedule(0, worker_, [done = std::move(done), name] { done(name); });
}

void RemoteConfigClient::setDefaults(std::map<std::string, ConfigValue> defaults) {
    std::lock_guard<std::mutex> lock(m_);
    defaults_ = std::move(defaults);
}

void RemoteConfigClient::fetch(double /*maxCacheAgeSeconds*/, std::function<void(FetchResult)> done) {
    ServiceWorld& world = ServiceWorld::get();
    world.recordFetch();
    // What the server answers is fixed when the request leaves.
    FetchResult result;
    std::map<std::string, ConfigValue> values;
    std::string outcome = world.text("remote.fetch");
    if (!world.net() || outcome == "error") {
        result.reason = FetchResult::Reason::Error;
    } else if (outcome == "throttled") {
        result.reason = FetchResult::Reason::Throttled;
        result.throttledEndTime = throttleEnd();
    } else if (outcome == "pending") {
        result.status = FetchResult::Status::Pending;
    } else {
        result.status = FetchResult::Status::Success;
        // at() returns a copy and items() only refers to it, so the copy needs a name to outlive
        // the loop.
        const nlohmann::json server = world.at("remote.values");
        for (auto& [k, v] : server.items()) values[k] = serverText(v);
    }
    ServiceClock::get().schedule(world.seconds("remote.latency"), worker_,
                                 [this, result, values = std::move(values), done = std::move(done)] {
                                     if (result.status == FetchResult::Status::Success) {
                                         std::lock_guard<std::mutex> lock(m_);
                                         fetched_ = values;
                                     }
                                     done(result);
                                 });
}

void RemoteConfigClient::activate() {
    std::lock_guard<std::mutex> lock(m_);
    // Replaces the whole set, so a key gone from the latest fetch falls back to its default.
    active_ = fetched_;
}

ConfigValue RemoteConfigClient::getValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void RemoteConfigClient::reset() {
    std::lock_guard<std::mutex> lock(m_);
    defaults_.clear();
    fetched_.clear();
    active_.clear();
}

}  // namespace rs
