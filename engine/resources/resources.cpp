/*
 * Turns resource paths into built template objects or into file names below one root folder.
 * registerTemplate() stores only a builder; loadTemplate() runs it on the first request and hands
 * out the same object from then on, and loadAllTemplates() does so for a whole folder and
 * remembers the list. A registration throws those lists away and takes a new number from a
 * process-wide counter, so results kept elsewhere can be recognised as stale.
 */
#include "engine/resources/resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"

#ifndef RS_RESOURCE_DIR
#define RS_RESOURCE_DIR "res"
#endif

namespace eng {

unsigned long long Resources::generations_ = 0;

Resources::Resources(Engine& e) : engine_(e), generation_(++generations_) {
  const char* env = std::getenv("RS_RESOURCE_DIR");
  root_ = env && *env ? env : RS_RESOURCE_DIR;
}

void Resources::registerTemplate(std::string path, Builder build) {
  auto& e = templates_[std::move(path)];
  e.build = std::move(build);
  // A path registered again is built afresh on its next load.
  e.object = nullptr;
  folders_.clear();
  generation_ = ++generations_;
}

bool Resources::hasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

GameObject* Resources::loadTemplate(std::string_view path) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    log::warn("resource not found: template \"" + std::string(path) + "\"");
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.object) {
    std::string name(path);
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    // Stored before the builder runs, so a builder that loads its own path gets the unfinished
    // object instead of recursing without end. The entry reference survives registrations the
    // builder makes, because map nodes do not move.
    e.object = engine_.createTemplate(name);
    e.build(engine_, *e.object);
  }
  return e.object;
}

std::vector<std::string> Resources::templatePaths(std::string_view folder) const {
  std::string prefix(folder);
  // With the slash, "prefab" matches "prefab/Coin" but not "prefabs/Coin"; an empty folder matches
  // every path.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  // The map is in path order, so the folder's paths are one run starting at the prefix.
  for (auto it = prefix.empty() ? templates_.begin() : templates_.lower_bound(prefix);
       it != templates_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.push_back(it->first);
  return out;
}

const std::vector<GameObject*>& Resources::loadAllTemplates(std::string_view folder) {
  if (auto it = folders_.find(folder); it != folders_.end()) return it->second;
  std::vector<GameObject*> out;
  for (auto& p : templatePaths(folder))
    if (auto* o = loadTemplate(p)) out.push_back(o);
  // A template built just now may have registered others, which empties folders_: emplace after the builds.
  return folders_.insert_or_assign(std::string(folder), std::move(out)).first->second;
}

bool Resources::fileExists(std::string_view path, std::string_view ext) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ + "/" + std::string(path) + std::string(ext), ec);
}

std::string Resources::findFile(std::string_view path, std::string_view ext) const {
  std::string full = root_ + "/" + std::string(path) + std::string(ext);
  std::error_code ec;
  if (std::filesystem::is_regular_file(full, ec)) return full;
  log::warn("resource not found: " + full);
  return {};
}

}  // namespace eng
