/*
 * Connects the settings panel's buttons to the persisted switches and to the audio player. A press
 * on a switch flips it in SoundSettings, paints the returned state on its label and face, then
 * notifies the player. The component keeps no copy of the switches, so what it shows comes from
 * the store each time.
 */
#include "SettingsController.h"

#include "SoundSettings.h"
#include "kit/audio/ZestAudio.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/core/Transform.h"

RS_REGISTER_COMPONENT(SettingsController, Component)

using ZestWorks::ZestAudio;

using SoundSettings::kMusic;
using SoundSettings::kSound;

void SettingsController::Reflect(TypeBuilder<SettingsController>& t) {
    t.Field("soundToggle", &SettingsController::soundToggle)
        .Field("musicToggle", &SettingsController::musicToggle)
        .Field("audioReactor", &SettingsController::audioReactor)
        .Field("onColor", &SettingsController::onColor)
        .Field("offColor", &SettingsController::offColor);
    t.Operation("ShowPanel", &SettingsController::ShowPanel)
        .Operation("OnSoundPressed", &SettingsController::OnSoundPressed)
        .Operation("OnMusicPressed", &SettingsController::OnMusicPressed)
        .Operation("OnPrivacyPressed", &SettingsController::OnPrivacyPressed)
        .Operation("OnClosePressed", &SettingsController::OnClosePressed);
}

bool SettingsController::GetValue(std::string_view option) { return SoundSettings::GetValue(option); }

void SettingsController::SetValue(std::string_view option, bool value) { SoundSettings::SetValue(option, value); }

bool SettingsController::ToggleValue(std::string_view option) { return SoundSettings::ToggleValue(option); }

void SettingsController::PlayClick() {
    // With no sound library set, the buttons work without a click.
    if (ZestAudio::lib) ZestAudio::Play(ZestAudio::lib->buttonPress);
}

// The face is found as the label's parent. If that parent is absent or has no Image, only the word
// changes; without a label nothing is shown at all.
void SettingsController::ShowState(const Ref<TextLabel>& label, bool on) const {
    TextLabel* l = label.Get();
    if (!l) return;
    l->SetText(on ? "ON" : "OFF");
    if (Transform* face = l->GetTransform()->GetParent())
        if (Image* image = face->GetGameObject()->GetComponent<Image>()) image->color = on ? onColor : offColor;
}

void SettingsController::ShowPanel() {
    PlayClick();
    GetGameObject()->SetActive(true);
    // Read afresh at each opening, so a switch changed elsewhere since the last one shows
    // correctly.
    ShowState(soundToggle, GetValue(kSound));
    ShowState(musicToggle, GetValue(kMusic));
}

void SettingsController::OnSoundPressed() {
    PlayClick();
    ShowState(soundToggle, ToggleValue(kSound));
    // Told only after the new value is stored, so a player that reads the switch back finds the
    // new state. With no player the switch is still stored and shown.
    if (ZestAudio* audio = audioReactor.Get())
        audio->OnSoundToggled();
    else
        Log::Warning("SettingsController has no audio player to tell of the sound switch.", this);
}

void SettingsController::OnMusicPressed() {
    PlayClick();
    // Follows the same order as the sound switch: store, show, then tell the player.
    ShowState(musicToggle, ToggleValue(kMusic));
    if (ZestAudio* audio = audioReactor.Get())
        audio->OnMusicToggled();
    else
        Log::Warning("SettingsController has no audio player to tell of the music switch.", this);
}

void SettingsController::OnPrivacyPressed() {
    Analytics::ShowPrivacy();
    PlayClick();
}

// Nothing needs saving here, because each press has already written its switch.
void SettingsController::OnClosePressed() {
    PlayClick();
    GetGameObject()->SetActive(false);
}
