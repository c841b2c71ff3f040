/*
 * Turns, writes and reads copied rectangles of a level. RegionTurn holds the geometry of one
 * mirror or quarter turn, with separate rules for cells, offsets, world points, wall words and
 * item orientation, and Transformed runs the parts of a region through the rule that fits them.
 * ToText packs a region into header words followed by an encoded level document. FromText takes
 * that apart in the same order and checks the size, walls and objects before it returns a region.
 */
#include "editor/core/editor_region.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "level/level_document_codec.h"
#include "level/tile_map_text.h"
#include "level/tile_utils.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

namespace {

// 2 × 2 integer matrices as the tilemap writes them: (x, y) -> (a x + c y, b x + d y).
struct Mat {
  int a, b, c, d;
  bool operator==(const Mat&) const = default;
  // The right-hand matrix acts first, so the order of the factors matters: turn * picture turns a
  // picture that already has its own orientation.
  Mat operator*(const Mat& m) const { return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d}; }
};

Mat OfWord(std::uint32_t word) {
  float m[4];
  Tilemap::CellMatrix(word, m);
  return {static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]), static_cast<int>(m[3])};
}

Mat OfTurn(RegionTurn::Kind kind) {
  switch (kind) {
    case RegionTurn::Kind::FlipX: return {-1, 0, 0, 1};
    case RegionTurn::Kind::FlipY: return {1, 0, 0, -1};
    case RegionTurn::Kind::Clockwise: return {0, -1, 1, 0};         // (x, y) -> (y, -x)
    case RegionTurn::Kind::CounterClockwise: return {0, 1, -1, 0};  // (x, y) -> (-y, x)
    case RegionTurn::Kind::None: break;
  }
  return {1, 0, 0, 1};
}

template <typename Angle>
void MapOrientationImpl(RegionTurn::Kind kind, const TileItemData& item, Vec2& scale, Angle& rotation) {
  // Brings an angle into the range from 0 up to 360. The remainder keeps the sign of its input, so
  // -90 needs the added 360 to become 270.
  auto wrap = [](Angle a) {
    Angle r = static_cast<Angle>(std::fmod(static_cast<double>(a), 360.0));
    return r < 0 ? static_cast<Angle>(r + 360) : r;
  };
  switch (kind) {
    case RegionTurn::Kind::FlipX:
    case RegionTurn::Kind::FlipY: {
      // A mirror turns the other way round: M R(r) = R(-r) M.
      bool allowed = kind == RegionTurn::Kind::FlipX ? item.FlipX : item.FlipY;
      // Leaves before the rotation is touched: an item that may not mirror keeps its angle as well
      // as its scale.
      if (!allowed) return;
      if (kind == RegionTurn::Kind::FlipX)
        scale.x = -scale.x;
      else
        scale.y = -scale.y;
      // 30 becomes 330, and 0 becomes 360, which wrap brings back to 0.
      if (item.Rotate) rotation = wrap(static_cast<Angle>(360) - rotation);
      return;
    }
    case RegionTurn::Kind::Clockwise:
      // Angles grow counter-clockwise, so a clockwise quarter is written as +270 to stay positive:
      // 30 becomes 300.
      if (item.Rotate) rotation = wrap(rotation + 270);
      return;
    case RegionTurn::Kind::CounterClockwise:
      if (item.Rotate) rotation = wrap(rotation + 90);
      return;
    case RegionTurn::Kind::None: return;
  }
}

}  // namespace

// Cells count from 0, hence the -1. In a rectangle 5 wide and 3 high, Clockwise takes (0, 0) to
// (0, 4) and (4, 2) to (2, 0), which fits the new size of 3 by 5.
Vec2i RegionTurn::MapCell(Vec2i c) const {
  switch (kind) {
    case Kind::FlipX: return {width - 1 - c.x, c.y};
    case Kind::FlipY: return {c.x, height - 1 - c.y};
    case Kind::Clockwise: return {c.y, width - 1 - c.x};
    case Kind::CounterClockwise: return {height - 1 - c.y, c.x};
    case Kind::None: break;
  }
  return c;
}

Vec2 RegionTurn::MapVector(Vec2 v) const {
  switch (kind) {
    case Kind::FlipX: return {-v.x, v.y};
    case Kind::FlipY: return {v.x, -v.y};
    case Kind::Clockwise: return {v.y, -v.x};
    case Kind::CounterClockwise: return {-v.y, v.x};
    case Kind::None: break;
  }
  return v;
}

Vec2 RegionTurn::MapPoint(Vec2 p) const { return MapWorld(p, {0, 0}, {0, 0}); }

float RegionTurn::AsStored(double v) {
  // Single-precision corners and cell sizes leave errors near 1e-7: a grid of 1e-5 takes them out.
  char buf[32];
  // Going through seven-digit text gives the float nearest to a short decimal: 1.2800001 comes
  // back as 1.28.
  std::snprintf(buf, sizeof buf, "%.7g", std::round(v * 1e5) / 1e5);
  return std::strtof(buf, nullptr);
}

Vec2 RegionTurn::MapWorld(Vec2 p, Vec2 from, Vec2 to) const {
  // The size is the one before the turn. Points map edge to edge, so nothing is taken off as in
  // MapCell: with w = 5, FlipX takes x = 1 to 4 and x = 0 to 5.
  double w = width * static_cast<double>(kCellSize), h = height * static_cast<double>(kCellSize);
  double x = static_cast<double>(p.x) - from.x, y = static_cast<double>(p.y) - from.y, mx = x, my = y;
  switch (kind) {
    case Kind::FlipX: mx = w - x; break;
    case Kind::FlipY: my = h - y; break;
    case Kind::Clockwise:
      mx = y;
      my = w - x;
      break;
    case Kind::CounterClockwise:
      mx = h - y;
      my = x;
      break;
    case Kind::None: break;
  }
  return {AsStored(to.x + mx), AsStored(to.y + my)};
}

std::uint32_t RegionTurn::MapWord(std::uint32_t word) const {
  // An empty cell has no picture to turn and must stay exactly kEmpty.
  if (kind == Kind::None || word == Tilemap::kEmpty) return word;
  Mat want = OfTurn(kind) * OfWord(word);
  constexpr std::uint32_t kBits = (1u << 29) | (1u << 30) | (1u << 31);
  // Tries the eight settings of the top three bits, with the rest of the word kept, until one
  // gives the wanted matrix. Comparing matrices leaves the meaning of those bits to CellMatrix
  // alone. If none fits, the word is returned as it was.
  for (std::uint32_t bits = 0; bits < 8; ++bits) {
    std::uint32_t candidate = (word & ~kBits) | (bits << 29);
    if (OfWord(candidate) == want) return candidate;
  }
  return word;
}

void RegionTurn::MapOrientation(const TileItemData& item, Vec2& scale, int& rotation) const {
  MapOrientationImpl(kind, item, scale, rotation);
}
void RegionTurn::MapOrientation(const TileItemData& item, Vec2& scale, float& rotation) const {
  MapOrientationImpl(kind, item, scale, rotation);
}

EditorRegion EditorRegion::Transformed(RegionTurn::Kind kind, const TileObjectModel& catalogue) const {
  RegionTurn t{kind, width, height};
  EditorRegion out;
  out.width = t.NewWidth();
  out.height = t.NewHeight();
  out.cells.reserve(cells.size());
  for (const TileCell& c : cells) {
    Vec2i to = t.MapCell({c.x, c.y});
    // The list keeps its order and is not sorted by the new positions; ToText places cells by
    // coordinate, so it does not depend on the order.
    out.cells.push_back({to.x, to.y, t.MapWord(c.word)});
  }
  for (ObjectEntry e : objects) {
    Vec2i to = t.MapCell(e.tile);
    e.tile = to;
    // The id must be made anew with the cell, since FromText refuses an object whose tid does not
    // belong to its tile.
    e.tid = TileUtils::TileToId64(to);
    // An item that the catalogue does not know still moves with the region but keeps its scale and
    // rotation.
    if (const TileItemData* item = catalogue.FindItemDataWithType(static_cast<ObjectType>(e.type), e.index))
      t.MapOrientation(*item, e.scale, e.rot);
    if (e.move) {
      if (e.move->path)
        for (MovePathEntry& p : *e.move->path) {
          // Path positions are offsets, so only the linear part applies; mapping them as points
          // would add the rectangle's size to them.
          Vec2 v = t.MapVector(p.Position.xy());
          p.Position = {v.x, v.y, p.Position.z};
        }
      if (e.move->triggerInfo) {
        auto& ti = *e.move->triggerInfo;
        // The first two numbers are mapped as a point; the other two trade places on a quarter
        // turn, as a width and a height do.
        Vec2 p = t.MapPoint({ti[0], ti[1]});
        ti[0] = p.x;
        ti[1] = p.y;
        if (t.Swaps()) std::swap(ti[2], ti[3]);
      }
    }
    out.objects.push_back(std::move(e));
  }
  for (DecorationEntry d : decorations) {
    d.pos = t.MapPoint(d.pos);
    if (const TileItemData* item = catalogue.FindItemDataWithType(static_cast<ObjectType>(d.type), d.index))
      t.MapOrientation(*item, d.scale, d.rot);
    out.decorations.push_back(d);
  }
  return out;
}

std::string EditorRegion::ToText() const {
  MapDocument doc;
  doc.objects = objects;
  TileMapEntry tiles;
  if (!cells.empty()) {
    tiles.x0 = tiles.x1 = cells.front().x;
    tiles.y0 = tiles.y1 = cells.front().y;
    for (const TileCell& c : cells) {
      tiles.x0 = std::min(tiles.x0, c.x);
      tiles.x1 = std::max(tiles.x1, c.x);
      tiles.y0 = std::min(tiles.y0, c.y);
      tiles.y1 = std::max(tiles.y1, c.y);
    }
    int w = tiles.x1 - tiles.x0 + 1;
    // Walls go out as a full grid over their bounding box, lowest row first, with gaps left
    // kEmpty. With x from 3 to 5 and y0 = 6, w is 3 and cell (4, 7) lands at 1 * 3 + 1 = 4.
    std::vector<std::uint32_t> grid(static_cast<std::size_t>(w) * (tiles.y1 - tiles.y0 + 1), Tilemap::kEmpty);
    for (const TileCell& c : cells) grid[static_cast<std::size_t>(c.y - tiles.y0) * w + (c.x - tiles.x0)] = c.word;
    tiles.data = TileMapText::Encode(tiles.x0, tiles.x1, tiles.y0, tiles.y1, [&](int x, int y) {
      return grid[static_cast<std::size_t>(y - tiles.y0) * w + (x - tiles.x0)];
    });
  }
  doc.tilemaps.push_back(std::move(tiles));
  doc.subBackgrounds = decorations;
  // The region's size is written separately because the box round the walls loses any empty
  // margin.
  return std::string(kTextPrefix) + " 1 " + std::to_string(width) + " " + std::to_string(height) + " " +
         LevelDocumentCodec::Encode(MapDocumentToJson(doc));
}

std::optional<EditorRegion> EditorRegion::FromText(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<EditorRegion> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto trim = [](std::string_view& s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  };
  trim(text);
  // Cuts off the text up to the next space and steps over that one space. Two spaces in a row
  // yield an empty word, which number refuses.
  auto word = [&](std::string_view& s) {
    std::size_t sp = s.find(' ');
    std::string_view w = s.substr(0, sp);
    s = sp == std::string_view::npos ? std::string_view() : s.substr(sp + 1);
    return w;
  };
  // The whole word must be used up, so "12x" fails instead of reading as 12.
  auto number = [](std::string_view w, int& out) {
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size();
  };
  if (word(text) != kTextPrefix) return fail("not a region of the editor");
  int version = 0;
  EditorRegion r;
  if (!number(word(text), version) || version != 1) return fail("unknown region version");
  // The calls run left to right and each takes one word, so their order must match ToText; what
  // remains afterwards is the level text.
  if (!number(word(text), r.width) || !number(word(text), r.height) || r.width < 1 || r.height < 1 ||
      r.width > kMaxSide || r.height > kMaxSide)
    return fail("region size out of bounds");
  MapDocument doc;
  std::string why;
  if (!LevelDocumentCodec::DecodeDocument(text, LevelLimits{}, doc, &why)) return fail(why);
  auto inside = [&](Vec2i c) { return c.x >= 0 && c.y >= 0 && c.x < r.width && c.y < r.height; };
  for (const TileMapEntry& t : doc.tilemaps)
    for (const TileCell& c : t.cells) {
      if (!inside({c.x, c.y})) return fail("a wall lies outside the region");
      r.cells.push_back(c);
    }
  for (const ObjectEntry& o : doc.objects) {
    if (!inside(o.tile) || o.tid != TileUtils::TileToId64(o.tile)) return fail("an object lies outside the region");
    r.objects.push_back(o);
  }
  r.decorations = std::move(doc.subBackgrounds);
  return r;
}

}  // namespace umb
