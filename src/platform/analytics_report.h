// The play funnel read back from the analytics table: per mode and level, the starts, wins,
// fails and their causes, and the win rate.
#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rs {

struct FunnelRow {
    int starts = 0, wins = 0, fails = 0, failsByTime = 0, failsByAmmo = 0;
    double winRate() const { return starts > 0 ? static_cast<double>(wins) / starts : 0.0; }
};

// Keyed by (mode, level); mode is "Shooting_Range", "Shooting_Tournament" or "Canon_Shooting".
using Funnel = std::map<std::pair<std::string, int>, FunnelRow>;

Funnel funnelFromEvents(const std::vector<std::string>& events);
// false with `error` set when the table cannot be read.
bool readEventNames(const std::string& dbPath, std::vector<std::string>& out, std::string& error);
void printFunnel(const Funnel& f, std::ostream& out);
void writeFunnelCsv(const Funnel& f, std::ostream& out);

}  // namespace rs
