#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace umb {

/// The game's JSON text form, shared by the level format and the server that checks uploaded levels: no
/// whitespace, members in insertion order, strings unescaped, and every number written as a double in general
/// format with at most 15 significant digits. The level digest is taken over exactly this text, so a reader
/// rewrites what it parsed with the same rules to check it.
class CanonicalJson {
 public:
  using OrderedJson = nlohmann::ordered_json;

  static std::string Write(const OrderedJson& value);
  static void Write(const OrderedJson& value, std::string& out);
  /// 15 significant digits, "E+NN"/"E-NN" below 1e-4 or from 1e15, no trailing zeros; -0 and non-finite give "0".
  static std::string FormatNumber(double v);
  static void AppendNumber(double v, std::string& out);
  /// Value a single-precision component holds after being written with 7 significant digits and read back.
  static double RoundFloat7(float v);
  /// Exact double of a single-precision scalar (0.1f stays 0.100000001490116 at 15 digits).
  static double ExactFloat(float v) { return static_cast<double>(v); }
};

}  // namespace umb
