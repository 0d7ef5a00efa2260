/*
 * Draws one frame from a DrawList with OpenGL: the sun's shadow map, the 3D world, then the flat
 * UI inside a letterbox. A list of meshes passes through cutPieces(), choosePieces() and
 * drawPiece(), which settle each piece's mesh, shader variant and lights. Mesh programs are built
 * on demand and shared between draws, with `bound_` mirroring the one in use and `frame_` telling
 * whether its per-frame uniforms are stale, so code that calls glUseProgram elsewhere has to reset
 * `bound_`. The UI is first gathered into vertices and batches, then uploaded and drawn in list
 * order. init() has to succeed before draw() does anything, and both need the GL context current.
 */
#include "client/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "client/gl_program.h"
#include "client/meshes.h"
#include "client/surface_textures.h"
#include "client/text_cache.h"
#include "client/text_wrap.h"
#include "engine/log.h"

namespace rs::client {

namespace {

constexpr float kPi = 3.14159265358979f;

// The mesh shaders are built in variants (kShadow, kDissolve, kUnlit, kDetail, kVertexLights and
// the number of point lights): software GL runs both sides of a branch and every turn of a loop
// bounded by a uniform, so a path a draw does not need is left out, not skipped, and the lights'
// loop has a fixed count. With kVertexLights the point lights are summed per vertex (large boxes,
// cut fine enough), per pixel their loop costs software GL the most.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSurface;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
#ifdef SHADOW
uniform mat4 uShadowMat;
out vec3 vShadow;
#endif
uniform vec3 uLight;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vNormal;
out float vFog;
out vec3 vWorld;
out vec4 vTint;
#ifdef DETAIL
flat out int vSurface;
#endif
#if defined(VERTEX_LIGHTS) && LIGHTS > 0
uniform vec3 uLightPos[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightReach[LIGHTS];
out vec3 vPoint;
#endif
void main() {
    vNormal = uNormal * aNormal;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vTint = aColor;
    // Fog changes slowly across a face: per vertex it costs software GL a fraction.
    vFog = 1.0 - exp(-uFogDensity * length(vWorld - uEye));
#ifdef DETAIL
    vSurface = int(aSurface + 0.5);
#endif
#ifdef SHADOW
    // The map's coordinates are linear in the position: worked out here, they interpolate exactly.
    // The offset off the surface goes towards the sun, the side whose light the lookup decides.
    vec3 n = normalize(vNormal);
    if (dot(n, uLight) < 0.0) n = -n;
    vec4 s = uShadowMat * vec4(vWorld + n * 0.05, 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
    vShadow.z -= 0.0015;
#endif
#if defined(VERTEX_LIGHTS) && LIGHTS > 0
    // Both faces lit alike, as per pixel: the normal turned towards the eye's side is the fragment's.
    vec3 pn = normalize(vNormal);
    if (dot(pn, uEye - vWorld) < 0.0) pn = -pn;
    vPoint = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 l = uLightPos[i] - vWorld;
        float d2 = max(dot(l, l), 1e-8);
        float inv = inversesqrt(d2);
        float fall = clamp(1.0 - d2 * inv * uLightReach[i], 0.0, 1.0);
        vPoint += uLightColor[i] * (fall * fall * max(dot(pn, l) * inv, 0.0));
    }
#endif
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// The sun with a shadow map (one filtered tap, a 2x2 blend: soft enough, cheap on software GL),
// a sky-and-ground hemisphere, the point lights that reach the draw (LIGHTS of them); both faces lit alike (planes
// are single quads). Colours are authored in sRGB: lit in linear light, written back encoded. A
// surface's detail texture is laid on world space along the face's main axis. Far things sink into
// the fog. A dissolve below 1 eats the surface away along world-space noise, with a glowing rim
// where it is about to go. A model's vertex colour is its own, tinted by the draw's colour as far
// as its alpha says; a primitive's is white and fully tinted.
const char* kMeshFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vTint;
in float vFog;
#ifdef DETAIL
flat in int vSurface;
#endif
#ifdef SHADOW
in vec3 vShadow;
#endif
#if defined(VERTEX_LIGHTS) && LIGHTS > 0
in vec3 vPoint;
#endif
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
uniform float uDissolve;
uniform sampler2DShadow uShadow;
uniform sampler2DArray uDetail;
#if LIGHTS > 0 && !defined(VERTEX_LIGHTS)
uniform vec3 uLightPos[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform float uLightReach[LIGHTS];  // 1 / range
#endif
out vec4 frag;
#ifdef DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
#endif
#ifdef SHADOW
float sunShadow() {
    // Outside the map the border texels (cleared to the far plane) answer: lit.
    return texture(uShadow, vec3(vShadow.xy, min(vShadow.z, 0.9985)));
}
#endif
void main() {
    vec3 glow = vec3(0.0);
#ifdef DISSOLVE
    float d = 0.65 * noise(vWorld * 6.0) + 0.35 * noise(vWorld * 13.0);
    float cut = mix(-0.05, 1.05, (uDissolve + 1.0) * 0.5);
    if (d > cut) discard;
    if (d > cut - 0.08) glow = vec3(1.0, 0.55, 0.12) * 1.6;
#endif
    vec3 tinted = mix(vTint.rgb, vTint.rgb * uColor.rgb, vTint.a);
#ifdef UNLIT
    frag = vec4(tinted, uColor.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = tinted;
#ifdef DETAIL
    if (vSurface > 0) {
        vec3 a = abs(n);
        vec2 uv = a.y > max(a.x, a.z) ? vWorld.xz : (a.x > a.z ? vWorld.zy : vWorld.xy);
        float scale = vSurface == 3 ? 0.35 : (vSurface == 1 ? 0.6 : 0.25);
        albedo *= 0.6 + 0.8 * texture(uDetail, vec3(uv * scale, float(vSurface - 1))).r;
    }
#endif
    albedo *= albedo;  // to linear, near enough
    float sun = max(dot(n, uLight), 0.0);
#ifdef SHADOW
    sun *= sunShadow();
#endif
    vec3 ambient = mix(vec3(0.08, 0.075, 0.07), uSkyColor * 0.36, 0.5 + 0.5 * n.y);
    vec3 point = vec3(0.0);
#if LIGHTS > 0 && defined(VERTEX_LIGHTS)
    point = vPoint;
#elif LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 l = uLightPos[i] - vWorld;
        float d2 = max(dot(l, l), 1e-8);
        float inv = inversesqrt(d2);
        float fall = clamp(1.0 - d2 * inv * uLightReach[i], 0.0, 1.0);
        point += uLightColor[i] * (fall * fall * max(dot(n, l) * inv, 0.0));
    }
#endif
    vec3 c = sqrt(albedo * (ambient + uSunColor * sun * 1.15 + point * 0.6)) + glow;
    frag = vec4(mix(c, uFogColor, vFog), uColor.a);
#endif
}
)";

// Only depth, from the sun.
const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
// Empty because the shadow frame buffer has no colour attachment: the depth is written without the
// shader's help.
const char* kShadowFs = R"(#version 330 core
void main() {}
)";

// The sky behind everything: a gradient from the horizon up, clouds (the concrete's noise laid
// across the sky, thinning towards the horizon), the sun's disc and glow. One triangle over the
// screen at the far plane, so only what nothing covers is shaded.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Dividing d.xz by the height lays the noise on a flat sheet overhead. The added 0.15 keeps the
// division finite at the horizon, where `up` is 0. Unlike the lit mesh path, the colours are
// written as given, with no square root at the end.
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uLight;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunColor;
uniform float uClouds;
uniform sampler2DArray uDetail;
out vec4 frag;
void main() {
    vec3 d = normalize(vDir);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(uSkyHorizon, uSkyTop, sqrt(up));
    if (d.y < 0.0) c = mix(uSkyHorizon, uSkyHorizon * 0.8, clamp(-d.y * 4.0, 0.0, 1.0));
    float cloud = textureLod(uDetail, vec3(d.xz / (up + 0.15) * 0.06 + vec2(0.3, 0.1), 1.0), 1.0).r;
    c = mix(c, vec3(0.96, 0.97, 1.0), smoothstep(0.36, 0.56, cloud) * 0.9 * uClouds * smoothstep(0.01, 0.12, up));
    float s = max(dot(d, uLight), 0.0);
    c += uSunColor * (pow(s, 600.0) * 2.0 + pow(s, 12.0) * 0.25);
    frag = vec4(c, 1.0);
}
)";

// The world's own target laid over the letterbox: a texture lookup alone, drawn as one
// rectangle, which software GL fills on its fast path for plain textured rectangles.
const char* kStretchVs = R"(#version 330 core
uniform vec4 uUv;  // where the world lies in its target: the first texel's offset, the span
out vec2 vUv;
void main() {
    // Two triangles, (0 1 2) and (2 1 3) of the corners, that make one rectangle.
    const int corners[6] = int[6](0, 1, 2, 2, 1, 3);
    int corner = corners[gl_VertexID];
    vec2 p = vec2(corner & 1, corner >> 1);
    vUv = uUv.xy + p * uUv.zw;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kStretchFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 frag;
void main() { frag = texture(uWorld, vUv); }
)";

// The attribute slots have to match those init() sets up on `uiVao_`: 0 position, 1 texture
// coordinates, 2 colour.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Built three ways (KIND 0: flat colour, 1: text's alpha, 2: a picture): software GL would
// otherwise fetch the texture for every flat fill too.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() {
#if KIND == 2
    frag = vColor * texture(uTex, vUv);
#elif KIND == 1
    frag = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a);
#else
    frag = vColor;
#endif
}
)";

// The bounding sphere of what a draw puts in the world, against the planes of a clip matrix.
bool outside(const glm::mat4& clip, glm::vec3 centre, float radius) {
    // After the transpose t[i] is row i of the matrix, so clip.x is dot(t[0], p) and clip.w is
    // dot(t[3], p). A point is inside when w + x >= 0 and w - x >= 0, and likewise for y and z:
    // those six sums are the planes.
    glm::mat4 t = glm::transpose(clip);
    for (int i = 0; i < 3; ++i)
        for (float side : {1.f, -1.f}) {
            glm::vec4 plane = t[3] + side * t[i];
            float len = glm::length(glm::vec3(plane));
            // The plane's normal is not of unit length, so the radius is scaled by that length
            // instead of normalising the plane. A sphere that straddles a plane counts as inside,
            // and one just off a corner may be kept too: that costs a draw, not a missing object.
            if (len > 0.f && glm::dot(glm::vec3(plane), centre) + plane.w < -radius * len) return true;
        }
    return false;
}

// The longest column of the matrix is its largest scale, so an uneven scale is covered by its
// worst axis. Columns of length 2, 0.5 and 1 with a mesh radius of 0.5 give 1.0.
float worldRadius(const glm::mat4& m, float radius) {
    return radius *
           std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// An FNV-1a hash that carries on from `h`, so several calls chain into one key and their order
// counts. The multiplication wraps, which is defined for unsigned types. Raw bytes are compared,
// so 0 and -0 differ, which costs no more than a needless redraw of the shadow map.
uint64_t mixHash(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// init() sets `ready_` as its last step, so for a renderer that was not set up this body returns
// before any GL call. Otherwise the context that made the objects has to be current.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    std::vector<Mesh*> meshes = {&box_, &sphere_, &cylinder_, &coarseSphere_, &coarseCylinder_, &plane_, &disc_};
    for (Mesh& m : models_) meshes.push_back(&m);
    for (auto& [cells, m] : cutBoxes_) meshes.push_back(&m);
    for (Mesh* m : meshes) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
    }
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    // Slots whose variant no draw asked for, or whose build failed, still hold 0.
    for (MeshProgram& p : mesh_)
        if (p.id) glDeleteProgram(p.id);
    for (unsigned p : uiProgram_) glDeleteProgram(p);
    glDeleteProgram(shadowProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(stretchProgram_);
    glDeleteFramebuffers(1, &shadowFbo_);
    // The world's own target is made on first need, so these names may still be 0, which GL
    // ignores in its delete calls.
    glDeleteFramebuffers(1, &worldFbo_);
    glDeleteTextures(1, &worldColour_);
    glDeleteRenderbuffers(1, &worldDepth_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &detailTex_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// Puts a primitive's vertices and indices into static buffers under one vertex array. Slots 2 and
// 3 stay disabled, so draws read the constant attributes there: white from init(), the surface
// from drawPiece(). The radius is measured from the mesh's origin, not from its middle, because
// culling and lighting place the sphere at the model matrix's translation.
GlRenderer::Mesh GlRenderer::upload(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    // The index buffer's binding is stored in the vertex array, so it has to be bound while
    // `m.vao` is, and must not be unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    m.count = static_cast<int>(data.indices.size());
    for (const Vertex& v : data.vertices) m.radius = std::max(m.radius, glm::length(v.position));
    return m;
}

// The same for scenery models, which bring colour and surface per vertex in slots 2 and 3, so the
// constant attributes do not reach them.
GlRenderer::Mesh GlRenderer::upload(const ModelData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(ModelVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    auto attrib = [](unsigned i, int n, size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(ModelVertex, position));
    attrib(1, 3, offsetof(ModelVertex, normal));
    attrib(2, 4, offsetof(ModelVertex, color));
    attrib(3, 1, offsetof(ModelVertex, surface));
    glBindVertexArray(0);
    m.count = static_cast<int>(data.indices.size());
    for (const ModelVertex& v : data.vertices) {
        m.radius = std::max(m.radius, glm::length(v.position));
        // One vertex with a surface is enough to give the whole model the detail variant. The 0.5
        // matches the shader, which rounds the surface to the nearest integer and textures those
        // above 0.
        m.detailed = m.detailed || v.surface > 0.5f;
    }
    return m;
}

// Builds the programs, textures, meshes and UI buffer that later frames rely on, and returns false
// with a reason in `error` at the first required one that fails.
bool GlRenderer::init(std::string& error) {
    // One slot for each variant and each light count from 0 to kMaxLights, hence the + 1. The
    // table must not be resized afterwards: `bound_` and the references useMesh() returns point
    // into it.
    mesh_.assign(kVariants * (kMaxLights + 1), MeshProgram{});
    // The plain ones now, so that a driver that cannot build them says so at start; the rest as
    // a frame first needs them.
    if (!buildMesh(kShadow, 0, error) || !buildMesh(kUnlit, 0, error)) return false;
    glUseProgram(0);
    for (int k = 0; k < kUiKinds; ++k) {
        std::string fs = "#version 330 core\n#define KIND " + std::to_string(k) + "\n" + kUiFs;
        uiProgram_[k] = linkProgram(kUiVs, fs.c_str(), error);
        if (!uiProgram_[k]) return false;
        uUiProj_[k] = glGetUniformLocation(uiProgram_[k], "uProj");
        // glUniform writes to the program in use, so it is bound first. The sampler's unit then
        // stays with the program. Unit 0 serves the UI and the stretched world, 1 the shadow map
        // and 2 the detail texture, here and in buildMesh().
        glUseProgram(uiProgram_[k]);
        glUniform1i(glGetUniformLocation(uiProgram_[k], "uTex"), 0);
    }
    glUseProgram(0);

    shadowProgram_ = linkProgram(kShadowVs, kShadowFs, error);
    if (!shadowProgram_) return false;
    uShadowMvp_ = glGetUniformLocation(shadowProgram_, "uMvp");
    skyProgram_ = linkProgram(kSkyVs, kSkyFs, error);
    if (!skyProgram_) return false;
    uSkyInv_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
    uSkyEye_ = glGetUniformLocation(skyProgram_, "uEye");
    uSkyLight_ = glGetUniformLocation(skyProgram_, "uLight");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uSkyTop");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uSkyHorizon");
    uSkySun_ = glGetUniformLocation(skyProgram_, "uSunColor");
    uSkyClouds_ = glGetUniformLocation(skyProgram_, "uClouds");
    glUseProgram(skyProgram_);
    glUniform1i(glGetUniformLocation(skyProgram_, "uDetail"), 2);
    glUseProgram(0);
    stretchProgram_ = linkProgram(kStretchVs, kStretchFs, error);
    if (!stretchProgram_) return false;
    glUseProgram(stretchProgram_);
    glUniform1i(glGetUniformLocation(stretchProgram_, "uWorld"), 0);
    uStretchUv_ = glGetUniformLocation(stretchProgram_, "uUv");
    glUseProgram(0);
    // The sky and the stretch make their corners from gl_VertexID and read no attributes, but a
    // core profile still refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    // The shadow map: depth compared in the lookup, filtered (the tap blends 2x2 texels); outside
    // it the border, at the far plane, leaves everything lit.
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[4] = {1.f, 1.f, 1.f, 1.f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    // sampler2DShadow needs the comparison turned on. A lookup then gives the share of texels
    // whose stored depth is at or beyond the reference, so 1 is fully lit and 0 fully shaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // With depth alone attached, GL 3.3 would count the frame buffer as incomplete if it still
    // named a colour buffer to draw to or read from.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        error = "the shadow map's frame buffer is incomplete";
        return false;
    }

    // The surfaces' detail, made from noise.
    std::vector<uint8_t> detail = makeSurfaceTextures();
    glGenTextures(1, &detailTex_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTex_);
    // The rows are tightly packed single bytes. The default alignment of 4 would skip bytes
    // between rows whenever the row length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, kDetailSize, kDetailSize, kDetailLayers, 0, GL_RED, GL_UNSIGNED_BYTE,
                 detail.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    box_ = upload(unitBox());
    sphere_ = upload(unitSphere(24, 16));
    cylinder_ = upload(unitCylinder(48));
    coarseSphere_ = upload(unitSphere(12, 8));
    coarseCylinder_ = upload(unitCylinder(16));
    plane_ = upload(unitPlane());
    disc_ = upload(unitDisc(20));
    // Pushed in the order of the enum, because meshFor() uses a draw's scenery number as the
    // index.
    for (int i = 0; i < kSceneryModels; ++i) models_.push_back(upload(sceneryModel(static_cast<SceneryModel>(i))));
    // Primitives carry no colour or surface per vertex: white, fully tinted by the draw's colour.
    glVertexAttrib4f(2, 1.f, 1.f, 1.f, 1.f);

    glGenVertexArrays(1, &uiVao_);
    // The attribute pointers below remember `uiVbo_` as their source. submitUi() refills that same
    // buffer object each time, so they need no further setup.
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    std::string shopError;
    // Not fatal: init() goes on and still returns true.
    shopReady_ = shop_.init(shopError);
    if (!shopReady_) Log::warning(shopError + "; the shops show their drawings");
    ready_ = true;
    return true;
}

// A valid scenery number wins over the shape, and one that is negative or past the end falls back
// to it. A capsule is drawn as a cylinder and a shape without a case as a box. `coarse` matters to
// spheres, cylinders and capsules, since the others have a single mesh.
const GlRenderer::Mesh& GlRenderer::meshFor(const MeshDraw& d, bool coarse) const {
    if (d.scenery >= 0 && static_cast<size_t>(d.scenery) < models_.size())
        return models_[static_cast<size_t>(d.scenery)];
    switch (d.shape) {
        case MeshShape::Sphere: return coarse ? coarseSphere_ : sphere_;
        case MeshShape::Cylinder:
        case MeshShape::Capsule: return coarse ? coarseCylinder_ : cylinder_;
        case MeshShape::Plane: return plane_;
        default: return box_;
    }
}

// Gives a box mesh cut into enough cells to light it per vertex, or null when the draw should keep
// its ordinary mesh: unlit, scenery, not a box, dissolving, of no finite size, or small enough for
// one cell. Each axis gets its world length over kLightCellMetres, rounded up and held between 1
// and kMaxCells. Grids are made on first use and kept.
const GlRenderer::Mesh* GlRenderer::cutBoxFor(const MeshDraw& d) {
    if (d.unlit || d.scenery >= 0 || d.shape != MeshShape::Box || d.dissolve < 0.999f) return nullptr;
    glm::ivec3 cells(1);
    for (int k = 0; k < 3; ++k) {
        float size = glm::length(glm::vec3(d.model[k]));
        // Converting an infinity or NaN to int is undefined, so this check has to come before the
        // cast.
        if (!std::isfinite(size)) return nullptr;
        cells[k] = std::clamp(static_cast<int>(std::ceil(size / kLightCellMetres)), 1, kMaxCells);
    }
    if (cells == glm::ivec3(1)) return nullptr;  // small: per pixel costs little
    // The counts are digits in base kMaxCells + 1, so two different grids cannot share a key. If
    // kMaxCells were 8, cells (2, 1, 3) would give (2 * 9 + 1) * 9 + 3 = 174.
    int key = (cells.x * (kMaxCells + 1) + cells.y) * (kMaxCells + 1) + cells.z;
    auto it = cutBoxes_.find(key);
    if (it == cutBoxes_.end()) {
        // choosePieces() keeps the returned address while later pieces may add more grids, so the
        // container has to leave its elements in place, as a map does.
        it = cutBoxes_.emplace(key, upload(unitBox(cells))).first;
        glBindVertexArray(0);
    }
    return &it->second;
}

// Finds the program for a variant and a light count from 0 to kMaxLights, compiling it the first
// time it is asked for. A failure is remembered, so a broken variant is not compiled again at each
// draw. Such a repeated call returns null and leaves `error` untouched.
GlRenderer::MeshProgram* GlRenderer::buildMesh(int variant, int lights, std::string& error) {
    MeshProgram& p = mesh_[static_cast<size_t>(variant * (static_cast<int>(kMaxLights) + 1) + lights)];
    if (p.id || p.failed) return p.id ? &p : nullptr;
    // #version has to come before anything else in the source, so the mesh shaders are written
    // without it and the defines go in between.
    std::string defines = "#version 330 core\n#define LIGHTS " + std::to_string(lights) + "\n";
    if (variant & kShadow) defines += "#define SHADOW 1\n";
    if (variant & kDissolve) defines += "#define DISSOLVE 1\n";
    if (variant & kUnlit) defines += "#define UNLIT 1\n";
    if (variant & kDetail) defines += "#define DETAIL 1\n";
    if (variant & kVertexLights) defines += "#define VERTEX_LIGHTS 1\n";
    std::string vs = defines + kMeshVs, fs = defines + kMeshFs;
    p.id = linkProgram(vs.c_str(), fs.c_str(), error);
    if (!p.id) {
        p.failed = true;
        return nullptr;
    }
    // A uniform that a variant leaves out gets location -1, which glUniform ignores. That is why
    // drawPiece() and useMesh() can set the whole range without asking which variant they hold.
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.uMvp = at("uMvp");
    p.uModel = at("uModel");
    p.uNormal = at("uNormal");
    p.uColor = at("uColor");
    p.uDissolve = at("uDissolve");
    p.uLightPos = at("uLightPos");
    p.uLightColor = at("uLightColor");
    p.uLightReach = at("uLightReach");
    p.uLight = at("uLight");
    p.uSunColor = at("uSunColor");
    p.uSkyColor = at("uSkyColor");
    p.uFogColor = at("uFogColor");
    p.uFogDensity = at("uFogDensity");
    p.uEye = at("uEye");
    p.uShadowMat = at("uShadowMat");
    glUseProgram(p.id);
    glUniform1i(at("uShadow"), 1);
    glUniform1i(at("uDetail"), 2);
    // The program was just put in use for the sampler units, so the mirror has to follow, or
    // useMesh() would trust a stale one.
    bound_ = &p;
    return &p;
}

// Makes a variant current and brings it up to date for this frame. The sun, fog, eye and shadow
// matrix are the same for a whole frame, so each program gets them once, at its first use after
// `frame_` moves on. `frameValues_` therefore has to be filled before the first mesh of the frame.
GlRenderer::MeshProgram& GlRenderer::useMesh(int variant, int lights) {
    std::string error;
    MeshProgram* found = buildMesh(variant, lights, error);
    if (!found) {
        Log::warnOnce("client-mesh-variant",
                      "a mesh shader variant failed to build (" + error + "); drawing with the plain one");
        // init() fails unless both of these were built, so this second lookup finds its program.
        found = buildMesh(variant & kUnlit ? kUnlit : kShadow, 0, error);
    }
    MeshProgram& p = *found;
    if (bound_ != &p) {
        glUseProgram(p.id);
        bound_ = &p;
    }
    if (p.frame != frame_) {
        const FrameValues& f = frameValues_;
        glUniform3fv(p.uLight, 1, glm::value_ptr(f.sun));
        glUniform3fv(p.uSunColor, 1, glm::value_ptr(f.sunColor));
        glUniform3fv(p.uSkyColor, 1, glm::value_ptr(f.skyColor));
        glUniform3fv(p.uFogColor, 1, glm::value_ptr(f.fogColor));
        glUniform1f(p.uFogDensity, f.fogDensity);
        glUniform3fv(p.uEye, 1, glm::value_ptr(f.eye));
        glUniformMatrix4fv(p.uShadowMat, 1, GL_FALSE, glm::value_ptr(f.shadowMat));
        p.frame = frame_;
        // The lights may have moved since the last frame even if the same ones are picked. All
        // bits set is a mask that fewer than 32 lights cannot give, so the next useLit() sends
        // them afresh.
        p.lightSet = ~0u;
    }
    return p;
}

// Picks the lights whose range meets the draw's bounding sphere and uses the variant compiled for
// exactly that many. Draws with equally many but different lights share a program, so the mask,
// not the count, decides whether to upload. If lights 0 and 2 reach, the mask is 1 + 4 = 5, the
// count is 2, and they fill array slots 0 and 1.
GlRenderer::MeshProgram& GlRenderer::useLit(int variant, glm::vec3 centre, float radius) {
    uint32_t set = 0;
    int n = 0;
    for (size_t i = 0; i < lights_.size(); ++i)
        if (glm::distance(lights_[i].position, centre) < lights_[i].range + radius) {
            set |= 1u << i;
            ++n;
        }
    MeshProgram& p = useMesh(variant, n);
    if (set == p.lightSet) return p;
    p.lightSet = set;
    GLfloat pos[kMaxLights * 3] = {}, col[kMaxLights * 3] = {}, reach[kMaxLights] = {};
    size_t k = 0;
    for (size_t i = 0; i < lights_.size(); ++i) {
        if (!(set & (1u << i))) continue;
        const LightDraw& l = lights_[i];
        glm::vec3 c = l.color * l.intensity;
        for (int j = 0; j < 3; ++j) {
            pos[k * 3 + static_cast<size_t>(j)] = l.position[j];
            col[k * 3 + static_cast<size_t>(j)] = c[j];
        }
        // The shader multiplies the distance by this. A range of 10 gives 0.1, so at 5 metres the
        // falloff is 0.5, squared to 0.25, and at 10 it is 0. The lower bound keeps a range of
        // zero from dividing by zero.
        reach[k++] = 1.f / std::max(l.range, 1e-3f);
    }
    if (n > 0) {
        glUniform3fv(p.uLightPos, n, pos);
        glUniform3fv(p.uLightColor, n, col);
        glUniform1fv(p.uLightReach, n, reach);
    }
    return p;
}

// Fills `pieces_` with the draws in their given order, cutting large solid boxes along their
// longest side. Blended draws are left whole, as are scenery, other shapes and boxes that are
// dissolving.
void GlRenderer::cutPieces(const std::vector<MeshDraw>& draws, bool blend) {
    // A long box (a floor, a wall) goes in pieces: each then gets only the lights that reach it.
    pieces_.clear();
    for (const MeshDraw& d : draws) {
        float longest = 0.f;
        int axis = 0;
        for (int k = 0; k < 3; ++k)
            if (float l = glm::length(glm::vec3(d.model[k])); l > longest) longest = l, axis = k;
        if (blend || d.scenery >= 0 || d.shape != MeshShape::Box || d.dissolve < 0.999f ||
            longest <= kPieceMetres * 1.2f) {
            pieces_.push_back(d);
            continue;
        }
        // Beyond eight pieces each one simply grows longer than kPieceMetres. A box has to be over
        // 1.2 times that length to get here, so one only slightly too long is not cut into two
        // short halves.
        int n = std::min(8, static_cast<int>(std::ceil(longest / kPieceMetres)));
        glm::vec3 step(0.f), shrink(1.f);
        step[axis] = 1.f / static_cast<float>(n);
        shrink[axis] = step[axis];
        for (int j = 0; j < n; ++j) {
            MeshDraw piece = d;
            // The box spans -0.5 to 0.5 in its own space. With n = 4 the step is 0.25, the pieces'
            // centres lie at -0.375, -0.125, 0.125 and 0.375, and each is scaled to a quarter, so
            // neighbours meet without a gap. On the other two axes the offset is 0 and the scale
            // 1.
            glm::vec3 at = step * (static_cast<float>(j) + 0.5f) - glm::vec3(axis == 0, axis == 1, axis == 2) * 0.5f;
            piece.model = glm::scale(glm::translate(d.model, at), shrink);
            pieces_.push_back(piece);
        }
    }
}

// A shadow shows on a face the sun lights well: a box none of whose faces in view is (a ceiling
// from below, a wall it grazes) goes without the lookup.
bool GlRenderer::needsShadow(const MeshDraw& d) const {
    // Only a box has six flat faces to test one by one; anything else takes the lookup.
    if (d.scenery >= 0 || d.shape != MeshShape::Box) return true;
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    for (int k = 0; k < 3; ++k)
        for (float side : {0.5f, -0.5f}) {
            glm::vec3 local(0.f);
            local[k] = side;
            glm::vec3 n = normal * local, centre(d.model * glm::vec4(local, 1.f));
            // The sun test compares a cosine with kShadowedFace, so it needs a unit normal. The
            // eye test only needs the sign: positive means the eye is on the outer side of the
            // face. Both read `frameValues_`, which drawWorld() sets beforehand.
            if (glm::dot(glm::normalize(n), frameValues_.sun) > kShadowedFace &&
                glm::dot(frameValues_.eye - centre, n) > 0.f)
                return true;
        }
    return false;
}

// Works out which shader paths a draw needs. An unlit draw can only add the dissolve, since the
// unlit path uses neither shadow nor detail. kVertexLights is missing here because it depends on
// the mesh, and choosePieces() adds it.
int GlRenderer::variantOf(const MeshDraw& d, bool shadow) const {
    if (d.unlit) return kUnlit | (d.dissolve < 0.999f ? kDissolve : 0);
    bool detail = d.surface != Surface::Plain || (d.scenery >= 0 && meshFor(d).detailed);
    return (shadow && needsShadow(d) ? kShadow : 0) | (d.dissolve < 0.999f ? kDissolve : 0) | (detail ? kDetail : 0);
}

// Decides per piece whether it is in view, then its variant, mesh and depth. The arrays run
// parallel to `pieces_`, and `order_` holds the indices to draw. A culled piece keeps a null mesh
// and does not enter `order_`, so drawPiece() does not meet it.
void GlRenderer::choosePieces(const glm::mat4& viewProj, bool blend, bool shadow) {
    order_.clear();
    depth_.resize(pieces_.size());
    variant_.resize(pieces_.size());
    chosen_.assign(pieces_.size(), nullptr);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const MeshDraw& d = pieces_[i];
        glm::vec3 centre(d.model[3]);
        float radius = worldRadius(d.model, meshFor(d).radius);
        if (outside(viewProj, centre, radius)) continue;
        order_.push_back(i);
        variant_[i] = variantOf(d, shadow);
        // A large opaque box takes the point lights per vertex, on a cut box: per pixel they cost
        // software GL the most.
        const Mesh* cut = !blend && !(variant_[i] & kUnlit) ? cutBoxFor(d) : nullptr;
        if (cut) variant_[i] |= kVertexLights;
        // clip.w is the depth along the view, used both for sorting and for the size on screen.
        // The radius in pixels is radius * pixelScale_ / clip.w: with a 60 degree view 720 pixels
        // high the scale is about 624, so a radius of 0.5 at 10 metres covers about 31. The test
        // below multiplies by clip.w instead of dividing, so a centre level with the eye does no
        // harm.
        glm::vec4 clip = viewProj * glm::vec4(centre, 1.f);
        // The large offset sorts dissolving pieces after the solid ones. Their shader is costly
        // and may discard, so whatever solid stands in front has already filled the depth buffer.
        depth_[i] = clip.w + (variant_[i] & kDissolve ? 1e6f : 0.f);
        // Small on screen, a coarse sphere or cylinder shows the same outline for a third of the
        // vertices, which software GL shades on the calling thread.
        chosen_[i] = cut ? cut : &meshFor(d, radius * pixelScale_ < kCoarsePixels * clip.w);
    }
    // Blended draws keep their order; the rest go near to far.
    if (!blend)
        std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return depth_[a] < depth_[b]; });
}

// Draws one chosen piece. The program has to be picked first, because the uniforms that follow are
// stored in whichever program is in use.
void GlRenderer::drawPiece(size_t i, const glm::mat4& viewProj) {
    const MeshDraw& d = pieces_[i];
    const Mesh& m = *chosen_[i];
    MeshProgram& p =
        d.unlit ? useMesh(variant_[i], 0) : useLit(variant_[i], glm::vec3(d.model[3]), worldRadius(d.model, m.radius));
    glm::mat4 mvp = viewProj * d.model;
    // The inverse transpose keeps normals perpendicular to their faces under an uneven scale,
    // where the model matrix itself would tilt them.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(p.uColor, 1, glm::value_ptr(d.color));
    glUniform1f(p.uDissolve, d.dissolve);
    // Primitives have no surface array, so they read this constant. Scenery models have slot 3
    // enabled and take the value from their vertices instead.
    glVertexAttrib1f(3, static_cast<float>(d.surface));
    // A plane is one-sided geometry seen from both sides.
    bool twoSided = d.scenery < 0 && d.shape == MeshShape::Plane;
    if (twoSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    if (twoSided) glEnable(GL_CULL_FACE);
    // With `flushEvery_` above 0 the driver is handed its queued work after that many draws,
    // counted across lists, rather than whenever it chooses. At 0 this is off.
    if (flushEvery_ > 0 && ++unflushed_ >= flushEvery_) {
        glFlush();
        unflushed_ = 0;
    }
}

// Takes one list through cutting, choosing and drawing. The three steps share scratch members, so
// a list has to be finished before the next begins. Blended draws still test depth but do not
// write it, or a near pane would hide one behind it that is drawn later.
void GlRenderer::drawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& viewProj, bool blend, bool shadow) {
    cutPieces(draws, blend);
    choosePieces(viewProj, blend, shadow);
    if (blend) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    for (size_t i : order_) drawPiece(i, viewProj);
    if (blend) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Grows the last batch when texture, opacity and clip rectangle all match, and otherwise starts
// one at the current end of `uiVertices_`. It therefore has to be called before the vertices are
// added, with their exact number. Only the last batch is looked at, because reaching further back
// would change what paints over what. A text line and its shadow share a texture and become one
// batch of 12.
void GlRenderer::batchFor(unsigned texture, size_t vertices, bool opaque) {
    bool same = !uiBatches_.empty() && uiBatches_.back().texture == texture && uiBatches_.back().opaque == opaque &&
                uiBatches_.back().clipped == clip_.clipped &&
                (!clip_.clipped || (uiBatches_.back().lo == clip_.lo && uiBatches_.back().hi == clip_.hi));
    if (!same) uiBatches_.push_back({uiVertices_.size(), 0, texture, clip_.clipped, clip_.lo, clip_.hi, opaque});
    uiBatches_.back().count += vertices;
}

// Adds a rectangle, given by its centre and full size, as two triangles. Texture 0 stands for a
// flat fill.
void GlRenderer::quad(glm::vec2 c, glm::vec2 s, glm::vec4 col, unsigned texture) {
    float x0 = c.x - s.x * 0.5f, x1 = c.x + s.x * 0.5f, y0 = c.y - s.y * 0.5f, y1 = c.y + s.y * 0.5f;
    // Texture rows run top down: v = 0 at the top edge.
    UiVertex v[6] = {{x0, y0, 0, 1, col.r, col.g, col.b, col.a}, {x1, y0, 1, 1, col.r, col.g, col.b, col.a},
                     {x1, y1, 1, 0, col.r, col.g, col.b, col.a}, {x0, y0, 0, 1, col.r, col.g, col.b, col.a},
                     {x1, y1, 1, 0, col.r, col.g, col.b, col.a}, {x0, y1, 0, 0, col.r, col.g, col.b, col.a}};
    // A textured quad does not count as opaque even at full alpha, since its texels may be partly
    // transparent.
    batchFor(texture, 6, texture == 0 && col.a >= 1.f);
    uiVertices_.insert(uiVertices_.end(), std::begin(v), std::end(v));
}

// Joins `c` to each pair of neighbouring rim points, so n points give n - 1 triangles. The last
// point is not joined to the first: a closed shape has to repeat its first point. The whole rim
// must be visible from `c`, or triangles would spill outside the outline.
void GlRenderer::fan(glm::vec2 c, const std::vector<glm::vec2>& rim, glm::vec4 col) {
    if (rim.size() < 2) return;
    batchFor(0, 3 * (rim.size() - 1), col.a >= 1.f);
    for (size_t i = 0; i + 1 < rim.size(); ++i)
        for (glm::vec2 p : {c, rim[i], rim[i + 1]}) uiVertices_.push_back({p.x, p.y, 0, 0, col.r, col.g, col.b, col.a});
}

namespace {

// Rounded: a rim around the centre, five steps a corner.
void roundedRim(const UiDraw& d, float r, std::vector<glm::vec2>& rim) {
    // `h` places the centres of the corner arcs, inset by the radius. For a 100 by 40 rectangle
    // with r = 10 it is (40, 10). The first arc then runs from (50, 10) to (40, 20) about the
    // centre, and each later corner starts a quarter turn further on.
    glm::vec2 h = d.size * 0.5f - r;
    const glm::vec2 corners[4] = {{h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}, {h.x, -h.y}};
    rim.clear();
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 5; ++i) {
            float a = kPi * 0.5f * (static_cast<float>(k) + static_cast<float>(i) / 5.f);
            rim.push_back(d.center + corners[k] + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    // Closes the outline: 4 corners of 6 points and this one make 25, which fan() turns into 24
    // triangles.
    rim.push_back(rim.front());
}

// Clockwise from twelve o'clock, as a dial fills.
void pieRim(const UiDraw& d, std::vector<glm::vec2>& rim) {
    // A full dial takes 64 steps, a quarter takes 16, and a sliver still gets 3. The angle starts
    // at 90 degrees and falls, so a fill of 0.25 ends at three o'clock.
    int steps = std::max(3, static_cast<int>(std::ceil(64.f * d.fill)));
    rim.clear();
    for (int i = 0; i <= steps; ++i) {
        float a = kPi * 0.5f - 2.f * kPi * d.fill * static_cast<float>(i) / static_cast<float>(steps);
        rim.push_back(d.center + glm::vec2(std::cos(a) * d.size.x, std::sin(a) * d.size.y) * 0.5f);
    }
}

// Points alternate between the outer and the inner radius, 36 degrees apart, starting at the top.
// The eleventh lands on the first again and closes the outline for fan(). The shorter side sets
// the size, so the star keeps its proportions in an oblong rectangle.
void starRim(const UiDraw& d, std::vector<glm::vec2>& rim) {
    rim.clear();
    float outer = std::min(d.size.x, d.size.y) * 0.5f, inner = outer * kStarInner;
    for (int i = 0; i <= 10; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
        float r = i % 2 == 0 ? outer : inner;
        rim.push_back(d.center + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
}

}  // namespace

// Gathers the draws into `uiVertices_` and `uiBatches_`, then submits them together; an empty UI
// makes no GL call here. `clip_` is set before each draw is added because batchFor() reads it.
// Positions are in reference units, with pxPerRef converting to the letterbox's pixels. Without a
// TextCache, text is left out.
void GlRenderer::drawUi(const std::vector<UiDraw>& ui, const Viewport& vp, int glY, TextCache* text) {
    float pxPerRef = static_cast<float>(vp.h) / kReferenceHeight;
    uiVertices_.clear();
    uiBatches_.clear();
    std::vector<glm::vec2> rim;
    for (const UiDraw& d : ui) {
        clip_ = {d.clipped, d.clipLo, d.clipHi};
        if (d.clipped && (d.clipHi.x <= d.clipLo.x || d.clipHi.y <= d.clipLo.y)) continue;  // nothing of it in view
        addUi(d, pxPerRef, text, rim);
    }
    if (!uiVertices_.empty()) submitUi(vp, glY, pxPerRef);
}

// Turns one draw into quads or fans. `rim` is scratch owned by drawUi(), so its memory is reused
// from draw to draw.
void GlRenderer::addUi(const UiDraw& d, float pxPerRef, TextCache* text, std::vector<glm::vec2>& rim) {
    switch (d.kind) {
        case UiKind::Poly:
            if (d.points.size() >= 3) {
                // The first point becomes the fan's hub and the rest its rim, so n points give n -
                // 2 triangles. That fills the outline properly as long as the whole of it can be
                // seen from the first point, as in a convex polygon.
                rim.assign(d.points.begin() + 1, d.points.end());
                fan(d.points.front(), rim, d.color);
            }
            break;
        case UiKind::Rect: {
            // The radius is held to half the shorter side: a 100 by 20 rectangle asking for 30
            // gets 10 and ends in half circles. Below half a unit the corners are dropped, and 6
            // vertices do instead of 72.
            float r = std::min({d.radius, d.size.x * 0.5f, d.size.y * 0.5f});
            if (r < 0.5f) {
                quad(d.center, d.size, d.color, 0);
                break;
            }
            roundedRim(d, r, rim);
            fan(d.center, rim, d.color);
            break;
        }
        case UiKind::Picture:
            if (ShopPictures::isModelPicture(d.text)) {
                // A model's picture that is not available is skipped and takes the draw's full
                // colour when it is. Other pictures keep their own colours, with only the draw's
                // alpha applied.
                if (unsigned t = shop_.get(d.text)) quad(d.center, d.size, d.color, t);
            } else {
                quad(d.center, d.size, {1, 1, 1, d.color.a}, pictures_.get(d.text));
            }
            break;
        case UiKind::Pie:
            pieRim(d, rim);
            if (d.fill > 0.f) fan(d.center, rim, d.color);
            break;
        case UiKind::Star:
            starRim(d, rim);
            fan(d.center, rim, d.color);
            break;
        case UiKind::Text:
            if (text) addText(d, pxPerRef, *text);
            break;
    }
}

// Fits a text into its rectangle: on one line if it can, else wrapped, then shrunk if a line is
// still too wide. Textures are made at the letterbox's real pixel size, while the layout is in
// reference units before d.scale, which is applied when the quads are placed.
void GlRenderer::addText(const UiDraw& d, float pxPerRef, TextCache& text) {
    int px = static_cast<int>(std::lround(d.fontSize * pxPerRef));
    // `whole` and the line textures are held while get() is called again below, so the cache has
    // to keep earlier entries in place meanwhile.
    const TextTexture* whole = text.get(d.text, px);
    if (!whole) return;
    float width = d.size.x / std::max(d.scale, 1e-3f);
    float lineHeight = static_cast<float>(whole->height) / pxPerRef;
    // Too wide for its rectangle: onto the lines its height holds, then shrunk to fit,
    // as a best-fit text does.
    int maxLines = lineHeight > 0.f ? static_cast<int>(d.size.y / std::max(d.scale, 1e-3f) / lineHeight) : 1;
    // The width of each candidate line is measured from its own texture, so wrapping may add
    // entries to the cache. A line without a texture counts as 0 wide.
    std::vector<std::string> lines = wrapLines(d.text, width, maxLines, [&](const std::string& line) {
        const TextTexture* t = text.get(line, px);
        return t ? static_cast<float>(t->width) / pxPerRef : 0.f;
    });
    std::vector<const TextTexture*> pieces;
    float widest = 0.f;
    for (const std::string& line : lines) {
        pieces.push_back(lines.size() == 1 ? whole : text.get(line, px));
        if (pieces.back()) widest = std::max(widest, static_cast<float>(pieces.back()->width) / pxPerRef);
    }
    // If the widest line is 250 and the room 200, all lines shrink by 0.8. Text that is narrower
    // than its room is not enlarged.
    float fit = widest > width && widest > 0.f ? width / widest : 1.f;
    // The shadow's offset grows with the text but stays at 1.5 units or more: a size of 48 at
    // scale 1 gives 2.
    float shadow = std::max(1.5f, d.fontSize * d.scale / 24.f);
    float step = lineHeight * fit * d.scale;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const TextTexture* t = pieces[i];
        if (!t) continue;
        glm::vec2 s = glm::vec2(static_cast<float>(t->width), static_cast<float>(t->height)) / pxPerRef * fit * d.scale;
        // Lines are centred as a block and the first goes on top, since y points up. Three lines
        // get offsets of +step, 0 and -step.
        glm::vec2 at =
            d.center +
            glm::vec2(0.f, step * ((static_cast<float>(pieces.size()) - 1.f) * 0.5f - static_cast<float>(i)));
        // Added before the text itself, so that the text paints over it. Its alpha follows the
        // text's, so both fade together.
        quad(at + glm::vec2(shadow, -shadow), s, {0.f, 0.f, 0.f, 0.55f * d.color.a}, t->texture);
        quad(at, s, d.color, t->texture);
    }
}

// Uploads the gathered vertices once and draws the batches in order, changing program and blending
// only where a batch differs from the one before. The caller has to have blending on and the
// scissor test enabled.
void GlRenderer::submitUi(const Viewport& vp, int glY, float pxPerRef) {
    glm::mat4 proj = glm::ortho(0.f, kReferenceWidth, 0.f, kReferenceHeight, -1.f, 1.f);
    for (int k = 0; k < kUiKinds; ++k) {
        glUseProgram(uiProgram_[k]);
        glUniformMatrix4fv(uUiProj_[k], 1, GL_FALSE, glm::value_ptr(proj));
    }
    // The loop above leaves the last program bound, so the tracking starts from that one.
    int used = kUiKinds - 1;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    bool blending = true;
    for (const UiBatch& b : uiBatches_) {
        scissorUi(b, vp, glY, pxPerRef);
        // An opaque batch wants blending off and any other wants it on, so the state is wrong
        // exactly when the two flags are equal.
        if (b.opaque == blending) {
            blending = !b.opaque;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        // Texture 0 is a flat fill. One that belongs to the pictures or the shop is drawn in full
        // colour, and any other is taken as text, of which only the alpha is used.
        int kind = b.texture ? (pictures_.isPicture(b.texture) || shop_.owns(b.texture) ? 2 : 1) : 0;
        if (kind != used) glUseProgram(uiProgram_[kind]);
        used = kind;
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
}

// Limits drawing to the batch's clip rectangle, or to the letterbox when it has none, so the UI
// cannot paint on the bars.
void GlRenderer::scissorUi(const UiBatch& b, const Viewport& vp, int glY, float pxPerRef) {
    if (!b.clipped) {
        glScissor(vp.x, glY, vp.w, vp.h);
        return;
    }
    // Reference pixels to the target's pixels, inside the letterbox.
    int x0 = vp.x + static_cast<int>(std::floor(b.lo.x * pxPerRef)),
        y0 = glY + static_cast<int>(std::floor(b.lo.y * pxPerRef));
    // The low edges round down and the high ones up, so pixels that are partly inside stay. At 0.5
    // pixels per unit, 101 to 201 becomes 50 to 101 before the letterbox's offset.
    int x1 = vp.x + static_cast<int>(std::ceil(b.hi.x * pxPerRef)),
        y1 = glY + static_cast<int>(std::ceil(b.hi.y * pxPerRef));
    x0 = std::max(x0, vp.x), y0 = std::max(y0, glY), x1 = std::min(x1, vp.x + vp.w), y1 = std::min(y1, glY + vp.h);
    // A rectangle wholly outside the letterbox ends up with its edges crossed. GL rejects a
    // negative size and would keep the previous scissor, so the size stops at 0, which draws
    // nothing.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Renders depth from the sun when something relevant changed, and returns the matrix from world to
// map either way. On a redraw it leaves its own frame buffer and viewport behind: draw() binds the
// target again and beginFrame() sets the viewport.
glm::mat4 GlRenderer::drawShadowMap(const DrawList& list) {
    // A square of the world ahead of the eye, seen from the sun.
    constexpr float kReach = 30.f;
    glm::vec3 forward = glm::vec3(glm::inverse(list.view) * glm::vec4(0.f, 0.f, -1.f, 0.f));
    // Only the heading matters. Looking straight up or down leaves almost no horizontal part to
    // normalise, so a fixed direction stands in.
    forward.y = 0.f;
    forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0.f, 0.f, 1.f);
    // The centre lies 18 metres ahead and the square reaches 30 to each side. Under a sun overhead
    // it covers at least 48 metres in front of the eye and 12 behind.
    glm::vec3 centre = list.eye + forward * (kReach * 0.6f);
    centre.y = 0.f;
    glm::vec3 sun = list.atmosphere.sun;
    // lookAt breaks down when its up vector is parallel to the view, so a sun near the zenith
    // switches to another axis.
    glm::vec3 up = std::abs(sun.y) > 0.95f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    // From 60 metres out along the sun's direction, the depth range of 1 to 140 spans 59 metres
    // towards the sun from the centre and 80 beyond it.
    glm::mat4 lightView = glm::lookAt(centre + sun * 60.f, centre, up);
    glm::mat4 lightProj = glm::ortho(-kReach, kReach, -kReach, kReach, 1.f, 140.f);
    glm::mat4 shadowMat = lightProj * lightView;

    // What hangs overhead (a ceiling, its beams and lamps) would shade the whole hall: it casts none.
    float overhead = list.eye.y + 1.5f;
    casters_.clear();
    // The matrix is part of the key, so moving or turning the eye redraws the map even when the
    // casters stand still.
    uint64_t key = mixHash(1469598103934665603ull, &shadowMat, sizeof shadowMat);
    for (const MeshDraw& d : list.opaque) {
        if (d.dissolve < 0.999f || !d.castsShadow) continue;
        // The lower of the model's bottom and middle decides, so a tall wall is not mistaken for a
        // ceiling. With the eye at 1.7 the limit is 3.2: a wall 8 metres high standing on the
        // floor has its middle at 4 but its bottom at 0, and still casts.
        glm::vec3 lowest = glm::vec3(d.model * glm::vec4(0.f, -0.5f, 0.f, 1.f));
        glm::vec3 middle = glm::vec3(d.model[3]);
        if (std::min(lowest.y, middle.y) > overhead) continue;
        if (outside(shadowMat, middle, worldRadius(d.model, meshFor(d).radius))) continue;
        // These pointers lead into `list.opaque`, so they hold only during this call; the next one
        // clears them first.
        casters_.push_back(&d);
        key = mixHash(key, &d.model, sizeof d.model);
        key = mixHash(key, &d.shape, sizeof d.shape);
        key = mixHash(key, &d.scenery, sizeof d.scenery);
    }
    key |= 1;                                 // never the empty map's 0
    if (key == shadowKey_) return shadowMat;  // nothing that casts has moved
    shadowKey_ = key;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // glClear obeys the scissor, so one left on would keep old depth outside its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a face cast, so a plane throws its shadow whichever way it is turned.
    glDisable(GL_CULL_FACE);
    glUseProgram(shadowProgram_);
    bound_ = nullptr;
    for (const MeshDraw* d : casters_) {
        glm::mat4 mvp = shadowMat * d->model;
        glUniformMatrix4fv(uShadowMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        const Mesh& m = meshFor(*d, true);  // the map's texels are coarser than its facets
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
    return shadowMat;
}

// Needs the detail texture on unit 2 and has to follow the opaque draws. The shader puts the sky
// at depth 1.0, the value the buffer is cleared to, so it passes GL_LEQUAL exactly where nothing
// was drawn. With GL_LESS it would vanish altogether.
void GlRenderer::drawSky(const DrawList& list, const glm::mat4& viewProj) {
    const Atmosphere& a = list.atmosphere;
    glUseProgram(skyProgram_);
    // The shader uses this to carry the far plane's corners back into the world, which gives a
    // view direction for each pixel.
    glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(uSkyInv_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(uSkyEye_, 1, glm::value_ptr(list.eye));
    glUniform3fv(uSkyLight_, 1, glm::value_ptr(a.sun));
    glUniform3fv(uSkyTop_, 1, glm::value_ptr(a.skyTop));
    glUniform3fv(uSkyHorizon_, 1, glm::value_ptr(a.skyHorizon));
    glUniform3fv(uSkySun_, 1, glm::value_ptr(a.sunColor));
    glUniform1f(uSkyClouds_, a.clouds);
    bound_ = nullptr;
    glDepthMask(GL_FALSE);
    // The triangle winds counter-clockwise on screen, which the world's clockwise front face
    // would cull.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Takes effect with the next frame. The finite check is needed because std::clamp would let a NaN
// through; such a value means full size.
void GlRenderer::setWorldScale(float scale) {
    worldScale_ = std::isfinite(scale) ? std::clamp(scale, kMinWorldScale, 1.f) : 1.f;
}

// Makes the world's own target, or resizes it when the letterbox has changed, and returns whether
// it can be used. A failure is remembered and not tried again, and beginFrame() then draws
// straight into the caller's target. It may change the bound frame buffer, which beginFrame()
// binds itself afterwards.
bool GlRenderer::ensureWorldTarget(int width, int height) {
    if (worldFailed_) return false;
    if (worldFbo_ && worldW_ == width && worldH_ == height) return true;
    if (!worldFbo_) {
        glGenFramebuffers(1, &worldFbo_);
        glGenTextures(1, &worldColour_);
        glGenRenderbuffers(1, &worldDepth_);
    }
    // Its colour is read by the stretch: a texture without mipmaps, clamped at its edges. Asked for
    // as BGRA bytes, software GL keeps it in the order of its fast path for textured rectangles.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, worldColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, worldDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldColour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::warning("the world's own frame buffer is incomplete; the world is drawn at full size into the target");
        worldFailed_ = true;
        return false;
    }
    worldW_ = width;
    worldH_ = height;
    return true;
}

// Draws a whole frame into the frame buffer that is bound when it is called. The stages depend on
// their order: the shadow map before the world that reads it, the world before the stretch, and
// the UI last, at the letterbox's full resolution whatever the world's scale.
void GlRenderer::draw(const DrawList& list, int targetWidth, int targetHeight, TextCache* text, bool targetDepth) {
    if (!ready_) return;
    int made = shop_.rendered();
    // The shop's pictures are prepared before the target's binding is read, so this call has to
    // leave the caller's frame buffer bound.
    shop_.prepare(list.ui);
    madePictures_ = shop_.rendered() != made;
    // The new number makes the frame uniforms of each mesh program stale. `bound_` is cleared
    // because other code may have changed the program since the last frame.
    ++frame_;
    bound_ = nullptr;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glm::mat4 shadowMat(1.f);
    if (list.hasCamera) {
        shadowMat = drawShadowMap(list);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    Frame frame = beginFrame(list, static_cast<GLuint>(target), targetWidth, targetHeight, targetDepth);
    // Without depth in the target and without the world's own, no world this frame (the client
    // then gives a target with depth).
    if (list.hasCamera && (frame.ownTarget || targetDepth)) drawWorld(list, shadowMat, frame);
    if (frame.ownTarget) stretchWorld(frame);

    const Viewport& vp = frame.vp;
    glEnable(GL_BLEND);
    drawUi(list.ui, vp, frame.glY, text);
    glScissor(vp.x, frame.glY, vp.w, vp.h);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    bound_ = nullptr;
}

// Works out the letterbox, chooses where the world goes and clears it. On return that target is
// bound, with viewport and scissor set to the world's area, so drawWorld() can start at once.
GlRenderer::Frame GlRenderer::beginFrame(const DrawList& list, unsigned target, int targetWidth, int targetHeight,
                                         bool targetDepth) {
    Frame f;
    f.target = target;
    f.vp = letterbox(targetWidth, targetHeight);
    const Viewport& vp = f.vp;
    // GL counts rows from the bottom.
    f.glY = targetHeight - vp.y - vp.h;
    int glY = f.glY;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, targetWidth, targetHeight);
    bool bars = vp.x > 0 || glY > 0 || vp.w < targetWidth || vp.h < targetHeight;
    // Without a camera the depth is never read; the bars round the letterbox only when there are any.
    GLbitfield depth = list.hasCamera ? GL_DEPTH_BUFFER_BIT : 0;
    // With bars the whole target is cleared to black, its depth included, so the depth bit is
    // dropped from the second clear. The scissor test has to be off up to here, or the bars would
    // keep old pixels.
    if (bars) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | depth);
        depth = 0;
    }
    // A scaled world goes into its own smaller target, stretched over the letterbox afterwards.
    f.worldW = std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.w) * worldScale_)));
    // Rounded, and at least one pixel. A 1280 by 720 letterbox at scale 0.75 gives a world of 960
    // by 540 in the corner of a 1280 by 720 target.
    f.worldH = std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.h) * worldScale_)));
    // A target without depth (the window's own, on software GL: its fast paths need none) gets the
    // world through the world's target at any scale.
    // The target is the letterbox's size whatever the scale, the world in its corner: a step of
    // the scale then costs no new buffers (software GL took a slow frame over each).
    f.ownTarget =
        list.hasCamera && ((worldScale_ < 1.f && f.worldW < vp.w) || !targetDepth) && ensureWorldTarget(vp.w, vp.h);
    if (f.ownTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, worldFbo_);
        glViewport(0, 0, f.worldW, f.worldH);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, f.worldW, f.worldH);
        // This is another buffer than the one cleared for the bars, so its depth has to be cleared
        // whatever happened above.
        depth = GL_DEPTH_BUFFER_BIT;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(vp.x, glY, vp.w, vp.h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, glY, vp.w, vp.h);
    }
    glClearColor(0.55f, 0.68f, 0.82f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | depth);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return f;
}

// Draws the 3D scene into the area beginFrame() prepared. `frameValues_`, `lights_` and
// `pixelScale_` are filled before the first mesh, because choosing variants, lights and coarse
// meshes reads them.
void GlRenderer::drawWorld(const DrawList& list, const glm::mat4& shadowMat, const Frame& frame) {
    float aspect = kReferenceWidth / kReferenceHeight;
    // A world near plane no closer than 0.2 m keeps the stacked target rings apart in depth;
    // what the camera carries (the gun) gets its own pass.
    float nearClip = std::max(list.nearClip, 0.2f), farClip = std::max(list.farClip, nearClip + 1.f);
    glm::mat4 proj = glm::perspective(glm::radians(list.fieldOfView), aspect, nearClip, farClip);
    glm::mat4 viewProj = proj * list.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors (see viewFromPose)
    const Atmosphere& air = list.atmosphere;
    frameValues_ = {air.sun,        air.sunColor, air.sky ? glm::vec3(0.8f, 0.9f, 1.f) : glm::vec3(0.75f, 0.72f, 0.68f),
                    air.skyHorizon, list.eye,     air.fogDensity,
                    shadowMat};
    // Cut to kMaxLights, the highest count a program can be built for; the lights past that in the
    // list are dropped for this frame.
    lights_.assign(list.lights.begin(),
                   list.lights.begin() + static_cast<long>(std::min(list.lights.size(), kMaxLights)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTex_);
    glActiveTexture(GL_TEXTURE0);
    // What the camera carries comes first, in the front sliver of the depth range, with its
    // own near plane: always in front of the world, and the world hidden behind it is never
    // shaded. The map's texels are larger than the gun: no shadow on it.
    pixelScale_ = proj[1][1] * 0.5f * static_cast<float>(frame.ownTarget ? frame.worldH : frame.vp.h);
    if (!list.viewModel.empty()) {
        glDepthRange(0.0, kViewModelDepth);
        glm::mat4 near = glm::perspective(glm::radians(list.fieldOfView), aspect, 0.01f, 20.f);
        drawMeshes(list.viewModel, near * list.view, false, false);
    }
    glDepthRange(kViewModelDepth, 1.0);
    drawMeshes(list.opaque, viewProj, false, true);
    // The sky has to come before decals and transparent draws: they would otherwise blend with the
    // clear colour, and as they write no depth, the sky would then paint over them.
    if (air.sky) drawSky(list, viewProj);
    drawDecals(list.decals, viewProj);
    drawMeshes(list.transparent, viewProj, true, true);

    // Neither the next shadow map nor the stretch sets a depth range, so the full one has to be
    // restored here.
    glDepthRange(0.0, 1.0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Draws the marks as flat unlit discs, with one program and one vertex array bound for all of
// them.
void GlRenderer::drawDecals(const std::vector<DecalDraw>& decals, const glm::mat4& viewProj) {
    // Impact marks: over the surface they sit on, never hiding each other.
    MeshProgram& unlit = useMesh(kUnlit, 0);
    glUniform1f(unlit.uDissolve, 1.f);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the marks towards the eye in depth only, so they pass the test against
    // the surface they lie on instead of flickering with it.
    glPolygonOffset(-1.f, -2.f);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(disc_.vao);
    glVertexAttrib1f(3, 0.f);
    for (const DecalDraw& d : decals) {
        // The model and normal matrices are not sent, because the plain unlit path's colour
        // depends on neither.
        glm::mat4 mvp = viewProj * d.model;
        glUniformMatrix4fv(unlit.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniform4fv(unlit.uColor, 1, glm::value_ptr(d.color));
        glDrawElements(GL_TRIANGLES, disc_.count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Copies the world from its own target over the letterbox in the caller's frame buffer, which
// stays bound for the UI.
void GlRenderer::stretchWorld(const Frame& frame) {
    const Viewport& vp = frame.vp;
    glBindFramebuffer(GL_FRAMEBUFFER, frame.target);
    glViewport(vp.x, frame.glY, vp.w, vp.h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(stretchProgram_);
    bound_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, worldColour_);
    // At full size a texel per pixel: copied as it is.
    bool whole = frame.worldW == worldW_ && frame.worldH == worldH_;
    GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Scaled, from the first texel's centre to the last's: the filter then never reaches the
    // texels past the world's corner, which hold an older frame.
    float w = static_cast<float>(worldW_), h = static_cast<float>(worldH_);
    // For a world 960 wide in a target of 1280, u runs from 0.5 / 1280 to 959.5 / 1280: the offset
    // is half a texel and the span 959 texels.
    if (whole)
        glUniform4f(uStretchUv_, 0.f, 0.f, 1.f, 1.f);
    else
        glUniform4f(uStretchUv_, 0.5f / w, 0.5f / h, (static_cast<float>(frame.worldW) - 1.f) / w,
                    (static_cast<float>(frame.worldH) - 1.f) / h);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // scissorUi() only sets rectangles, so the test has to be on again before the UI is drawn.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, frame.glY, vp.w, vp.h);
}

}  // namespace rs::client
