/*
 * Routes button clicks and toggle changes to OnClick, which plays the clip once through
 * AudioManager's effect source.
 */
#include "ui/UI_Button_Sound.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/AudioManager.h"

namespace tessera {

void UI_Button_Sound::Awake() {
    isEnabled = true;
    button = getComponent<te::Button>();
    toggle = getComponent<te::Toggle>();
    if (auto* b = button.get()) listen(b->onClick, [this] { OnClick(); });
    if (auto* t = toggle.get()) listen(t->onValueChanged, [this](bool) { OnClick(); });
    // Toggle changes in the first 0.1 s do reach OnClick but stop at its isInit check.
    invoke("Init", 0.1f, [this] { isInit = true; });
}

void UI_Button_Sound::OnClick() {
    if (!isEnabled || !isInit || !AudioManager::instance || !clip) return;
    te::AudioSource* src = AudioManager::instance->effect_AudioSource.get();
    // A missing or disabled effect source keeps the click silent.
    if (src && src->enabled()) src->playOneShot(clip, volume);
}

}  // namespace tessera
