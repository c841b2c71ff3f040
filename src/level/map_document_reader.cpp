/*
 * Reads a level from JSON into document structs and checks ranges and counts on the way. The same
 * templates serve a JSON tree and a flat parsed form through the value interface they share, so
 * both sources obey the same rules. ReadMap drives the entry readers, which fill a local value and
 * assign the output only on success, and the first refusal ends the read. Tile text is decoded
 * here too. Object types are checked for integer range, not for meaning, which is left to whoever
 * builds the level.
 */
#include "level/map_document_reader.h"

#include <array>
#include <cmath>

#include "level/level_document.h"
#include "level/tile_map_text.h"

namespace umb {

namespace {

/// A JSON tree value seen through the interface FlatJson::Ref has.
class TreeRef {
 public:
  // Stands for an absent value, for which the type tests all give false. The accessors number,
  // boolean, string, size and at go straight through the pointer, so a type test has to come
  // first.
  TreeRef() = default;
  // Borrows the value: the tree must outlive this reference and any view that string() returns.
  explicit TreeRef(const OrderedJson* j) : _j(j) {}
  bool valid() const { return _j != nullptr; }
  bool isObject() const { return _j && _j->is_object(); }
  bool isArray() const { return _j && _j->is_array(); }
  bool isNumber() const { return _j && _j->is_number(); }
  bool isBool() const { return _j && _j->is_boolean(); }
  bool isString() const { return _j && _j->is_string(); }
  double number() const { return _j->get<double>(); }
  bool boolean() const { return _j->get<bool>(); }
  std::string_view string() const { return _j->get_ref<const std::string&>(); }
  std::size_t size() const { return _j->size(); }
  TreeRef at(std::size_t i) const { return TreeRef(&(*_j)[i]); }
  TreeRef member(std::string_view key) const {
    if (!isObject()) return {};
    auto it = _j->find(key);
    return it == _j->end() ? TreeRef() : TreeRef(&*it);
  }

 private:
  const OrderedJson* _j = nullptr;
};

/// Reads members the lenient way the game always has (absent or mistyped reads as 0/false), but refuses
/// values that no written document holds and that would harm the world built from them.
template <typename V>
class Reader {
 public:
  // Keeps a reference to the limits, which must outlive the reader. The error pointer may be null.
  Reader(const LevelLimits& limits, std::string* error) : _limits(limits), _error(error) {}

  // A parent that is no object counts as having no members, so a path element written as the
  // number 5 reads as speed 0, delay 0 and position (0, 0).
  static V Member(const V& o, const char* key) { return o.isObject() ? o.member(key) : V(); }
  static bool Has(const V& o, const char* key) { return Member(o, key).valid(); }

  // A value of the wrong type passes as 0, while NaN, infinity or a magnitude above maxAbs fails.
  // With maxAbs 3, a string gives 0, -3 passes and 3.5 is refused.
  bool Number(const V& n, double maxAbs, double& out, const char* what) {
    out = 0;
    if (!n.isNumber()) return true;
    double v = n.number();
    if (!std::isfinite(v) || std::fabs(v) > maxAbs) return Fail(what);
    out = v;
    return true;
  }
  // The range test runs on the double before the cast, so the cast cannot overflow while maxAbs is
  // at most kIntRange. Fractions are cut toward zero: -3.7 gives -3. On failure `out` keeps its
  // old value.
  bool Int(const V& o, const char* key, double maxAbs, int& out) {
    double v = 0;
    if (!Number(Member(o, key), maxAbs, v, key)) return false;
    out = static_cast<int>(std::trunc(v));
    return true;
  }
  bool Float(const V& o, const char* key, double maxAbs, float& out) {
    double v = 0;
    if (!Number(Member(o, key), maxAbs, v, key)) return false;
    out = static_cast<float>(v);
    return true;
  }
  // Missing elements stay 0 and extra ones are ignored: for a count of 2, [7] gives 7, 0 and [7,
  // 8, 9] gives 7, 8.
  bool Floats(const V& arr, double maxAbs, float* out, int count, const char* what) {
    for (int i = 0; i < count; ++i) out[i] = 0;
    if (!arr.isArray()) return true;
    for (int i = 0; i < count && i < static_cast<int>(arr.size()); ++i) {
      double v = 0;
      if (!Number(arr.at(static_cast<std::size_t>(i)), maxAbs, v, what)) return false;
      out[i] = static_cast<float>(v);
    }
    return true;
  }
  bool Pair(const V& o, const char* key, double maxAbs, Vec2& out) {
    float v[2];
    if (!Floats(Member(o, key), maxAbs, v, 2, key)) return false;
    out = {v[0], v[1]};
    return true;
  }
  // Just a JSON true counts; the number 1 and the string "true" read as false.
  static bool Bool(const V& o, const char* key) {
    V n = Member(o, key);
    return n.isBool() && n.boolean();
  }
  // Returns false in every case, so a caller can report and leave in one statement.
  bool Fail(const std::string& what) {
    if (_error) *_error = "level value out of bounds: " + what;
    return false;
  }
  const LevelLimits& limits() const { return _limits; }
  std::string* error() const { return _error; }

 private:
  const LevelLimits& _limits;
  std::string* _error;
};

// The largest 32-bit int. The bound applies to the magnitude, so -2147483648 is refused although
// an int can hold it.
constexpr double kIntRange = 2147483647.0;
// Bounds delays, and also path speeds and decoration rotation.
constexpr double kSeconds = 1e6;

template <typename V>
bool ReadMove(Reader<V>& r, const V& js, MoveEntry& m) {
  const LevelLimits& L = r.limits();
  // The magnitude bound of 3 alone would let -3 to -1 through, hence the second test; the accepted
  // values are 0 to 3. The trigger below follows the same pattern.
  if (!r.Int(js, "loop", 3, m.loop) || m.loop < 0) return r.Fail("loop");
  m.ease = Reader<V>::Bool(js, "ease");
  // Presence is tested first so that an absent index stays unset, while a mistyped one is set to
  // 0.
  if (Reader<V>::Has(js, "index")) {
    double v = 0;
    if (!r.Number(Reader<V>::Member(js, "index"), static_cast<double>(L.maxPathElements), v, "index")) return false;
    // Rounds instead of cutting as Int does: in the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    m.index = static_cast<int>(std::nearbyint(v));  // halves to even
  }
  if (Reader<V>::Has(js, "delay")) {
    float d = 0;
    if (!r.Float(js, "delay", kSeconds, d)) return false;
    m.delay = d;
  }
  // An absent path stays unset, while one that is present but no array becomes an empty list.
  if (V path = Reader<V>::Member(js, "path"); path.valid()) {
    std::vector<MovePathEntry> elements;
    if (path.isArray()) {
      // Checked before the loop, so an oversized list is refused before its elements are copied.
      if (path.size() > L.maxPathElements) return r.Fail("path length");
      for (std::size_t i = 0; i < path.size(); ++i) {
        V e = path.at(i);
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
  if (V info = Reader<V>::Member(js, "trigger_info"); info.valid()) {
    // A short list leaves the rest at 0: [5] gives 5, 0, 0, 0. The first two values are held to
    // the world coordinate limit and the last two to the scale limit.
    std::array<float, 4> t{};
    for (std::size_t i = 0; info.isArray() && i < 4 && i < info.size(); ++i) {
      double v = 0;
      if (!r.Number(info.at(i), i < 2 ? L.maxWorldCoord : L.maxScale, v, "trigger_info")) return false;
      t[i] = static_cast<float>(v);
    }
    m.triggerInfo = t;
  }
  return true;
}

template <typename V>
bool ReadObject(const V& js, const LevelLimits& limits, ObjectEntry& out, std::string* error) {
  Reader<V> r(limits, error);
  ObjectEntry e;
  float tile[2];
  double tid = 0;
  // The tid stays a double here because a float loses whole numbers above 16777216. Up to 1e15 a
  // double holds each integer exactly, and the result fits the 64-bit field.
  if (!r.Int(js, "type", kIntRange, e.type) || !r.Int(js, "index", kIntRange, e.index) ||
      !r.Pair(js, "scale", limits.maxScale, e.scale) || !r.Int(js, "rot", kIntRange, e.rot) ||
      !r.Floats(Reader<V>::Member(js, "tile"), limits.maxTileCoord, tile, 2, "tile") ||
      !r.Number(Reader<V>::Member(js, "tid"), 1e15, tid, "tid") || !r.Pair(js, "size", limits.maxScale, e.size))
    return false;
  // Coordinates are cut toward zero, so [2.9, -1.2] becomes tile (2, -1).
  e.tile = {static_cast<int>(std::trunc(tile[0])), static_cast<int>(std::trunc(tile[1]))};
  e.tid = static_cast<std::int64_t>(std::trunc(tid));
  e.autoRot = Reader<V>::Bool(js, "auto_rot");
  e.canMove = Reader<V>::Bool(js, "can_move");
  // Move data is read and checked even when can_move is false, so a bad value in it still refuses
  // the object.
  if (V mv = Reader<V>::Member(js, "move"); mv.isObject()) {
    MoveEntry m;
    if (!ReadMove(r, mv, m)) return false;
    e.move = std::move(m);
  }
  out = std::move(e);
  return true;
}

template <typename V>
bool ReadTileMap(const V& js, const LevelLimits& limits, TileMapEntry& out, std::string* error) {
  Reader<V> r(limits, error);
  TileMapEntry e;
  double lim = limits.maxTileCoord;
  if (!r.Int(js, "x0", lim, e.x0) || !r.Int(js, "x1", lim, e.x1) || !r.Int(js, "y0", lim, e.y0) ||
      !r.Int(js, "y1", lim, e.y1))
    return false;
  // Text of another type counts as absent and leaves the data empty.
  if (V d = Reader<V>::Member(js, "data"); d.isString()) e.data = std::string(d.string());
  out = std::move(e);
  return true;
}

template <typename V>
bool ReadDecoration(const V& js, const LevelLimits& limits, DecorationEntry& out, std::string* error) {
  Reader<V> r(limits, error);
  DecorationEntry e;
  if (!r.Int(js, "type", kIntRange, e.type) || !r.Int(js, "index", kIntRange, e.index) ||
      !r.Pair(js, "scale", limits.maxScale, e.scale) || !r.Pair(js, "pos", limits.maxWorldCoord, e.pos) ||
      !r.Float(js, "rot", kSeconds, e.rot))
    return false;
  out = e;
  return true;
}

// Absent or mistyped sections read as empty, and an absent background index as 0; a map that is no
// object is refused. The result is assembled in a local document, so a refusal leaves the caller's
// `out` unchanged.
template <typename V>
bool ReadMap(const V& dt, const LevelLimits& limits, MapDocument& out, std::string* error) {
  Reader<V> r(limits, error);
  if (!dt.isObject()) return r.Fail("map is not an object");
  MapDocument doc;
  if (V maps = Reader<V>::Member(dt, "tilemaps"); maps.isArray()) {
    // The sum runs over all tile maps, so the limit holds for the level as a whole: two maps of 60
    // cells each fail a limit of 100 at the second one.
    std::size_t cells = 0;
    for (std::size_t i = 0; i < maps.size(); ++i) {
      TileMapEntry t;
      // The range check on the corners comes first, because Decode works from the corners and text
      // of this entry and puts the cells into the same entry.
      if (!ReadTileMap(maps.at(i), limits, t, error) || !TileMapText::Decode(t, limits, t.cells, error)) return false;
      cells += t.cells.size();
      if (cells > limits.maxTileCells) return r.Fail("tile count");
      doc.tilemaps.push_back(std::move(t));
    }
  }
  if (V objs = Reader<V>::Member(dt, "objects"); objs.isArray()) {
    // Tested before the reserve below, so a huge list cannot cause a large allocation.
    if (objs.size() > limits.maxObjects) return r.Fail("object count");
    doc.objects.reserve(objs.size());
    for (std::size_t i = 0; i < objs.size(); ++i) {
      ObjectEntry e;
      if (!ReadObject(objs.at(i), limits, e, error)) return false;
      doc.objects.push_back(std::move(e));
    }
  }
  if (!r.Int(dt, "bg", kIntRange, doc.bg)) return false;
  if (V subs = Reader<V>::Member(dt, "sub_bg"); subs.isArray()) {
    if (subs.size() > limits.maxDecorations) return r.Fail("decoration count");
    for (std::size_t i = 0; i < subs.size(); ++i) {
      DecorationEntry d;
      if (!ReadDecoration(subs.at(i), limits, d, error)) return false;
      doc.subBackgrounds.push_back(d);
    }
  }
  // An object without a usable position still means a light, placed at (0, 0); any other type
  // means no light.
  if (V light = Reader<V>::Member(dt, "light"); light.isObject()) {
    Vec2 pos;
    if (!r.Pair(light, "pos", limits.maxWorldCoord, pos)) return false;
    doc.light = pos;
  }
  out = std::move(doc);
  return true;
}

}  // namespace

// The tree is borrowed for this call alone, as the entry copies what it needs. On refusal `out` is
// left as it was, and the three functions below work alike.
bool ReadObjectEntry(const OrderedJson& js, const LevelLimits& limits, ObjectEntry& out, std::string* error) {
  return ReadObject(TreeRef(&js), limits, out, error);
}

bool ReadTileMapEntry(const OrderedJson& js, const LevelLimits& limits, TileMapEntry& out, std::string* error) {
  return ReadTileMap(TreeRef(&js), limits, out, error);
}

bool ReadDecorationEntry(const OrderedJson& js, const LevelLimits& limits, DecorationEntry& out, std::string* error) {
  return ReadDecoration(TreeRef(&js), limits, out, error);
}

bool ReadMapDocument(const OrderedJson& dt, const LevelLimits& limits, MapDocument& out, std::string* error) {
  return ReadMap(TreeRef(&dt), limits, out, error);
}

// The flat form goes straight into ReadMap, because it already has the interface that TreeRef
// imitates.
bool MapDocumentReader::Read(const FlatJson::Ref& dt, const LevelLimits& limits, MapDocument& out,
                             std::string* error) {
  return ReadMap(dt, limits, out, error);
}

}  // namespace umb
