// What a press on the screen reaches now: the walk presses it, the state document lists it.
#pragma once
#include <vector>

namespace rs {

class GameObject;
class SceneManager;
class Button;
class Slider;
class Scrollbar;

// A button, slider or scroll bar a press on the screen reaches now (one of the three is set).
struct Pressable {
    GameObject* obj = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Scrollbar* bar = nullptr;
};

// Every interactable element of the active scene whose centre a press would take: the topmost
// there, so a button covered by another is left out, as it is for a player.
std::vector<Pressable> pressables(SceneManager& sm);

}  // namespace rs
