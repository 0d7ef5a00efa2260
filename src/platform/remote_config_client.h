// Simulated remote-configuration client: a dependency check, registered defaults, a fetch that
// succeeds, stays pending or fails (throttled or an error), and activation. Completions arrive
// on the client's own thread after the world's latency.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/worker.h"

namespace rs {

// A value as the service hands it out: text, read by the service's own rules.
struct ConfigValue {
    std::optional<std::string> text;  // none: neither the server nor a default set it

    // "true"/"1"/"yes"/... and "false"/"0"/"no"/...; anything else is false and `ok` false.
    bool asBool(bool* ok = nullptr) const;
    // A whole number that fits 64 bits; anything else is 0 and `ok` false.
    long long asLong(bool* ok = nullptr) const;
    std::string asString() const { return text.value_or(""); }
};

struct FetchResult {
    enum class Status { Success, Pending, Failure } status = Status::Failure;
    enum class Reason { None, Throttled, Error } reason = Reason::None;
    std::string throttledEndTime;  // local time the throttling ends, when throttled
};

class RemoteConfigClient {
public:
    static RemoteConfigClient& get();

    // `done(statusName)` on the client's thread: "Available" or the name of what is wrong.
    void checkAndFixDependencies(std::function<void(std::string)> done);
    // Registers the defaults; the registration completes in the background.
    void setDefaults(std::map<std::string, ConfigValue> defaults);
    // `done` on the client's thread after the world's latency.
    void fetch(double maxCacheAgeSeconds, std::function<void(FetchResult)> done);
    // The last successfully fetched values become the active ones.
    void activate();
    // The active value, else the registered default, else none.
    ConfigValue getValue(const std::string& key) const;
    void reset();

private:
    RemoteConfigClient() : worker_("remote-config") {}

    Worker worker_;
    mutable std::mutex m_;
    std::map<std::string, ConfigValue> defaults_, fetched_, active_;
};

}  // namespace rs
