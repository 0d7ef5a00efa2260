#include "platform/analytics_client.h"

#include <cctype>

#include "engine/log.h"

namespace rs {

AnalyticsClient& AnalyticsClient::get() {
    static AnalyticsClient c;
    return c;
}

bool AnalyticsClient::validName(const std::string& name) {
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

void AnalyticsClient::logEvent(const std::string& name) {
    if (!validName(name)) Log::warning("analytics: event name breaks the naming rules: " + name);
    events_.push_back(name);
}

}  // namespace rs
