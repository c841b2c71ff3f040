#pragma once
// The level and editor benchmarks' big level, one definition so both measure the same thing.
#include <string>

#include "level/level_document_codec.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"

namespace umb::bench {

// Objects of eleven kinds above a 500 x 200 area of walls (60 % of its cells), every tenth one moving.
inline std::string BigStoredLevel(int objects = 16000) {
  MapDocument doc;
  const int kinds[] = {4, 5, 7, 9, 10, 11, 18, 19, 22, 24, 25};
  for (int i = 0; i < objects; ++i) {
    ObjectEntry e;
    e.type = kinds[i % 11];
    e.tile = {i % 500, 200 + i / 500};
    e.tid = e.tile.x * 10000 + e.tile.y;
    e.scale = {1, 1};
    e.size = {1, 1};
    doc.objects.push_back(e);
  }
  TileMapEntry t{0, 499, 0, 199, {}, {}};
  t.data = TileMapText::Encode(0, 499, 0, 199, [](int x, int y) {
    return (x * 7 + y * 3) % 5 < 3 ? TileData::FromWall((x + y) % 3, false, false, 0).ToWord() : TileData::kEmptyWord;
  });
  doc.tilemaps.push_back(t);
  return LevelDocumentCodec::Encode(MapDocumentToJson(doc));
}

}  // namespace umb::bench
