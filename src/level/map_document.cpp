/*
 * Writes level documents as JSON trees, with one function per kind of entry and a last one that
 * assembles the whole map. Keys stay in insertion order, so the order of the assignments is the
 * order in the written text. Floats pass through a rounding or finite-value helper before they
 * enter the tree.
 */
#include <cmath>
#include <limits>

#include "level/level_document.h"
#include "level/tile_map_text.h"
#include "platform/json/canonical_json.h"

namespace umb {

namespace {

OrderedJson Array2(Vec2 v) {
  return OrderedJson::array({CanonicalJson::RoundFloat7(v.x), CanonicalJson::RoundFloat7(v.y)});
}

// JSON has no NaN or infinity, so these are written as 0.
double FiniteOrZero(float v) { return std::isfinite(v) ? CanonicalJson::ExactFloat(v) : 0.0; }

}  // namespace

OrderedJson MovePathEntryToJson(const MovePathEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["spd"] = FiniteOrZero(e.Speed);
  j["dly"] = FiniteOrZero(e.Delay);
  // The z coordinate is not stored; the reader sets it to 0.
  j["pos"] = Array2(e.Position.xy());
  return j;
}

OrderedJson ObjectEntryToJson(const ObjectEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["type"] = e.type;
  j["index"] = e.index;
  j["scale"] = Array2(e.scale);
  j["rot"] = e.rot;
  j["tile"] = OrderedJson::array({e.tile.x, e.tile.y});
  j["tid"] = e.tid;
  j["size"] = Array2(e.size);
  j["auto_rot"] = e.autoRot;
  j["can_move"] = e.canMove;
  // Move data still held by an object that cannot move is left out.
  if (e.canMove && e.move) {
    const MoveEntry& m = *e.move;
    OrderedJson mv = OrderedJson::object();
    mv["loop"] = m.loop;
    mv["ease"] = m.ease;
    // An unset index, delay or path becomes 0, 0 or an empty list, so after a round trip it reads
    // back as set.
    mv["index"] = m.index.value_or(0);
    mv["delay"] = FiniteOrZero(m.delay.value_or(0.0f));
    OrderedJson path = OrderedJson::array();
    if (m.path)
      for (const auto& p : *m.path) path.push_back(MovePathEntryToJson(p));
    mv["path"] = std::move(path);
    mv["trigger"] = m.trigger;
    // Other triggers write no trigger_info. For a manual one, an unset value becomes 0, 0, 1, 1.
    if (m.trigger == static_cast<int>(MoveTrigger::Manual)) {
      std::array<float, 4> t = m.triggerInfo.value_or(std::array<float, 4>{0, 0, 1, 1});
      mv["trigger_info"] = OrderedJson::array({CanonicalJson::RoundFloat7(t[0]), CanonicalJson::RoundFloat7(t[1]),
                                               CanonicalJson::RoundFloat7(t[2]), CanonicalJson::RoundFloat7(t[3])});
    }
    j["move"] = std::move(mv);
  }
  return j;
}

OrderedJson TileMapEntryToJson(const TileMapEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["x0"] = e.x0;
  j["x1"] = e.x1;
  j["y0"] = e.y0;
  j["y1"] = e.y1;
  // The stored text is written as it is and the decoded cells are ignored, so edited cells must be
  // encoded into it first.
  j["data"] = e.data;
  return j;
}

OrderedJson DecorationEntryToJson(const DecorationEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["type"] = e.type;
  j["index"] = e.index;
  j["scale"] = Array2(e.scale);
  j["pos"] = Array2(e.pos);
  j["rot"] = FiniteOrZero(e.rot);
  return j;
}

OrderedJson LightToJson(Vec2 pos) {
  OrderedJson j = OrderedJson::object();
  j["pos"] = Array2(pos);
  return j;
}

OrderedJson MapDocumentToJson(const MapDocument& doc) {
  OrderedJson j = OrderedJson::object();
  OrderedJson objects = OrderedJson::array();
  for (const auto& o : doc.objects) objects.push_back(ObjectEntryToJson(o));
  j["objects"] = std::move(objects);
  OrderedJson tilemaps = OrderedJson::array();
  for (const auto& t : doc.tilemaps) tilemaps.push_back(TileMapEntryToJson(t));
  j["tilemaps"] = std::move(tilemaps);
  j["bg"] = doc.bg;
  OrderedJson subs = OrderedJson::array();
  for (const auto& d : doc.subBackgrounds) subs.push_back(DecorationEntryToJson(d));
  j["sub_bg"] = std::move(subs);
  // The key is left out when there is no light, because the reader takes any object under it as a
  // light.
  if (doc.light) j["light"] = LightToJson(*doc.light);
  return j;
}

}  // namespace umb
