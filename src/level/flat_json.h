#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace umb {

/// JSON text read straight into a flat list of values, for the game's own canonical form only: no whitespace,
/// strings of plain printable characters, numbers exactly as the canonical writer writes them, no repeated
/// keys. Anything else is refused, so that whatever is read is also its own canonical text: the digest of a
/// part of it can be taken over the text as it stands. (Texts it refuses go the long way, through the full
/// parser and a rewrite.) It keeps the same limits as JsonShapeGuard.
class FlatJson {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

  /// A value in the list; cheap to copy.
  class Ref {
   public:
    Ref() = default;
    bool valid() const { return _doc != nullptr; }
    Kind kind() const;
    bool isObject() const { return valid() && kind() == Kind::Object; }
    bool isArray() const { return valid() && kind() == Kind::Array; }
    bool isNumber() const { return valid() && kind() == Kind::Number; }
    bool isBool() const { return valid() && kind() == Kind::Boolean; }
    bool isString() const { return valid() && kind() == Kind::String; }
    double number() const;
    bool boolean() const;
    std::string_view string() const;
    /// Elements of an array or members of an object.
    std::size_t size() const;
    Ref at(std::size_t i) const;
    /// The member of an object with this key, or an invalid Ref.
    Ref member(std::string_view key) const;
    /// The value's own text.
    std::string_view text() const;

   private:
    friend class FlatJson;
    Ref(const FlatJson* doc, std::uint32_t node) : _doc(doc), _node(node) {}
    const FlatJson* _doc = nullptr;
    std::uint32_t _node = 0;
  };

  /// False when the text is not in the canonical form or breaks the limits (nothing is kept then).
  bool Parse(std::string_view text, int maxDepth, int maxMembers);
  Ref root() const { return _nodes.empty() ? Ref() : Ref(this, 0); }

 private:
  struct Node {
    Kind kind = Kind::Null;
    bool flag = false;            // a boolean's value
    std::uint32_t begin = 0;      // text offset of the value
    std::uint32_t end = 0;        // one past it
    std::uint32_t keyBegin = 0;   // an object member's key (text offsets, without quotes)
    std::uint32_t keyEnd = 0;
    std::uint32_t kids = 0;       // first child in _kids
    std::uint32_t kidCount = 0;
    double number = 0;
  };
  bool Value(int depth);
  bool Number();
  bool String(std::uint32_t& begin, std::uint32_t& end);

  std::string_view _text;
  std::size_t _at = 0;
  int _maxDepth = 0, _maxMembers = 0;
  std::vector<Node> _nodes;
  std::vector<std::uint32_t> _kids;
  std::vector<std::uint32_t> _stack;
};

}  // namespace umb
