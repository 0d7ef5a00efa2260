#include "ads/analytics_record.h"

#include "platform/analytics_client.h"

namespace rs {

const std::vector<std::string>& sentAnalyticsEvents() { return AnalyticsClient::get().events(); }

void clearAnalyticsEvents() { AnalyticsClient::get().reset(); }

}  // namespace rs
