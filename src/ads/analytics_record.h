// What the analytics service has received, for the runner's checks and state dump: the front
// ends reach the services only through ads/.
#pragma once
#include <string>
#include <vector>

namespace rs {

// Every event sent so far, in order.
const std::vector<std::string>& sentAnalyticsEvents();
// A fresh run starts with none.
void clearAnalyticsEvents();

}  // namespace rs
