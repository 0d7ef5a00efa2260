// What one frame shows, taken from the engine's scenes without any GL: lit primitives, impact
// marks and the UI canvas in draw order. The GL renderer only consumes this.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/cannon_look.h"
#include "engine/mesh_renderer.h"
#include "engine/ref.h"
#include "kit/gun.h"

namespace rs {
class SceneManager;
class Animator;
class Effect;
class StarEffect;
class GameObject;
class Button;
class Image;
class RawImage;
class Text;
}  // namespace rs

namespace rs::client {

// What a surface is made of: the detail texture the shader lays over its colour.
enum class Surface { Plain, Wood, Concrete, Grass, Metal };

// Capsules arrive split into a tube and two spheres; the renderer never sees MeshShape::Capsule.
struct MeshDraw {
    MeshShape shape = MeshShape::Box;
    glm::mat4 model{1.f};  // unit mesh to world
    glm::vec4 color{1.f};
    float dissolve = 1.f;  // 1 whole, -1 gone; in between the shader eats it away with a glowing edge
    Surface surface = Surface::Plain;
    bool unlit = false;  // its own colour only: flashes, glows
    int scenery = -1;    // a SceneryModel (client/scenery_models.h) drawn in place of the shape
    bool castsShadow = true;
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

enum class UiKind { Rect, Pie, Text, Star, Poly, Picture };

// A star's inner corners lie at this share of its outer radius.
inline constexpr float kStarInner = 0.45f;

struct UiDraw {
    UiKind kind = UiKind::Rect;
    glm::vec2 center{0.f};  // reference pixels, origin bottom left
    glm::vec2 size{0.f};
    glm::vec4 color{1.f};
    float fill = 1.f;               // Pie: the share of the turn, clockwise from twelve o'clock
    std::string text;               // Text; Picture: the picture's texture name
    float fontSize = 36.f;          // Text: reference pixels, as laid out
    float scale = 1.f;              // Text: drawn this much larger (animations), without a new font size
    std::vector<glm::vec2> points;  // Poly: a convex outline, reference pixels
    float radius = 0.f;             // Rect: rounded corners of this radius (reference pixels)
    // Drawn only inside this rectangle (lower-left, upper-right corners) when set: a scrolling
    // list's viewport, a filled image's share.
    bool clipped = false;
    glm::vec2 clipLo{0.f}, clipHi{0.f};

    bool operator==(const UiDraw&) const = default;
};

// The light and air of the scene: the sun (towards it, world space), the sky and the fog.
struct Atmosphere {
    glm::vec3 sun = glm::normalize(glm::vec3(0.45f, 0.62f, -0.64f));  // over the shooter's shoulder
    glm::vec3 sunColor{1.f, 0.95f, 0.85f};
    glm::vec3 skyTop{0.22f, 0.45f, 0.8f}, skyHorizon{0.72f, 0.82f, 0.92f};
    float fogDensity = 0.006f;  // per metre; the fog takes the horizon's colour
    bool sky = true;            // false indoors: the hall hides it
    float clouds = 0.6f;        // how much cloud the sky shows, 0..1
};

struct DrawList {
    bool hasCamera = false;
    Atmosphere atmosphere;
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
    bool round = false;   // a disc rather than a rectangle
    glm::vec4 tint{1.f};  // multiplies the image colour
    std::string digits;   // "digit_N": draws N as text instead
};
SpriteLook spriteLook(const std::string& sprite);

class DrawListBuilder {
public:
    // `now` is real time in seconds (animations run while the game is paused).
    void build(SceneManager& scenes, double now, DrawList& out);

    static constexpr float kPopSeconds = 0.5f;      // badge pop and slot flash
    static constexpr float kBadgeSeconds = 1.5f;    // how long a hit badge stays up
    static constexpr float kStarStagger = 0.2f;     // between the stars' pop-ins
    static constexpr float kDecalFade = 1.f;        // last seconds of an impact mark
    static constexpr float kWobbleSeconds = 0.7f;   // a stand shaking after "Hit"
    static constexpr float kWobbleDegrees = 9.f;    // its first swing
    static constexpr float kRecoilSeconds = 0.35f;  // the cannon kicked back by "FireInTheHole"
    static constexpr float kRecoilMetres = 0.3f;
    static constexpr float kSlideSeconds = 0.25f;  // a panel sliding and growing in as it opens
    static constexpr float kSlideRise = 60.f;      // from this far below, in reference pixels
    static constexpr float kPanelDim = 0.55f;      // the veil over the screen behind an open panel
    // The panels that slide in when they open (drawing only; they are there at once for the game).
    static bool slidesIn(const GameObject* g);

    // Gun and cannon sprites become pictures rendered from their models (the renderer can make them).
    bool modelPictures = false;

    // Where the mouse hovers, in reference pixels, when it is over the window and no button is held.
    std::optional<glm::vec2> hover;
    // The control the keys' or controller's focus is on, while its ring shows.
    const GameObject* focus = nullptr;
    static constexpr float kFocusGap = 10.f, kFocusThickness = 8.f;  // reference pixels

    static constexpr float kAimSeconds = 0.15f;   // the gun rising to the eye
    static constexpr float kKickSeconds = 0.18f;  // recoil and muzzle flash after a shot
    static constexpr float kScopeZoom = 4.f;      // the sniper's scope narrows the view this much

    // The gun in hand as drawn this frame (none outside the level scenes).
    struct Aim {
        Ref<Gun> gun;
        int model = 0;        // 0 revolver, 1 CQ16, 2 carbine, 3 sniper
        float raised = 0.f;   // 0 at the hip, 1 aimed
        float kick = 0.f;     // 1 on the shot's frame, fading to 0
        bool scoped = false;  // the sniper's scope fills the view
        float reload = 0.f;   // 0 ready, 1 dipped for the reload
        double shotAt = -1e9;
    };
    const Aim& aim() const { return aim_; }

    // What began in the last build, for the front end's sounds: the kinds of the effects that
    // appeared, and whether a button (not the fire area) was just pressed.
    std::vector<std::string> newEffects;
    bool buttonPressed = false;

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
    struct GunState {
        Ref<Gun> ref;
        int ammo = 0;
        double shotAt = -1e9;
        float raised = 0.f, reload = 0.f;
        double last = 0;
        bool seen = false;
    };
    struct Look {
        float scale = 1.f;
        glm::vec2 pivot{0.f};
        glm::vec2 offset{0.f};
        float alpha = 1.f;
        bool hidden = false;
    };
    struct PanelState {
        Ref<GameObject> ref;
        double opened = 0;
        bool seen = false;
    };

    // The UI by canvas order, in the order the objects come; `sorted` false once an order falls.
    struct UiGroups {
        std::vector<std::pair<int, std::vector<UiDraw>>> groups;
        bool sorted = true;
    };
    // The steps of build: one active object's draws, an effect's puff and decal, a UI object
    // into its canvas's group.
    void addObject(GameObject* g, const GameObject* camObj, double now, DrawList& out, UiGroups& ui);
    void addEffect(const GameObject* g, Effect& fx, double now, DrawList& out);
    void addUiToGroup(GameObject* g, double now, UiGroups& ui);
    void trackAnimators(SceneManager& scenes, double now);
    void trackGun(SceneManager& scenes, const GameObject* camera, double now);
    // The HUD's own pieces in place of some objects' plain looks; true when `g` is drawn here.
    bool addHudPiece(const GameObject* g, glm::vec2 centre, glm::vec2 size, std::vector<UiDraw>& out) const;
    double triggerStarted(const Animator* a, const std::string& trigger) const;
    Look lookFor(const GameObject* g, double now) const;
    void addUiObject(const GameObject* g, double now, std::vector<UiDraw>& out);
    // The steps of addUiObject, each one part of the object.
    struct UiPen;
    void flashNewestHit(const GameObject* g, double now, UiPen& pen) const;
    void addImage(const GameObject* g, const Image& img, const UiPen& pen) const;
    bool addSpriteImage(const Image& img, glm::vec4 colour, const UiPen& pen) const;  // false: no drawing for it
    static void addPlainImage(const Image& img, const SpriteLook& sl, bool dial, glm::vec4 colour, const UiPen& pen);
    static void addRawImage(const RawImage& raw, const UiPen& pen);
    static void addBars(const GameObject* g, const UiPen& pen);  // a slider's or scrollbar's track
    static void addText(const GameObject* g, const Text& t, const UiPen& pen);
    void addBestShotBanner(const Animator& anim, double now, const UiPen& pen) const;
    void addStars(const GameObject* g, StarEffect& fx, double now, std::vector<UiDraw>& out);
    void addMeshes(const GameObject* g, const MeshRenderer& mr, bool underCamera, double now, DrawList& out) const;
    // The gun in hand as its model, in its aim pose, recoil and reload, with the muzzle flash.
    void addGunModel(const GameObject* g, DrawList& out) const;
    // The shake of a stand whose Animator got "Hit" lately, as a world transform (identity at rest).
    glm::mat4 wobbleFor(const GameObject* g, double now) const;

    std::map<const Animator*, AnimState> animators_;
    std::map<const StarEffect*, StarState> stars_;
    std::map<const Effect*, DecalState> decals_;
    std::map<const Gun*, GunState> guns_;
    std::map<const GameObject*, PanelState> panels_;
    Aim aim_;
    CannonSceneLook cannonLook_;
    const Button* pressed_ = nullptr;  // valid during build() only
    const Button* hovered_ = nullptr;
    struct FocusRing {
        bool seen = false;
        glm::vec2 centre{0.f}, size{0.f};
        float alpha = 1.f;
    } focusRing_;
    void addFocusRing(double now, std::vector<UiDraw>& out);
    const Button* lastPressed_ = nullptr;  // compared only, never followed
};

}  // namespace rs::client
