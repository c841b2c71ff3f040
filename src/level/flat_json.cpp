/*
 * Parses compact JSON by recursive descent into a flat node list and answers reads from it. A
 * container's node is appended before its children, so the root is node 0; child indices gather on
 * a shared stack and move to _kids when the container closes. Nodes hold offsets into the caller's
 * text, not copies, so that text has to outlive the document's use. Refs are indices too: parsing
 * again makes earlier ones refer to the new list.
 */
#include "level/flat_json.h"

#include <charconv>
#include <cstring>

namespace umb {

namespace {
bool Digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// These reads index the node list unchecked, so the Ref must be valid. On a node of another kind,
// number() gives 0 and boolean() gives false.
FlatJson::Kind FlatJson::Ref::kind() const { return _doc->_nodes[_node].kind; }
double FlatJson::Ref::number() const { return _doc->_nodes[_node].number; }
bool FlatJson::Ref::boolean() const { return _doc->_nodes[_node].flag; }
std::size_t FlatJson::Ref::size() const { return _doc->_nodes[_node].kidCount; }

// For string nodes only, since it cuts off the quotes: "ab" at offset 5 has begin 5 and end 9,
// which gives two characters from offset 6.
std::string_view FlatJson::Ref::string() const {
  const Node& n = _doc->_nodes[_node];
  return _doc->_text.substr(n.begin + 1, n.end - n.begin - 2);
}

std::string_view FlatJson::Ref::text() const {
  const Node& n = _doc->_nodes[_node];
  return _doc->_text.substr(n.begin, n.end - n.begin);
}

// Children come in text order, and for an object they are the member values. Scalars have no
// children, so every index gives an invalid Ref.
FlatJson::Ref FlatJson::Ref::at(std::size_t i) const {
  const Node& n = _doc->_nodes[_node];
  if (i >= n.kidCount) return {};
  return {_doc, _doc->_kids[n.kids + i]};
}

// A linear search on the raw key text; that is enough because String refuses escapes, so each key
// has one spelling.
FlatJson::Ref FlatJson::Ref::member(std::string_view key) const {
  if (!isObject()) return {};
  const Node& n = _doc->_nodes[_node];
  for (std::uint32_t i = 0; i < n.kidCount; ++i) {
    const Node& m = _doc->_nodes[_doc->_kids[n.kids + i]];
    if (_doc->_text.substr(m.keyBegin, m.keyEnd - m.keyBegin) == key) return {_doc, _doc->_kids[n.kids + i]};
  }
  return {};
}

bool FlatJson::Parse(std::string_view text, int maxDepth, int maxMembers) {
  _text = text;
  _at = 0;
  _maxDepth = maxDepth;
  _maxMembers = maxMembers;
  _nodes.clear();
  _kids.clear();
  _stack.clear();
  // Node offsets are 32 bits wide.
  if (text.size() >= 0xFFFFFFFFu) return false;
  _nodes.reserve(text.size() / 8);
  // The text must be used up entirely and its root must be an object; trailing characters fail the
  // parse.
  bool ok = Value(0) && _at == text.size() && !_nodes.empty() && _nodes[0].kind == Kind::Object;
  if (!ok) {
    // Clearing the nodes makes root() invalid after a failure.
    _nodes.clear();
    _kids.clear();
  }
  _stack.clear();
  return ok;
}

// Sets `begin` and `end` to the content without quotes and leaves _at after the closing quote. On
// failure _at may have moved, which is harmless because a failure ends the whole parse.
bool FlatJson::String(std::uint32_t& begin, std::uint32_t& end) {
  // Printable ASCII only, no escapes: the canonical writer writes strings as they are, and such a string is
  // read back as the same bytes by every JSON reader.
  if (_at >= _text.size() || _text[_at] != '"') return false;
  begin = static_cast<std::uint32_t>(++_at);
  while (_at < _text.size()) {
    unsigned char c = static_cast<unsigned char>(_text[_at]);
    if (c == '"') {
      end = static_cast<std::uint32_t>(_at++);
      return true;
    }
    if (c < 0x20 || c > 0x7E || c == '\\') return false;
    ++_at;
  }
  return false;
}

bool FlatJson::Number() {
  // Exactly the canonical writer's numbers: an integer of at most 15 digits, or a decimal of at most 15
  // significant digits with no trailing zero, neither below 0.0001 nor written with an exponent. A decimal of
  // 15 digits or fewer comes back from a double as itself, so such a text is its own rewrite.
  const std::size_t start = _at;
  if (_at < _text.size() && _text[_at] == '-') ++_at;
  std::size_t intStart = _at;
  while (_at < _text.size() && Digit(_text[_at])) ++_at;
  std::size_t intDigits = _at - intStart;
  if (intDigits == 0 || (intDigits > 1 && _text[intStart] == '0')) return false;
  // Leading zeros are not significant: 12.5 counts 2 + 1 = 3, while 0.0012 has two zeros after the
  // point and counts 2. 0.0001 has three such zeros and passes; 0.00001 has four and is refused.
  int significant = _text[intStart] == '0' ? 0 : static_cast<int>(intDigits);
  bool fraction = _at < _text.size() && _text[_at] == '.';
  if (fraction) {
    std::size_t fracStart = ++_at;
    while (_at < _text.size() && Digit(_text[_at])) ++_at;
    std::size_t fracDigits = _at - fracStart;
    // This refuses "1." as well as "1.0" and "0.0".
    if (fracDigits == 0 || _text[_at - 1] == '0') return false;
    if (significant == 0) {
      std::size_t zeros = 0;
      while (zeros < fracDigits && _text[fracStart + zeros] == '0') ++zeros;
      if (zeros >= 4) return false;  // below 1E-04 the writer uses an exponent
      significant = static_cast<int>(fracDigits - zeros);
    } else {
      significant += static_cast<int>(fracDigits);
    }
  } else if (_text[intStart] == '0' && _at - start > 1) {
    return false;  // "-0": the writer writes 0
  }
  if (significant > 15) return false;
  if (_at < _text.size() && (_text[_at] == 'e' || _text[_at] == 'E')) return false;
  Node n;
  n.kind = Kind::Number;
  n.begin = static_cast<std::uint32_t>(start);
  n.end = static_cast<std::uint32_t>(_at);
  auto res = std::from_chars(_text.data() + start, _text.data() + _at, n.number);
  if (res.ec != std::errc() || res.ptr != _text.data() + _at) return false;
  _nodes.push_back(n);
  return true;
}

bool FlatJson::Value(int depth) {
  if (_at >= _text.size()) return false;
  char c = _text[_at];
  if (c == '{' || c == '[') {
    // The root has depth 0, so a maxDepth of 1 allows the root container but none inside it.
    // Scalars are not limited.
    if (depth >= _maxDepth) return false;
    const bool object = c == '{';
    // Kept as an index because appending children can reallocate _nodes and would invalidate a
    // reference.
    const std::uint32_t self = static_cast<std::uint32_t>(_nodes.size());
    Node n;
    n.kind = object ? Kind::Object : Kind::Array;
    n.begin = static_cast<std::uint32_t>(_at++);
    _nodes.push_back(n);
    // Stack entries from here up belong to this container, those below to the ones around it.
    const std::size_t stackBase = _stack.size();
    const char close = object ? '}' : ']';
    if (_at < _text.size() && _text[_at] == close) {
      ++_at;
    } else {
      while (true) {
        std::uint32_t keyBegin = 0, keyEnd = 0;
        if (object) {
          if (!String(keyBegin, keyEnd) || _at >= _text.size() || _text[_at] != ':') return false;
          ++_at;
          // A repeated key would be read as one member: the text would not be its own rewrite.
          std::string_view key = _text.substr(keyBegin, keyEnd - keyBegin);
          for (std::size_t k = stackBase; k < _stack.size(); ++k) {
            const Node& m = _nodes[_stack[k]];
            if (_text.substr(m.keyBegin, m.keyEnd - m.keyBegin) == key) return false;
          }
        }
        // Value appends its own node before those of its children, so the child will land at this
        // index.
        std::uint32_t child = static_cast<std::uint32_t>(_nodes.size());
        if (!Value(depth + 1)) return false;
        _nodes[child].keyBegin = keyBegin;
        _nodes[child].keyEnd = keyEnd;
        _stack.push_back(child);
        if (_at >= _text.size()) return false;
        // After a comma another member or element must follow, so "[1,]" fails. With maxMembers 3,
        // an object's third comma is refused.
        if (_text[_at] == ',') {
          ++_at;
          // The shape guard's count: members are commas plus one.
          if (object && static_cast<int>(_stack.size() - stackBase) + 1 > _maxMembers) return false;
          continue;
        }
        if (_text[_at] != close) return false;
        ++_at;
        break;
      }
    }
    // Inner containers have closed by now, so this run of _kids is unbroken. {"a":[1],"b":2} has
    // nodes 0 to 3 and _kids {2, 1, 3}: the array's run starts at 0, the object's at 1.
    Node& self_ = _nodes[self];
    self_.kids = static_cast<std::uint32_t>(_kids.size());
    self_.kidCount = static_cast<std::uint32_t>(_stack.size() - stackBase);
    self_.end = static_cast<std::uint32_t>(_at);
    _kids.insert(_kids.end(), _stack.begin() + static_cast<std::ptrdiff_t>(stackBase), _stack.end());
    _stack.resize(stackBase);
    return true;
  }
  Node n;
  n.begin = static_cast<std::uint32_t>(_at);
  if (c == '"') {
    std::uint32_t b = 0, e = 0;
    if (!String(b, e)) return false;
    n.kind = Kind::String;
  } else if (_text.compare(_at, 4, "true") == 0) {
    // Only the prefix is compared; in "truex" the x is refused by the enclosing container, which
    // expects a comma or its closing bracket.
    n.kind = Kind::Boolean, n.flag = true, _at += 4;
  } else if (_text.compare(_at, 5, "false") == 0) {
    n.kind = Kind::Boolean, _at += 5;
  } else if (_text.compare(_at, 4, "null") == 0) {
    n.kind = Kind::Null, _at += 4;
  } else if (c == '-' || Digit(c)) {
    // Number appends its own node, so `n` is dropped here.
    return Number();
  } else {
    return false;
  }
  n.end = static_cast<std::uint32_t>(_at);
  _nodes.push_back(n);
  return true;
}

}  // namespace umb
