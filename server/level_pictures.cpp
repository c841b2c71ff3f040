/*
 * Draws level pictures in a child process and keeps the results in memory by version. Png looks in
 * the kept pictures first, then waits for one of a fixed number of drawing slots, looks again, and
 * only then fetches the document and runs the verifier program. One mutex guards the slot count,
 * the map and its byte total, and it is not held while a child runs.
 */
#include "server/level_pictures.h"

#include <chrono>

#include "server/crypto_utils.h"
#include "server/web_pages.h"

namespace umb {
namespace {

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

LevelPictures::LevelPictures(std::string program, VerifierLimits limits, int concurrent, std::size_t maxBytes)
    : _program(std::move(program)), _limits(limits), _free(concurrent), _maxBytes(maxBytes) {
  // Drawing is one frame of the painter, not a ten-minute replay.
  _limits.cpuSeconds = std::min(_limits.cpuSeconds, 10);
  _limits.wallSeconds = std::min(_limits.wallSeconds, 20);
  // Base64 turns three bytes into four characters, so a picture of the full 1 MiB needs about 1.4
  // MB, which fits in twice the picture limit with the JSON around it.
  _limits.maxAnswerBytes = std::min(_limits.maxAnswerBytes, kMaxPictureBytes * 2);
}

// Null means nothing is remembered for this version; a pointer to an empty string means it is
// known to be undrawable.
std::shared_ptr<const std::string> LevelPictures::Kept(const std::string& version) const {
  std::lock_guard lock(_mutex);
  auto it = _pictures.find(version);
  return it == _pictures.end() ? nullptr : it->second;
}

void LevelPictures::Keep(const std::string& version, std::shared_ptr<const std::string> png) {
  std::lock_guard lock(_mutex);
  std::size_t size = version.size() + png->size();
  // Past the bound it starts over rather than keeping an order of use (a picture costs one child to redraw).
  if (_bytes + size > _maxBytes) {
    _pictures.clear();
    _bytes = 0;
  }
  // The size is added only when the entry is new, so _bytes keeps matching the map if the version
  // is already there.
  if (_pictures.emplace(version, std::move(png)).second) _bytes += size;
}

std::string LevelPictures::FromAnswer(const VerifierReply& reply) {
  if (reply.status != VerifierReply::Status::Answered || !reply.answer.is_object() ||
      reply.answer.value("outcome", std::string()) != "picture" || !reply.answer.contains("png") ||
      !reply.answer["png"].is_string())
    return {};
  auto png = Base64Decode(reply.answer["png"].get<std::string>());
  // The size and signature are checked on the decoded bytes; data shorter than the signature
  // compares unequal and is refused.
  if (!png || png->size() > kMaxPictureBytes || png->compare(0, kPngSignature.size(), kPngSignature) != 0) return {};
  return *png;
}

std::shared_ptr<const std::string> LevelPictures::Png(const std::string& version,
                                                      const std::function<std::string()>& document, bool* unavailable) {
  if (unavailable) *unavailable = false;
  if (!Enabled()) return nullptr;
  if (auto kept = Kept(version)) return kept->empty() ? nullptr : kept;
  {
    std::unique_lock lock(_mutex);
    if (!_released.wait_for(lock, std::chrono::seconds(5), [this] { return _free > 0; })) {
      if (unavailable) *unavailable = true;
      return nullptr;
    }
    --_free;
  }
  // Gives the slot back on every way out, including an exception from document() or the run;
  // without it each such exit would lower the number of children for good.
  struct Release {
    LevelPictures* self;
    ~Release() {
      {
        std::lock_guard lock(self->_mutex);
        ++self->_free;
      }
      self->_released.notify_one();
    }
  } release{this};
  // Another request may have drawn it while this one waited.
  if (auto kept = Kept(version)) return kept->empty() ? nullptr : kept;
  std::string text = document();
  if (text.empty()) return nullptr;  // not readable now (hidden meanwhile): nothing remembered
  nlohmann::json request = {{"picture", {{"width", WebPages::kPictureWidth}, {"height", WebPages::kPictureHeight}}}, {"document", text}};
  VerifierReply reply = VerifierProcess::Run(_program, _limits, request.dump());
  using Status = VerifierReply::Status;
  if (reply.status == Status::NoSandbox || reply.status == Status::NotStarted || reply.status == Status::Cancelled) {
    if (unavailable) *unavailable = true;  // not the level's fault: tried again next time
    return nullptr;
  }
  // Any other failure, such as a child that ran but gave no usable answer, becomes an empty string
  // and is kept, so the same version is not drawn again while it stays in the map.
  auto png = std::make_shared<const std::string>(FromAnswer(reply));
  Keep(version, png);
  return png->empty() ? nullptr : png;
}

}  // namespace umb
