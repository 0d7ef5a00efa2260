// What the analytics service has received, for the runner's checks and state dump: the front
// ends reach the services only through ads/.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace rs {

// Every event sent so far, in order.
const std::vector<std::string>& sentAnalyticsEvents();
// The sent names that break the analytics naming rules, by the client's own check: name to why.
std::map<std::string, std::string> analyticsNameProblems();
// A fresh run starts with none.
void clearAnalyticsEvents();

}  // namespace rs
