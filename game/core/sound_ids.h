#pragma once
// The music and effect identifiers, apart from the manager, so a table of values can name a sound without
// pulling in the mixer. They sit with the bases because the tuning table names sounds while the sound manager
// reads the saved volume switches. SoundManager::BGM and SoundManager::SE are these.

namespace game {

// clang-format off
enum class SoundBGM { TITLE = 0, MAIN = 1, MAINNEXT = 2, MENU = 3, RESULT = 4 };
enum class SoundSE {
  START_GAME = 0, ANCORSET, START, ROTATION_LOOP, OBJECT_HIT, GET_COIN, CLEAR_PLANET, LOCKON_PLANET, DAMEGE_FALL,
  DECISION01, CANCEL01, BUY, METEOR_HIT, METEOR_POP, RECORD, COMBO_01, COMBO_02, COMBO_03, COMBO_04, ADS, REWARD,
  BONUS, GOLD, CLEAR100, HISCORE, SWITCH, TMP01, TMP02, TMP03, TMP04, TMP05, TMP06, TMP07, TMP08, TMP09, TMP10,
  LIMIT_UP, STAR_PIECE, PAUSE, PAUSE_OFF, SHUTTER, NONE
};
// clang-format on

}  // namespace game
