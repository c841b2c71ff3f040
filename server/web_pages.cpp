/*
 * Builds complete HTML pages by joining strings from JSON records. Str, Int and Real read the
 * fields and give an empty or zero value for a missing or mistyped one, so a partial record still
 * renders. Row, List, Board and Records make fragments, and Page puts the shared head, search box
 * and footer around them. Page and List insert their texts as they are, so callers escape first.
 * The only lasting state is the constant style sheet.
 */
#include "server/web_pages.h"

#include <cstdio>
#include <ctime>

#include "server/html_text.h"

namespace umb {
namespace {

using nlohmann::json;

std::string E(const std::string& s) { return HtmlText::Escape(s); }

// On a value that is not an object, find gives end(), so a null record also reads as empty text.
std::string Str(const json& r, const char* key) {
  auto it = r.find(key);
  return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts floating-point numbers too and cuts them: 3.7 reads as 3. A number held as text, such as
// "5", reads as 0.
long long Int(const json& r, const char* key) {
  auto it = r.find(key);
  return it != r.end() && it->is_number() ? it->get<long long>() : 0;
}

double Real(const json& r, const char* key) {
  auto it = r.find(key);
  return it != r.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Turns milliseconds since 1970 into a UTC date: 86400000 gives "1970-01-02". Zero, which is also
// what Int gives for a missing date, and negative values give empty text, which Level uses to
// leave the date out.
std::string Day(long long millis) {
  // gmtime_r fills the local `tm`, so pages built on several threads do not share a buffer.
  std::time_t t = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  if (millis <= 0 || !gmtime_r(&t, &tm)) return "";
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

// Both arguments must be finished HTML: a title with a player's text in it has to be escaped by
// the caller.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + title + "</title><link rel=\"stylesheet\" href=\"" + WebPages::kStylePath + "\"></head><body>"
         "<header><a class=\"logo\" href=\"/\">UMBRAFEN</a>"
         "<form class=\"search\" action=\"/search\" method=\"get\" role=\"search\">"
         "<input type=\"search\" name=\"q\" maxlength=\"64\" placeholder=\"Level name or id\" aria-label=\"Search levels\">"
         "<button type=\"submit\">FIND</button></form></header><main>" +
         body + "</main><footer>Shared levels of Umbrafen, the one-finger platformer.</footer></body></html>\n";
}

// Takes the raw name, not an escaped one. Callers put the result straight into an href without E,
// so PathSegment's output has to suit an attribute as it stands.
std::string PlayerHref(const std::string& name) { return "/player/" + HtmlText::PathSegment(name); }

// Frames of the game's fixed 60 per second as the game's board shows them: seconds and hundredths.
std::string TimeText(long long frames) {
  // 125 frames are 2 whole seconds and 5 frames; 5 * 100 / 60 is 8, so the text is "2.08".
  // Hundredths are cut, not rounded, and minutes are not split off: 4000 frames give "66.66".
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", frames / 60, frames % 60 * 100 / 60);
  return text;
}

std::string Board(const json& board) {
  std::string out = "<section class=\"board\"><h2>BEST TIMES</h2>";
  // The key is checked with contains first, since operator[] on a const object must not be given a
  // missing key. The pointer refers into `board`, so the list is not copied.
  const json* top = board.is_object() && board.contains("top") && board["top"].is_array() ? &board["top"] : nullptr;
  if (!top || top->empty()) return out + "<p class=\"empty\">No verified time yet</p></section>";
  out += "<ol>";
  for (const json& e : *top) {
    // A malformed entry is left out of the page but still counts in top->size() below.
    if (!e.is_object()) continue;
    std::string name = Str(e, "name");
    // The name is needed in two encodings: as a path segment in the link and as escaped text
    // between the tags.
    out += "<li><span class=\"rank\">" + std::to_string(Int(e, "rank")) + "</span><a class=\"who\" href=\"" +
           PlayerHref(name) + "\">" + E(name) + "</a><span class=\"time\">" + TimeText(Int(e, "frames")) + "</span></li>";
  }
  out += "</ol>";
  long long count = Int(board, "count");
  // Shown only when more players have a time than the list holds: 10 entries and a count of 37
  // give "37 players have a verified time". A missing count reads as 0 and adds nothing.
  if (count > static_cast<long long>(top->size()))
    out += "<p class=\"empty\">" + std::to_string(count) + " players have a verified time</p>";
  return out + "</section>";
}

// Keeps the order of the incoming array; the rank shown comes from each record, not from its place
// in the list.
std::string Records(const json& records) {
  std::string out = "<section class=\"list\"><h2>RECORDS</h2>";
  if (!records.is_array() || records.empty()) return out + "<p class=\"empty\">No verified time yet</p></section>";
  out += "<ol>";
  for (const json& r : records) {
    if (!r.is_object()) continue;
    std::string id = Str(r, "level_id");
    // Without an id there is no page to link to, so the level's number stands as plain text.
    // Either way `level` is finished HTML and goes into the row below without another escape.
    std::string level = id.empty() ? "Level " + std::to_string(Int(r, "level"))
                                   : "<a class=\"name\" href=\"/level/" + HtmlText::PathSegment(id) + "\">" +
                                         E(Str(r, "level_name")) + "</a>";
    out += "<li class=\"level record\"><span class=\"name\">" + level + "</span><span class=\"counts\"><span "
           "class=\"rank\">#" + std::to_string(Int(r, "rank")) + "</span><span class=\"time\">" +
           TimeText(Int(r, "frames")) + "</span></span></li>";
  }
  return out + "</ol></section>";
}

// Only exactly 1 takes the singular, so zero gives "0 votes".
std::string Votes(long long n) { return std::to_string(n) + (n == 1 ? " vote" : " votes"); }

// The word comes from DifficultyName, the colour class from the thresholds repeated here. Change
// both together, or a badge could read MEDIUM in the colour of HARD.
std::string DifficultyBadge(double diff) {
  const char* name = WebPages::DifficultyName(diff);
  std::string cls = diff >= 2.6 ? "hard" : diff >= 1.7 ? "medium" : diff >= 1 ? "easy" : "none";
  return "<span class=\"diff " + cls + "\">" + name + "</span>";
}

// Expects an object, which List checks before the call. Counts that are missing show as 0, and a
// missing "diff" gives the NOT RATED badge.
std::string Row(const json& r) {
  std::string id = Str(r, "id"), user = Str(r, "user");
  return "<li class=\"level\"><a class=\"name\" href=\"/level/" + HtmlText::PathSegment(id) + "\">" + E(Str(r, "name")) +
         "</a><span class=\"by\">by <a href=\"" + PlayerHref(user) + "\">" + E(user) + "</a></span>"
         "<span class=\"counts\"><span title=\"downloads\">&#8595; " + std::to_string(Int(r, "download")) +
         "</span><span class=\"like\" title=\"likes\">&#9650; " + std::to_string(Int(r, "like")) +
         "</span><span class=\"dislike\" title=\"dislikes\">&#9660; " + std::to_string(Int(r, "dislike")) + "</span>" +
         DifficultyBadge(Real(r, "diff")) + "</span></li>";
}

// `heading` and `empty` are inserted unescaped; Search therefore escapes the query before it
// builds its heading.
std::string List(const std::string& heading, const json& levels, const std::string& empty) {
  std::string out = "<section class=\"list\"><h2>" + heading + "</h2>";
  // Anything but an array, null included, is shown as an empty list, so a failed lookup passed as
  // null still gives a whole page.
  if (!levels.is_array() || levels.empty()) return out + "<p class=\"empty\">" + empty + "</p></section>";
  out += "<ol>";
  for (const json& r : levels)
    if (r.is_object()) out += Row(r);
  return out + "</ol></section>";
}

}  // namespace

const char* WebPages::DifficultyName(double d) {
  if (d >= 2.6) return "HARD";
  if (d >= 1.7) return "MEDIUM";
  if (d >= 1) return "EASY";
  return "NOT RATED";
}

std::string WebPages::PlayLink(const std::string& id) { return "umbrafen://level/" + HtmlText::PathSegment(id); }

// The two lists are independent: one may be empty and show its message while the other has rows.
std::string WebPages::Home(const json& newest, const json& top) {
  return Page("Umbrafen: shared levels", "<div class=\"columns\">" + List("NEW LEVELS", newest, "No levels here yet") +
                                             List("TOP LEVELS", top, "No levels here yet") + "</div>");
}

// The date serves as the version: a record dated 1700000000000 ends in "?v=1700000000000", and a
// new date changes the address. A missing date gives "?v=0".
std::string WebPages::PicturePath(const json& r) {
  return "/level/" + HtmlText::PathSegment(Str(r, "id")) + "/picture.png?v=" + std::to_string(Int(r, "date"));
}

std::string WebPages::Level(const json& r, const json& board, bool picture) {
  // The name is escaped at once because it is used only as HTML: in the heading, the picture's alt
  // text and the title. The id and the user stay raw, since they also go through PathSegment, and
  // an escaped "&amp;" would be encoded a second time there.
  std::string id = Str(r, "id"), name = E(Str(r, "name")), user = Str(r, "user");
  std::string date = Day(Int(r, "date"));
  // The conditional parts need their parentheses, because + binds tighter than ?: and would
  // otherwise join the text before the test. An empty date drops the "shared" part with its
  // separator, and without a picture no img tag is written.
  std::string body =
      "<article class=\"detail\"><h1>" + name + "</h1><p class=\"by\">by <a href=\"" + PlayerHref(user) + "\">" +
      E(user) + "</a>" + (date.empty() ? "" : " &middot; shared " + date) + "</p>" +
      (picture ? "<img class=\"picture\" src=\"" + PicturePath(r) + "\" width=\"" + std::to_string(kPictureWidth) +
                     "\" height=\"" + std::to_string(kPictureHeight) + "\" alt=\"The level " + name + "\">"
               : std::string()) +
      "<dl class=\"stats\">"
      "<div><dt>DOWNLOADS</dt><dd>" + std::to_string(Int(r, "download")) + "</dd></div>"
      "<div><dt>LIKES</dt><dd class=\"like\">" + std::to_string(Int(r, "like")) + "</dd></div>"
      "<div><dt>DISLIKES</dt><dd class=\"dislike\">" + std::to_string(Int(r, "dislike")) + "</dd></div>"
      "<div><dt>DIFFICULTY</dt><dd>" + DifficultyBadge(Real(r, "diff")) + " <small>" +
      Votes(Int(r, "diff_count")) + "</small></dd></div></dl>"
      "<p><a class=\"play\" href=\"" + PlayLink(id) + "\">Play in Umbrafen</a></p>"
      "<p class=\"id\">ID: " + E(id) + "</p>" + Board(board) + "</article>";
  return Page(name + " - Umbrafen", body);
}

// `name` arrives raw and is escaped at each use. Levels and records fall back to their own
// messages, so a player with neither still gets a page.
std::string WebPages::Player(const std::string& name, const json& levels, const json& records) {
  return Page(E(name) + " - Umbrafen", "<h1>" + E(name) + "</h1><div class=\"columns\">" +
                                           List("SHARED LEVELS", levels, "No shared levels") + Records(records) +
                                           "</div>");
}

// The query is the visitor's own text and is escaped in both places, as neither Page nor List does
// it.
std::string WebPages::Search(const std::string& query, const json& results) {
  return Page("Search: " + E(query) + " - Umbrafen", List("SEARCH: " + E(query), results, "No level matches your search"));
}

std::string WebPages::NotFound() {
  return Page("Not found - Umbrafen",
              "<article class=\"detail\"><h1>Not found</h1><p>There is no such level or page here.</p>"
              "<p><a href=\"/\">Back to the shared levels</a></p></article>");
}

// The reason is escaped like any other text, so it must be plain text: markup in it would show as
// characters.
std::string WebPages::Refused(int status, const std::string& reason) {
  return Page(std::to_string(status) + " - Umbrafen", "<article class=\"detail\"><h1>" + std::to_string(status) +
                                                         "</h1><p>" + E(reason) + "</p></article>");
}

// Built on the first call and kept until the program ends, so the returned reference stays valid;
// C++ makes that first build safe between threads. Class names here must match the markup above.
// "easy", "medium" and "hard" are joined to "diff" at run time, and "none" has no rule of its own,
// so it keeps the dim colour of .diff.
const std::string& WebPages::StyleSheet() {
  // The game's look: deep blue panels, cyan glow, green and red for the votes.
  static const std::string kCss = R"css(
:root{--bg:#070a12;--panel:#0d121c;--raised:#1a2130;--border:rgba(158,209,255,.45);--text:#edf7ff;--dim:#99adc7;
--accent:#33d1ff;--warm:#ff9e38;--good:#61ff8c;--bad:#ff6173}
*{box-sizing:border-box}
html{background:var(--bg);min-height:100%}
body{margin:0;min-height:100vh;background:radial-gradient(circle at 50% -20%,#13233a 0,var(--bg) 60%) fixed;color:var(--text);
font:16px/1.45 "DejaVu Sans",system-ui,sans-serif}
a{color:var(--accent);text-decoration:none}a:hover{text-decoration:underline}
header{display:flex;flex-wrap:wrap;gap:12px;align-items:center;justify-content:space-between;padding:14px 20px;
background:var(--panel);border-bottom:1px solid var(--border)}
.logo{font-weight:bold;font-size:26px;letter-spacing:.18em;color:var(--accent);text-shadow:0 0 12px rgba(51,209,255,.7)}
.search{display:flex;gap:8px;flex:1 1 260px;max-width:460px}
.search input{flex:1;min-width:0;padding:9px 12px;border-radius:10px;border:1px solid var(--border);
background:var(--raised);color:var(--text);font-size:16px}
button,.play{padding:9px 18px;border-radius:10px;border:0;background:var(--good);color:#08200f;font-weight:bold;
font-size:16px;cursor:pointer}
main{max-width:1180px;margin:0 auto;padding:18px 16px 40px}
.columns{display:grid;grid-template-columns:1fr;gap:18px}
@media (min-width:820px){.columns{grid-template-columns:1fr 1fr}}
.list,.detail{background:var(--panel);border:1px solid var(--border);border-radius:14px;padding:14px 16px;
box-shadow:0 0 24px rgba(51,209,255,.08)}
h1{margin:.2em 0;font-size:30px;overflow-wrap:anywhere}
h2{margin:0 0 10px;font-size:18px;letter-spacing:.12em;color:var(--dim)}
ol{list-style:none;margin:0;padding:0}
.level{display:grid;grid-template-columns:1fr auto;gap:2px 12px;padding:10px 12px;margin:6px 0;border-radius:10px;
background:var(--raised)}
.level .name{font-weight:bold;font-size:18px;overflow-wrap:anywhere}
.level .by{grid-column:1;color:var(--dim);font-size:14px;overflow-wrap:anywhere}
.level .counts{grid-column:2;grid-row:1/span 2;display:flex;gap:10px;align-items:center;font-size:14px;white-space:nowrap}
@media (max-width:520px){.level{grid-template-columns:1fr}.level .counts{grid-column:1;grid-row:auto}}
.like{color:var(--good)}.dislike{color:var(--bad)}
.diff{padding:2px 8px;border-radius:8px;font-size:12px;font-weight:bold;background:var(--bg);color:var(--dim)}
.diff.easy{color:var(--good)}.diff.medium{color:var(--warm)}.diff.hard{color:var(--bad)}
.stats{display:grid;grid-template-columns:repeat(auto-fit,minmax(140px,1fr));gap:10px;margin:16px 0}
.stats div{background:var(--raised);border-radius:10px;padding:10px 12px}
.stats dt{color:var(--dim);font-size:13px;letter-spacing:.1em}.stats dd{margin:4px 0 0;font-size:24px;font-weight:bold}
.stats small{font-size:15px;color:var(--dim);white-space:nowrap}
.play{display:inline-block;font-size:20px;padding:12px 26px;box-shadow:0 0 18px rgba(97,255,140,.45)}
.play:hover{text-decoration:none}
.by,.id,.empty{color:var(--dim)}
.picture{display:block;width:100%;max-width:640px;height:auto;margin:12px 0;border-radius:10px;
border:1px solid var(--border);background:var(--bg)}
.board{margin-top:18px}.board ol{max-width:520px}
.board li{display:grid;grid-template-columns:2.2em 1fr auto;gap:10px;padding:7px 12px;margin:4px 0;border-radius:8px;
background:var(--raised)}
.board .rank,.record .rank{color:var(--warm);font-weight:bold}.board .who{overflow-wrap:anywhere}
.time{font-variant-numeric:tabular-nums;font-weight:bold}
footer{text-align:center;color:var(--dim);font-size:13px;padding:0 16px 24px}
)css";
  return kCss;
}

}  // namespace umb
