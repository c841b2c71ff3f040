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

double FiniteOrZero(float v) { return std::isfinite(v) ? CanonicalJson::ExactFloat(v) : 0.0; }

/// Reads members the lenient way the game always has (absent or mistyped reads as 0/false), but refuses
/// values that no written document holds and that would harm the world built from them.
class Reader {
 public:
  Reader(const LevelLimits& limits, std::string* error) : _limits(limits), _error(error) {}

  static const OrderedJson* Member(const OrderedJson& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }
  static bool Has(const OrderedJson& o, const char* key) { return Member(o, key) != nullptr; }

  bool Number(const OrderedJson* n, double maxAbs, double& out, const char* what) {
    out = 0;
    if (!n || !n->is_number()) return true;
    double v = n->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > maxAbs) return Fail(what);
    out = v;
    return true;
  }
  bool Int(const OrderedJson& o, const char* key, double maxAbs, int& out) {
    double v = 0;
    if (!Number(Member(o, key), maxAbs, v, key)) return false;
    out = static_cast<int>(std::trunc(v));
    return true;
  }
  bool Float(const OrderedJson& o, const char* key, double maxAbs, float& out) {
    double v = 0;
    if (!Number(Member(o, key), maxAbs, v, key)) return false;
    out = static_cast<float>(v);
    return true;
  }
  bool Floats(const OrderedJson* arr, double maxAbs, float* out, int count, const char* what) {
    for (int i = 0; i < count; ++i) out[i] = 0;
    if (!arr || !arr->is_array()) return true;
    for (int i = 0; i < count && i < static_cast<int>(arr->size()); ++i) {
      double v = 0;
      if (!Number(&(*arr)[static_cast<std::size_t>(i)], maxAbs, v, what)) return false;
      out[i] = static_cast<float>(v);
    }
    return true;
  }
  bool Pair(const OrderedJson& o, const char* key, double maxAbs, Vec2& out) {
    float v[2];
    if (!Floats(Member(o, key), maxAbs, v, 2, key)) return false;
    out = {v[0], v[1]};
    return true;
  }
  static bool Bool(const OrderedJson& o, const char* key) {
    const OrderedJson* n = Member(o, key);
    return n && n->is_boolean() && n->get<bool>();
  }
  bool Fail(const std::string& what) {
    if (_error) *_error = "level value out of bounds: " + what;
    return false;
  }
  const LevelLimits& limits() const { return _limits; }

 private:
  const LevelLimits& _limits;
  std::string* _error;
};

constexpr double kIntRange = 2147483647.0;
constexpr double kSeconds = 1e6;

bool ReadMove(Reader& r, const OrderedJson& js, MoveEntry& m) {
  const LevelLimits& L = r.limits();
  if (!r.Int(js, "loop", 3, m.loop) || m.loop < 0) return r.Fail("loop");
  m.ease = Reader::Bool(js, "ease");
  if (Reader::Has(js, "index")) {
    double v = 0;
    if (!r.Number(Reader::Member(js, "index"), static_cast<double>(L.maxPathElements), v, "index")) return false;
    m.index = static_cast<int>(std::nearbyint(v));  // halves to even
  }
  if (Reader::Has(js, "delay")) {
    float d = 0;
    if (!r.Float(js, "delay", kSeconds, d)) return false;
    m.delay = d;
  }
  if (const OrderedJson* path = Reader::Member(js, "path")) {
    std::vector<MovePathEntry> elements;
    if (path->is_array()) {
      if (path->size() > L.maxPathElements) return r.Fail("path length");
      for (const auto& e : *path) {
        MovePathEntry p;
        Vec2 pos;
        if (!r.Float(e, "spd", kSeconds, p.Speed) || !r.Float(e, "dly", kSeconds, p.Delay) ||
            !r.Pair(e, "pos", L.maxWorldCoord, pos))
          return false;
        p.Position = {pos.x, pos.y, 0};
        elements.push_back(p);
      }
    }
    m.path = std::move(elements);
  }
  if (!r.Int(js, "trigger", 3, m.trigger) || m.trigger < 0) return r.Fail("trigger");
  if (const OrderedJson* info = Reader::Member(js, "trigger_info")) {
    std::array<float, 4> t{};
    for (std::size_t i = 0; info->is_array() && i < 4 && i < info->size(); ++i) {
      double v = 0;
      if (!r.Number(&(*info)[i], i < 2 ? L.maxWorldCoord : L.maxScale, v, "trigger_info")) return false;
      t[i] = static_cast<float>(v);
    }
    m.triggerInfo = t;
  }
  return true;
}

}  // namespace

OrderedJson MovePathEntryToJson(const MovePathEntry& e) {
  OrderedJson j = OrderedJson::object();
  j["spd"] = FiniteOrZero(e.Speed);
  j["dly"] = FiniteOrZero(e.Delay);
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
  if (e.canMove && e.move) {
    const MoveEntry& m = *e.move;
    OrderedJson mv = OrderedJson::object();
    mv["loop"] = m.loop;
    mv["ease"] = m.ease;
    mv["index"] = m.index.value_or(0);
    mv["delay"] = FiniteOrZero(m.delay.value_or(0.0f));
    OrderedJson path = OrderedJson::array();
    if (m.path)
      for (const auto& p : *m.path) path.push_back(MovePathEntryToJson(p));
    mv["path"] = std::move(path);
    mv["trigger"] = m.trigger;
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
  if (doc.light) j["light"] = LightToJson(*doc.light);
  return j;
}

bool ReadObjectEntry(const OrderedJson& js, const LevelLimits& limits, ObjectEntry& out, std::string* error) {
  Reader r(limits, error);
  ObjectEntry e;
  float tile[2];
  double tid = 0;
  if (!r.Int(js, "type", kIntRange, e.type) || !r.Int(js, "index", kIntRange, e.index) ||
      !r.Pair(js, "scale", limits.maxScale, e.scale) || !r.Int(js, "rot", kIntRange, e.rot) ||
      !r.Floats(Reader::Member(js, "tile"), limits.maxTileCoord, tile, 2, "tile") ||
      !r.Number(Reader::Member(js, "tid"), 1e15, tid, "tid") || !r.Pair(js, "size", limits.maxScale, e.size))
    return false;
  e.tile = {static_cast<int>(std::trunc(tile[0])), static_cast<int>(std::trunc(tile[1]))};
  e.tid = static_cast<std::int64_t>(std::trunc(tid));
  e.autoRot = Reader::Bool(js, "auto_rot");
  e.canMove = Reader::Bool(js, "can_move");
  if (const OrderedJson* mv = Reader::Member(js, "move"); mv && mv->is_object()) {
    MoveEntry m;
    if (!ReadMove(r, *mv, m)) return false;
    e.move = std::move(m);
  }
  out = std::move(e);
  return true;
}

bool ReadTileMapEntry(const OrderedJson& js, const LevelLimits& limits, TileMapEntry& out, std::string* error) {
  Reader r(limits, error);
  TileMapEntry e;
  double lim = limits.maxTileCoord;
  if (!r.Int(js, "x0", lim, e.x0) || !r.Int(js, "x1", lim, e.x1) || !r.Int(js, "y0", lim, e.y0) ||
      !r.Int(js, "y1", lim, e.y1))
    return false;
  if (const OrderedJson* d = Reader::Member(js, "data"); d && d->is_string()) e.data = d->get<std::string>();
  out = std::move(e);
  return true;
}

bool ReadDecorationEntry(const OrderedJson& js, const LevelLimits& limits, DecorationEntry& out, std::string* error) {
  Reader r(limits, error);
  DecorationEntry e;
  if (!r.Int(js, "type", kIntRange, e.type) || !r.Int(js, "index", kIntRange, e.index) ||
      !r.Pair(js, "scale", limits.maxScale, e.scale) || !r.Pair(js, "pos", limits.maxWorldCoord, e.pos) ||
      !r.Float(js, "rot", kSeconds, e.rot))
    return false;
  out = e;
  return true;
}

bool ReadMapDocument(const OrderedJson& dt, const LevelLimits& limits, MapDocument& out, std::string* error) {
  Reader r(limits, error);
  if (!dt.is_object()) return r.Fail("map is not an object");
  MapDocument doc;
  if (const OrderedJson* maps = Reader::Member(dt, "tilemaps"); maps && maps->is_array()) {
    std::size_t cells = 0;
    for (const auto& m : *maps) {
      TileMapEntry t;
      if (!ReadTileMapEntry(m, limits, t, error) || !TileMapText::Decode(t, limits, t.cells, error)) return false;
      cells += t.cells.size();
      if (cells > limits.maxTileCells) return r.Fail("tile count");
      doc.tilemaps.push_back(std::move(t));
    }
  }
  if (const OrderedJson* objs = Reader::Member(dt, "objects"); objs && objs->is_array()) {
    if (objs->size() > limits.maxObjects) return r.Fail("object count");
    doc.objects.reserve(objs->size());
    for (const auto& o : *objs) {
      ObjectEntry e;
      if (!ReadObjectEntry(o, limits, e, error)) return false;
      doc.objects.push_back(std::move(e));
    }
  }
  if (!r.Int(dt, "bg", kIntRange, doc.bg)) return false;
  if (const OrderedJson* subs = Reader::Member(dt, "sub_bg"); subs && subs->is_array()) {
    if (subs->size() > limits.maxDecorations) return r.Fail("decoration count");
    for (const auto& s : *subs) {
      DecorationEntry d;
      if (!ReadDecorationEntry(s, limits, d, error)) return false;
      doc.subBackgrounds.push_back(d);
    }
  }
  if (const OrderedJson* light = Reader::Member(dt, "light"); light && light->is_object()) {
    Vec2 pos;
    if (!r.Pair(*light, "pos", limits.maxWorldCoord, pos)) return false;
    doc.light = pos;
  }
  out = std::move(doc);
  return true;
}

}  // namespace umb
