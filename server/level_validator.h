#pragma once
#include <string>

namespace umb {

/// The key text behind a level document's digest: 30 unsigned 32-bit numbers written one after another.
/// The game and the server must share it: the built-in list is the game's, and both take the same override
/// from UMB_LEVEL_SECRET_KEYS (30 decimal numbers separated by commas).
std::string DefaultLevelKeyText();
/// Key text from the comma-separated form; false unless it holds exactly 30 unsigned 32-bit numbers.
bool ParseLevelKeyList(const std::string& list, std::string* keyText);

/// Whether `text` is a stored level document: base64 of one gzip member of the wrapper {"dt":{...},"v":1,"k":md5},
/// whose "k" is the MD5 of the key text followed by the canonical text of "dt". `why` gets the reason on failure;
/// `digest` gets "k" on success (the document's identity: recorded runs name it).
bool ValidateLevelText(const std::string& text, const std::string& keyText, std::string* why,
                       std::string* digest = nullptr);

/// Builds a stored level document from a map object's JSON text (used by tests and tools to make valid files).
std::string EncodeLevelText(const std::string& mapJson, const std::string& keyText);

}  // namespace umb
