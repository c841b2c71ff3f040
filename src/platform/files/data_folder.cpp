/*
 * Keeps files in one folder, reached by plain names rather than paths. A name given by a caller
 * goes through PathOf, which answers an unsafe one with an empty path, and the operations treat
 * that as a failure before they touch the disk. The constructor tries to create the folder and
 * records the outcome once; WriteAtomic checks that flag, while reads and removals simply let the
 * system call fail. One process-wide folder sits in a slot that Profile fills on first use and
 * UseProfile replaces.
 */
#include "platform/files/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "platform/log/debug.h"

namespace umb {
namespace fs = std::filesystem;

namespace {

// Temporaries start with '.', which IsSafeName rejects, so no caller can name, read or list one.
constexpr std::string_view kTempPrefix = ".tmp-";

// Reads errno when called, so it has to run before any cleanup call, such as close, that may
// overwrite it.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered: if it accepts 4 of 10, the loop goes round again
    // with the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A rename changes the folder rather than the file, so the folder needs its own fsync before the
// new entry can be relied on after a crash.
bool SyncDir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Spells a 64-bit random number as 16 hex digits, lowest digit first: 0x2a gives "a2" and fourteen
// zeros. Each thread has its own generator, so no lock is needed.
std::string TempSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  auto v = rng();
  for (int i = 0; i < 16; ++i) s += kHex[(v >> (i * 4)) & 15];
  return s;
}

}  // namespace

fs::path DataFolder::ResolveProfilePath(std::string_view profile, const fs::path& dataDir) {
  if (!dataDir.empty()) return dataDir;
  std::string name = profile.empty() ? std::string("default") : std::string(profile);
  // The profile becomes a single folder name under the base, so it obeys the same rules as a file
  // name. A given dataDir has already been returned without this check.
  if (!IsSafeName(name)) return {};
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {  // the XDG rules say to ignore a relative value
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    base = fs::path(home) / ".local" / "share";
  }
  return base / "umbrafen" / name;
}

namespace {
std::unique_ptr<DataFolder>& ProfileSlot() {
  static std::unique_ptr<DataFolder> slot;
  return slot;
}
}  // namespace

// The reference points into the slot. UseProfile destroys the folder held there, so don't keep the
// reference across that call.
DataFolder& DataFolder::Profile() {
  auto& slot = ProfileSlot();
  if (!slot) slot = std::make_unique<DataFolder>(ResolveProfilePath("default"));
  return *slot;
}

bool DataFolder::UseProfile(const fs::path& root) {
  auto folder = std::make_unique<DataFolder>(root);
  bool ok = folder->IsUsable();
  // The new folder is installed even when it is unusable, so later writes fail there instead of
  // landing in the previous profile.
  ProfileSlot() = std::move(folder);
  return ok;
}

DataFolder::DataFolder(fs::path root) : _root(std::move(root)) {
  if (_root.empty()) {
    Debug::Log("DataFolder: no data folder could be named");
    return;
  }
  std::error_code ec;
  fs::create_directories(_root, ec);
  _usable = !ec && fs::is_directory(_root, ec);
  if (!_usable) Debug::Log("DataFolder: cannot create " + _root.string() + ": " + ec.message());
}

bool DataFolder::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == '.') return false;  // ".", "..", hidden files and our temporaries
  // Refused anywhere in the name, so "a..b" is rejected too.
  if (name.find("..") != std::string_view::npos) return false;
  // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
  // and fall under the 0x20 test.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

fs::path DataFolder::PathOf(std::string_view name) const {
  if (!IsSafeName(name) || _root.empty()) return {};
  return _root / fs::path(std::string(name));
}

bool DataFolder::WriteAtomic(std::string_view name, std::string_view bytes, std::string* error) const {
  auto fail = [&](std::string text) {
    Debug::Log("DataFolder: write of '" + std::string(name) + "' failed: " + text);
    if (error) *error = std::move(text);
    return false;
  };
  fs::path target = PathOf(name);
  if (target.empty()) return fail("unsafe file name");
  if (!_usable) return fail("data folder not usable");

  // The temporary lives in the target's own folder because rename can't replace a file across file
  // systems.
  fs::path temp = _root / (std::string(kTempPrefix) + TempSuffix());
  // O_EXCL makes open fail if the name is already taken, so another writer's temporary is never
  // reused.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail(ErrnoText("open"));
  bool ok = WriteAll(fd, bytes);
  std::string why = ok ? "" : ErrnoText("write");
  // The content must reach the disk before the rename; otherwise a crash could leave the final
  // name on an incomplete file.
  if (ok && ::fsync(fd) != 0) { ok = false; why = ErrnoText("fsync"); }
  // The descriptor is closed whatever happened before, but a close error is reported only when
  // there is no earlier one to report.
  if (::close(fd) != 0 && ok) { ok = false; why = ErrnoText("close"); }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) { ok = false; why = ErrnoText("rename"); }
  if (!ok) {
    ::unlink(temp.c_str());  // a full disk leaves the old file untouched and no stray temporary
    return fail(why);
  }
  // By now the rename has happened: false here means the new content is in place but may not
  // survive a crash.
  if (!SyncDir(_root)) return fail(ErrnoText("fsync folder"));
  return true;
}

// An empty file gives an empty string; nullopt is kept for failures, a missing file among them.
std::optional<std::string> DataFolder::Read(std::string_view name, std::string* error) const {
  fs::path path = PathOf(name);
  if (path.empty()) {
    if (error) *error = "unsafe file name";
    return std::nullopt;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a planted link cannot lead outside
  if (fd < 0) {
    if (error) *error = ErrnoText("open");
    return std::nullopt;
  }
  std::string out;
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = ErrnoText("read");
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool DataFolder::Exists(std::string_view name) const {
  fs::path path = PathOf(name);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool DataFolder::Remove(std::string_view name, std::string* error) const {
  fs::path path = PathOf(name);
  if (path.empty()) {
    if (error) *error = "unsafe file name";
    return false;
  }
  // Removing a file that does not exist counts as a failure.
  if (::unlink(path.c_str()) != 0) {
    if (error) *error = ErrnoText("unlink");
    return false;
  }
  SyncDir(_root);
  return true;
}

std::vector<std::string> DataFolder::List() const {
  std::vector<std::string> names;
  std::error_code ec;
  if (_root.empty()) return names;
  // The error-code overloads don't throw: a folder that can't be read ends the loop, and the names
  // gathered so far are returned.
  for (auto it = fs::directory_iterator(_root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string n = it->path().filename().string();
    if (IsSafeName(n)) names.push_back(std::move(n));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace umb
