// Argument of a message sent by name (sendMessageUpwards("Damage", 50.f)).
#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <variant>

namespace rs {
using MessageArg = std::variant<std::monostate, float, int, glm::vec3, std::string>;
}
