#pragma once
// The scenes of the game, registered by build index.
namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace content {

// How far from the touched point the anchor marker locks on to planets (its trigger's radius, world units).
constexpr float kAnchorTouchRadius = 0.7f;
constexpr int kGameScene = 0;
constexpr int kSplashScene = 1;   // the logo, then the game scene
constexpr int kCreditsScene = 2;  // reached from the options; a tap goes on to the splash
constexpr int kBootScene = 100;   // holds only Dummy, which loads the game scene

// Layers: the main camera draws the world, the UI camera draws the UI layer on top.
constexpr int kLayerDefault = 0;
constexpr int kLayerUI = 5;
constexpr int kLayerMenu = 6;  // menu panels, drawn by the menu camera above everything

// Registers every scene and template of the game with the engine.
void registerAll(eng::Engine& e);
// Before the first frame: reads the data tables and builds every template, so that no frame does it.
void loadAhead(eng::Engine& e);
// Checks the score milestones ahead, silently: a build reports what is wrong with them.
void primeMilestones(eng::Engine& e);

// The boot scene: the loader of the game scene, over the title's sky.
void buildBootScene(eng::Engine& e);
// Parts of the game scene, each in its own file.
void buildGameScene(eng::Engine& e);
void buildSplashScene(eng::Engine& e);
void buildCreditsScene(eng::Engine& e);
void buildSystems(eng::Engine& e);  // singletons of the game flow, data and input
void buildCameras(eng::Engine& e);
void buildTitle(eng::Engine& e);      // title, start bar, save reset
void buildPlayField(eng::Engine& e);  // player, anchor, rope, walls, map root
void buildHud(eng::Engine& e);        // counters, life, pause
void buildStage(eng::Engine& e);      // stage generator and background
void buildContinue(eng::Engine& e);   // the continue offer after a game over, and the video client
void buildTutorial(eng::Engine& e);   // the guided first run's planets, guide and hints
void buildRestart(eng::Engine& e);    // the restart prompt after an interrupted run

// Templates (prefabs) by resource path, one builder file per template folder group.
void registerPrefabs(eng::Engine& e);
void registerSwingPrefabs(eng::Engine& e);   // anchor, rope, character pieces
void registerFieldPrefabs(eng::Engine& e);   // planets, meteors, coins, stars, pop-ups, effects
void registerResultPrefabs(eng::Engine& e);  // the end-of-run panel
inline constexpr const char* kResultMenuPath = "prefab/Menu/ResultMenu";
// The option and hint panels opened from the result; their close buttons bring a fresh copy of the result back.
inline constexpr const char* kResultOptionMenuPath = "prefab/Menu/ResultOptionMenu";
inline constexpr const char* kResultHintsMenuPath = "prefab/Menu/ResultHintsMenu";
void registerStagePrefabs(eng::Engine& e);     // the stage folders and the stage titles
void registerMenuPrefabs(eng::Engine& e);      // the menu panels (content/prefabs/menu_paths.h)
void registerProgressPrefabs(eng::Engine& e);  // the stage map, the life-up shop, the total clear

}  // namespace content
