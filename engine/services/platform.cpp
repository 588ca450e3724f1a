/*
 * Settles the device kind and the data folder from settings text, and forwards the log switches to
 * the engine's log. fromSettings() is the forgiving way in: an unknown kind, a missing user folder
 * or a failed folder creation costs a warning and start-up goes on. The constructor itself neither
 * creates nor checks the folder it is given.
 */
#include "engine/services/platform.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

#include "engine/core/log.h"

namespace eng {

namespace {
// Stops at one character, so the root "/" stays "/" instead of becoming empty.
std::string withoutTrailingSeparator(std::string s) {
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}
}  // namespace

// An empty folder becomes ".", so dataPath("a") gives "./a" and not "/a" in the file system's
// root.
Platform::Platform(PlatformKind kind, std::string dataFolder)
    : kind_(kind), data_(withoutTrailingSeparator(dataFolder.empty() ? std::string(".") : std::move(dataFolder))) {}

std::optional<PlatformKind> Platform::parseKind(std::string_view s) {
  std::string l;
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
  // hence the cast.
  for (char c : s) l += char(std::tolower(static_cast<unsigned char>(c)));
  if (l == "android") return PlatformKind::Android;
  if (l == "ios") return PlatformKind::IOS;
  if (l == "other") return PlatformKind::Other;
  return std::nullopt;
}

const char* Platform::name(PlatformKind k) {
  switch (k) {
    case PlatformKind::Android: return "android";
    case PlatformKind::IOS: return "ios";
    case PlatformKind::Other: return "other";
  }
  return "other";
}

std::string Platform::userDataFolder() {
  char* p = SDL_GetPrefPath(kOrganisation, kApplication);
  if (!p) {
    log::warn(std::string("no user data folder, using the current folder: ") + SDL_GetError());
    return ".";
  }
  std::string s = withoutTrailingSeparator(p);
  // SDL allocated the string, so SDL_free releases it, once the copy is made.
  SDL_free(p);
  return s;
}

Platform Platform::fromSettings(std::string_view kind, std::string_view saveDir) {
  auto k = parseKind(kind);
  if (!k) log::warn("unknown platform \"" + std::string(kind) + "\", using other");
  std::string folder = saveDir.empty() ? userDataFolder() : std::string(saveDir);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) log::warn("cannot create the data folder " + folder + ": " + ec.message());
  return Platform(k.value_or(PlatformKind::Other), std::move(folder));
}

std::string Platform::dataPath(std::string_view file) const { return data_ + "/" + std::string(file); }

void Platform::setLogEnabled(bool on) { log::setEnabled(on); }
void Platform::forceLog(bool on) { log::setForced(on); }
bool Platform::logEnabled() { return log::enabled(); }

}  // namespace eng
