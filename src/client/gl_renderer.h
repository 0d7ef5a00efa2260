// Draws a DrawList with OpenGL 3.3 core into the bound framebuffer.
#pragma once
#include <string>
#include <vector>

#include "client/draw_list.h"
#include "client/picture_textures.h"
#include "client/layout.h"
#include "client/meshes.h"
#include "client/shop_pictures.h"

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
    void draw(const DrawList& list, int targetWidth, int targetHeight, TextCache* text);
    // The shops can show pictures rendered from the models (else their vector drawings).
    bool modelPictures() const { return shopReady_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
    };
    struct UiVertex {
        float x, y, u, v, r, g, b, a;
    };
    struct UiBatch {
        size_t first, count;
        unsigned texture;
        bool clipped;
        glm::vec2 lo, hi;
    };
    struct Clip {
        bool clipped = false;
        glm::vec2 lo{0.f}, hi{0.f};
    };

    Mesh upload(const MeshData& data);
    const Mesh& meshFor(MeshShape shape) const;
    void drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProj, bool blend);
    // The sun's depth of what casts a shadow near the eye; returns world to shadow-map clip space.
    glm::mat4 drawShadowMap(const DrawList& list);
    void drawSky(const DrawList& list, const glm::mat4& viewProj);
    void drawUi(const std::vector<UiDraw>& ui, const Viewport& vp, int glY, TextCache* text);
    void setLights(const std::vector<LightDraw>& lights);
    // The batch the next vertices go into: a new one when the texture or the clip changes.
    void batchFor(unsigned texture, size_t vertices);
    void quad(glm::vec2 centre, glm::vec2 size, glm::vec4 color, unsigned texture);
    void fan(glm::vec2 centre, const std::vector<glm::vec2>& rim, glm::vec4 color);

    unsigned meshProgram_ = 0, uiProgram_ = 0;
    int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uUnlit_ = -1, uDissolve_ = -1;
    int uLightCount_ = -1, uLightPos_ = -1, uLightColor_ = -1, uLightRange_ = -1;
    int uUiProj_ = -1, uUiTextured_ = -1, uUiTex_ = -1;
    int uSunColor_ = -1, uSkyColor_ = -1, uFogColor_ = -1, uFogDensity_ = -1, uEye_ = -1, uSurface_ = -1;
    int uShadowOn_ = -1, uShadowMat_ = -1;
    unsigned shadowProgram_ = 0, skyProgram_ = 0;
    int uShadowMvp_ = -1, uSkyInv_ = -1, uSkyEye_ = -1, uSkyLight_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1, uSkySun_ = -1;
    unsigned shadowFbo_ = 0, shadowTex_ = 0, detailTex_ = 0, emptyVao_ = 0;
    Mesh box_, sphere_, cylinder_, plane_, disc_;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
    Clip clip_;
    PictureTextures pictures_;
    ShopPictures shop_;
    bool ready_ = false, shopReady_ = false;

public:
    // Texels a side of the sun's shadow map: soft enough to read, cheap for software GL.
    static constexpr int kShadowSize = 512;
};

}  // namespace rs::client
