// Downloaded pictures (the cross-promotion picture) as GL textures, uploaded once by name.
#pragma once
#include <map>
#include <string>

namespace rs::client {

class PictureTextures {
public:
    ~PictureTextures();
    // 0 when there is no such picture.
    unsigned get(const std::string& name);
    bool isPicture(unsigned texture) const;

private:
    std::map<std::string, unsigned> textures_;
};

}  // namespace rs::client
