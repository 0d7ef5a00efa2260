// A fixture for the UI's own tests: an engine with one empty scene and a full-screen canvas,
// and rects placed on it in 1920x1080 reference pixels.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace rs {

class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        engine = std::make_unique<Engine>();
        engine->scenes().registerBuilder("Ui", [](Scene&) {});
        ASSERT_TRUE(engine->scenes().openNow("Ui"));
        canvas = rect("Canvas", nullptr, {960, 540}, {1920, 1080});
    }
    void TearDown() override { Input::reset(); }

    GameObject* rect(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        GameObject* g = engine->scenes().active().createObject(name, parent);
        auto* rt = g->addComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->size = size;
        return g;
    }

    std::unique_ptr<Engine> engine;
    GameObject* canvas = nullptr;
};

}  // namespace rs
