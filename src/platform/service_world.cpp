/*
 * Holds the simulated world as one JSON tree, with a record of what the clients did in it.
 * defaults() gives both the starting values and the shape that merge() checks input against, apart
 * from the free keys under remote.values. Loading lays its input over fresh defaults, while set()
 * turns a path into a small patch and lays it over the current tree. Both work on a copy and store
 * it only when the merge succeeds. Reads go through at(), which returns copies, and one mutex
 * guards tree and record.
 */
#include "platform/service_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/bounded_text.h"

#include "platform/service_clock.h"

namespace rs {

namespace {
using json = nlohmann::json;

json format(double duration = 0) {
    json f = {{"fill", true}, {"latency", 1.0}, {"show", "completed"}};
    // The key exists only for a positive duration, and merge() refuses keys the defaults lack, so
    // "admob.rewarded.duration" can be changed but "admob.banner.duration" cannot be added.
    if (duration > 0) f["duration"] = duration;
    return f;
}

json network(std::initializer_list<std::pair<const char*, double>> formats) {
    json n = {{"init", true}, {"initLatency", 0.3}};
    for (auto& [name, duration] : formats) n[name] = format(duration);
    return n;
}

// A value may only take the place of one of its own kind; the enums keep their words.
bool sameKind(const json& want, const json& got, const std::string& path, std::string& error) {
    static const std::map<std::string, std::vector<std::string>> words = {
        {"fetch", {"success", "pending", "throttled", "error"}},
        {"show", {"completed", "skipped", "failed"}},
        {"update", {"ok", "error"}},
        {"status", {"unknown", "required", "not-required", "obtained"}},
        {"statusAfterForm", {"unknown", "required", "not-required", "obtained"}},
    };
    // The allowed words depend on the last part of the path alone, so one "show" entry covers each
    // format of each network. For a path without a dot, rfind() gives npos, and npos + 1 wraps to
    // 0, which keeps the whole path.
    std::string leaf = path.substr(path.rfind('.') + 1);
    if (want.is_boolean() && !got.is_boolean()) {
        error = path + " takes true or false";
        return false;
    }
    // A day at most: the service clock adds these to its time, and nothing waits longer on a phone.
    constexpr double kMax = ServiceWorld::kMaxSeconds;
    // Integers pass as well as fractions. The range test is a negated "inside", so a NaN, for
    // which both comparisons are false, is refused too; 86400 passes and 86401 does not.
    if (want.is_number() && (!got.is_number() || !(got.get<double>() >= 0 && got.get<double>() <= kMax))) {
        error = path + " takes a number of seconds from 0 to " + std::to_string(static_cast<int>(kMax));
        return false;
    }
    if (want.is_string()) {
        if (!got.is_string()) {
            error = path + " takes a word";
            return false;
        }
        auto it = words.find(leaf);
        if (it != words.end() &&
            std::find(it->second.begin(), it->second.end(), got.get<std::string>()) == it->second.end()) {
            std::string all;
            for (auto& w : it->second) all += (all.empty() ? "" : " | ") + w;
            error = path + " takes " + all;
            return false;
        }
    }
    return true;
}

// Lays `over` onto `base`, checked against the shape of the defaults.
bool merge(json& base, const json& over, const std::string& where, std::string& error) {
    if (!over.is_object()) {
        error = (where.empty() ? std::string("the world") : where) + " must be an object";
        return false;
    }
    // `base` may already hold some of the new values when a later key fails, so callers pass a
    // copy and drop it on false.
    for (auto& [key, value] : over.items()) {
        std::string path = where.empty() ? key : where + "." + key;
        if (path == "remote.values") {
            if (!value.is_object()) {
                error = "remote.values must be an object of remote keys";
                return false;
            }
            // Here `base` is the "remote" object. The keys are free and the values may be of
            // differing kinds; each is set on its own, so remote keys not named in `over` stay.
            for (auto& [k, v] : value.items()) base["values"][k] = v;
            continue;
        }
        if (!base.contains(key)) {
            error = "no " + path + " in the service world";
            return false;
        }
        // An object is merged key by key, so siblings not mentioned keep their values; a leaf is
        // replaced once its kind is checked.
        json& slot = base[key];
        if (slot.is_object()) {
            if (!merge(slot, value, path, error)) return false;
        } else {
            if (!sameKind(slot, value, path, error)) return false;
            slot = value;
        }
    }
    return true;
}

// Discarded when not JSON or nested too deep; nothing deeper than the bound is ever built.
json parseBounded(const std::string& text, bool& tooDeep) {
    tooDeep = false;
    json::parser_callback_t keep = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > ServiceWorld::kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    // The false makes the parser return a discarded value on bad text instead of throwing.
    json parsed = json::parse(text, keep, false);
    // The flag decides, because after a refusal by the callback the parser's result need not be
    // marked as discarded.
    return tooDeep ? json(json::value_t::discarded) : parsed;
}

// The value at a dotted path ("a.b.c"); read every frame, so no stream.
const json* find(const json& root, const std::string& path) {
    const json* at = &root;
    // For "remote.latency" the first pass takes "remote" and sets start to 7; the second takes
    // "latency" and sets start to 15, past the size of 14, which ends the loop. An empty path
    // gives the root.
    for (size_t start = 0; start < path.size();) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        if (!at->is_object()) return nullptr;
        auto it = at->find(path.substr(start, dot - start));
        if (it == at->end()) return nullptr;
        at = &*it;
        start = dot + 1;
    }
    return at;
}
}  // namespace

// A setting must be listed here before a file or set() can change it, and the kind of value given
// here is the kind merge() will demand.
json ServiceWorld::defaults() {
    // Built once: a copy costs a fraction of building it from the lists; every reset and load takes one.
    static const json d = {
        {"net", true},
        {"flap", {{"period", 0.0}, {"offline", 0.0}}},
        {"remote", {{"dependencies", "available"}, {"fetch", "success"}, {"latency", 0.5}, {"values", json::object()}}},
        {"admob", network({{"interstitial", 5},
                           {"interstitialOnLoading", 5},
                           {"rewarded", 15},
                           {"banner", 0},
                           {"adaptive", 0},
                           {"mrec", 0},
                           {"appOpen", 5},
                           {"native", 0}})},
        {"unity", network({{"interstitial", 5}, {"rewarded", 15}})},
        {"audience", network({{"interstitial", 5}, {"rewarded", 15}, {"banner", 0}})},
        {"consent",
         {{"update", "ok"},
          {"formAvailable", true},
          {"status", "required"},
          {"statusAfterForm", "obtained"},
          {"dismissAfter", 2.0}}}};
    return d;
}

ServiceWorld& ServiceWorld::get() {
    static ServiceWorld w;
    return w;
}

nlohmann::json ServiceWorld::values() const {
    std::lock_guard<std::mutex> lock(m_);
    return world_;
}

void ServiceWorld::reset(bool online) {
    std::lock_guard<std::mutex> lock(m_);
    world_ = defaults();
    world_["net"] = online;
    loaded_ = json::array();
    shown_ = json::array();
    clicked_ = json::array();
    rewardsPaid_ = consentUpdates_ = consentFormsLoaded_ = consentFormsShown_ = fetches_ = 0;
}

bool ServiceWorld::load(const std::string& file, std::string& error) {
    std::optional<std::string> text = readBoundedText(file, kFileBounds, error);
    if (!text) {
        error = "the service world: " + error;
        return false;
    }
    return loadText(*text, file, error);
}

bool ServiceWorld::loadText(const std::string& text, const std::string& name, std::string& error) {
    if (!withinBounds(text, kFileBounds, error)) {
        error = "the service world " + name + ": " + error;
        return false;
    }
    json parsed = parse(text, error);
    if (parsed.is_discarded()) {
        error = "the service world " + name + ": " + error;
        return false;
    }
    return loadJson(parsed, error);
}

json ServiceWorld::parse(const std::string& text, std::string& error) {
    // The parser takes a NUL for the end of the text and would let whatever follows it through.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "a NUL byte at byte " + std::to_string(nul + 1) + " (nothing may follow the JSON)";
        return json(json::value_t::discarded);
    }
    bool tooDeep = false;
    json parsed = parseBounded(text, tooDeep);
    if (tooDeep)
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    else if (parsed.is_discarded())
        error = "not valid JSON";
    return parsed;
}

bool ServiceWorld::loadJson(const json& world, std::string& error) {
    // Starts from the defaults and not the current world, so values set earlier are gone after a
    // successful load unless the new input repeats them. A failed merge returns before world_ is
    // touched.
    json next = defaults();
    if (!merge(next, world, "", error)) return false;
    std::lock_guard<std::mutex> lock(m_);
    world_ = std::move(next);
    return true;
}

bool ServiceWorld::set(const std::string& path, const std::string& value, std::string& error) {
    if (value.find('\0') != std::string::npos) {
        error = path + " takes a value without NUL bytes";
        return false;
    }
    bool tooDeep = false;
    json v = parseBounded(value, tooDeep);
    if (tooDeep) {
        error = path + " takes a value nested at most " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    // So throttled becomes a string, 0.5 a number and true a boolean, while 007 is a string
    // because JSON allows no leading zeros.
    if (v.is_discarded()) v = value;  // a bare word is a string
    // Build {"a": {"b": v}} from "a.b" and merge it, so that a set obeys the same shape as a file.
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '.');) parts.push_back(part);
    if (parts.empty() || path.empty()) {
        error = "expects PATH VALUE";
        return false;
    }
    // remote.KEY is short for remote.values.KEY.
    static const std::set<std::string> remoteFields = {"dependencies", "fetch", "latency", "values"};
    // Only a two-part path is expanded: "remote.greeting" becomes remote.values.greeting, while
    // "remote.latency" names a field and stays as it is.
    if (parts.size() == 2 && parts[0] == "remote" && !remoteFields.count(parts[1]))
        parts.insert(parts.begin() + 1, "values");
    // No world is that deep; and each level of the patch below is built by a move, not a copy of
    // the levels under it, so a long path costs its length and not its square.
    if (parts.size() > static_cast<size_t>(kMaxDepth)) {
        error = "no " + path.substr(0, 80) + "... in the service world (deeper than " + std::to_string(kMaxDepth) +
                " levels)";
        return false;
    }
    json patch = v;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        json level = json::object();
        level[*it] = std::move(patch);
        patch = std::move(level);
    }
    // The lock covers the copy, the merge and the store, so that two calls at once cannot
    // overwrite each other's change.
    std::lock_guard<std::mutex> lock(m_);
    json next = world_;
    if (!merge(next, patch, "", error)) return false;
    world_ = std::move(next);
    return true;
}

bool ServiceWorld::net() const {
    // flag() and seconds() each take the lock, which is not recursive, so this method must not
    // hold it.
    if (!flag("net")) return false;
    // A flapping connection: down for the last `offline` seconds of every `period` of the
    // service clock (the clock moves only on the frame thread, so a run stays the same).
    double period = seconds("flap.period"), offline = seconds("flap.offline");
    if (!(period > 0) || !(offline > 0)) return true;
    // With period 10 and offline 3 the connection is up from 0 to 7 and down from 7 to 10; at
    // clock 18 the remainder is 8, not below 7, so it is down. An offline time as long as the
    // period or longer leaves it down throughout.
    return std::fmod(ServiceClock::get().now(), period) < period - offline;
}

json ServiceWorld::at(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_);
    if (const json* v = find(world_, path)) return *v;
    static const json d = defaults();
    if (const json* v = find(d, path)) return *v;
    // A path found in neither tree gives a JSON null, which flag() reads as false, seconds() as 0
    // and text() as an empty string.
    return nullptr;
}

bool ServiceWorld::flag(const std::string& path) const {
    json v = at(path);
    return v.is_boolean() && v.get<bool>();
}

double ServiceWorld::seconds(const std::string& path) const {
    json v = at(path);
    return v.is_number() ? v.get<double>() : 0.0;
}

std::string ServiceWorld::text(const std::string& path) const {
    json v = at(path);
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool ServiceWorld::hasFormat(const std::string& network, const std::string& format) const {
    // True for "admob.appOpen", false for "unity.banner", which the defaults lack, and false for
    // "admob.init", which is a boolean.
    return at(network + "." + format).is_object();
}

void ServiceWorld::recordLoaded(const std::string& network, const std::string& format) {
    std::lock_guard<std::mutex> lock(m_);
    // Each inner pair starts with a string, so the JSON library builds an object with two keys and
    // not an array of arrays. Repeats are kept as separate entries in the order of the calls.
    loaded_.push_back({{"network", network}, {"format", format}});
}
void ServiceWorld::recordShown(const std::string& network, const std::string& format) {
    std::lock_guard<std::mutex> lock(m_);
    shown_.push_back({{"network", network}, {"format", format}});
}
void ServiceWorld::recordClicked(const std::string& network, const std::string& format) {
    std::lock_guard<std::mutex> lock(m_);
    clicked_.push_back({{"network", network}, {"format", format}});
}
void ServiceWorld::recordRewardPaid() {
    std::lock_guard<std::mutex> lock(m_);
    ++rewardsPaid_;
}
void ServiceWorld::recordConsentUpdate() {
    std::lock_guard<std::mutex> lock(m_);
    ++consentUpdates_;
}
void ServiceWorld::recordConsentFormLoaded() {
    std::lock_guard<std::mutex> lock(m_);
    ++consentFormsLoaded_;
}
void ServiceWorld::recordConsentFormShown() {
    std::lock_guard<std::mutex> lock(m_);
    ++consentFormsShown_;
}
void ServiceWorld::recordFetch() {
    std::lock_guard<std::mutex> lock(m_);
    // RemoteConfigClient::fetch() calls this before it looks at the outcome, so failed and pending
    // fetches count too.
    ++fetches_;
}

json ServiceWorld::record() const {
    // One lock for the whole snapshot keeps the lists and counters from the same moment.
    std::lock_guard<std::mutex> lock(m_);
    return {{"adsLoaded", loaded_},
            {"adsShown", shown_},
            {"adsClicked", clicked_},
            {"rewardsPaid", rewardsPaid_},
            {"consentUpdates", consentUpdates_},
            {"consentFormsLoaded", consentFormsLoaded_},
            {"consentFormsShown", consentFormsShown_},
            {"fetches", fetches_}};
}

}  // namespace rs
