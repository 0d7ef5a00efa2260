// Per-level values of the range and the tournament. Rows exist for levels 1 to 15 only.
#pragma once

namespace rs {

struct LayoutRow {
    float levelTime;
    const char* requiredScoreText;
    float topBarFill;
    int levelsEntry;  // -1: the level places no layout
    int spawnPointEntry;
};

struct WinRow {
    int requiredScore;
    float panelDelay;
    bool setsInterstitialFlag;
    bool offersAdFree;
};

// nullptr for a level without a row.
const LayoutRow* rangeLayout(int level);
const LayoutRow* tournamentLayout(int level);
const WinRow* rangeWin(int level);
const WinRow* tournamentWin(int level);

}  // namespace rs
