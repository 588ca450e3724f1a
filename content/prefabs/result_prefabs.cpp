// The end-of-run panel, instantiated by the game flow under "MenuObject" when a run ends without a continue.
// It follows the main camera (the one the touch input casts from) and sits in front of the HUD.
#include "content/build_helpers.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/runend/result_panel.h"
#include "game/runend/result_retry_button.h"
#include "game/score/hud_follower.h"
#include "game/score/result_high_score_counter.h"
#include "game/score/result_score_counter.h"

namespace content {

void registerResultPrefabs(eng::Engine& e) {
  e.resources().registerTemplate(kResultMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    // The game flow puts the root at the menu's origin; the picture sits in front of the field and the HUD.
    root.addComponent<game::HudFollower>();
    root.addComponent<game::ResultPanel>();
    eng::GameObject* front = node(en, &root, "ResultFront", {0, 0, -30.f});
    sprite(*node(en, front, "ResultBackdrop", {0, 0, 0.4f}), "sprite/white", {16.f, 27.f}, 70)->color =
        eng::Color{0.02f, 0.01f, 0.08f, 0.55f};
    sprite(*node(en, front, "ResultCard", {0, 0.6f, 0.3f}), "ui/result_panel", {11.5f, 14.15f}, 71);
    sprite(*node(en, front, "ScoreLabel", {0, 2.45f, 0.2f}), "font/score_word", {2.4f, 0.8f}, 72);
    digits<game::ResultScoreCounter>(en, front, "ResultScoreCounter", {0, 1.2f, 0.1f}, 1.9f);
    sprite(*node(en, front, "BestLabel", {0, -1.35f, 0.2f}), "font/best_word", {2.0f, 0.8f}, 72);
    digits<game::ResultHighScoreCounter>(en, front, "ResultHighScoreCounter", {0, -2.6f, 0.1f}, 1.4f);
    eng::GameObject* again = node(en, front, "PlayAgainButton", {0, -5.f, 0.1f});
    sprite(*again, "ui/button_play_again", {6.f, 1.6f}, 73);
    pickBox(*again, {6.f, 1.6f});
    again->addComponent<game::ResultRetryButton>();
  });
}

}  // namespace content
