/*
 * Gives access to the events the analytics client has recorded, and checks their names.
 */
#include "ads/analytics_record.h"

#include "platform/analytics_client.h"

namespace rs {

const std::vector<std::string>& sentAnalyticsEvents() { return AnalyticsClient::get().events(); }

std::map<std::string, std::string> analyticsNameProblems() {
    std::map<std::string, std::string> out;
    // Names already listed are skipped, so a bad name sent twice appears once.
    for (const std::string& name : AnalyticsClient::get().events())
        if (std::string why; !out.count(name) && !AnalyticsClient::validName(name, &why)) out[name] = why;
    return out;
}

void clearAnalyticsEvents() { AnalyticsClient::get().reset(); }

}  // namespace rs
