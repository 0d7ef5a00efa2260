// The keys' and controller's focus: directions go to the nearest control that way on the screen,
// never to one a panel covers; a panel that opens takes the focus; a list scrolls to show it; a
// slider moves along its track; the pointer hides the ring and the next press only shows it.
#include "engine/ui_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/scene.h"
#include "ui_scene.h"
#include "engine/ui.h"

namespace rs {
namespace {

class UiFocusTest : public UiSceneTest {
protected:
    Button* button(const std::string& name, GameObject* parent, glm::vec2 pos) {
        auto* b = rect(name, parent, pos, {200, 80})->addComponent<Button>();
        b->addListener([this, name] { clicked += name + " "; });
        return b;
    }
    void frame(std::function<void()> feed = nullptr) {
        engine->inputHook = [feed] {
            if (feed) feed();
        };
        engine->frame(1.f / 60.f);
    }
    // A d-pad or arrow press, let go the next frame.
    void tap(const char* button) {
        frame([button] { Input::setButton(button, true); });
        frame([button] { Input::setButton(button, false); });
    }
    std::string focused() const {
        GameObject* f = engine->focus().shownFocus();
        return f ? f->name : "-";
    }

    std::string clicked;
};

TEST_F(UiFocusTest, DirectionsGoToTheNearestControlThatWayAndSubmitPresses) {
    // A menu like the main one: Play in the middle, two rows of two under it, Settings far up right.
    button("Play", canvas, {0, 130});
    button("GunShop", canvas, {-330, -80});
    button("CannonShop", canvas, {330, -80});
    button("FreeCoins", canvas, {-330, -260});
    button("Settings", canvas, {860, 470});
    button("Locked", canvas, {330, -260})->interactable = false;
    button("Held", canvas, {0, -260})->focusable = false;

    EXPECT_EQ(focused(), "-");
    tap(action::kNavDown);  // the first press only shows the ring, nearest the middle
    EXPECT_EQ(focused(), "Play");
    const struct {
        const char* press;
        const char* then;
    } walk[] = {{action::kNavDown, "GunShop"},     {action::kNavDown, "FreeCoins"}, {action::kNavLeft, "FreeCoins"},
                {action::kNavRight, "CannonShop"}, {action::kNavUp, "Play"},        {action::kNavUp, "Settings"},
                {action::kNavRight, "Settings"},   {action::kNavLeft, "Play"}};
    for (const auto& w : walk) {
        tap(w.press);
        EXPECT_EQ(focused(), w.then) << "after " << w.press;
    }
    frame([] { Input::setButton(action::kSubmit, true); });
    frame([] { Input::setButton(action::kSubmit, false); });
    EXPECT_EQ(clicked, "Play ");
}

TEST_F(UiFocusTest, APanelHoldsTheFocusAndTakesItWhenItOpens) {
    button("Play", canvas, {0, 0});
    button("Left", canvas, {-600, 0});
    tap(action::kNavDown);
    tap(action::kNavLeft);
    ASSERT_EQ(focused(), "Left");
    // A notice over the middle: its background catches presses, so Play under it is out of reach.
    GameObject* panel = rect("Notice", canvas, {0, 0}, {700, 500});
    auto* bg = panel->addComponent<Image>();
    bg->raycastTarget = true;
    button("Ok", panel, {0, -150});
    frame();
    EXPECT_EQ(focused(), "Ok") << "the panel that opened beside the focus takes it";
    tap(action::kNavUp);
    EXPECT_EQ(focused(), "Left") << "Play, straight up, lies under the panel";
    tap(action::kNavRight);
    EXPECT_EQ(focused(), "Ok");
    panel->setActive(false);
    frame();
    EXPECT_EQ(focused(), "Play") << "the focus left without a place goes to the middle";
}

TEST_F(UiFocusTest, TheStickStepsAndRepeatsWhileHeld) {
    const char* names[] = {"B0", "B1", "B2", "B3", "B4", "B5"};
    for (int i = 0; i < 6; ++i) button(names[i], canvas, {-750.f + 300.f * static_cast<float>(i), 0});
    tap(action::kNavDown);
    ASSERT_EQ(focused(), "B2");  // nearest the middle
    frame([] { Input::setAxis(action::kNavX, 0.4f); });
    EXPECT_EQ(focused(), "B2") << "under half way the stick is at rest";
    frame([] { Input::setAxis(action::kNavX, 0.9f); });
    EXPECT_EQ(focused(), "B3");
    for (int i = 0; i < 20; ++i) frame();  // a third of a second: not yet repeating
    EXPECT_EQ(focused(), "B3");
    for (int i = 0; i < 10; ++i) frame();  // past 0.4 s
    EXPECT_EQ(focused(), "B4");
    frame([] { Input::setAxis(action::kNavX, 0.f); });
    frame([] { Input::setAxis(action::kNavX, -1.f); });
    EXPECT_EQ(focused(), "B3");
}

TEST_F(UiFocusTest, ListsScrollToTheFocusAndSlidersMoveAlongTheirTrack) {
    GameObject* view = rect("List", canvas, {0, 200}, {1000, 300});
    auto* sr = view->addComponent<ScrollRect>();
    GameObject* content = rect("Content", view, {0, 0}, {3000, 300});
    sr->content = content->getComponent<RectTransform>();
    sr->scrollbar = rect("Bar", view, {0, -170}, {1000, 24})->addComponent<Scrollbar>();
    for (int i = 0; i < 10; ++i) {
        std::string name = "Level";
        name += std::to_string(i + 1);
        button(name, content, {-1350.f + 300.f * static_cast<float>(i), 0});
    }
    Slider* s = rect("Music", canvas, {0, -300}, {600, 40})->addComponent<Slider>();
    s->value = 0.5f;
    frame();
    tap(action::kNavDown);
    std::string first = focused();
    ASSERT_EQ(first.rfind("Level", 0), 0u) << first;
    for (int i = 0; i < 12; ++i) tap(action::kNavRight);
    EXPECT_EQ(focused(), "Level10");
    EXPECT_GT(sr->scrollbar->value, 0.9f) << "the list scrolled to its end";
    auto* rt = engine->focus().shownFocus()->getComponent<RectTransform>();
    EXPECT_TRUE(view->getComponent<RectTransform>()->contains(rt->screenCenter()));

    tap(action::kNavDown);
    ASSERT_EQ(focused(), "Music");
    tap(action::kNavLeft);
    tap(action::kNavLeft);
    EXPECT_NEAR(s->value, 0.3f, 1e-5f);
    for (int i = 0; i < 12; ++i) tap(action::kNavRight);
    EXPECT_FLOAT_EQ(s->value, 1.f);
    EXPECT_EQ(focused(), "Music") << "along the track the focus stays";
}

TEST_F(UiFocusTest, ThePointerHidesTheRingAndTheNextPressOnlyShowsIt) {
    button("Play", canvas, {0, 0});
    button("Right", canvas, {500, 0});
    frame([] { Input::setPointer({100, 100}, false); });
    tap(action::kNavRight);
    ASSERT_EQ(focused(), "Play");
    tap(action::kNavRight);
    ASSERT_EQ(focused(), "Right");
    frame([] { Input::setPointer({120, 100}, false); });  // the mouse moved
    EXPECT_EQ(focused(), "-");
    frame([] { Input::setButton(action::kSubmit, true); });
    frame([] { Input::setButton(action::kSubmit, false); });
    EXPECT_EQ(focused(), "Right");
    EXPECT_EQ(clicked, "") << "the press that brings the ring back presses nothing";
}

}  // namespace
}  // namespace rs
