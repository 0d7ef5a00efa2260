// What a gun's shot reaches: the scene's scoring behaviour on the weapon holder.
#pragma once

namespace rs {

class ShotHandler {
public:
    virtual ~ShotHandler() = default;
    virtual void fire() = 0;        // every gun but the revolver
    virtual void firebullet() = 0;  // the revolver: one ray
};

}  // namespace rs
