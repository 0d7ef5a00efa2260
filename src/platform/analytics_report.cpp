/*
 * Turns logged event names back into play figures. Names are read from the SQLite table in id
 * order, each is matched against the known prefixes to get a mode, an outcome and a level, and the
 * counts go into a map that is written as an aligned table or as CSV. The steps share no state,
 * and a name that matches no prefix is ignored. The map is ordered, so rows come out by mode, then
 * by level.
 */
#include "platform/analytics_report.h"

#include <sqlite3.h>

#include <charconv>
#include <iomanip>
#include <ostream>

namespace rs {

namespace {
// The whole string must be a number of zero or more: "12" gives 12, while "", "12a" and "-1" are
// refused. A refused string may still have changed level ("12a" leaves 12 in it), so use it only
// after true.
bool parseLevel(const std::string& s, int& level) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), level);
    return ec == std::errc() && end == s.data() + s.size() && level >= 0;
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
}  // namespace

Funnel funnelFromEvents(const std::vector<std::string>& events) {
    static const char* modes[] = {"Shooting_Range", "Shooting_Tournament", "Canon_Shooting"};
    // The fail-cause events name the mode their own way and put the level right after.
    static const std::pair<const char*, const char*> timeOver[] = {
        {"InDoor_Shooting_Level_Fail_By_TimeOver", "Shooting_Range"},
        {"OutDoor_Shooting_Level_Fail_By_TimeOver", "Shooting_Tournament"}};
    static const std::pair<const char*, const char*> ammo[] = {
        {"InDoor_Shooting_Level_Fail_By_Ammo", "Shooting_Range"}};
    Funnel f;
    int level = 0;
    for (const std::string& e : events) {
        for (const char* m : modes) {
            std::string base = std::string(m) + "_Level_";
            for (auto [status, field] : {std::pair{"Start_", &FunnelRow::starts}, std::pair{"Won_", &FunnelRow::wins},
                                         std::pair{"Fail_", &FunnelRow::fails}}) {
                std::string prefix = base + status;
                // "Shooting_Range_Level_Won_3" leaves "3" after the prefix and adds a win to
                // {Shooting_Range, 3}. The first event of a level creates its row with zeros.
                if (startsWith(e, prefix) && parseLevel(e.substr(prefix.size()), level)) f[{m, level}].*field += 1;
            }
        }
        // No underscore stands before the level here: "..._By_TimeOver7" is level 7. Only the
        // cause is counted; fails grows from the "Fail_" events alone.
        for (auto [prefix, mode] : timeOver)
            if (startsWith(e, prefix) && parseLevel(e.substr(std::string(prefix).size()), level))
                f[{mode, level}].failsByTime += 1;
        for (auto [prefix, mode] : ammo)
            if (startsWith(e, prefix) && parseLevel(e.substr(std::string(prefix).size()), level))
                f[{mode, level}].failsByAmmo += 1;
    }
    return f;
}

bool readEventNames(const std::string& dbPath, std::vector<std::string>& out, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // must still be closed.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return false;
    }
    // A game writing at the same moment holds its lock for a commit's length.
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT name FROM events ORDER BY id", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        int rc;
        // Rows are appended to what out already holds, and those read before a failure stay there.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        ok = rc == SQLITE_DONE;
    }
    // Copied before the statement and the connection go, since the text belongs to the connection.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

void printFunnel(const Funnel& f, std::ostream& out) {
    out << std::left << std::setw(22) << "mode" << std::right << std::setw(6) << "level" << std::setw(8) << "starts"
        << std::setw(6) << "wins" << std::setw(7) << "fails" << std::setw(10) << "timeover" << std::setw(6) << "ammo"
        << std::setw(10) << "win rate"
        << "\n";
    // The rate takes 9 columns and the percent sign the tenth, to match the heading.
    for (const auto& [key, r] : f)
        out << std::left << std::setw(22) << key.first << std::right << std::setw(6) << key.second << std::setw(8)
            << r.starts << std::setw(6) << r.wins << std::setw(7) << r.fails << std::setw(10) << r.failsByTime
            << std::setw(6) << r.failsByAmmo << std::setw(9) << std::fixed << std::setprecision(1) << r.winRate() * 100
            << "%\n";
    if (f.empty()) out << "(no level events recorded)\n";
}

void writeFunnelCsv(const Funnel& f, std::ostream& out) {
    out << "mode,level,starts,wins,fails,fails_timeover,fails_ammo,win_rate\n";
    // The rate is a fraction here, not a percentage: 1 win in 3 starts gives 0.3333.
    for (const auto& [key, r] : f)
        out << key.first << ',' << key.second << ',' << r.starts << ',' << r.wins << ',' << r.fails << ','
            << r.failsByTime << ',' << r.failsByAmmo << ',' << std::fixed << std::setprecision(4) << r.winRate()
            << "\n";
}

}  // namespace rs
