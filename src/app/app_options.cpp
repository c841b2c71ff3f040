/*
 * Turns the argument list into options in one pass from left to right; a repeated option
 * overwrites the earlier value, while screenshots add up. The first bad argument ends the pass
 * with a message and no result. Help only sets a flag, so the arguments after it are still
 * checked.
 */
#include "app/app_options.h"

#include <cctype>
#include <charconv>

#include "online/online_level_link.h"

namespace umb {

namespace {
// The whole string must be a number: from_chars takes no leading space or plus sign, and the end
// check refuses a tail, so "12x" and "" fail, as does a value too large for long long. On "12x"
// `out` already holds 12, so use it only after true.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Refusing a leading dot rules out "." and "..", and no slash is allowed, so the name stays a
// single folder.
bool ValidProfile(const std::string& name) {
  // The profile names a folder: keep it to a plain name.
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  // The cast is needed because isalnum is undefined for the negative values a signed char can
  // hold.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return true;
}
// What the desktop hands over for an umbrafen: link (schemes are case-insensitive).
bool IsLink(const std::string& arg) {
  // Nine is the length of "umbrafen:"; substr stops at the end of a shorter argument, so "-h"
  // simply compares unequal.
  std::string head = arg.substr(0, 9);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head == "umbrafen:";
}
}  // namespace

std::string AppUsage() {
  return "usage: umbrafen [options]\n"
         "  --headless              no window, no sound device, 1/60 s per frame\n"
         "  --realtime              with --headless: frames keep the clock's pace (a run that waits for a server)\n"
         "  --frames N              stop after N frames\n"
         "  --input FILE            scripted input (frame numbers with down/up/key/back/click)\n"
         "  --screenshot FRAME:FILE save that frame as a PNG (repeatable)\n"
         "  --scene NAME            start in this scene\n"
         "  --profile NAME          player profile (default \"default\")\n"
         "  --data-dir DIR          data folder instead of $XDG_DATA_HOME/umbrafen\n"
         "  --server URL            online server (default: the embedded one)\n"
         "  --size WxH              window or screenshot size (default 1280x720, made smaller to fit the display)\n"
         "  --fullscreen            start in full screen\n"
         "  --software              draw with the software renderer also in a window (as with no GPU)\n"
         "  --open-level ID         download the shared level ID and show it (also: umbrafen://level/ID)\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value it takes, so the loop does not read that value as an option of its
    // own.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // The comma sets `error` first and then yields nullopt as the returned value. Zero passes
      // and means no frame limit.
      if (!ParseInt(v, o.frames) || o.frames < 0) return error = "--frames takes a whole number", std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--profile") {
      if (!value(o.profile)) return std::nullopt;
      if (!ValidProfile(o.profile)) return error = "--profile takes a plain name (letters, digits, - _ .)", std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--server") {
      if (!value(o.serverUrl)) return std::nullopt;
    } else if (a == "--open-level" || IsLink(a)) {
      if (a == "--open-level" && !value(v)) return std::nullopt;
      // A bare link is its own value, so `a` is parsed and `v` stays empty; an empty id means the
      // text was refused.
      o.openLevel = OnlineLevelLink::ParseId(a == "--open-level" ? v : a);
      if (o.openLevel.empty()) return error = "not a level id or link: " + (a == "--open-level" ? v : a), std::nullopt;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      long long w = 0, h = 0;
      // "800x600" splits at the first x into 800 and 600. The missing-x test must come first,
      // since the substr calls rely on a real position, and the range test keeps the casts to int
      // below from overflowing.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 160 || h < 120 ||
          w > 7680 || h > 4320)
        return error = "--size takes WIDTHxHEIGHT, e.g. 1280x720", std::nullopt;
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      auto colon = v.find(':');
      long long frame = 0;
      // Only the first colon splits, so "120:a:b.png" gives frame 120 and the path "a:b.png". The
      // last test refuses an empty path.
      if (colon == std::string::npos || !ParseInt(v.substr(0, colon), frame) || frame < 1 || colon + 1 >= v.size())
        return error = "--screenshot takes FRAME:FILE, e.g. 120:/tmp/menu.png", std::nullopt;
      o.screenshots.push_back({frame, v.substr(colon + 1)});
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace umb
