// The settings panel: sliders shown from the store, stored and heard while it is open, stored
// when it closes; the music level the mixer gets; the sensitivity's effect on the aim.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "core/content.h"
#include "core/first_run.h"
#include "core/keys.h"
#include "engine/audio.h"
#include "engine/audio_mixer.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game_boot.h"
#include "headless/runner.h"
#include "menu/music_sound_volume.h"
#include "menu/set_volume.h"
#include "player/aim_sensitivity.h"
#include "player/camerarotate.h"
#include "player/playerrotate.h"
#include "scenes/boot.h"
#include "scenes/scene_parts.h"
#include "scenes/settings_panel.h"

namespace {

// Follows a setting from its slider to where it takes effect: the store, the audio sources, the
// mixer's decibels and the turn of the player's view. The panel tests queue input on a Runner and
// let a frame carry it through, so a check is made after the frame and not after the queueing. The
// later tests call SetLevel and sensitivityFactor directly with good and bad values, then boot a
// shooting scene for the stored sensitivity. Log and mixer are global, which is why they are
// cleared before a case is judged.
float musicDb() {
    float dB = 0.f;
    EXPECT_TRUE(rs::AudioMixer::main().GetFloat("MusicVol", dB));
    return dB;
}

// A canvas with the settings panel on it, as the menu puts it there.
class SettingsPanelTest : public testing::Test {
protected:
    // The order matters: the log and the mixer are cleared of earlier tests, the runner is booted
    // so that there is a store, and the first-run settings go into it before the scene opens. The
    // builder runs within openNow and sets panel_, so nothing may use the panel before that.
    void SetUp() override {
        rs::Log::setEcho(false);
        rs::Log::clear();
        rs::AudioMixer::main().reset();
        runner_ = std::make_unique<rs::Runner>(rs::RunnerOptions{}, out_);
        runner_->boot();
        if (afterFirstStart()) rs::applyFirstRunSettings();  // what the menu does at its start
        runner_->engine().scenes().registerBuilder("SettingsTest", [this](rs::Scene& scene) {
            rs::GameObject* canvas = rs::parts::uiRoot(scene, "Canvas");
            panel_ = rs::buildSettingsPanel(scene, canvas, [this] { ++closed_; });
        });
        ASSERT_TRUE(runner_->engine().scenes().openNow("SettingsTest"));
        frames(1);
    }
    // A subclass overrides this to leave the store untouched. It works because it is called from
    // SetUp; a call from the constructor would not reach the override.
    virtual bool afterFirstStart() const { return true; }
    void frames(long n) { runner_->frames(n); }
    rs::Slider& slider(const char* name) { return *panel_->find(name)->getComponent<rs::Slider>(); }
    rs::PrefsStore& prefs() { return runner_->engine().prefs(); }
    rs::GameObject& audio() { return *runner_->engine().scenes().find("Canvas/SettingsAudio"); }
    rs::AudioSource& musicSource() { return *audio().getComponent<rs::MusicSoundVolume>()->audioSourceMusic; }
    rs::AudioSource& soundSource() { return *audio().getComponent<rs::MusicSoundVolume>()->audioSourceSound; }
    // A slider drag arrives with the frame's input, as the pointer's would.
    void drag(const char* name, float v) {
        // The input runs in a later frame, by which time the slider may have been destroyed; the
        // Ref then tests false and the drag does nothing.
        rs::Ref<rs::Slider> s(&slider(name));
        runner_->queueInput([s, v] {
            if (s) s->setValue(v);
        });
    }
    // The frame after activation lets the panel take its values from the store, so what a test
    // puts there beforehand is what the sliders show.
    void open() {
        panel_->setActive(true);
        frames(1);
    }
    void clickClose() {
        rs::Ref<rs::Button> close(panel_->find("Close")->getComponent<rs::Button>());
        runner_->queueInput([close] {
            if (close) close->click();
        });
        frames(1);
    }

    // Declared before the runner, which is given a reference to it, so that it is destroyed after
    // the runner.
    std::ostringstream out_;
    std::unique_ptr<rs::Runner> runner_;
    rs::GameObject* panel_ = nullptr;
    int closed_ = 0;
};

TEST_F(SettingsPanelTest, AFreshInstallShowsFullVolumesAndMiddleSensitivity) {
    EXPECT_EQ(panel_->name, "SettingsPanel");
    EXPECT_FALSE(panel_->activeSelf());
    open();
    for (const char* name : {"MusicSlider", "SoundSlider", "SensitivitySlider"}) {
        EXPECT_TRUE(slider(name).interactable) << name;
        EXPECT_FLOAT_EQ(slider(name).minValue, 0.f);
        EXPECT_FLOAT_EQ(slider(name).maxValue, 1.f);
    }
    EXPECT_FLOAT_EQ(slider("MusicSlider").value, 1.f);
    EXPECT_FLOAT_EQ(slider("SoundSlider").value, 1.f);
    EXPECT_FLOAT_EQ(slider("SensitivitySlider").value, 0.5f);
    EXPECT_FLOAT_EQ(musicDb(), 0.f);
    EXPECT_TRUE(musicSource().isPlaying());
}

// A store that never had the menu's first start.
class SettingsBeforeFirstStart : public SettingsPanelTest {
    bool afterFirstStart() const override { return false; }
};

TEST_F(SettingsBeforeFirstStart, EverySliderShowsZeroAsEveryAbsentFloatReads) {
    open();
    for (const char* name : {"MusicSlider", "SoundSlider", "SensitivitySlider"})
        EXPECT_FLOAT_EQ(slider(name).value, 0.f) << name;
}

TEST_F(SettingsPanelTest, AMoveWhileOpenIsStoredAndHeardInTheSameFrame) {
    open();
    drag("MusicSlider", 0.25f);
    drag("SoundSlider", 0.4f);
    drag("SensitivitySlider", 0.8f);
    // One frame has to do it all: apply the three queued drags, store them, set the source volumes
    // and pass the music level to the mixer. For 0.25 that level is 20 * log10(0.25), about -12.04
    // dB.
    frames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Music), 0.25f);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Sound), 0.4f);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Senstivity), 0.8f);
    EXPECT_FLOAT_EQ(musicSource().volume, 0.25f);
    EXPECT_FLOAT_EQ(soundSource().volume, 0.4f);
    EXPECT_NEAR(musicDb(), 20.f * std::log10(0.25f), 1e-4f);
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_EQ(closed_, 0);
}

TEST_F(SettingsPanelTest, ThePointerDragsASliderAlongItsLength) {
    open();
    auto* rt = panel_->find("MusicSlider")->getComponent<rs::RectTransform>();
    glm::vec2 c = rt->screenCenter();
    // The slider's value is the pointer's share of the way from this edge to the other, so a
    // quarter of the width along gives 0.25, and twice the width is held to 1.
    float left = c.x - rt->size.x * 0.5f;
    auto pointer = [this](glm::vec2 p, bool held) {
        runner_->queueInput([p, held] { rs::Input::setPointer(p, held); });
        frames(1);
    };
    pointer({left + rt->size.x * 0.25f, c.y}, true);
    EXPECT_NEAR(slider("MusicSlider").value, 0.25f, 1e-4f);
    EXPECT_NEAR(prefs().getFloat(rs::keys::Music), 0.25f, 1e-4f);
    // Held, it follows past the end (bounded), and off the slider too.
    pointer({left + rt->size.x * 2.f, c.y + 300.f}, true);
    EXPECT_FLOAT_EQ(slider("MusicSlider").value, 1.f);
    // The frame in which the pointer is let go still moves the slider, so the place of release
    // decides the value: 0.5, or about -6.02 dB. From the next frame on the pointer is ignored.
    pointer({left + rt->size.x * 0.5f, c.y}, false);
    EXPECT_NEAR(slider("MusicSlider").value, 0.5f, 1e-4f);
    EXPECT_NEAR(musicDb(), 20.f * std::log10(0.5f), 1e-3f);
    // Released, the pointer moves nothing.
    pointer({left, c.y + 300.f}, false);
    EXPECT_NEAR(slider("MusicSlider").value, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(slider("SoundSlider").value, 1.f);
}

TEST_F(SettingsPanelTest, CloseStoresTheSlidersEvenWithoutTheLiveSaverThenHandsBack) {
    // With this component off, closing the panel is the one thing left that can store the sliders.
    // Until then the store keeps the 1 from the first-run settings, and the closing callback must
    // run exactly once.
    audio().getComponent<rs::MusicSoundVolume>()->setEnabled(false);
    open();
    drag("SoundSlider", 0.3f);
    drag("SensitivitySlider", 0.1f);
    frames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Sound), 1.f) << "nothing stores it while open";
    clickClose();
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(closed_, 1);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Sound), 0.3f);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Senstivity), 0.1f);
    // The swish in and the swish out.
    EXPECT_EQ(std::count(soundSource().played.begin(), soundSource().played.end(), "panel_slide"), 2);
}

TEST_F(SettingsPanelTest, AHostileStoredValueIsShownBoundedAndLogged) {
    // Written before the panel opens, because opening is when the sliders read the store. The
    // values are brought into 0..1, so 1e30 shows as 1 and -4 as 0, and the bounded number then
    // replaces the stored one.
    prefs().setFloat(rs::keys::Music, 1e30f);
    prefs().setFloat(rs::keys::Sound, -4.f);
    open();
    EXPECT_FLOAT_EQ(slider("MusicSlider").value, 1.f);
    EXPECT_FLOAT_EQ(slider("SoundSlider").value, 0.f);
    EXPECT_FLOAT_EQ(prefs().getFloat(rs::keys::Music), 1.f) << "the open panel stores what it shows";
    EXPECT_TRUE(rs::Log::contains("stored Music 1e+30 is outside 0..1; using 1"));
    EXPECT_TRUE(rs::Log::contains("stored Sound -4 is outside 0..1; using 0"));
}

TEST(SetVolume, SetLevelGivesTheMixerTwentyLogTenDecibelsAndSilenceBelowAnyVolume) {
    rs::Log::setEcho(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level is 20 * log10(volume), so a half gives -6.0206 dB and a tenth gives -20. At 0 the
    // logarithm has no finite value, so the floor stands in for it. Zero is a proper volume and is
    // not logged; NaN and negatives get the same floor with a message.
    struct Case {
        float volume;
        float dB;
        bool logged;
    } cases[] = {{1.f, 0.f, false},
                 {0.5f, -6.0206f, false},
                 {0.1f, -20.f, false},
                 {0.f, rs::AudioMixer::kFloorDb, false},
                 {nan, rs::AudioMixer::kFloorDb, true},
                 {-0.5f, rs::AudioMixer::kFloorDb, true}};
    rs::SetVolume setVolume;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        rs::Log::clear();
        // Puts the mixer back between cases, so that a level left by the one before cannot pass
        // for this one's result.
        rs::AudioMixer::main().reset();
        setVolume.SetLevel(c.volume);
        EXPECT_NEAR(musicDb(), c.dB, 1e-3f);
        EXPECT_EQ(rs::Log::contains("is not a volume; the music is silenced"), c.logged);
        if (c.dB == rs::AudioMixer::kFloorDb) {
            EXPECT_EQ(rs::AudioMixer::gain(musicDb()), 0.f);
        }
    }
}

TEST(Sensitivity, TheSliderScalesTheDragFromAQuarterToSevenQuarters) {
    rs::Log::setEcho(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The factor is 0.25 + 1.5 * setting, which makes the middle of the slider neutral: 0.5 gives
    // 1. A setting out of range is bounded first and logged, so 1e30 counts as 1 and gives 1.75,
    // while -3 and NaN count as 0 and give 0.25.
    struct Case {
        float setting;
        float factor;
        bool logged;
    } cases[] = {{0.f, 0.25f, false},  {0.5f, 1.f, false},  {1.f, 1.75f, false},
                 {1e30f, 1.75f, true}, {-3.f, 0.25f, true}, {nan, 0.25f, true} /* as absent */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        rs::Log::clear();
        EXPECT_FLOAT_EQ(rs::sensitivityFactor(c.setting), c.factor);
        EXPECT_EQ(rs::Log::contains("stored Senstivity"), c.logged);
    }
}

TEST(Sensitivity, TheStoredSettingTurnsTheBodyAndTheCameraFartherPerDrag) {
    rs::Log::setEcho(false);
    std::string err;
    rs::Content::set(*rs::Content::load(rs::Content::defaultPath(), err));
    struct Case {
        bool stored;
        float setting;
        float factor;
    } cases[] = {{false, 0.f, 0.25f} /* never written: 0.0 */,
                 {true, 0.5f, 1.f},
                 {true, 0.f, 0.25f},
                 {true, 1.f, 1.75f},
                 {true, 1e30f, 1.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.setting);
        std::ostringstream out;
        auto game = rs::testing_support::bootTestGame(out, {.scene = "IndoorShooting",
                                                            .seed =
                                                                [&](rs::PrefsStore& prefs) {
                                                                    prefs.setInt(rs::keys::Level1, 4);
                                                                    prefs.setInt(rs::keys::OpenSceneNumber, 1);
                                                                    // Skipped for the first case, so that the key is
                                                                    // truly absent and not a stored 0; both must lead to
                                                                    // a factor of 0.25.
                                                                    if (c.stored)
                                                                        prefs.setFloat(rs::keys::Senstivity, c.setting);
                                                                },
                                                            .shippedContent = false});
        ASSERT_TRUE(game.ok);
        rs::Runner& runner = *game.runner;
        runner.frames(2);
        // Fetched anew in each round, since each boot builds its own player and the one before is
        // gone.
        rs::playerrotate& body = *rs::playerrotate::instance;
        auto& view = *runner.engine().scenes().active().find("MainCamera")->getComponent<rs::camerarotate>();
        EXPECT_FLOAT_EQ(view.normalSens, 6.f * c.factor);
        EXPECT_FLOAT_EQ(view.aimSens, 2.f * c.factor);
        float before = body.rotationX;
        // The axis is held at 1 for a single frame; the second call is delayed by one frame and
        // puts it back to 0. The two frames run below thus turn the body once, by 6 * factor: 6 at
        // the middle setting, 10.5 at full. Without the reset the second frame would turn it
        // again.
        runner.queueInput([] { rs::Input::setAxis("Mouse X", 1.f); });
        runner.queueInput([] { rs::Input::setAxis("Mouse X", 0.f); }, 1);
        runner.frames(2);
        EXPECT_NEAR(body.rotationX - before, 6.f * c.factor, 1e-3f);
    }
}

}  // namespace
