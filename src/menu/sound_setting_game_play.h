// On a level's effect source: takes the stored sound volume once, when it starts.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class SoundSettingGamePlay : public Behaviour {
public:
    static void bind(ClassBinder<SoundSettingGamePlay>& b);
    void start() override;
};

}  // namespace rs
