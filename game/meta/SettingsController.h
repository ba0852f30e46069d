#pragma once
// The settings panel's component, with the sound switches' store (SoundSettings.h) behind
// its static read.
//
// The panel: the component sits on the panel's top object and shows or hides it. Its
// operations are called by the panel's buttons; each plays the button click, the switches
// before they change (so turning the sound off still clicks, turning it on does not). The
// labels read "ON" or "OFF", written when the panel opens and after each press; the switch's
// face (the image behind its label) takes onColor or offColor, so the state shows by more
// than the word.
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class TextLabel;
namespace ZestWorks {
class ZestAudio;
}

class SettingsController final : public Component {
    RS_COMPONENT(SettingsController)
public:
    Ref<TextLabel> soundToggle;
    Ref<TextLabel> musicToggle;
    Ref<ZestWorks::ZestAudio> audioReactor;  // told when a switch changes
    Color onColor{0.25f, 0.35f, 0.8f, 1};
    Color offColor{0.42f, 0.42f, 0.45f, 1};  // greyed
    static void Reflect(TypeBuilder<SettingsController>& t);

    // Whether the switch under option is on.
    static bool GetValue(std::string_view option);

    void ShowPanel();
    void OnSoundPressed();
    void OnMusicPressed();
    // Asks the analytics SDK for its privacy view, then clicks; the panel stays open.
    void OnPrivacyPressed();
    void OnClosePressed();

private:
    friend class SettingsControllerTest;
    // Writes 1 for on, 0 for off.
    void SetValue(std::string_view option, bool value);
    // Flips the switch: anything but 1 (0, or a stray value) turns it on. Returns the new state.
    bool ToggleValue(std::string_view option);
    void ShowState(const Ref<TextLabel>& label, bool on) const;
    static void PlayClick();
};
