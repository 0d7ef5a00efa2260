#include "shooting/level_tables.h"

#include "core/play_mode.h"

namespace rs {

namespace {
// Both shooting modes have the same number of levels, one row each.
constexpr int kLevels = playMode(GameModes::IndoorShooting).levels;
static_assert(kLevels == playMode(GameModes::TournamentShooting).levels);
// Range levels 3 and 8 place no layout: robots (3) and dogs (8) are their targets.
constexpr LayoutRow kRangeLayout[kLevels] = {
    {60, "30", 0.494f, 0, 0}, {60, "30", 0.494f, 1, 1}, {60, "30", 0.327f, -1, -1}, {60, "30", 0.494f, 3, 3},
    {60, "30", 0.494f, 4, 4}, {50, "30", 0.494f, 5, 5}, {50, "30", 0.327f, 6, 6},   {50, "30", 0.327f, -1, -1},
    {50, "30", 0.327f, 8, 3}, {50, "30", 0.494f, 9, 7}, {45, "35", 0.327f, 10, 8},  {40, "30", 0.327f, 11, 9},
    {50, "35", 0.f, 12, 10},  {50, "40", 0.f, 13, 5},   {40, "35", 0.494f, 11, 9},
};

constexpr LayoutRow kTournamentLayout[kLevels] = {
    {60, "30", 0.358f, 0, 0}, {60, "30", 0.358f, 1, 1}, {60, "35", 0.358f, 2, 2},   {60, "30", 0.358f, 3, 3},
    {60, "30", 0.358f, 4, 4}, {50, "30", 0.358f, 5, 5}, {50, "30", 0.327f, 6, 6},   {50, "30", 0.327f, 7, 11},
    {50, "30", 0.327f, 8, 7}, {50, "30", 0.327f, 9, 8}, {45, "20", 0.f, 10, 9},     {40, "45", 0.f, 11, 10},
    {40, "30", 0.f, 12, 11},  {50, "30", 0.f, 13, 12},  {50, "25", 0.327f, 14, 13},
};

// Range: even levels set the interstitial flag, odd levels from 5 offer the ad-free period.
constexpr WinRow kRangeWin[kLevels] = {
    {30, 2, false, false}, {30, 2, true, false}, {30, 1, false, false}, {30, 1, true, false}, {30, 1, false, true},
    {30, 1, true, false},  {30, 1, false, true}, {30, 1, true, false},  {30, 1, false, true}, {30, 1, true, false},
    {35, 1, false, true},  {30, 1, true, false}, {35, 1, false, true},  {40, 1, true, false}, {35, 1, false, true},
};

// Tournament: odd levels set the flag, odd levels from 5 offer the ad-free period.
constexpr WinRow kTournamentWin[kLevels] = {
    {30, 1, true, false},  {30, 1, false, false}, {35, 1, true, false},  {30, 1, false, false}, {30, 1, true, true},
    {30, 1, false, false}, {30, 1, true, true},   {30, 1, false, false}, {30, 1, true, true},   {30, 1, false, false},
    {20, 1, true, true},   {45, 1, false, false}, {30, 1, true, true},   {30, 1, false, false}, {25, 1, true, true},
};

template <class T>
const T* row(const T (&table)[kLevels], int level) {
    return level >= 1 && level <= kLevels ? &table[level - 1] : nullptr;
}
}  // namespace

const LayoutRow* rangeLayout(int level) { return row(kRangeLayout, level); }
const LayoutRow* tournamentLayout(int level) { return row(kTournamentLayout, level); }
const WinRow* rangeWin(int level) { return row(kRangeWin, level); }
const WinRow* tournamentWin(int level) { return row(kTournamentWin, level); }

}  // namespace rs
