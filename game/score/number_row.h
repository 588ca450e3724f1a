#pragma once
// Digit filling shared by the three pop-ups: the renderers of a row get the digits of a value, ones first.
#include <functional>
#include <vector>

#include "engine/render/sprite_renderer.h"

namespace game {

using NumberRow = std::vector<eng::Ref<eng::SpriteRenderer>>;

// Place i goes to renderer (last - i) when `onesLast`, else to renderer i. A renderer is shown while the
// remaining value is above 0, so 0 shows no digit at all. Digits beyond the row are dropped.
void FillNumberRow(NumberRow& row, int value, bool onesLast);
// Whether the renderer's object is shown.
bool RowShown(const eng::Ref<eng::SpriteRenderer>& r);
void RemapRow(NumberRow& row, const eng::CloneMap& map);

}  // namespace game
