/*
 * Writes a snapshot as level JSON or stored text, filling in the cell text of the walls on a copy
 * so that the snapshot itself stays unchanged.
 */
#include "editor/core/editor_snapshot.h"

#include <vector>

#include "level/level_document_codec.h"
#include "level/tile_map_text.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

OrderedJson EditorSnapshot::ToJson() const {
  MapDocument out = doc;
  for (TileMapEntry& t : out.tilemaps) {
    int w = t.x1 - t.x0 + 1, h = t.y1 - t.y0 + 1;
    // Bounds without width or height give an empty grid. Cells outside the bounds are skipped, as
    // their index would miss the grid or hit another row.
    std::vector<std::uint32_t> grid(w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0, Tilemap::kEmpty);
    for (const TileCell& c : t.cells)
      if (c.x >= t.x0 && c.x <= t.x1 && c.y >= t.y0 && c.y <= t.y1)
        grid[static_cast<std::size_t>(c.y - t.y0) * w + (c.x - t.x0)] = c.word;
    t.data = TileMapText::Encode(t.x0, t.x1, t.y0, t.y1, [&](int x, int y) {
      return grid[static_cast<std::size_t>(y - t.y0) * w + (x - t.x0)];
    });
  }
  return MapDocumentToJson(out);
}

std::string EditorSnapshot::Encode() const { return LevelDocumentCodec::Encode(ToJson()); }

}  // namespace umb
