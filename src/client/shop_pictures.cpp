/*
 * Renders the gun and cannon models offscreen into mipmapped textures, which the UI's draw list
 * refers to by names such as "model:gun_3". init builds the shader, the three unit meshes and one
 * multisampled framebuffer, and has to run first, since prepare does nothing until ready_ is set.
 * prepare walks a frame's draw list, turns each missing name into model parts and has render make
 * a texture of them, kept in textures_ under that name. get only looks a texture up and starts no
 * rendering.
 */
#include "client/shop_pictures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "client/cannon_models.h"
#include "client/gl_program.h"
#include "client/gun_models.h"
#include "client/meshes.h"
#include "engine/log.h"

namespace rs::client {

namespace {

// A studio light for a still picture: a warm key from the upper left, a cool fill, a rim from
// behind, and a highlight on bare metal. Colours are sRGB, lit in linear light as in the game.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
// Squaring the colour and taking the root at the end stands in for the sRGB curve: 0.5 is lit as
// 0.25, and under a light of exactly 1 it comes back as 0.5. The highlight uses the direction
// halfway between the key light and the viewer on +z.
const char* kFs = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform int uMetal;
out vec4 frag;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = uColor.rgb * uColor.rgb;
    vec3 key = normalize(vec3(-0.45, 0.7, 0.55)), fill = normalize(vec3(0.6, 0.1, 0.8)), rim = normalize(vec3(0.2, 0.4, -0.9));
    vec3 light = vec3(0.2, 0.21, 0.24) + vec3(1.0, 0.95, 0.88) * max(dot(n, key), 0.0) * 1.1
               + vec3(0.45, 0.55, 0.7) * max(dot(n, fill), 0.0) * 0.5 + vec3(0.5) * max(dot(n, rim), 0.0) * 0.4;
    vec3 c = albedo * light;
    if (uMetal != 0) c += vec3(0.55) * pow(max(dot(n, normalize(key + vec3(0.0, 0.0, 1.0))), 0.0), 40.0);
    frag = vec4(sqrt(c), 1.0);
}
)";

// The place in this table is the gun number that pictureFor writes into the name and prepare hands
// to gunModel, so the order has to follow the models' numbers.
constexpr const char* kGunSprites[kGunModels] = {"gun_revolver", "gun_cq16", "gun_carbine", "gun_sniper"};
// These also set the rendered size: a gun is 1040 wide and 1040 / 2.6 = 400 high, a cannon 480
// high and 480 * 1.6 = 768 wide.
constexpr float kGunAspect = 2.6f, kCannonAspect = 1.6f;  // as the sprites are drawn

// Half extents of each unit primitive, for fitting the picture around the parts.
glm::vec3 halfExtent(MeshShape s) {
    // The sizes have to agree with the unit meshes that init uploads; a value too small here would
    // let a part run out of the picture.
    switch (s) {
        case MeshShape::Sphere: return glm::vec3(1.f);
        case MeshShape::Cylinder: return {1.f, 0.5f, 1.f};
        default: return glm::vec3(0.5f);
    }
}

std::vector<ModelPart> cannonPicture(int finish) {
    // Side on, the barrel raised a little, as a cannon stands in a shop.
    const CannonModel& m = cannonModel(finish);
    std::vector<ModelPart> parts = m.carriage;
    // The tilt acts first, about the origin, then the move to the trunnion, so the barrel's parts
    // have to be given relative to the trunnion. At -14 degrees about x, a point 1 ahead on +z
    // rises by about 0.24.
    glm::mat4 barrel =
        glm::rotate(glm::translate(glm::mat4(1.f), m.trunnion), glm::radians(-14.f), glm::vec3(1.f, 0.f, 0.f));
    for (ModelPart p : m.barrel) {
        // p is a copy, so the model's own parts stay untilted.
        p.local = barrel * p.local;
        parts.push_back(p);
    }
    return parts;
}

bool parseIndex(const std::string& s, int& out) {
    // At most three digits, so stoi cannot overflow and throw, and no sign gets through: the
    // result is 0 to 999. The caller checks the upper limit.
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoi(s);
    return true;
}

}  // namespace

std::string ShopPictures::pictureFor(const std::string& sprite) {
    for (int i = 0; i < kGunModels; ++i)
        if (sprite == kGunSprites[i]) return "model:gun_" + std::to_string(i);
    int n = 0;
    // substr(7) runs only once the seven characters of "cannon_" have matched. A bare "cannon_"
    // leaves an empty rest, which parseIndex refuses.
    if (sprite.rfind("cannon_", 0) == 0 && parseIndex(sprite.substr(7), n) && n < kCannonFinishes)
        return "model:" + sprite;
    return "";
}

float ShopPictures::aspectOf(const std::string& picture) {
    // A name that is not a gun's gets the cannon's proportions, unknown names included.
    return picture.rfind("model:gun_", 0) == 0 ? kGunAspect : kCannonAspect;
}

ShopPictures::~ShopPictures() {
    // ready_ stays false when the shader fails, and then no GL object is left to free. Otherwise
    // the GL context still has to be current here.
    if (!ready_) return;
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t);
    for (Mesh* m : {&box_, &sphere_, &cylinder_}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
    }
    glDeleteFramebuffers(1, &fbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteProgram(program_);
}

bool ShopPictures::init(std::string& error) {
    program_ = linkProgram(kVs, kFs, error);
    if (!program_) {
        error = "the shop pictures' shader: " + error;
        return false;
    }
    uMvp_ = glGetUniformLocation(program_, "uMvp");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uMetal_ = glGetUniformLocation(program_, "uMetal");

    auto upload = [](const MeshData& data) {
        Mesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        // The vertex array records this binding, so it has to happen while m.vao is bound; render
        // then binds only the vertex array before drawing.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glBindVertexArray(0);
        m.count = static_cast<int>(data.indices.size());
        return m;
    };
    box_ = upload(unitBox());
    sphere_ = upload(unitSphere(24, 16));
    cylinder_ = upload(unitCylinder(48));

    // One multisampled target as large as the largest picture; each picture is resolved into its own texture.
    fboW_ = 1040;
    fboH_ = 480;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Colour and depth share this count, because a framebuffer with unequal sample counts is
    // incomplete.
    samples_ = std::min(4, static_cast<int>(maxSamples));
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, fboW_, fboH_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, fboW_, fboH_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLint previous = 0;
    // Kept so that the caller's framebuffer is bound again when init returns.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Gets no attachment yet: render attaches each new picture's texture to it.
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ready_ = true;  // what was made is freed by the destructor, complete or not
    if (!complete) {
        error = "the shop pictures' frame buffer is incomplete";
        return false;
    }
    return true;
}

// Returns a new texture that the caller has to keep, or 0 when there are no parts. It leaves its
// own framebuffers, program and vertex array bound, and prepare puts things back after the last
// picture.
unsigned ShopPictures::render(const std::vector<ModelPart>& parts, int width, int height) {
    // The gun's or cannon's right side, a little from above and in front; +z (the muzzle) points right.
    // The model is authored left-handed, so this view is a mirror, as the game's own.
    glm::mat4 side(glm::vec4(0.f, 0.f, 1.f, 0.f), glm::vec4(0.f, 1.f, 0.f, 0.f), glm::vec4(1.f, 0.f, 0.f, 0.f),
                   glm::vec4(0.f, 0.f, 0.f, 1.f));  // columns: model x -> view z, y -> y, z -> x
    glm::mat4 view = glm::rotate(glm::mat4(1.f), glm::radians(10.f), glm::vec3(1.f, 0.f, 0.f)) * side *
                     glm::rotate(glm::mat4(1.f), glm::radians(-20.f), glm::vec3(0.f, 1.f, 0.f));
    // Started inside out, so the first corner replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const ModelPart& p : parts) {
        glm::vec3 h = halfExtent(p.shape);
        for (int k = 0; k < 8; ++k) {
            // The three bits of k pick the signs: k = 5 gives +x, -y, +z. Taking all eight corners
            // keeps a turned part inside the bounds.
            glm::vec3 c(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
            glm::vec3 v(view * p.local * glm::vec4(c, 1.f));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    // Without parts lo and hi still hold their starting values, and the fit below would make no
    // sense.
    if (parts.empty()) return 0;
    // Fit with a margin, keeping the picture's proportions.
    glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f, extent = (glm::vec2(hi) - glm::vec2(lo)) * 0.5f * 1.06f;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Only the side that is too short grows, so nothing is cut off. Half extents of 2 by 0.5 at an
    // aspect of 2.6 become 2 by 0.77.
    if (extent.x / extent.y > aspect)
        extent.y = extent.x / aspect;
    else
        extent.x = extent.y * aspect;
    // Upside down: the UI samples its textures top row first (and a multisampled blit cannot flip).
    glm::mat4 proj = glm::ortho(centre.x - extent.x, centre.x + extent.x, centre.y + extent.y, centre.y - extent.y,
                                -hi.z - 1.f, -lo.z + 1.f);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // A picture smaller than the target uses its corner at (0, 0), the same rectangle that the
    // blit reads.
    glViewport(0, 0, width, height);
    // Alpha 0 around the model keeps the background transparent, since the shader writes alpha 1
    // wherever a part covers.
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    for (const ModelPart& p : parts) {
        const Mesh& m = p.shape == MeshShape::Sphere ? sphere_ : p.shape == MeshShape::Cylinder ? cylinder_ : box_;
        glm::mat4 mv = view * p.local, mvp = proj * mv;
        // The inverse transpose keeps normals at right angles to surfaces that p.local stretches
        // unevenly; the matrix itself would tilt them.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(mv)));
        glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(uColor_, 1, glm::value_ptr(p.color));
        glUniform1i(uMetal_, p.surface == Surface::Metal ? 1 : 0);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }

    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // This filter needs the mip levels made after the blit; without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Resolves the samples into the texture. Source and target rectangles have to be equal in size
    // for a multisampled blit.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Has to follow the blit, as the smaller levels are computed from the picture just copied, and
    // tex has to be bound still.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

void ShopPictures::prepare(const std::vector<UiDraw>& ui) {
    if (!ready_) return;
    int budget = kPerFrame;
    GLint draw = 0, read = 0, viewport[4] = {};
    bool bound = false;
    for (const UiDraw& d : ui) {
        if (d.kind != UiKind::Picture || !isModelPicture(d.text) || textures_.count(d.text)) continue;
        if (d.clipped && (d.clipHi.x <= d.clipLo.x || d.clipHi.y <= d.clipLo.y)) continue;  // scrolled out of view
        // Names that failed are passed over before the budget is touched, so they take no turn
        // from others. With kPerFrame at 8, a ninth new picture waits for a later call.
        if (std::find(failed_.begin(), failed_.end(), d.text) != failed_.end() || budget-- <= 0) continue;
        // State is saved and changed only when the first picture is really due, so a frame with
        // nothing new costs no GL calls here.
        if (!bound) {
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
            glGetIntegerv(GL_VIEWPORT, viewport);
            // A scissor left on would cut both the clear and the blit, and blending would mix
            // colours into the cleared target. These switches stay off on return, so later drawing
            // has to set what it needs.
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            bound = true;
        }
        // Drops the six characters of "model:".
        std::string what = d.text.substr(6);
        int n = -1;
        std::vector<ModelPart> parts;
        int w = 0, h = 0;
        if (what.rfind("gun_", 0) == 0 && parseIndex(what.substr(4), n) && n < kGunModels) {
            parts = gunModel(n);
            w = fboW_, h = static_cast<int>(static_cast<float>(fboW_) / kGunAspect);
        } else if (what.rfind("cannon_", 0) == 0 && parseIndex(what.substr(7), n) && n < kCannonFinishes) {
            parts = cannonPicture(n);
            h = fboH_, w = static_cast<int>(static_cast<float>(fboH_) * kCannonAspect);
        }
        // A name that matches neither kind leaves parts empty and w and h at 0, so render is not
        // asked for a picture of no size.
        unsigned tex = parts.empty() ? 0 : render(parts, w, h);
        if (tex) {
            textures_[d.text] = tex;
        } else {
            Log::warnOnce("shop-picture:" + d.text, "no model for the picture \"" + d.text + "\"");
            // Remembered so that a name without a model is not tried again on every frame.
            failed_.push_back(d.text);
        }
    }
    if (!bound) return;
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

unsigned ShopPictures::get(const std::string& name) const {
    // Uses find rather than the index operator, which would add an empty entry and make prepare
    // take the picture for finished.
    auto it = textures_.find(name);
    return it == textures_.end() ? 0 : it->second;
}

bool ShopPictures::owns(unsigned texture) const {
    for (const auto& [name, t] : textures_)
        if (t == texture) return true;
    return false;
}

}  // namespace rs::client
