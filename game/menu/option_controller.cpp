/*
 * Shows the stored music and effects settings and turns one over per tap. Init draws everything
 * from the save; ClickUpdate writes the new value to the save, passes it to the sound manager if
 * there is one, and redraws the tapped switch. The combined on/off pair has no setting of its own
 * and is set again after each tap.
 */
#include "game/menu/option_controller.h"

#include "engine/render/sprite_renderer.h"
#include "game/data/save_data.h"
#include "game/sound/sound_manager.h"

namespace game {

void OptionController::remapRefs(const eng::CloneMap& m) {
  m.fix(mSounbOnButton);
  m.fix(mSounbOffButton);
  m.fix(mMusicSwitch);
  m.fix(mEffectSwitch);
  for (auto& d : mDebugButton) m.fix(d);
}

void OptionController::ShowSwitch(eng::GameObject* sw, bool on) {
  // Only mOnSprite is tested, so both names must be given together.
  if (!sw || mOnSprite.empty()) return;
  if (auto* r = sw->getComponent<eng::SpriteRenderer>()) r->sprite = on ? mOnSprite : mOffSprite;
}

void OptionController::Init() {
  for (auto& d : mDebugButton)
    if (eng::GameObject* o = d.get()) o->setActive(false);
  const SaveData* save = SaveData::Instance();
  // Without a save both settings show as on.
  const bool music = !save || save->BGMOnOff() != 0;
  const bool effects = !save || save->SEOnOff() != 0;
  if (eng::GameObject* on = mSounbOnButton.get()) on->setActive(music);
  if (eng::GameObject* off = mSounbOffButton.get()) off->setActive(!music);
  ShowSwitch(mMusicSwitch.get(), music);
  ShowSwitch(mEffectSwitch.get(), effects);
}

void OptionController::ClickUpdate(eng::GameObject* clicked) {
  SaveData* save = SaveData::Instance();
  if (!clicked || !save) return;
  SoundManager* sound = SoundManager::Instance();
  if (clicked == mMusicSwitch.get()) {
    // Any nonzero stored value counts as on and turns to 0; 0 turns to 1, which is also the volume
    // applied.
    const float v = save->BGMOnOff() != 0 ? 0.f : 1.f;
    save->BGMOnOff(v);
    if (sound) sound->ChangeBgmVolume(v);
    ShowSwitch(clicked, v != 0);
  } else if (clicked == mEffectSwitch.get()) {
    const float v = save->SEOnOff() != 0 ? 0.f : 1.f;
    save->SEOnOff(v);
    if (sound) sound->ChangeSeVolume(v);
    ShowSwitch(clicked, v != 0);
  }
  // The combined switch follows the music.
  const bool music = save->BGMOnOff() != 0;
  if (eng::GameObject* on = mSounbOnButton.get()) on->setActive(music);
  if (eng::GameObject* off = mSounbOffButton.get()) off->setActive(!music);
}

}  // namespace game
