#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math_types.h"

namespace umb {

/// Document JSON keeps members in the order they were added, because the digest is taken over that text.
using OrderedJson = nlohmann::ordered_json;

/// Kinds of placeable item; the value is what documents store in "type".
enum class ObjectType : std::int32_t {
  Background = 0,
  Wall0 = 1,
  Wall1 = 2,
  Wall2 = 3,
  Spike = 4,
  RectEnemy = 5,
  Start = 6,
  GravityButon0 = 7,
  Goal = 8,
  Checkpoint0 = 9,
  Moving0 = 10,
  Jumper = 11,
  GravityButton1 = 12,
  Checkpoint1 = 13,
  Checkpoint2 = 14,
  Checkpoint3 = 15,
  Checkpoint4 = 16,
  Checkpoint5 = 17,
  Key = 18,
  Door = 19,
  SubBackground = 20,
  Environment = 21,
  SpikeTrap = 22,
  Light = 23,
  GravityChanger = 24,
  Teleport = 25,
};
constexpr int kObjectTypeCount = 26;

/// Stored values of a mover's settings; the movers themselves use the same numbers.
enum class MoveTrigger : std::int32_t { Auto = 0, CameraDone = 1, HitPlayer = 2, Manual = 3 };
enum class MoveCycleOption : std::int32_t { BackAndForth = 0, Loop = 1, OnlyOnce = 2, StopAtBounds = 3 };
enum class MoveAcceleration : std::int32_t { ConstantSpeed = 0, EaseOut = 1 };

/// One element of a movement path: offset from the object's start, wait on arrival, speed of the leg leaving it.
struct MovePathEntry {
  Vec3 Position;
  float Delay = 0;
  float Speed = 0.64f;
  bool operator==(const MovePathEntry&) const = default;
};

/// The "move" object as read: members that were absent stay empty so that the reader can leave settings alone.
struct MoveEntry {
  int loop = 0;
  bool ease = false;
  std::optional<int> index;
  std::optional<float> delay;
  std::optional<std::vector<MovePathEntry>> path;
  int trigger = 0;
  std::optional<std::array<float, 4>> triggerInfo;
  bool operator==(const MoveEntry&) const = default;
};

/// One entry of "objects".
struct ObjectEntry {
  int type = 0;
  int index = 0;
  Vec2 scale{0, 0};
  int rot = 0;
  Vec2i tile;
  std::int64_t tid = 0;
  Vec2 size{0, 0};
  bool autoRot = false;
  bool canMove = false;
  std::optional<MoveEntry> move;
  bool operator==(const ObjectEntry&) const = default;
};

/// One wall cell and its tile data word.
struct TileCell {
  int x = 0, y = 0;
  std::uint32_t word = 0;
  bool operator==(const TileCell&) const = default;
};

/// The one wall tilemap: trimmed bounds and the cell text ("_" or eight hex digits per cell).
/// `cells` is filled when a document is read (the decoded "data"); writing uses `data` only.
struct TileMapEntry {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  std::string data;
  std::vector<TileCell> cells;
  bool operator==(const TileMapEntry&) const = default;
};

/// One entry of "sub_bg".
struct DecorationEntry {
  int type = static_cast<int>(ObjectType::SubBackground);
  int index = 0;
  Vec2 scale{1, 1};
  Vec2 pos;
  float rot = 0;
  bool operator==(const DecorationEntry&) const = default;
};

/// The map object ("dt") in typed form, as checked and read from a document.
struct MapDocument {
  std::vector<ObjectEntry> objects;
  std::vector<TileMapEntry> tilemaps;
  int bg = 0;
  std::vector<DecorationEntry> subBackgrounds;
  std::optional<Vec2> light;
  bool operator==(const MapDocument&) const = default;
};

/// Bounds that make a document from outside safe to read; anything past them refuses the whole document.
struct LevelLimits {
  std::size_t maxStoredChars = 8u << 20;    // base64 text
  std::size_t maxDecodedBytes = 16u << 20;  // JSON text after gunzip
  int maxJsonDepth = 16;                    // deepest legal document nests 8 levels
  int maxObjectMembers = 64;                // members of any one JSON object
  std::size_t maxObjects = 200000;
  std::size_t maxDecorations = 200000;
  std::size_t maxPathElements = 4096;   // per object
  int maxTileCoord = 20000;             // |cell coordinate|, for tiles and object cells
  std::size_t maxTileCells = 4u << 20;  // cells addressed by "data"
  double maxWorldCoord = 20000.0;       // |world position| of paths, triggers, decorations, light
  double maxScale = 1000.0;             // |scale| and |size| components
};

constexpr int kMapVersion = 1;
/// Cell edge in world units; editor cells and tiles share it.
constexpr float kCellSize = 0.64f;

/// The kind's name, or its number when the value is not a kind.
std::string ObjectTypeName(ObjectType type);

// Writing: exact member order and number rules of the document.
OrderedJson MovePathEntryToJson(const MovePathEntry& e);
OrderedJson ObjectEntryToJson(const ObjectEntry& e);
OrderedJson TileMapEntryToJson(const TileMapEntry& e);
OrderedJson DecorationEntryToJson(const DecorationEntry& e);
OrderedJson MapDocumentToJson(const MapDocument& doc);
OrderedJson LightToJson(Vec2 pos);

// Reading: lenient about absent members (they read as 0, false or empty), strict about limits.
// Each returns false with a reason when a value is out of bounds; nothing is half-read into `out` then.
bool ReadObjectEntry(const OrderedJson& js, const LevelLimits& limits, ObjectEntry& out, std::string* error = nullptr);
bool ReadTileMapEntry(const OrderedJson& js, const LevelLimits& limits, TileMapEntry& out,
                      std::string* error = nullptr);
bool ReadDecorationEntry(const OrderedJson& js, const LevelLimits& limits, DecorationEntry& out,
                         std::string* error = nullptr);
bool ReadMapDocument(const OrderedJson& dt, const LevelLimits& limits, MapDocument& out, std::string* error = nullptr);

}  // namespace umb
