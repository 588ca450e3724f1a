#pragma once
// What the game asks of the device it runs on: which kind it is, where its data lives, and the log switch.
// Register it with engine.setService<Platform>(&platform).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class PlatformKind { Android, IOS, Other };

class Platform {
 public:
  static constexpr const char* kOrganisation = "ropeswing";
  static constexpr const char* kApplication = "ropeswing";

  Platform(PlatformKind kind, std::string dataFolder);
  // From the command line (--platform, --save-dir). An unknown kind is Other with a warning; an empty saveDir
  // means the user's data folder. The folder is created when missing.
  static Platform fromSettings(std::string_view kind, std::string_view saveDir);
  // "android", "ios", "other" in any letter case.
  static std::optional<PlatformKind> parseKind(std::string_view s);
  static const char* name(PlatformKind k);
  // SDL's per-user folder for this game (no trailing separator), "." when there is none.
  static std::string userDataFolder();

  PlatformKind kind() const { return kind_; }
  bool isAndroid() const { return kind_ == PlatformKind::Android; }
  bool isIOS() const { return kind_ == PlatformKind::IOS; }
  bool isMobile() const { return kind_ != PlatformKind::Other; }
  // The persistent data folder, no trailing separator.
  const std::string& dataFolder() const { return data_; }
  // dataFolder() + "/" + file.
  std::string dataPath(std::string_view file) const;

  // The game's log switch (it turns logging off at start-up); forceLog keeps it on whatever the game says.
  static void setLogEnabled(bool on);
  static void forceLog(bool on);
  static bool logEnabled();

 private:
  PlatformKind kind_;
  std::string data_;
};

}  // namespace eng
