/*
 * Draws small pictures of levels and shares them through an in-memory cache. Request answers from
 * the cache, then from a current local file, and otherwise queues a fetch; Pump starts queued
 * fetches up to the limit, and each reply is decoded, painted and passed to Finish, which calls
 * the waiters. All of this uses one static State without a lock, so requests and replies must run
 * on the same thread.
 */
#include "online/level_thumbnail.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "level/level_document_codec.h"
#include "online/upload_manager.h"
#include "persistence/user_default.h"
#include "platform/render/texture.h"

namespace umb {
namespace {

// One fetch serves every request made for the same key while it is pending.
struct Pending {
  OnlineLevelData level;
  std::vector<std::function<void(const UiSprite&)>> waiters;
};

// `known` holds valid pictures only. A key stays in `pending` from its request to its reply, but
// leaves `queue` when its fetch starts.
struct State {
  std::map<std::string, UiSprite> known;
  std::map<std::string, Pending> pending;  // by key, fetching or queued
  std::deque<std::string> queue;
  int running = 0;
  // Raised by Clear so that replies to older fetches can be recognised and ignored.
  int generation = 0;
};

State& S() {
  static State s;
  return s;
}

// At this size the whole cache is emptied: storing picture 601 leaves just that one.
constexpr std::size_t kMaxKnown = 600;

// The upload date is part of the key, so a new version of a level does not get the old picture: id
// "abc" with date 5 gives "abc@5".
std::string KeyOf(const OnlineLevelData& l) { return l.Id + "@" + std::to_string(l.UploadDate); }

Rgba ObjectColor(int type) {
  switch (static_cast<ObjectType>(type)) {
    case ObjectType::Goal: return {1.0f, 0.82f, 0.3f, 1};
    case ObjectType::Spike:
    case ObjectType::SpikeTrap:
    case ObjectType::RectEnemy: return {1.0f, 0.36f, 0.42f, 1};
    case ObjectType::Start: return {0.55f, 1.0f, 0.65f, 1};
    default: return {0.66f, 0.52f, 1.0f, 1};
  }
}

void Finish(const std::string& key, const UiSprite& sprite) {
  State& s = S();
  auto it = s.pending.find(key);
  if (it == s.pending.end()) return;
  // Waiters are taken out and the entry erased before any is called, because a waiter may call
  // Request and change these maps.
  auto waiters = std::move(it->second.waiters);
  s.pending.erase(it);
  // Failures are not remembered, so a later request tries again.
  if (sprite.valid()) {
    if (s.known.size() >= kMaxKnown) s.known.clear();
    s.known[key] = sprite;
  }
  for (auto& w : waiters) w(sprite);
}

UiSprite FromText(const std::string& text) {
  MapDocument doc;
  // Decoding runs in a frame: a level file past this size gets no picture rather than a frame held for it.
  if (text.empty() || text.size() > LevelThumbnail::kMaxPictureText ||
      !LevelDocumentCodec::DecodeDocument(text, LevelLimits{}, doc))
    return {};
  return LevelThumbnail::Paint(doc);
}

void Pump() {
  State& s = S();
  while (s.running < LevelThumbnail::kMaxFetches && !s.queue.empty()) {
    std::string key = s.queue.front();
    s.queue.pop_front();
    auto it = s.pending.find(key);
    if (it == s.pending.end()) continue;
    ++s.running;
    int gen = s.generation;
    UploadManager::Instance().FetchLevelText(it->second.level.Data, [key, gen](std::string text) {
      // Clear has set `running` to 0; counting down for an old reply would make it -1 and let a
      // fifth fetch start.
      if (gen != S().generation) return;
      // The slot is freed first, so a waiter that requests another picture can use it at once.
      --S().running;
      Finish(key, FromText(text));
      Pump();
    });
  }
}

}  // namespace

UiSprite LevelThumbnail::Paint(const MapDocument& doc) {
  // Bounds of everything placed, in cells.
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  auto grow = [&](int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  for (const auto& map : doc.tilemaps)
    for (const auto& c : map.cells) grow(c.x, c.y);
  for (const auto& o : doc.objects) grow(o.tile.x, o.tile.y);
  // Four bytes per pixel, 192 * 112 * 4 = 86,016 in all; the background loop sets alpha to 255 and
  // later fills leave it alone.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth * kHeight * 4));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::size_t i = static_cast<std::size_t>((y * kWidth + x) * 4);
      float shade = 0.03f + 0.04f * static_cast<float>(y) / kHeight;
      px[i] = static_cast<std::uint8_t>(shade * 255);
      px[i + 1] = static_cast<std::uint8_t>(shade * 1.3f * 255);
      px[i + 2] = static_cast<std::uint8_t>(shade * 2.2f * 255);
      px[i + 3] = 255;
    }
  // With nothing placed, x0 is still above x1 and only the background is drawn.
  if (x0 <= x1) {
    const int margin = 6;
    float cw = static_cast<float>(kWidth - 2 * margin) / static_cast<float>(x1 - x0 + 1);
    float ch = static_cast<float>(kHeight - 2 * margin) / static_cast<float>(y1 - y0 + 1);
    // The tighter direction sets the cell size, capped at 12 pixels. A level of 30 by 10 cells
    // gives min(6, 10, 12) = 6, with offsets 6 and 26 to centre it.
    float cell = std::min({cw, ch, 12.0f});
    float offX = (kWidth - cell * static_cast<float>(x1 - x0 + 1)) / 2;
    float offY = (kHeight - cell * static_cast<float>(y1 - y0 + 1)) / 2;
    auto fill = [&](int cx, int cy, float inset, Rgba c) {
      // World y grows upwards; picture rows grow downwards.
      float left = offX + static_cast<float>(cx - x0) * cell + inset;
      float top = offY + static_cast<float>(y1 - cy) * cell + inset;
      int l = static_cast<int>(left), t = static_cast<int>(top);
      // At least one pixel is painted even when a cell is smaller than that, as in a level 400
      // cells wide (0.45 pixels each).
      int r = std::max(l + 1, static_cast<int>(left + cell - 2 * inset));
      int b = std::max(t + 1, static_cast<int>(top + cell - 2 * inset));
      for (int y = std::max(t, 0); y < std::min(b, kHeight); ++y)
        for (int x = std::max(l, 0); x < std::min(r, kWidth); ++x) {
          std::size_t i = static_cast<std::size_t>((y * kWidth + x) * 4);
          px[i] = static_cast<std::uint8_t>(c.r * 255);
          px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
          px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
        }
    };
    for (const auto& map : doc.tilemaps)
      for (const auto& c : map.cells) fill(c.x, c.y, 0, {0.28f, 0.62f, 0.86f, 1});
    // Objects are drawn after walls and shrink only when cells are large: a 12-pixel cell is inset
    // by 2.4, a 6-pixel cell by 0.5, and one of 5 or less is filled whole.
    float dot = std::max(0.0f, cell / 2 - 2.5f);
    for (const auto& o : doc.objects) fill(o.tile.x, o.tile.y, std::min(dot, cell * 0.2f), ObjectColor(o.type));
  }
  UiSprite s;
  s.texture = TextureHandle::Create(kWidth, kHeight, std::move(px));
  return s;
}

void LevelThumbnail::Request(const OnlineLevelData& level, std::function<void(const UiSprite&)> done) {
  State& s = S();
  std::string key = KeyOf(level);
  if (auto it = s.known.find(key); it != s.known.end()) {
    done(it->second);
    return;
  }
  // A current local copy needs no network.
  bool current = false;
  try {
    current = UserDefault::IsDownloadOnlineLevel(level.Id, level.UploadDate);
  } catch (const std::exception&) {
    current = false;  // a damaged downloaded list: fetch instead
  }
  if (current) {
    UiSprite local = FromText(UploadManager::ReadFile(level.Id));
    // An unreadable local file falls through to the fetch.
    if (local.valid()) {
      if (s.known.size() >= kMaxKnown) s.known.clear();
      s.known[key] = local;
      done(local);
      return;
    }
  }
  // Only the first request for a key queues it; later ones just add their callback.
  auto [it, fresh] = s.pending.try_emplace(key);
  it->second.waiters.push_back(std::move(done));
  if (!fresh) return;
  it->second.level = level;
  s.queue.push_back(key);
  Pump();
}

// Waiting callbacks are dropped without being called.
void LevelThumbnail::Clear() {
  State& s = S();
  s.known.clear();
  s.pending.clear();
  s.queue.clear();
  s.running = 0;
  ++s.generation;
}

}  // namespace umb
