#pragma once
// Resources by path, as the game names them ("prefab/common/Coin", "sound/se003_touch01", "texture/rope_02").
//  - Templates (prefabs) are registered by content/ as builder functions and built on first load.
//  - Files (textures, audio) live under the resource folder as <path>.<ext>.
// A missing resource gives an empty result and one log line, never a crash.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class GameObject;

class Resources {
 public:
  using Builder = std::function<void(Engine&, GameObject& root)>;

  explicit Resources(Engine& e);

  // The folder with generated art and sound: $RS_RESOURCE_DIR, else the folder compiled in.
  const std::string& root() const { return root_; }
  void setRoot(std::string dir) { root_ = std::move(dir); }

  void registerTemplate(std::string path, Builder build);
  bool hasTemplate(std::string_view path) const;
  // The template's root object (never part of a scene); nullptr and a log line when unknown.
  GameObject* loadTemplate(std::string_view path);
  // Every template directly or indirectly under folder/, in path order. The list is kept (until the next
  // registration), so asking again for a folder costs a look-up.
  const std::vector<GameObject*>& loadAllTemplates(std::string_view folder);
  std::vector<std::string> templatePaths(std::string_view folder) const;
  // Changes at every registration, and no two Resources of a process share a value: what was looked up under
  // one generation (templates, folder lists) is looked up the same again while it holds.
  unsigned long long generation() const { return generation_; }

  // Absolute file path of <root>/<path><ext> if it exists; "" and a log line otherwise.
  std::string findFile(std::string_view path, std::string_view ext) const;
  bool fileExists(std::string_view path, std::string_view ext) const;

 private:
  struct Entry {
    Builder build;
    GameObject* object = nullptr;
  };
  Engine& engine_;
  std::string root_;
  std::map<std::string, Entry, std::less<>> templates_;
  // loadAllTemplates' answers by folder, until the next registration.
  std::map<std::string, std::vector<GameObject*>, std::less<>> folders_;
  unsigned long long generation_ = 0;
  static unsigned long long generations_;
};

}  // namespace eng
