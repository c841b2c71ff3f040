/*
 * Sends log lines to standard error, an optional file and a set of listeners, all held in one
 * process-wide state under a mutex. Log and LogDebug both end in Write, which does the stream
 * output under the lock and then calls the listeners without it; the other methods change the
 * state under the same lock.
 */
#include "platform/log/debug.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace umb {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::vector<std::pair<Debug::ListenerId, std::function<void(std::string_view)>>> listeners;
  Debug::ListenerId nextId = 0;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging from static destructors stays valid
  return *state;
}

}  // namespace

namespace {
void Write(std::string_view text, bool debugLevel) {
  auto& s = State();
  std::vector<std::function<void(std::string_view)>> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.toStderr && !debugLevel) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fputc('\n', stderr);
    }
    if (s.file) {
      if (debugLevel) std::fputs("debug: ", s.file);
      std::fwrite(text.data(), 1, text.size(), s.file);
      std::fputc('\n', s.file);
      std::fflush(s.file);  // a crash right after a line keeps the line
    }
    // The functions are copied, so a listener removed while this line is being delivered may still
    // receive it.
    for (auto& l : s.listeners) listeners.push_back(l.second);
  }
  // Outside the lock so that a listener may log or remove itself.
  for (auto& l : listeners) l(text);
}
}  // namespace

void Debug::Log(std::string_view text) { Write(text, false); }
void Debug::LogDebug(std::string_view text) { Write(text, true); }

bool Debug::OpenLogFile(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "a");
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The previous file is closed even when the new one failed to open; s.file is then null and file
  // output stops until a later successful open.
  if (s.file) std::fclose(s.file);
  s.file = f;
  return f != nullptr;
}

void Debug::CloseLogFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Debug::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

Debug::ListenerId Debug::AddListener(std::function<void(std::string_view)> listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The counter is raised before use, so the first id is 1.
  s.listeners.emplace_back(++s.nextId, std::move(listener));
  return s.nextId;
}

void Debug::RemoveListener(ListenerId id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& l) { return l.first == id; });
}

}  // namespace umb
