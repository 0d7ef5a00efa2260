// Chooses which ball the cannon fires: whenever it is enabled it writes its index into the
// controller's static, which outlives the scene.
#pragma once
#include "engine/behaviour.h"
#include "engine/bindings.h"

namespace rs {

class IndexProvider : public Behaviour {
public:
    static void bind(ClassBinder<IndexProvider>& b);

    int index = 0;

    void onEnable() override;
};

}  // namespace rs
