/*
 * Keeps a bounded list of log lines in memory and echoes them through spdlog unless the echo is
 * off. All levels end in write, which stores the line first, so silencing the console loses
 * nothing from the list.
 */
#include "engine/log.h"

#include <spdlog/spdlog.h>

#include <set>

namespace rs {
namespace {
struct LogState {
    std::vector<std::string> lines;
    std::set<std::string> warned;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

// The 20,001st line drops the oldest 10,000 and leaves 10,001, so positions in lines() shift and
// contains no longer finds the dropped text.
void Log::write(LogLevel level, const std::string& line) {
    auto& s = state();
    s.lines.push_back(line);
    // Keep memory bounded on very long bot runs.
    if (s.lines.size() > 20000) s.lines.erase(s.lines.begin(), s.lines.begin() + 10000);
    if (!s.echo) return;
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", line); break;
        case LogLevel::Warning: spdlog::warn("{}", line); break;
        case LogLevel::Error: spdlog::error("{}", line); break;
    }
}
void Log::info(const std::string& line) { write(LogLevel::Info, line); }
void Log::warning(const std::string& line) { write(LogLevel::Warning, line); }
void Log::error(const std::string& line) { write(LogLevel::Error, line); }
const std::vector<std::string>& Log::lines() { return state().lines; }
bool Log::contains(const std::string& text) {
    for (const auto& l : state().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
// Forgets the warned keys as well, so warnOnce will warn again for each.
void Log::clear() {
    state().lines.clear();
    state().warned.clear();
}
void Log::setEcho(bool echo) { state().echo = echo; }
void Log::warnOnce(const std::string& key, const std::string& line) {
    if (state().warned.insert(key).second) warning(line);
}

}  // namespace rs
