// The shops' pictures of the guns and of the cannon in each finish, rendered from the models into
// textures: each once a run, on the first frame that shows it, then kept.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "client/draw_list.h"
#include "client/gun_models.h"

namespace rs::client {

class ShopPictures {
public:
    ShopPictures() = default;
    ~ShopPictures();
    ShopPictures(const ShopPictures&) = delete;
    ShopPictures& operator=(const ShopPictures&) = delete;

    // The picture name for a sprite that has a model ("gun_sniper" -> "model:gun_3",
    // "cannon_7" -> "model:cannon_7"), or "" when it has none.
    static std::string pictureFor(const std::string& sprite);
    // Width over height of a model picture (the sprite's own proportions).
    static float aspectOf(const std::string& picture);
    static bool isModelPicture(const std::string& name) { return name.rfind("model:", 0) == 0; }

    // Needs a current GL 3.3 context; false (and the error) when it cannot render offscreen.
    bool init(std::string& error);
    // Renders the model pictures `ui` shows that are not made yet, a few a frame. Call before the
    // frame's own drawing: it binds its own framebuffer and puts the caller's back.
    void prepare(const std::vector<UiDraw>& ui);
    // 0 until the picture is made (or for a name that is none).
    unsigned get(const std::string& name) const;
    bool owns(unsigned texture) const;
    int rendered() const { return static_cast<int>(textures_.size()); }

    static constexpr int kPerFrame = 8;  // a shop opening shows about this many

private:
    unsigned render(const std::vector<ModelPart>& parts, int width, int height);

    unsigned program_ = 0, fbo_ = 0, colour_ = 0, depth_ = 0, resolveFbo_ = 0;
    int uMvp_ = -1, uNormal_ = -1, uColor_ = -1, uMetal_ = -1;
    int samples_ = 0, fboW_ = 0, fboH_ = 0;
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
    } box_, sphere_, cylinder_;
    std::map<std::string, unsigned> textures_;
    std::vector<std::string> failed_;
    bool ready_ = false;
};

}  // namespace rs::client
