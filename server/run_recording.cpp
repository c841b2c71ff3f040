/*
 * Checks an uploaded recording in one pass over its lines and throws at the first rule it breaks,
 * so a caller gets either the last frame or a refusal.
 */
#include "server/run_recording.h"

#include "server/api_error.h"

namespace umb {

std::int64_t RunRecording::Check(const std::string& text) {
  if (text.size() > kMaxBytes) throw ApiError(413, "the recording is too large");
  std::int64_t last = 0;
  std::size_t actions = 0, pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // A last line without a line break sets pos past the end, which ends the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::size_t space = line.find(' ');
    std::string number = line.substr(0, space), word = space == std::string::npos ? "" : line.substr(space + 1);
    // At most six digits keep stoll from overflowing: 999999 passes here and is refused by the
    // kMaxFrames check.
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
      throw ApiError(422, "the recording holds a line that is not \"FRAME down\" or \"FRAME up\"");
    std::int64_t frame = std::stoll(number);
    if (word != "down" && word != "up")
      throw ApiError(422, "the recording holds a line that is not \"FRAME down\" or \"FRAME up\"");
    // Equal frames pass, so a down and an up may share frame 12, but 12 followed by 11 is refused.
    if (frame < 1 || frame < last) throw ApiError(422, "the recording's frames are not in order");
    if (frame > kMaxFrames) throw ApiError(413, "the recording is longer than ten minutes");
    if (++actions > kMaxActions) throw ApiError(413, "the recording holds too many actions");
    last = frame;
  }
  return last;
}

}  // namespace umb
