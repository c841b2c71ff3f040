/*
 * Stores the map sparsely, as 16 × 16 chunks in a hash map. SetTile creates a chunk for its first
 * filled cell and erases it when its count returns to zero, so an absent chunk reads as empty. The
 * bounds must cover every filled cell, because ForEachTileIn clips its range to them. Each real
 * edit moves the revision on, while BeginChanges and EndChanges only hold back the event.
 */
#include "platform/tilemap/tilemap.h"

#include <algorithm>
#include <map>

#include "platform/engine/transform.h"

namespace umb {

void Tilemap::SetTile(Vec2i cell, std::uint32_t word) {
  // FloorDiv rounds down, not towards zero, so cell -1 falls in chunk -1 at offset -1 + 16 = 15.
  int cx = FloorDiv(cell.x), cy = FloorDiv(cell.y);
  std::int64_t key = ChunkKey(cx, cy);
  auto it = _chunks.find(key);
  if (it == _chunks.end()) {
    if (word == kEmpty) return;
    it = _chunks.emplace(key, Chunk{}).first;
    // A new chunk's cells start as zero, which is a word for tile id 0 and not an empty cell.
    std::fill(std::begin(it->second.cells), std::end(it->second.cells), kEmpty);
  }
  Chunk& ch = it->second;
  std::uint32_t& slot = ch.cells[(cell.y - cy * kChunk) * kChunk + (cell.x - cx * kChunk)];
  // An unchanged word moves no revision and raises no event. A chunk just created never stops
  // here, as its word is not empty.
  if (slot == word) return;
  if (slot == kEmpty) {
    ++ch.count;
    ++_count;
  }
  if (word == kEmpty) {
    --ch.count;
    --_count;
  }
  slot = word;
  if (word != kEmpty) {
    // Empty bounds are replaced, not merged: merging (5, 5) into min (0, 0) would wrongly keep the
    // origin.
    if (_max.x < _min.x || _max.y < _min.y) {
      _min = _max = cell;
    } else {
      _min = {std::min(_min.x, cell.x), std::min(_min.y, cell.y)};
      _max = {std::max(_max.x, cell.x), std::max(_max.y, cell.y)};
    }
  }
  // This ends the life of `ch` and `slot`, so neither may be used below.
  if (ch.count == 0) _chunks.erase(it);
  ++_revision;
  if (_changeDepth > 0) {
    _pendingChange = cell;
    return;
  }
  _tileChanged.Invoke(cell);
}

void Tilemap::BeginChanges() { ++_changeDepth; }

void Tilemap::EndChanges() {
  // Only the outermost call raises the event, and a call without a matching BeginChanges does
  // nothing.
  if (_changeDepth == 0 || --_changeDepth > 0 || !_pendingChange) return;
  Vec2i cell = *_pendingChange;
  _pendingChange.reset();
  _tileChanged.Invoke(cell);
}

std::uint32_t Tilemap::GetTile(Vec2i cell) const {
  int cx = FloorDiv(cell.x), cy = FloorDiv(cell.y);
  auto it = _chunks.find(ChunkKey(cx, cy));
  if (it == _chunks.end()) return kEmpty;
  return it->second.cells[(cell.y - cy * kChunk) * kChunk + (cell.x - cx * kChunk)];
}

void Tilemap::ClearAllTiles() {
  _chunks.clear();
  _count = 0;
  _min = {0, 0};
  _max = {-1, -1};
  ++_revision;
}

void Tilemap::CompressBounds() {
  bool any = false;
  Vec2i lo{0, 0}, hi{-1, -1};
  for (const auto& [key, ch] : _chunks) {
    // Reverses ChunkKey: x is the high half, and the low half passes through int32 to get its sign
    // back (0xFFFFFFFF is -1).
    int cx = static_cast<int>(key >> 32), cy = static_cast<int>(static_cast<std::int32_t>(key & 0xFFFFFFFF));
    for (int i = 0; i < kChunk * kChunk; ++i) {
      if (ch.cells[i] == kEmpty) continue;
      Vec2i c{cx * kChunk + i % kChunk, cy * kChunk + i / kChunk};
      if (!any) {
        lo = hi = c;
        any = true;
      }
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
  }
  _min = lo;
  _max = hi;
}

void Tilemap::ForEachTile(const std::function<void(Vec2i, std::uint32_t)>& visit) const {
  // Chunks sorted by row then column keep the visit order stable for drawing and tests.
  std::map<std::pair<int, int>, const Chunk*> sorted;
  for (const auto& [key, ch] : _chunks)
    sorted[{static_cast<int>(static_cast<std::int32_t>(key & 0xFFFFFFFF)), static_cast<int>(key >> 32)}] = &ch;
  int lastRow = 0;
  bool started = false;
  std::vector<std::pair<int, int>> rowChunks;
  // Walks one cell row across all chunks of a chunk row before the next, so the order is by cell
  // row and not chunk by chunk.
  auto flush = [&]() {
    for (int y = 0; y < kChunk; ++y)
      for (auto [cy, cx] : rowChunks) {
        const Chunk* ch = sorted[{cy, cx}];
        for (int x = 0; x < kChunk; ++x) {
          std::uint32_t w = ch->cells[y * kChunk + x];
          if (w != kEmpty) visit({cx * kChunk + x, cy * kChunk + y}, w);
        }
      }
    rowChunks.clear();
  };
  for (const auto& [pos, ch] : sorted) {
    if (started && pos.first != lastRow) flush();
    started = true;
    lastRow = pos.first;
    rowChunks.push_back(pos);
  }
  // The loop flushes only when the chunk row changes, so the last row is still waiting here.
  flush();
}

Vec3 Tilemap::CellCenterWorld(Vec2i cell) const {
  Vec3 o = transform()->position();
  return {o.x + (cell.x + 0.5f) * _cellSize.x, o.y + (cell.y + 0.5f) * _cellSize.y, o.z};
}

void Tilemap::CellMatrix(std::uint32_t word, float m[4]) {
  bool rot = (word >> 29) & 1u, fx = (word >> 30) & 1u, fy = (word >> 31) & 1u;
  // The quarter-turn bit is a clockwise turn: (x, y) -> (y, -x); with both flips it makes a left turn.
  float a = rot ? 0.f : 1.f, b = rot ? -1.f : 0.f, c = rot ? 1.f : 0.f, d = rot ? 0.f : 1.f;
  // The horizontal flip negates a and c, the two factors that make up the resulting x; the
  // vertical flip does the same for y.
  if (fx) {
    a = -a;
    c = -c;
  }
  if (fy) {
    b = -b;
    d = -d;
  }
  m[0] = a;
  m[1] = b;
  m[2] = c;
  m[3] = d;
}

void Tilemap::RefreshAllTiles() {
  ++_revision;
  _redrawn.Invoke();
}

void Tilemap::ForEachTileIn(Vec2i min, Vec2i max, const std::function<void(Vec2i, std::uint32_t)>& visit) const {
  if (_count == 0 || max.x < min.x || max.y < min.y) return;
  // Only where cells exist at all.
  min = {std::max(min.x, _min.x), std::max(min.y, _min.y)};
  max = {std::min(max.x, _max.x), std::min(max.y, _max.y)};
  for (int y = min.y; y <= max.y; ++y) {
    int cy = FloorDiv(y), row = y - cy * kChunk;
    for (int x = min.x; x <= max.x;) {
      int cx = FloorDiv(x);
      // One lookup serves a run within a chunk: x from 14 to 20 is read as 14-15, then 16-20.
      int chunkEnd = std::min(max.x, cx * kChunk + kChunk - 1);
      auto it = _chunks.find(ChunkKey(cx, cy));
      if (it != _chunks.end())
        for (int xx = x; xx <= chunkEnd; ++xx) {
          std::uint32_t w = it->second.cells[row * kChunk + (xx - cx * kChunk)];
          if (w != kEmpty) visit({xx, y}, w);
        }
      x = chunkEnd + 1;
    }
  }
}

}  // namespace umb
