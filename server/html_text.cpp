/*
 * Prepares arbitrary bytes for output in HTML text and in URL paths. Escape walks the input one
 * UTF-8 sequence at a time, replacing markup characters with entities and control characters or
 * malformed bytes with U+FFFD. PathSegment works on single bytes and does not check the encoding.
 */
#include "server/html_text.h"

namespace umb {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at `i` (overlong forms, surrogates and values past U+10FFFF are
// not well formed); 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  std::size_t n;
  // These limits narrow only the second byte, which is where overlong forms, surrogates and too
  // large values show: E0 80 80 fails because 80 is below A0.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string HtmlText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Tab and line breaks fall under this rule too and become U+FFFD.
        default: out += (c < 0x20 || c == 0x7F) ? kReplacement : std::string(1, static_cast<char>(c));
      }
      ++i;
      continue;
    }
    std::size_t n = Utf8Length(text, i);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, so reading resumes at the next: a cut-off E2 82 gives two
      // replacement characters.
      ++i;
      continue;
    }
    // C1 controls (U+0080..U+009F) are as invisible as C0 ones.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) out += kReplacement;
    else out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string HtmlText::PathSegment(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      // Each byte is encoded separately, so "/" becomes %2F and the two bytes C3 A9 become %C3%A9.
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace umb
