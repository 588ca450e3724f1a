#pragma once
// Resource paths of the menu panels the title and the result screen open.
namespace content {

inline constexpr const char* kLifeUpMenuPath = "prefab/Menu/LifeUpMenu";
inline constexpr const char* kStageMapPath = "prefab/Menu/StageMap";
// Followed by a map slot in two digits: that slot's opening effect, which the map copies in when the stage opens.
inline constexpr const char* kMapOpenEffectPath = "prefab/Menu/MapOpenEffect/Burst_";
// Followed by a day of the login cycle, 1 to 7: that day's gift plate, which the result copies in when it shows.
inline constexpr const char* kResultGiftPlatePath = "prefab/Menu/ResultGiftPlate/GiftPlate_";
inline constexpr const char* kTotalClearMenuPath = "prefab/Menu/TotalClearMenu";
inline constexpr const char* kHintsMenuPath = "prefab/Menu/HintsMenu";
inline constexpr const char* kOptionMenuPath = "prefab/Menu/OptionMenu";

}  // namespace content
