#pragma once
// Share sheet: hands a text, a link and an image file to the system's sharing. Fire and forget.
// Register the implementation with engine.setService<ShareSheet>(&sheet).
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/services/service_host.h"

namespace eng {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(std::string_view text, std::string_view link, std::string_view imagePath) = 0;
};

// The desktop stand-in: keeps what would have been shared in <data folder>/shared/ as share-<n>.png (a copy of
// the image) and share-<n>.txt (the text, then the link on its own line), n counting up past files already
// there; puts the same text on the clipboard when a video driver is up; shows for two seconds a confirmation, or
// a cross when the text could not be saved or an existing image could not be copied.
// Image used when present: "ui/share_done" (the confirmation only).
class LocalShareSheet final : public ShareSheet, public HostedService {
 public:
  struct Result {
    std::string textFile;   // empty when nothing was written
    std::string imageFile;  // empty when there was no image to copy
    std::string text;       // what went into the text file and onto the clipboard
    bool saved = false;     // the text file was written and an image that was there was copied
  };
  static constexpr double kToastSeconds = 2.0;

  LocalShareSheet(Engine& e, std::string dataFolder);
  ~LocalShareSheet() override;
  LocalShareSheet(const LocalShareSheet&) = delete;
  LocalShareSheet& operator=(const LocalShareSheet&) = delete;

  void share(std::string_view text, std::string_view link, std::string_view imagePath) override;

  const Result& last() const { return last_; }
  int shareCount() const { return count_; }
  std::string folder() const;  // <data folder>/shared
  bool toastVisible() const { return toast_; }
  bool toastSaysSaved() const { return toast_ && last_.saved; }  // false while the toast shows a failure

  void tick(Engine& e, const Pointer& p) override;
  bool overlayVisible() const override { return toast_; }
  void drawOverlay(DrawContext& ctx) override;

 private:
  Engine& engine_;
  std::string data_;
  Ref<ServiceHost> host_;
  Result last_;
  int count_ = 0;
  bool toast_ = false;
  double toastAt_ = 0;
};

}  // namespace eng
