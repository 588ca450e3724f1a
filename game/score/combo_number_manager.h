#pragma once
// Creates the short number pop-ups shown when a planet is cleared, and remembers whether the run's first
// high-score pop-up (label and record sound) is still to come.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "game/core/object_base.h"

namespace game {

class ComboNumberManager : public MySingletonObjectBase<ComboNumberManager> {
 public:
  eng::Ref<eng::GameObject> NumberPrefab;           // "prefab/common/ComboNumber"
  eng::Ref<eng::GameObject> TotalNumberPrefab;      // "prefab/common/TotalComboNumber"
  eng::Ref<eng::GameObject> HighScoreNumberPrefab;  // "prefab/common/HighScoreNumber"
  std::array<std::string, 10> numberSprites{};      // digit images 0..9

  bool IsHighScore() const { return isHighScoreFlag; }
  void IsHighScore(bool v) { isHighScoreFlag = v; }

  const std::string& getNumberSprite(int num) const;
  void ComboCountDisp(int comboCount, int count, eng::Vec3 pos);
  void TotalComboCountDisp(int count, eng::Vec3 pos);
  void HighScoreDisp(int count, eng::Vec3 pos);

  void onSingletonCreate() override;
  void onStart() override;

 private:
  eng::GameObject* Spawn(eng::GameObject* tmpl, eng::Vec3 pos, float z);
  // Moves a pop-up just laid out up past the pop-ups still showing that it would cover.
  void KeepClear(eng::GameObject& popup);
  bool isHighScoreFlag = true;
};

}  // namespace game
