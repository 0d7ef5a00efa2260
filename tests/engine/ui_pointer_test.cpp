// The pointer on sliders, scroll bars and scrolling lists: a press takes the value under it, a
// drag follows, the wheel scrolls the list under the pointer; buttons outside a list's viewport
// stay out of reach while the list's own scroll bar, outside it, can be dragged; a panel or a
// locked control keeps presses from what it covers.
#include "engine/ui_pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "ui_scene.h"

namespace rs {
namespace {

class UiPointerTest : public UiSceneTest {
protected:
    // One frame with this pointer state (and wheel notches).
    void frame(glm::vec2 p, bool held, float wheel = 0.f) {
        engine->inputHook = [=] {
            Input::setPointer(p, held);
            if (wheel != 0.f) Input::addScroll(wheel);
        };
        engine->frame(1.f / 60.f);
    }
    // A horizontal list like the level lists: viewport 1000 x 300 at the screen's centre, content
    // 3000 wide, the scroll bar 1000 x 24 just under the viewport.
    struct List {
        ScrollRect* scroll;
        GameObject* content;
        Scrollbar* bar;
    };
    List list(bool horizontal = true) {
        GameObject* view = rect("List", canvas, {0, 0}, horizontal ? glm::vec2(1000, 300) : glm::vec2(300, 1000));
        auto* sr = view->addComponent<ScrollRect>();
        sr->horizontal = horizontal;
        GameObject* content = rect("Content", view, {0, 0}, horizontal ? glm::vec2(3000, 300) : glm::vec2(300, 3000));
        GameObject* bar =
            horizontal ? rect("Bar", view, {0, -170}, {1000, 24}) : rect("Bar", view, {170, 0}, {24, 1000});
        sr->content = content->getComponent<RectTransform>();
        sr->scrollbar = bar->addComponent<Scrollbar>();
        return {sr, content, sr->scrollbar.get()};
    }
};

TEST_F(UiPointerTest, SliderTakesTheValueUnderThePointerAndFollowsTheDrag) {
    Slider* s = rect("Music", canvas, {0, 0}, {600, 40})->addComponent<Slider>();
    s->minValue = 10.f;
    s->maxValue = 20.f;
    std::vector<float> heard;
    s->onValueChanged.push_back([&](float v) { heard.push_back(v); });

    frame({660 + 150, 540}, true);  // a quarter along the track
    EXPECT_FLOAT_EQ(s->value, 12.5f);
    frame({660 + 450, 560}, true);  // dragged, a little off the track: still the slider's
    EXPECT_FLOAT_EQ(s->value, 17.5f);
    frame({660 + 450, 560}, true);  // held still: nothing new to hear
    frame({2000, 900}, true);       // past the end
    EXPECT_FLOAT_EQ(s->value, 20.f);
    EXPECT_EQ(heard, (std::vector<float>{12.5f, 17.5f, 20.f}));
    frame({2000, 900}, false);
    frame({660, 540}, false);  // moving after the release changes nothing
    EXPECT_FLOAT_EQ(s->value, 20.f);

    s->interactable = false;
    frame({660, 540}, true);
    frame({660, 540}, false);
    EXPECT_FLOAT_EQ(s->value, 20.f) << "a slider that is not interactable keeps its value";
    s->interactable = true;
    frame({960, 300}, true);  // a press beside the track
    EXPECT_FLOAT_EQ(s->value, 20.f);
}

TEST_F(UiPointerTest, ScrollBarUnderItsListIsDraggedByItsHandle) {
    List l = list();
    // The viewport shows a third of the content, so the handle is a third of the bar.
    EXPECT_NEAR(l.bar->handleShare(), 1.f / 3.f, 1e-5f);
    struct Case {
        float x;
        float value;
    } cases[] = {
        {460, 0.f},            // the bar's left end: the handle cannot go further
        {460 + 500, 0.5f},     // the middle
        {460 + 1000, 1.f},     // the right end
        {460 + 166.67f, 0.f},  // the handle's middle at its leftmost place
        {460 + 600, 0.65f},    // (600 - 166.67) of the 666.67 the handle travels
    };
    for (const Case& c : cases) {
        frame({c.x, 540 - 170}, true);
        EXPECT_NEAR(l.bar->value, c.value, 1e-3f) << "pressed at x " << c.x;
        frame({c.x, 540 - 170}, false);
    }
    // A drag along the bar moves the content with it.
    frame({460, 540 - 170}, true);
    frame({1460, 540 - 170}, true);
    EXPECT_FLOAT_EQ(l.bar->value, 1.f);
    EXPECT_FLOAT_EQ(l.content->getComponent<RectTransform>()->anchoredPosition.x, -1000.f);
    frame({1460, 540 - 170}, false);
}

TEST_F(UiPointerTest, UprightScrollBarRunsFromTheTop) {
    List l = list(false);
    frame({960 + 170, 540 + 500}, true);  // the bar's top
    EXPECT_FLOAT_EQ(l.bar->value, 0.f);
    frame({960 + 170, 40}, true);  // dragged to the bottom
    EXPECT_FLOAT_EQ(l.bar->value, 1.f);
    frame({960 + 170, 40}, false);
    // The content's bottom has come up to the viewport's bottom.
    auto* c = l.content->getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(c->anchoredPosition.y - c->size.y * 0.5f, -500.f);
}

TEST_F(UiPointerTest, WheelScrollsTheListUnderThePointerOnly) {
    List l = list();
    frame({960, 540}, false, 1.f);  // one notch: 150 of the 2000 pixels the content travels
    EXPECT_FLOAT_EQ(l.bar->value, 0.075f);
    frame({960, 540}, false, -2.f);
    EXPECT_FLOAT_EQ(l.bar->value, 0.f) << "clamped at the start";
    frame({960, 900}, false, 3.f);  // above the list
    EXPECT_FLOAT_EQ(l.bar->value, 0.f);
    frame({960, 540}, false, 40.f);
    EXPECT_FLOAT_EQ(l.bar->value, 1.f);
    l.bar->interactable = false;
    frame({960, 540}, false, -1.f);
    EXPECT_FLOAT_EQ(l.bar->value, 1.f) << "a list whose bar is not interactable stays put";
}

TEST_F(UiPointerTest, ButtonsScrolledOutOfTheViewportAreNotPressed) {
    List l = list();
    int clicks = 0;
    // Far right in the content: out of view at 0, in view at 1.
    Button* b = rect("Level15", l.content, {1300, 0}, {200, 200})->addComponent<Button>();
    b->addListener([&] { ++clicks; });
    frame({960, 540}, false);
    glm::vec2 where = b->gameObject()->getComponent<RectTransform>()->screenCenter();
    frame(where, true);
    frame(where, false);
    EXPECT_EQ(clicks, 0);
    l.bar->setValue(1.f);
    frame({960, 540}, false);
    where = b->gameObject()->getComponent<RectTransform>()->screenCenter();
    ASSERT_NEAR(where.x, 960 + 300, 1e-3f);
    frame(where, true);
    frame(where, false);
    EXPECT_EQ(clicks, 1);
    glm::vec2 lo, hi;
    ASSERT_TRUE(ScrollRect::clipOf(b->gameObject(), lo, hi));
    EXPECT_EQ(lo, glm::vec2(460, 390));
    EXPECT_EQ(hi, glm::vec2(1460, 690));
    EXPECT_FALSE(ScrollRect::clipOf(l.bar->gameObject(), lo, hi)) << "the bar sits outside the viewport, unclipped";
}

TEST_F(UiPointerTest, PanelsAndLockedControlsKeepThePressFromWhatTheyCover) {
    int under = 0, onTop = 0;
    Button* play = rect("Play", canvas, {0, 0}, {400, 200})->addComponent<Button>();
    play->addListener([&] { ++under; });
    auto tap = [&](glm::vec2 p) {
        frame(p, true);
        frame(p, false);
    };
    // What lies over the middle of the button, drawn after it.
    struct Case {
        const char* what;
        std::function<GameObject*()> cover;
        int under, onTop;
    };
    auto image = [&](bool catches) {
        GameObject* g = rect("Cover", canvas, {0, 0}, {900, 460});
        g->addComponent<Image>()->raycastTarget = catches;
        return g;
    };
    const Case cases[] = {
        {"a panel that catches presses", [&] { return image(true); }, 0, 0},
        {"an image that does not (an icon)", [&] { return image(false); }, 1, 0},
        {"a button that is not interactable",
         [&] {
             GameObject* g = rect("Locked", canvas, {0, 0}, {200, 200});
             auto* b = g->addComponent<Button>();
             b->interactable = false;
             b->addListener([&] { ++onTop; });
             return g;
         },
         0, 0},
        {"a panel with its own button there",
         [&] {
             GameObject* g = image(true);
             rect("Yes", g, {0, 0}, {200, 100})->addComponent<Button>()->addListener([&] { ++onTop; });
             return g;
         },
         0, 1},
        {"a hidden panel",
         [&] {
             GameObject* g = image(true);
             g->setActive(false);
             return g;
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        under = onTop = 0;
        GameObject* cover = c.cover();
        EXPECT_EQ(UiPointer::topmostAt(engine->scenes(), {960, 540}) != nullptr, c.under + c.onTop > 0);
        tap({960, 540});
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(onTop, c.onTop);
        cover->setActive(false);
    }

    // Sliders and lists under a panel keep their values, to the press and to the wheel.
    play->gameObject()->setActive(false);
    Slider* s = rect("Music", canvas, {0, 300}, {600, 40})->addComponent<Slider>();
    List l = list();
    Button* level = rect("Level1", l.content, {-1000, 0}, {200, 200})->addComponent<Button>();
    frame({960, 540}, false);
    ASSERT_EQ(UiPointer::topmostAt(engine->scenes(), {960, 540}), level);
    frame({960, 540}, false, 1.f);
    EXPECT_FLOAT_EQ(l.bar->value, 0.075f) << "the wheel over a button in the list scrolls the list";
    GameObject* shop = image(true);
    shop->getComponent<RectTransform>()->size = {1920, 1080};
    tap({660 + 450, 840});
    EXPECT_FLOAT_EQ(s->value, 0.f);
    frame({960, 540}, false, 1.f);
    tap({460 + 1000, 540 - 170});
    EXPECT_FLOAT_EQ(l.bar->value, 0.075f);
    EXPECT_EQ(UiPointer::listAt(engine->scenes(), {960, 540}), nullptr);
}

}  // namespace
}  // namespace rs
