// Draws a DrawList with OpenGL 3.3 core into the bound framebuffer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/draw_list.h"
#include "client/picture_textures.h"
#include "client/layout.h"
#include "client/meshes.h"
#include "client/shop_pictures.h"
#include "client/scenery_models.h"

namespace rs::client {

class TextCache;

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 context.
    bool init(std::string& error);
    // `target` is the framebuffer size in pixels; the frame goes into its 16:9 letterbox.
    // `targetDepth`: the target has a depth buffer; without, the world goes through its own target.
    void draw(const DrawList& list, int targetWidth, int targetHeight, TextCache* text, bool targetDepth = true);
    // False once the world's own target is refused: a target without depth then shows no world.
    bool drawsWithoutDepth() const { return !worldFailed_; }
    // The shops can show pictures rendered from the models (else their vector drawings).
    bool modelPictures() const { return shopReady_; }
    // True when the last draw made shop pictures: the same list drawn again may show more.
    bool madePictures() const { return madePictures_; }
    // The share of the target's width and height the 3D world is drawn at (then stretched over
    // it); the UI always goes at full size. Clamped to [kMinWorldScale, 1].
    void setWorldScale(float scale);
    float worldScale() const { return worldScale_; }
    // A software rasteriser starts shading only at a flush: handed the frame's meshes in parts of
    // this many draws, it shades one part while the next is sent. 0: one flush, at the frame's end.
    void setFlushEvery(int draws) { flushEvery_ = std::max(0, draws); }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
        float radius = 0.f;     // of a sphere about the origin that holds it
        bool detailed = false;  // some of it has a surface with a detail texture
    };
    // One build of the mesh shader; the variant bits leave out what a draw does not need.
    enum Variant { kShadow = 1, kDissolve = 2, kUnlit = 4, kDetail = 8, kVertexLights = 16, kVariants = 32 };
    struct MeshProgram {
        unsigned id = 0;
        int uMvp = -1, uModel = -1, uNormal = -1, uColor = -1, uDissolve = -1;
        int uLightPos = -1, uLightColor = -1, uLightReach = -1;
        int uLight = -1, uSunColor = -1, uSkyColor = -1, uFogColor = -1, uFogDensity = -1, uEye = -1, uShadowMat = -1;
        unsigned frame = 0;       // the frame whose shared values it holds
        uint32_t lightSet = ~0u;  // which of the frame's lights it was last given
        bool failed = false;
    };
    // What every mesh program is given once a frame.
    struct FrameValues {
        glm::vec3 sun{0.f}, sunColor{0.f}, skyColor{0.f}, fogColor{0.f}, eye{0.f};
        float fogDensity = 0.f;
        glm::mat4 shadowMat{1.f};
    };
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    struct UiBatch {
        size_t first, count;
        unsigned texture;
        bool clipped;
        glm::vec2 lo, hi;
        bool opaque;  // flat and fully covering: drawn without blending
    };
    struct Clip {
        bool clipped = false;
        glm::vec2 lo{0.f}, hi{0.f};
    };

    Mesh upload(const MeshData& data);
    Mesh upload(const ModelData& data);
    // `coarse`: the sphere or cylinder with fewer facets.
    const Mesh& meshFor(const MeshDraw& d, bool coarse = false) const;
    // A large plain box lit per vertex: the box cut into cells about kLightCellMetres a side; null
    // for a draw that keeps its light per pixel.
    const Mesh* cutBoxFor(const MeshDraw& d);
    // The variant with `lights` point lights, built the first time it is asked for (null: it fails).
    MeshProgram* buildMesh(int variant, int lights, std::string& error);
    // Binds the variant, giving it the frame's shared values the first time this frame.
    MeshProgram& useMesh(int variant, int lights);
    // Binds the variant for the frame's lights that reach a sphere, and gives it those lights.
    MeshProgram& useLit(int variant, glm::vec3 centre, float radius);
    // Opaque draws go near to far (the depth test then spares the shading of what is hidden), the
    // ones that discard last; what lies outside the view is left out.
    void drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProj, bool blend, bool shadow);
    // The steps of drawMeshes: long boxes cut into pieces, the pieces in view given their variant,
    // mesh and place in the order, then one piece drawn.
    void cutPieces(const std::vector<MeshDraw>& draws, bool blend);
    bool needsShadow(const MeshDraw& d) const;
    int variantOf(const MeshDraw& d, bool shadow) const;
    void choosePieces(const glm::mat4& viewProj, bool blend, bool shadow);
    void drawPiece(size_t i, const glm::mat4& viewProj);
    // The sun's depth of what casts a shadow near the eye; returns world to shadow-map clip space.
    // The map is drawn again only when a caster or the square it covers has moved.
    glm::mat4 drawShadowMap(const DrawList& list);
    void drawSky(const DrawList& list, const glm::mat4& viewProj);
    // The steps of draw: the frame's targets cleared and bound, the world, its impact marks, and
    // the world's own target (when it has one) stretched over the letterbox.
    struct Frame {
        Viewport vp;
        int glY = 0;  // the letterbox's first row, counted from the bottom
        unsigned target = 0;
        bool ownTarget = false;  // the world goes into its own target, then over the letterbox
        int worldW = 0, worldH = 0;
    };
    Frame beginFrame(const DrawList& list, unsigned target, int targetWidth, int targetHeight, bool targetDepth);
    void drawWorld(const DrawList& list, const glm::mat4& shadowMat, const Frame& frame);
    void drawDecals(const std::vector<DecalDraw>& decals, const glm::mat4& viewProj);
    void stretchWorld(const Frame& frame);
    // The world's own target, made (again) for this size; false when the driver refuses it.
    bool ensureWorldTarget(int width, int height);
    void drawUi(const std::vector<UiDraw>& ui, const Viewport& vp, int glY, TextCache* text);
    // The steps of drawUi: one draw's vertices, a text's lines, then the batches sent to GL, each
    // under its clip.
    void addUi(const UiDraw& d, float pxPerRef, TextCache* text, std::vector<glm::vec2>& rim);
    void addText(const UiDraw& d, float pxPerRef, TextCache& text);
    void submitUi(const Viewport& vp, int glY, float pxPerRef);
    static void scissorUi(const UiBatch& b, const Viewport& vp, int glY, float pxPerRef);
    // The batch the next vertices go into: a new one when the texture, the clip or the blending
    // changes. Software GL reads no pixel under an opaque one, and forgets what a tile it fills
    // wholly had drawn before (the world under a banner).
    void batchFor(unsigned texture, size_t vertices, bool opaque);
    void quad(glm::vec2 centre, glm::vec2 size, glm::vec4 color, unsigned texture);
    void fan(glm::vec2 centre, const std::vector<glm::vec2>& rim, glm::vec4 color);

    std::vector<MeshProgram> mesh_;  // variant * (kMaxLights + 1) + lights
    MeshProgram* bound_ = nullptr;
    FrameValues frameValues_;
    unsigned frame_ = 0;
    std::vector<LightDraw> lights_;     // this frame's, at most kMaxLights
    static constexpr int kUiKinds = 3;  // flat, text, picture
    unsigned uiProgram_[kUiKinds] = {};
    int uUiProj_[kUiKinds] = {-1, -1, -1};
    unsigned shadowProgram_ = 0, skyProgram_ = 0, stretchProgram_ = 0;
    int uStretchUv_ = -1;
    int uShadowMvp_ = -1, uSkyInv_ = -1, uSkyEye_ = -1, uSkyLight_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1,
        uSkySun_ = -1;
    int uSkyClouds_ = -1;
    unsigned shadowFbo_ = 0, shadowTex_ = 0, detailTex_ = 0, emptyVao_ = 0;
    float worldScale_ = 1.f;
    int flushEvery_ = 0, unflushed_ = 0;  // draws since the last flush
    unsigned worldFbo_ = 0, worldColour_ = 0, worldDepth_ = 0;
    int worldW_ = 0, worldH_ = 0;
    bool worldFailed_ = false;
    uint64_t shadowKey_ = 0;  // what the shadow map holds (0: nothing yet)
    Mesh box_, sphere_, cylinder_, coarseSphere_, coarseCylinder_, plane_, disc_;
    std::vector<Mesh> models_;         // by SceneryModel
    std::map<int, Mesh> cutBoxes_;     // by cells along x, y, z
    std::vector<const Mesh*> chosen_;  // per piece: the mesh it is drawn with
    float pixelScale_ = 1.f;           // a world radius over the view depth, times this: pixels on the world's target
    std::vector<MeshDraw> pieces_;
    std::vector<size_t> order_;
    std::vector<int> variant_;
    std::vector<const MeshDraw*> casters_;
    std::vector<float> depth_;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
    Clip clip_;
    PictureTextures pictures_;
    ShopPictures shop_;
    bool ready_ = false, shopReady_ = false, madePictures_ = false;

public:
    // The share of the depth range in front of the world that the gun in hand is drawn into.
    static constexpr double kViewModelDepth = 0.02;
    // The least sun (the cosine of its angle) on a box's face in view for the box to take shadows.
    static constexpr float kShadowedFace = 0.5f;
    // A box longer than this is drawn in pieces about this long.
    static constexpr float kPieceMetres = 10.f;
    // A plain box with a side longer than this is lit per vertex, on cells about this size.
    static constexpr float kLightCellMetres = 2.f;
    static constexpr int kMaxCells = 8;
    // A sphere or cylinder whose radius on screen is under this many pixels is drawn coarse.
    static constexpr float kCoarsePixels = 40.f;
    // Texels a side of the sun's shadow map: soft enough to read, cheap for software GL.
    static constexpr int kShadowSize = 512;
    static constexpr float kMinWorldScale = 0.25f;
};

}  // namespace rs::client
