// The debug log: every line goes to stderr (through spdlog) and is kept for the runner's state dump.
#pragma once
#include <string>
#include <vector>

namespace rs {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(const std::string& line);
    static void warning(const std::string& line);
    static void error(const std::string& line);
    static void write(LogLevel level, const std::string& line);

    // Lines kept since start (or the last clear), in order, without the level prefix.
    static const std::vector<std::string>& lines();
    static bool contains(const std::string& text);
    static void clear();
    // Tests and benchmarks silence the console; lines are still kept.
    static void setEcho(bool echo);
    // Warns only the first time `key` is seen: for faults that would repeat every frame.
    static void warnOnce(const std::string& key, const std::string& line);
};

}  // namespace rs
