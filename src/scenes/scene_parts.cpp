/*
 * Turns plain definitions into scene objects: a builder creates an object under its parent, adds
 * components, copies the fields in and returns the object or component the caller goes on using.
 * World props go through solid, which targetStand calls for its legs, board and rings. UI elements
 * start from rectObject, and figure and button add their captions through text. Where a definition
 * can start hidden, the object is switched off after its components are set up.
 */
#include "scenes/scene_parts.h"

#include "engine/animator.h"
#include "player/target_hit.h"

namespace rs::parts {

namespace {
// A plane has no case here and falls to Box; solid then makes that box thin.
ColliderShape colliderFor(MeshShape s) {
    switch (s) {
        case MeshShape::Sphere: return ColliderShape::Sphere;
        case MeshShape::Cylinder: return ColliderShape::Cylinder;
        case MeshShape::Capsule: return ColliderShape::Capsule;
        default: return ColliderShape::Box;
    }
}
// Target-face colours from the outside in: white, black, blue, red, gold.
Color ringColor(int ring) {
    // Integer division pairs the rings: 1 and 2 give 0, 3 and 4 give 1, up to 9 and 10, which give
    // 4 and take the default. The bull has its own colour and does not come through here.
    switch ((ring - 1) / 2) {
        case 0: return {0.95f, 0.95f, 0.95f, 1};
        case 1: return {0.08f, 0.08f, 0.08f, 1};
        case 2: return {0.1f, 0.45f, 0.9f, 1};
        case 3: return {0.9f, 0.12f, 0.1f, 1};
        default: return {1.f, 0.84f, 0.1f, 1};
    }
}
}  // namespace

GameObject* solid(Scene& scene, GameObject* parent, const SolidDef& def) {
    GameObject* g = scene.createObject(def.name, parent);
    g->tag = def.tag;
    g->transform.localPosition = def.position;
    g->transform.setLocalEuler(def.euler);
    ColliderDef cd;
    cd.shape = colliderFor(def.shape);
    // A plane's collider is 0.02 thick whatever def.size.y says; other shapes collide at the size
    // they are drawn.
    cd.size = def.shape == MeshShape::Plane ? glm::vec3(def.size.x, 0.02f, def.size.z) : def.size;
    g->addComponent<Collider>(cd);
    auto* mr = g->addComponent<MeshRenderer>();
    mr->shape = def.shape;
    mr->size = def.size;
    mr->color = def.color;
    return g;
}

// localPosition is the foot of the stand. At height 1.5 the legs are centred at 0.75 and the face
// at 1.5, whatever the scale: scale changes the spacing of the legs and the size of board and
// rings, not how high they sit.
GameObject* targetStand(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 localPosition, float scale,
                        float height) {
    GameObject* root = scene.createObject(name, parent);
    root->transform.localPosition = localPosition;
    Color woodColor{0.55f, 0.38f, 0.2f, 1};
    solid(scene, root,
          {"LegLeft", {-0.45f * scale, height * 0.5f, 0.05f}, {0.06f, height, 0.06f}, {}, "wood", woodColor});
    solid(scene, root,
          {"LegRight", {0.45f * scale, height * 0.5f, 0.05f}, {0.06f, height, 0.06f}, {}, "wood", woodColor});
    // Board and rings hang from the face, the legs from the root, so a wobble moves the whole
    // target and leaves the legs still.
    GameObject* face = scene.createObject("Face", root);
    face->transform.localPosition = {0.f, height, 0.f};
    // The face is one kinematic body, so a shot's hit object is the face whatever ring it
    // strikes: its TargetHit hears the hit and wobbles the face.
    face->addComponent<Rigidbody>(RigidbodyDef{.kinematic = true, .useGravity = false});
    face->addComponent<Animator>();
    face->addComponent<TargetHit>();
    solid(scene, face,
          {"Board", {0, 0, 0.03f}, {1.1f * scale, 1.1f * scale, 0.03f}, {}, "Untagged", {0.85f, 0.8f, 0.7f, 1}});
    // The shooter looks along +z: smaller rings sit nearer (smaller z), so the nearest collider
    // along the ray is the innermost ring under the aim point.
    for (int ring = 1; ring <= 11; ++ring) {
        bool bull = ring == 11;
        // Radii shrink by 0.045 a ring, from 0.5 for ring 1 to 0.095 for ring 10. The bull is
        // fixed at 0.04, where the formula would give 0.05.
        float radius = bull ? 0.04f : 0.5f - static_cast<float>(ring - 1) * 0.045f;
        std::string tag = bull ? "15" : std::to_string(ring);
        // Ring 1 lands at z -0.003 and the bull at -0.033. The 90 degree turn about x points the
        // cylinder's flat end at the shooter.
        SolidDef d{"Ring" + tag,
                   {0, 0, -0.003f * static_cast<float>(ring)},
                   {radius * scale, 0.004f, radius * scale},
                   {90.f, 0.f, 0.f},
                   tag,
                   bull ? Color{1.f, 0.95f, 0.5f, 1} : ringColor(ring),
                   MeshShape::Cylinder};
        solid(scene, face, d);
    }
    return root;
}

namespace {
GameObject* rectObject(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* g = scene.createObject(name, parent);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->size = size;
    return g;
}
}  // namespace

// The position is half the size, so the root spans 0,0 to 1920,1080.
GameObject* uiRoot(Scene& scene, const std::string& name) {
    GameObject* g = rectObject(scene, nullptr, name, {960, 540}, {1920, 1080});
    g->addComponent<Canvas>();
    return g;
}

GameObject* panel(Scene& scene, GameObject* parent, const PanelDef& d) {
    GameObject* g = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* img = g->addComponent<Image>();
    img->color = d.color;
    img->sprite = d.sprite;
    img->raycastTarget = d.raycastTarget;
    g->setActive(d.active);
    return g;
}

Text* text(Scene& scene, GameObject* parent, const TextDef& d) {
    GameObject* g = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* t = g->addComponent<Text>();
    t->text = d.text;
    t->fontSize = d.fontSize;
    t->color = d.color;
    return t;
}

Image* image(Scene& scene, GameObject* parent, const ImageDef& d) {
    GameObject* g = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* img = g->addComponent<Image>();
    img->sprite = d.sprite;
    img->color = d.color;
    img->filled = d.filled;
    img->fillAmount = d.fillAmount;
    img->gameObject()->setActive(d.active);
    return img;
}

// Returns the number, not its caption, so the caller can update it. The caption sits 55 above.
Text* figure(Scene& scene, GameObject* parent, const FigureDef& d) {
    text(scene, parent,
         {.name = d.name + "Label",
          .pos = d.pos + glm::vec2(0.f, 55.f),
          .text = d.label,
          .fontSize = type::Caption,
          .size = {300.f, 40.f},
          .color = {0.75f, 0.8f, 0.9f, 1.f}});
    return text(scene, parent, {.name = d.name, .pos = d.pos, .text = "0", .fontSize = type::Heading});
}

Button* button(Scene& scene, GameObject* parent, const ButtonDef& d, std::function<void()> onClick) {
    GameObject* g = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* img = g->addComponent<Image>();
    img->color = d.color;
    img->sprite = d.sprite;
    auto* b = g->addComponent<Button>();
    b->interactable = d.interactable;
    // An empty function is left out, since calling one on a click would throw.
    if (onClick) b->addListener(std::move(onClick));
    if (!d.label.empty())
        text(scene, g, {.name = "Label", .pos = d.labelPos, .text = d.label, .fontSize = d.fontSize, .size = d.size});
    return b;
}

Slider* slider(Scene& scene, GameObject* parent, const SliderDef& d) {
    GameObject* g = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* sl = g->addComponent<Slider>();
    sl->minValue = d.min;
    sl->maxValue = d.max;
    sl->value = d.value;
    sl->interactable = d.interactable;
    return sl;
}

ScrollList scrollList(Scene& scene, GameObject* parent, const ScrollListDef& d) {
    ScrollList out;
    out.list = rectObject(scene, parent, d.name, d.pos, d.size);
    auto* scroll = out.list->addComponent<ScrollRect>();
    scroll->horizontal = d.horizontal;
    out.content = rectObject(scene, out.list, "Content", {0, 0}, d.contentSize);
    // The bar lies just outside the list's edge. A vertical list 400 wide has its edge at x 200;
    // the bar's centre goes to 220 and, being 24 wide, it spans 208 to 232.
    glm::vec2 barPos = d.horizontal ? glm::vec2(0.f, -d.size.y * 0.5f - 20.f) : glm::vec2(d.size.x * 0.5f + 20.f, 0.f);
    glm::vec2 barSize = d.horizontal ? glm::vec2(d.size.x, 24.f) : glm::vec2(24.f, d.size.y);
    GameObject* bar =
        rectObject(scene, out.list, d.scrollbarName.empty() ? d.name + "ScrollBar" : d.scrollbarName, barPos, barSize);
    out.scrollbar = bar->addComponent<Scrollbar>();
    scroll->content = out.content->getComponent<RectTransform>();
    scroll->scrollbar = out.scrollbar;
    // Content and bar are children of the list, so this one switch hides them too.
    out.list->setActive(d.active);
    return out;
}

}  // namespace rs::parts
