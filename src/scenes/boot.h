// Starting the game on an engine: the scene builders, the long-lived controllers, the first scene.
#pragma once
#include <string>

namespace rs {

class Engine;

// Clears the statics a run leaves behind (a restart, a new test).
void resetGameStatics();
// Registers every scene, boots the long-lived controllers and opens `startScene`.
bool bootGame(Engine& engine, const std::string& startScene);
// The same, with `scene` built at the next frame's activation step, as a load through the game
// would (a replay's first frame).
bool bootGameAtNextFrame(Engine& engine, const std::string& scene);

}  // namespace rs
