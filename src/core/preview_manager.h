#pragma once

namespace umb {

/// Kept for old callers of the preview mode; nothing raises the count, so it stays inert.
class PreviewManager {
 public:
  static PreviewManager& Instance() {
    static PreviewManager instance;
    return instance;
  }
  int PreviewChanceCount = 0;
  bool isPreviewMode() const { return PreviewChanceCount > 0; }
  bool isPreviewEnabled() const { return false; }
  bool isPreviewUnlocked() const { return false; }

 private:
  PreviewManager() = default;
};

}  // namespace umb
