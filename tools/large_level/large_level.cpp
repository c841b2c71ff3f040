#include "tools/large_level/large_level.h"

#include <algorithm>
#include <cmath>

#include "level/level_document_codec.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"

namespace umb {

namespace {

using T = ObjectType;

// The mix of a busy level: mostly hazards, one in ten moving (spike traps and platforms always move), a few of
// everything else.
constexpr T kMix[] = {T::Spike,     T::Spike,         T::RectEnemy, T::SpikeTrap, T::Spike,     T::Jumper,
                      T::RectEnemy, T::Key,           T::Door,      T::Spike,     T::GravityButon0, T::Moving0,
                      T::Teleport,  T::Spike,         T::Checkpoint0, T::GravityChanger, T::RectEnemy, T::Spike,
                      T::Jumper,    T::RectEnemy};

// Objects stand on every other cell of a row, rows three cells apart, with a floor under every row.
constexpr int kColumnStep = 2;
constexpr int kRowStep = 3;
constexpr int kClearColumns = 12;  // the start room at the lower left holds no object

bool AlwaysMoves(T t) { return t == T::SpikeTrap || t == T::Moving0; }

}  // namespace

MapDocument LargeLevel::Build(const Options& o) {
  MapDocument doc;
  const int n = std::max(0, o.objects);
  // A level about 2.5 times as wide as high keeps the growth in both directions.
  const int perRow = std::max(16, static_cast<int>(std::ceil(std::sqrt(n * 2.5 * kRowStep / kColumnStep))));
  const int rows = (n + perRow - 1) / perRow + 1;
  const int width = kClearColumns + perRow * kColumnStep + 2;
  const int height = rows * kRowStep + 3;

  auto place = [&](T type, Vec2i cell) {
    ObjectEntry e;
    e.type = static_cast<int>(type);
    e.index = 0;
    e.tile = cell;
    e.tid = static_cast<std::int64_t>(cell.x) * 10000 + cell.y;
    e.scale = {1, 1};
    e.size = {1, 1};
    doc.objects.push_back(e);
    return &doc.objects.back();
  };
  place(T::Start, StartCell());
  place(T::Goal, {width - 3, height - 3});
  for (int i = 0; i < n; ++i) {
    const T type = kMix[i % (sizeof kMix / sizeof kMix[0])];
    const int row = i / perRow, col = i % perRow;
    Vec2i cell{kClearColumns + col * kColumnStep + (row % 2), 2 + row * kRowStep};
    ObjectEntry* e = place(type, cell);
    e->rot = type == T::Spike && (i / 7) % 4 == 1 ? 180 : 0;
    if (AlwaysMoves(type) || (o.movingEvery > 0 && i % o.movingEvery == 0)) {
      e->canMove = true;
      MoveEntry m;
      m.loop = 0;
      m.index = 0;
      m.delay = 0;
      m.path = std::vector<MovePathEntry>{{{0, 0, 0}, 0, 1.0f}, {{kCellSize * 2, 0, 0}, 0.5f, 1.0f}};
      m.trigger = static_cast<int>(MoveTrigger::Auto);
      e->move = m;
    }
  }

  // Floors under every row of objects with a gap now and then, and walls all around.
  TileMapEntry map;
  map.x0 = 0;
  map.x1 = width - 1;
  map.y0 = 0;
  map.y1 = height - 1;
  const std::uint32_t wall = TileData::FromWall(0, false, false, 0).ToWord();
  const std::uint32_t edge = TileData::FromWall(1, false, false, 0).ToWord();
  map.data = TileMapText::Encode(map.x0, map.x1, map.y0, map.y1, [&](int x, int y) {
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return edge;
    if (y % kRowStep == 1 && y > 1 && (x / 9) % 5 != 4) return wall;
    return TileData::kEmptyWord;
  });
  doc.tilemaps.push_back(std::move(map));
  doc.bg = 1;
  doc.light = Vec2{kCellSize * (StartCell().x + 4), kCellSize * (StartCell().y + 2)};
  return doc;
}

std::string LargeLevel::Stored(const Options& options) {
  return LevelDocumentCodec::Encode(MapDocumentToJson(Build(options)));
}

}  // namespace umb
