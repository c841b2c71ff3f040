#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace umb {

/// The server's own web pages, written as plain HTML from level records (the backend encoding of the
/// callable functions). Every text that came from players passes through HtmlText::Escape; the pages carry
/// no script.
class WebPages {
 public:
  static constexpr const char* kStylePath = "/site.css";

  /// NEW and TOP side by side (stacked on a phone) under a search box.
  static std::string Home(const nlohmann::json& newest, const nlohmann::json& top);
  static constexpr int kPictureWidth = 640;
  static constexpr int kPictureHeight = 360;

  /// `board`: the level's best verified times ("getLevelBoard"); `picture`: whether the server draws pictures.
  static std::string Level(const nlohmann::json& record, const nlohmann::json& board, bool picture);
  /// `records`: the player's verified times, best first: {"level_id" and "level_name", or "level" for a
  /// built-in level; "frames", "rank"}.
  static std::string Player(const std::string& name, const nlohmann::json& levels, const nlohmann::json& records);
  /// The picture of a level version (a new version has a new address, so browsers may keep it).
  static std::string PicturePath(const nlohmann::json& record);
  static std::string Search(const std::string& query, const nlohmann::json& results);
  static std::string NotFound();
  /// A refusal (a rate limit, a fault) as a page: the status and a reason safe to show.
  static std::string Refused(int status, const std::string& reason);
  static const std::string& StyleSheet();

  /// The difficulty icon's words for a mean vote: "EASY", "MEDIUM", "HARD", or "NOT RATED" below 1.
  static const char* DifficultyName(double difficulty);
  /// The link that opens a level in the installed game.
  static std::string PlayLink(const std::string& id);
};

}  // namespace umb
