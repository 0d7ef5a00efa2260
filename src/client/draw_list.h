// What one frame shows, taken from the engine's scenes without any GL: lit primitives, impact
// marks and the UI canvas in draw order. The GL renderer only consumes this.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/mesh_renderer.h"
#include "engine/ref.h"

namespace rs {
class SceneManager;
class Animator;
class Effect;
class StarEffect;
class GameObject;
class Button;
}  // namespace rs

namespace rs::client {

// Capsules arrive split into a tube and two spheres; the renderer never sees MeshShape::Capsule.
struct MeshDraw {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.f};  // unit mesh to world
    glm::vec4 color{1.f};
    float dissolve = 1.f;  // 1 whole, -1 gone; in between the shader eats it away with a glowing edge
};

// The material value a dissolve shader reads.
inline constexpr const char* kDissolveParam = "Vector1_F5748246";

struct LightDraw {
    glm::vec3 position{0.f};
    glm::vec3 color{1.f};
    float intensity = 1.f;
    float range = 10.f;
};
inline constexpr size_t kMaxLights = 8;

struct DecalDraw {
    glm::mat4 model{1.f};  // unit disc to world
    glm::vec4 color{0.f, 0.f, 0.f, 1.f};
};

enum class UiKind { Rect, Pie, Text, Star, Poly };

struct UiDraw {
    UiKind kind = UiKind::Rect;
    glm::vec2 center{0.f};  // reference pixels, origin bottom left
    glm::vec2 size{0.f};
    glm::vec4 color{1.f};
    float fill = 1.f;      // Pie: the share of the turn, clockwise from twelve o'clock
    std::string text;       // Text
    float fontSize = 36.f;  // Text: reference pixels, as laid out
    float scale = 1.f;      // Text: drawn this much larger (animations), without a new font size
    std::vector<glm::vec2> points;  // Poly: a convex outline, reference pixels
    // Drawn only inside this rectangle (lower-left, upper-right corners) when set: a scrolling
    // list's viewport, a filled image's share.
    bool clipped = false;
    glm::vec2 clipLo{0.f}, clipHi{0.f};
};

struct DrawList {
    bool hasCamera = false;
    glm::vec3 eye{0.f};
    glm::mat4 view{1.f};  // world to camera, looking down the camera's -z (GL convention)
    float fieldOfView = 60.f, nearClip = 0.05f, farClip = 1000.f;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<MeshDraw> viewModel;  // under the main camera (the gun in hand): drawn last, own depth
    std::vector<DecalDraw> decals;
    std::vector<LightDraw> lights;  // the point lights nearest the eye, at most kMaxLights
    std::vector<UiDraw> ui;
    void clear();
};

// The view matrix for a camera pose. The engine is left-handed like the content it came from
// (forward +z, right +x, up +y): +x must land on the right of the screen, so the camera's
// forward maps to GL's -z through a mirror, and world triangles wind clockwise on screen.
glm::mat4 viewFromPose(glm::vec3 position, const glm::quat& rotation);

// Sprites are named shapes and colours (no textures): what a sprite name draws as.
struct SpriteLook {
    bool round = false;     // a disc rather than a rectangle
    glm::vec4 tint{1.f};    // multiplies the image colour
    std::string digits;     // "digit_N": draws N as text instead
};
SpriteLook spriteLook(const std::string& sprite);

class DrawListBuilder {
public:
    // `now` is real time in seconds (animations run while the game is paused).
    void build(SceneManager& scenes, double now, DrawList& out);

    static constexpr float kPopSeconds = 0.5f;     // badge pop and slot flash
    static constexpr float kBadgeSeconds = 1.5f;   // how long a hit badge stays up
    static constexpr float kStarStagger = 0.2f;    // between the stars' pop-ins
    static constexpr float kDecalFade = 1.f;       // last seconds of an impact mark
    static constexpr float kWobbleSeconds = 0.7f;  // a stand shaking after "Hit"
    static constexpr float kWobbleDegrees = 9.f;   // its first swing
    static constexpr float kRecoilSeconds = 0.35f;  // the cannon kicked back by "FireInTheHole"
    static constexpr float kRecoilMetres = 0.3f;

    // Where the mouse hovers, in reference pixels, when it is over the window and no button is held.
    std::optional<glm::vec2> hover;

private:
    struct AnimState {
        Ref<Animator> ref;
        std::map<std::string, int> counts;
        std::map<std::string, double> started;  // trigger name -> when its count last rose
        bool seen = false;
    };
    struct StarState {
        Ref<StarEffect> ref;
        int plays = 0;
        double started = -1e9;
        bool seen = false;
    };
    struct DecalState {
        Ref<Effect> ref;
        double born = 0;
        bool seen = false;
    };
    struct Look {
        float scale = 1.f;
        glm::vec2 pivot{0.f};
        float alpha = 1.f;
        bool hidden = false;
    };

    void trackAnimators(SceneManager& scenes, double now);
    AnimState* animState(const Animator* a);
    double triggerStarted(const Animator* a, const std::string& trigger) const;
    Look lookFor(const GameObject* g, double now) const;
    void addUiObject(const GameObject* g, double now, std::vector<UiDraw>& out);
    void addStars(const GameObject* g, StarEffect& fx, double now, std::vector<UiDraw>& out);
    void addMeshes(const GameObject* g, const MeshRenderer& mr, bool underCamera, double now, DrawList& out) const;
    // The shake of a stand whose Animator got "Hit" lately, as a world transform (identity at rest).
    glm::mat4 wobbleFor(const GameObject* g, double now) const;

    std::map<const Animator*, AnimState> animators_;
    std::map<const StarEffect*, StarState> stars_;
    std::map<const Effect*, DecalState> decals_;
    const Button* pressed_ = nullptr;  // valid during build() only
    const Button* hovered_ = nullptr;
};

}  // namespace rs::client
