/*
 * Turns named pictures into GL textures on first request and returns the same id from then on. The
 * map owns the textures, so both get and the destructor need the GL context current.
 */
#include "client/picture_textures.h"

#include <epoxy/gl.h>

#include "ads/services.h"

namespace rs::client {

PictureTextures::~PictureTextures() {
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t);
}

unsigned PictureTextures::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto pic = services::picture(name);
    // A miss is not remembered, so the next call asks the service again.
    if (!pic) return 0;
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic->rgba);
    textures_[name] = t;
    return t;
}

bool PictureTextures::isPicture(unsigned texture) const {
    for (auto& [name, t] : textures_)
        if (t == texture) return true;
    return false;
}

}  // namespace rs::client
