// The state document: what a script or a tool can read of a running game.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace rs {

class Engine;

nlohmann::json stateDocument(Engine& engine);
bool writeStateDocument(Engine& engine, const std::string& path);

}  // namespace rs
