// Draws a DrawList with OpenGL 3.3 core into the bound framebuffer.
#pragma once
#include <string>
#include <vector>

#include "client/draw_list.h"
#include "client/layout.h"
#include "client/meshes.h"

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
    Mesh box_, sphere_, cylinder_, plane_, disc_;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
    Clip clip_;
    bool ready_ = false;
};

}  // namespace rs::client
