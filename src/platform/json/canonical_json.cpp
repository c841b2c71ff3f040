/*
 * Turns a JSON tree into the canonical text by walking it recursively and appending to one output
 * string. Every number, integer or floating, goes through AppendNumber, so 1 and 1.0 give the same
 * text however they were stored. RoundFloat7 produces no text but a rounded value.
 */
#include "platform/json/canonical_json.h"

#include <charconv>
#include <cmath>

namespace umb {

void CanonicalJson::AppendNumber(double v, std::string& out) {
  // The comparison also catches -0. JSON has no notation for infinity or NaN.
  if (v == 0 || !std::isfinite(v)) {
    out += '0';
    return;
  }
  char buf[40];
  // to_chars ignores the locale, so the decimal point stays a dot. 1e15 comes out as "1e+15" and
  // the loop makes it "1E+15".
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  for (char* p = buf; p != res.ptr; ++p) out += (*p == 'e') ? 'E' : *p;
}

std::string CanonicalJson::FormatNumber(double v) {
  std::string s;
  AppendNumber(v, s);
  return s;
}

double CanonicalJson::RoundFloat7(float v) {
  if (!std::isfinite(v)) return 0;
  char buf[32];
  // 0.1f widens to about 0.10000000149, prints as "0.1" and reads back as the double nearest 0.1.
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 7);
  double back = 0;
  std::from_chars(buf, res.ptr, back);
  return back;
}

void CanonicalJson::Write(const OrderedJson& value, std::string& out) {
  switch (value.type()) {
    case OrderedJson::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += it.key();
        out += "\":";
        Write(it.value(), out);
      }
      out += '}';
      break;
    }
    case OrderedJson::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        Write(item, out);
      }
      out += ']';
      break;
    }
    case OrderedJson::value_t::string:
      out += '"';
      out += value.get_ref<const std::string&>();
      out += '"';
      break;
    case OrderedJson::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case OrderedJson::value_t::number_integer:
      // Going through double and 15 digits rounds large integers: 1234567890123456 is written
      // 1.23456789012346E+15.
      AppendNumber(static_cast<double>(value.get<std::int64_t>()), out);
      break;
    case OrderedJson::value_t::number_unsigned:
      AppendNumber(static_cast<double>(value.get<std::uint64_t>()), out);
      break;
    case OrderedJson::value_t::number_float:
      AppendNumber(value.get<double>(), out);
      break;
    default:
      out += "null";
      break;
  }
}

std::string CanonicalJson::Write(const OrderedJson& value) {
  std::string s;
  Write(value, s);
  return s;
}

}  // namespace umb
