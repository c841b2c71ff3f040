#pragma once
#include "level/level_document.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"

namespace umb::test {

/// A small level with one object of every buildable kind, a moving platform with a manual trigger,
/// walls of the three kinds, two decorations and a light.
inline MapDocument SampleLevel() {
  MapDocument doc;
  int kinds[] = {4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 22, 24, 25, 25};
  int x = 1;
  for (int type : kinds) {
    ObjectEntry e;
    e.type = type;
    e.scale = {1, type == 4 ? -1.0f : 1.0f};
    e.rot = type == 11 ? 90 : 0;
    e.tile = {x, 2};
    e.tid = x * 10000 + 2;
    e.size = {1, 1};
    if (type == 10 || type == 22) {
      e.canMove = true;
      MoveEntry m;
      m.loop = 1;
      m.ease = type == 10;
      m.index = 0;
      m.delay = 0.1f;
      m.path = std::vector<MovePathEntry>{{{0, 0, 0}, 0.5f, 0.64f}, {{1.28f, 0.1f, 0}, 0, 1.5f}};
      m.trigger = type == 10 ? 3 : 0;
      m.triggerInfo = std::array<float, 4>{0.32f, 1.6f, 2, 1};
      e.move = m;
    }
    doc.objects.push_back(e);
    x += 2;
  }
  TileMapEntry t;
  t.x0 = 0;
  t.x1 = 30;
  t.y0 = 0;
  t.y1 = 1;
  t.data = TileMapText::Encode(t.x0, t.x1, t.y0, t.y1, [](int cx, int cy) {
    if (cy == 1 && cx % 5 != 0) return TileData::kEmptyWord;
    return TileData::FromWall(cx % 3, cx % 2 == 1, false, (cx * 90) % 360).ToWord();
  });
  doc.tilemaps.push_back(t);
  doc.bg = 2;
  doc.subBackgrounds.push_back({20, 1, {1.5f, -1}, {3.2f, 4.7f}, 45.5f});
  doc.subBackgrounds.push_back({20, 3, {1, 1}, {-1.1f, 0}, 0});
  doc.light = Vec2{6.4f, 3.2f};
  return doc;
}

}  // namespace umb::test
