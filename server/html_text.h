#pragma once
#include <string>
#include <string_view>

namespace umb {

/// Text that came from players, made safe to place in an HTML page.
class HtmlText {
 public:
  /// Escapes the five characters that HTML gives meaning to, in text and in quoted attributes alike.
  /// Control characters and bytes that are not UTF-8 become U+FFFD, so a stored name can neither break the
  /// page's markup nor hide as invisible bytes.
  static std::string Escape(std::string_view text);
  /// Percent-encodes one path segment for a link (everything but unreserved ASCII).
  static std::string PathSegment(std::string_view text);
};

}  // namespace umb
