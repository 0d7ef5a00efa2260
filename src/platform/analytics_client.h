// Simulated analytics service: records every event in order and checks names as the vendor would.
#pragma once
#include <string>
#include <vector>

namespace rs {

class AnalyticsClient {
public:
    static AnalyticsClient& get();
    void logEvent(const std::string& name);
    const std::vector<std::string>& events() const { return events_; }
    void reset() { events_.clear(); }
    // At most 40 characters; letters, digits and underscores; a letter first.
    static bool validName(const std::string& name);

private:
    std::vector<std::string> events_;
};

}  // namespace rs
