#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/verifier_process.h"

namespace umb {

/// The pictures of shared levels for the web pages. A level document comes from players, so it is never
/// built here: the verifier program draws it with the game's own painter in its sandboxed child, once per
/// level version, and the PNG is kept (versions never change, so nothing needs dropping). A document that
/// cannot be drawn is remembered as such.
class LevelPictures {
 public:
  static constexpr std::size_t kMaxPictureBytes = 1u << 20;

  /// `program` empty: no pictures. At most `concurrent` children draw at once.
  LevelPictures(std::string program, VerifierLimits limits, int concurrent = 2,
                std::size_t maxBytes = 32u << 20);

  bool Enabled() const { return !_program.empty(); }
  /// The PNG of version `version` of a level (its id and date), drawn from `document()` when not kept;
  /// null when the document cannot be drawn, or, with `unavailable` set, when no child was free in time or none
  /// could run here.
  std::shared_ptr<const std::string> Png(const std::string& version, const std::function<std::string()>& document,
                                         bool* unavailable);

  /// The verifier's answer to a picture request, as PNG bytes; empty when it is not a picture.
  static std::string FromAnswer(const VerifierReply& reply);

 private:
  std::shared_ptr<const std::string> Kept(const std::string& version) const;
  void Keep(const std::string& version, std::shared_ptr<const std::string> png);

  std::string _program;
  VerifierLimits _limits;
  int _free;
  std::size_t _maxBytes;
  mutable std::mutex _mutex;
  std::condition_variable _released;
  // An empty text: the version cannot be drawn.
  std::unordered_map<std::string, std::shared_ptr<const std::string>> _pictures;
  std::size_t _bytes = 0;
};

}  // namespace umb
