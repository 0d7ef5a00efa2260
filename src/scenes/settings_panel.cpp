/*
 * Builds a hidden settings page and, next to it under the same canvas, an object with the audio
 * sources and volume components. The audio object comes first, because the page's sliders, its
 * opening sound and its Close button are wired to components on it. Moving the music slider
 * reaches SetVolume through a callback, while all three sliders are also handed to a SoundSetting
 * that MusicSoundVolume gets. The handlers hold Ref handles and test them before each use.
 */
#include "scenes/settings_panel.h"

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/look.h"
#include "menu/music_sound_volume.h"
#include "menu/panel_sliding_sound.h"
#include "menu/set_volume.h"
#include "menu/sound_setting.h"
#include "scenes/banner_room.h"
#include "scenes/scene_parts.h"

namespace rs {

namespace {

// The swish as the panel comes in; the Close button makes the one going out.
class SlideInSound : public Behaviour {
public:
    // Filled in by buildSettingsPanel right after the component is added; with nothing set,
    // enabling the panel is silent.
    Ref<PanelSlidingSound> sound;
    void onEnable() override {
        if (sound) sound->SLiderPanelSound();
    }
};

struct SettingsAudio {
    MusicSoundVolume* volumes;
    SetVolume* musicLevel;
    PanelSlidingSound* slide;
};

// Always active, so the volumes are kept whether the panel is open or not.
SettingsAudio buildSettingsAudio(Scene& scene, GameObject* canvas) {
    GameObject* obj = scene.createObject("SettingsAudio", canvas);
    auto* music = obj->addComponent<AudioSource>();
    music->clip = AudioClip{.name = "music_menu", .length = 8.f};
    music->loop = true;
    music->playOnAwake = true;
    // A source of its own for effects, so MusicSoundVolume gets music and sound apart; the slide
    // sound plays through it too.
    auto* sound = obj->addComponent<AudioSource>();
    auto* volumes = obj->addComponent<MusicSoundVolume>();
    volumes->audioSourceMusic = music;
    volumes->audioSourceSound = sound;
    auto* slide = obj->addComponent<PanelSlidingSound>();
    slide->soundAudioSource = sound;
    slide->slidePanel = AudioClip{.name = "panel_slide", .length = 0.35f};
    return {.volumes = volumes, .musicLevel = obj->addComponent<SetVolume>(), .slide = slide};
}

struct SettingRow {
    const char* name;
    const char* label;
    float y;
};

// The label spans x -450 to -150 and the slider -140 to 380, so they stay 10 apart inside the
// 1000-wide panel.
Slider* settingRow(Scene& scene, GameObject* panel, const SettingRow& row) {
    parts::text(scene, panel,
                {.name = std::string(row.name) + "Label",
                 .pos = {-300, row.y},
                 .text = row.label,
                 .fontSize = parts::type::Body,
                 .size = {300, 60}});
    return parts::slider(scene, panel,
                         {.name = std::string(row.name) + "Slider",
                          .pos = {120, row.y},
                          .size = {520, 40},
                          .min = 0.f,
                          .max = 1.f,
                          .value = 0.f,
                          .interactable = true});
}

}  // namespace

GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas, std::function<void()> onClosed) {
    SettingsAudio audio = buildSettingsAudio(scene, canvas);

    GameObject* panel = setLook(
        parts::panel(
            scene, canvas,
            {.name = "SettingsPanel", .pos = {besideMediumRect(1000), 0}, .size = {1000, 760}, .raycastTarget = true}),
        LookKind::SlidingPanel);
    parts::text(
        scene, panel,
        {.name = "Title", .pos = {0, 300}, .text = "Settings", .fontSize = parts::type::Title, .size = {600, 90}});
    Slider* music = settingRow(scene, panel, {.name = "Music", .label = "Music", .y = 150});
    Slider* sound = settingRow(scene, panel, {.name = "Sound", .label = "Sound", .y = 30});
    Slider* sensitivity = settingRow(scene, panel, {.name = "Sensitivity", .label = "Sensitivity", .y = -90});

    auto* settings = panel->addComponent<SoundSetting>();
    settings->SoundSettingSliders = {music, sound, sensitivity};
    audio.volumes->soundSetting = settings;
    // The callback outlives this function, so it captures a Ref instead of the raw pointer held in
    // audio.
    Ref<SetVolume> level(audio.musicLevel);
    music->onValueChanged.push_back([level](float v) {
        if (level) level->SetLevel(v);
    });
    panel->addComponent<SlideInSound>()->sound = audio.slide;

    Ref<GameObject> panelRef(panel);
    Ref<PanelSlidingSound> slide(audio.slide);
    // The swish uses the source on SettingsAudio, outside the panel, so hiding the panel next does
    // not take its source away. onClosed runs last, with the panel already inactive, and may be
    // empty.
    parts::button(scene, panel, {.name = "Close", .pos = {0, -270}, .label = "Close"},
                  [panelRef, slide, onClosed = std::move(onClosed)] {
                      if (slide) slide->SLiderPanelSound();
                      if (panelRef) panelRef->setActive(false);
                      if (onClosed) onClosed();
                  });
    return panel;
}

}  // namespace rs
