// Small builders the scene files share: solid props, target faces and UI elements.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace rs::parts {

struct SolidDef {
    std::string name;
    glm::vec3 position{0.f};
    glm::vec3 size{1.f};
    glm::vec3 euler{0.f};
    std::string tag = "Untagged";
    Color color;
    MeshShape shape = MeshShape::Box;
};

// A visible static collider.
GameObject* solid(Scene& scene, GameObject* parent, const SolidDef& def);

// A target stand: legs (wood), an untagged backing board and rings "1".."10" and "15",
// each a separate thin disc in front of the larger one. Returns the stand's root.
GameObject* targetStand(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 localPosition,
                        float scale = 1.f, float height = 1.5f);

// UI.

// Type sizes in reference pixels: every text on every screen takes one of these.
namespace type {
inline constexpr int Logo = 110;    // the game's name on the loading screen and the menu
inline constexpr int Title = 64;    // a page's or panel's title
inline constexpr int Heading = 56;  // scores, rewards, level numbers
inline constexpr int Value = 48;    // the HUD's clock and counts
inline constexpr int Body = 40;     // prices, notices, offers
inline constexpr int Label = 36;    // labels and buttons
inline constexpr int Caption = 30;  // captions under and beside things, hints
inline constexpr int Small = 20;    // an ad's fine print
}  // namespace type

GameObject* uiRoot(Scene& scene, const std::string& name);

// The UI parts from definitions, so a builder reads like the screen:
//   parts::button(scene, pause, {.name = "Resume", .pos = {0, 80}, .label = "Resume"}, onResume);
// Every field has a default initialiser, so g++ does not warn about the ones a definition leaves out.
struct PanelDef {
    std::string name{};
    glm::vec2 pos{0.f};
    glm::vec2 size{100.f, 100.f};
    Color color{0.05f, 0.05f, 0.1f, 1.f};  // opaque: what lies behind a panel does not show through
    bool active = false;
    std::string sprite{};
    bool raycastTarget = false;  // covers what lies under it: presses stop here
};
GameObject* panel(Scene& scene, GameObject* parent, const PanelDef& def);

struct TextDef {
    std::string name{};
    glm::vec2 pos{0.f};
    std::string text{};
    int fontSize = type::Label;
    glm::vec2 size{300.f, 60.f};
    Color color{};
};
Text* text(Scene& scene, GameObject* parent, const TextDef& def);

struct ImageDef {
    std::string name{};
    glm::vec2 pos{0.f};
    glm::vec2 size{100.f, 100.f};
    std::string sprite{};
    Color color{};
    bool filled = false;
    float fillAmount = 1.f;
    bool active = true;
};
Image* image(Scene& scene, GameObject* parent, const ImageDef& def);

// A result figure with its caption over it: "Score" over 30.
struct FigureDef {
    std::string name{};  // the value's text; the caption is name + "Label"
    std::string label{};
    glm::vec2 pos{0.f};  // the value's centre
};
Text* figure(Scene& scene, GameObject* parent, const FigureDef& def);

struct ButtonDef {
    std::string name{};
    glm::vec2 pos{0.f};
    std::string label{};
    glm::vec2 size{260.f, 90.f};
    std::string sprite{};
    Color color{0.2f, 0.5f, 0.85f, 1.f};
    bool interactable = true;
    int fontSize = type::Label;
    glm::vec2 labelPos{0.f};  // off the centre: clear of a picture on the face
};
Button* button(Scene& scene, GameObject* parent, const ButtonDef& def, std::function<void()> onClick = nullptr);

struct SliderDef {
    std::string name{};
    glm::vec2 pos{0.f};
    glm::vec2 size{600.f, 40.f};
    float min = 0.f, max = 1.f, value = 0.f;
    bool interactable = true;
};
Slider* slider(Scene& scene, GameObject* parent, const SliderDef& def);

// A scrolling list: `list` is the viewport (ScrollRect), `content` the row that holds the entries
// (children of content, placed by the caller), `scrollbar` a child of the list along its edge.
struct ScrollListDef {
    std::string name{};
    glm::vec2 pos{0.f};
    glm::vec2 size{1600.f, 500.f};  // the viewport
    glm::vec2 contentSize{3200.f, 500.f};
    bool horizontal = true;
    std::string scrollbarName{};  // default: name + "ScrollBar"
    bool active = true;
};
struct ScrollList {
    GameObject* list = nullptr;
    GameObject* content = nullptr;
    Scrollbar* scrollbar = nullptr;
};
ScrollList scrollList(Scene& scene, GameObject* parent, const ScrollListDef& def);

}  // namespace rs::parts
