// Every preference-store key the game uses, spelled as stored (odd spellings included).
#pragma once

namespace rs::keys {

// Currency and progression.
inline constexpr const char* Score = "Score";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* Level = "Level";    // cannon level
inline constexpr const char* Level1 = "Level1";  // range level
inline constexpr const char* Level2 = "Level2";  // tournament level
inline constexpr const char* LevelUnlock = "LevelUnlock";
inline constexpr const char* LevelUnlock1 = "LevelUnlock1";
inline constexpr const char* LevelUnlock2 = "LevelUnlock2";
inline constexpr const char* FirstGame = "FirstGame";
inline constexpr const char* FirstGame1 = "FirstGame1";
inline constexpr const char* FirstGame2 = "FirstGame2";

// Hand-over between scenes.
inline constexpr const char* OpenSceneNumber = "OpenSceneNumber";
inline constexpr const char* SceneJump = "SceneJump";
inline constexpr const char* playerScore = "playerScore";

// Gun shop and cannon shop.
inline constexpr const char* gun = "gun";
inline constexpr const char* Revolver = "Revolver";
inline constexpr const char* CQ16 = "CQ16";
inline constexpr const char* Carbine = "Carbine";
inline constexpr const char* Sniper = "Sniper";
inline constexpr const char* canonTex = "canonTex";

// Settings.
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Senstivity = "Senstivity";

// Rewarded ad-free period.
inline constexpr const char* WatchAds = "WatchAds";
inline constexpr const char* Year = "Year";
inline constexpr const char* Month = "Month";
inline constexpr const char* Day = "Day";
inline constexpr const char* Hour = "Hour";
inline constexpr const char* Min = "Min";
inline constexpr const char* Sec = "Sec";

}  // namespace rs::keys
