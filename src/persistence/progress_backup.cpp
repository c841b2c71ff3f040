/*
 * Copies the progress store into a map, writes that map as one JSON document and turns it back
 * into store entries. Take and Put work on the live store, while Save, Exists, Read and Discard
 * work on the backup file; the Snapshot links the two sides. An undo is therefore Read followed by
 * Put, and Take has to come before the store is changed. Each entry travels as a four-part array
 * that EntryJson builds and ParseEntry checks part by part.
 */
#include "persistence/progress_backup.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>

#include "persistence/user_default.h"
#include "platform/files/data_folder.h"

namespace umb {
namespace {

// Read refuses a document whose format text differs, so a change to the entry layout needs a new
// text here.
constexpr const char* kFormat = "umbrafen-progress-backup-1";

// Keys and texts go as hexadecimal so any byte survives the JSON text unchanged.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Unhex(std::string_view text, std::string& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // Each pair must be consumed whole: for "4g" from_chars stops after the 4 and the pointer test
    // refuses it.
    unsigned v = 0;
    auto r = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + i + 2) return false;
    out += static_cast<char>(v);
  }
  return true;
}

nlohmann::json EntryJson(const std::string& key, const KeyValueStore::Entry& e) {
  nlohmann::json j = nlohmann::json::array();
  j.push_back(Hex(key));
  if (auto* i = std::get_if<int>(&e.value)) {
    j.push_back("i");
    j.push_back(*i);
  } else if (auto* f = std::get_if<float>(&e.value)) {
    j.push_back("f");
    j.push_back(std::bit_cast<std::uint32_t>(*f));  // the exact bits, not a decimal approximation
  } else {
    j.push_back("s");
    j.push_back(Hex(std::get<std::string>(e.value)));
  }
  // Null marks an entry without a check, which keeps it apart from one whose check is an empty
  // text.
  j.push_back(e.check ? nlohmann::json(Hex(*e.check)) : nlohmann::json());
  return j;
}

bool ParseEntry(const nlohmann::json& j, std::string& key, KeyValueStore::Entry& e) {
  if (!j.is_array() || j.size() != 4 || !j[0].is_string() || !j[1].is_string()) return false;
  if (!Unhex(j[0].get<std::string>(), key)) return false;
  std::string type = j[1].get<std::string>();
  if (type == "i" && j[2].is_number_integer()) {
    auto v = j[2].get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    e.value = static_cast<int>(v);
  } else if (type == "f" && j[2].is_number_unsigned()) {
    // Undoes the bit_cast of EntryJson: 1065353216 is 0x3f800000 and comes back as 1.0f.
    auto v = j[2].get<std::uint64_t>();
    if (v > UINT32_MAX) return false;
    e.value = std::bit_cast<float>(static_cast<std::uint32_t>(v));
  } else if (type == "s" && j[2].is_string()) {
    std::string s;
    if (!Unhex(j[2].get<std::string>(), s)) return false;
    e.value = std::move(s);
  } else {
    return false;
  }
  e.check.reset();
  if (j[3].is_string()) {
    std::string c;
    if (!Unhex(j[3].get<std::string>(), c)) return false;
    e.check = std::move(c);
  } else if (!j[3].is_null()) {
    return false;
  }
  return true;
}

// Beside the store it backs up (the profile folder in the game).
DataFolder Folder() {
  // An in-memory store or a bare file name has no folder of its own, so the profile folder is
  // used.
  std::filesystem::path file = UserDefault::Store().File();
  std::filesystem::path dir = file.parent_path();
  if (file.empty() || file == ":memory:" || dir.empty()) return DataFolder::Profile();
  return DataFolder(dir);
}

}  // namespace

ProgressBackup::Snapshot ProgressBackup::Take() {
  Snapshot out;
  KeyValueStore& store = UserDefault::Store();
  for (const auto& key : store.Keys())
    if (auto e = store.GetEntry(key)) out.emplace(key, *e);
  return out;
}

bool ProgressBackup::Put(const Snapshot& snapshot) {
  KeyValueStore& store = UserDefault::Store();
  store.DeleteAll();
  for (const auto& [key, e] : snapshot) {
    // The saved check is put back as it stands, not computed anew, so under the same salt an entry
    // that failed its check before fails it again after the undo.
    if (e.check) {
      store.SetChecked(key, e.value, *e.check);
    } else if (auto* i = std::get_if<int>(&e.value)) {
      store.SetInt(key, *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
      store.SetFloat(key, *f);
    } else {
      store.SetString(key, std::get<std::string>(e.value));
    }
  }
  return store.Flush();
}

bool ProgressBackup::Save(const Snapshot& snapshot, const nlohmann::json& extra, std::string* error) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [key, e] : snapshot) entries.push_back(EntryJson(key, e));
  nlohmann::json doc = {{"format", kFormat}, {"entries", std::move(entries)}, {"extra", extra}};
  std::string text;
  // dump throws on text that is not valid UTF-8; keys, texts and checks are hexadecimal here, so
  // such text can come from `extra` alone.
  try {
    text = doc.dump();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("the backup cannot be written: ") + e.what();
    return false;
  }
  return Folder().WriteAtomic(kFileName, text, error);
}

bool ProgressBackup::Exists() { return Folder().Exists(kFileName); }

bool ProgressBackup::Read(Snapshot* snapshot, nlohmann::json* extra, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string readError;
  auto text = Folder().Read(kFileName, &readError);
  if (!text) return fail("no backup: " + readError);
  // With exceptions turned off a syntax error yields a discarded value, which is tested before the
  // members are looked at.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != kFormat || !doc.contains("entries") ||
      !doc["entries"].is_array())
    return fail("the backup is damaged");
  // Entries gather in a local map and are handed over after the last one has parsed, so one bad
  // entry leaves the caller's objects untouched.
  Snapshot out;
  for (const auto& j : doc["entries"]) {
    std::string key;
    KeyValueStore::Entry e;
    if (!ParseEntry(j, key, e)) return fail("the backup is damaged");
    out.insert_or_assign(std::move(key), std::move(e));
  }
  if (snapshot) *snapshot = std::move(out);
  if (extra) *extra = doc.contains("extra") ? doc["extra"] : nlohmann::json();
  return true;
}

bool ProgressBackup::Discard(std::string* error) {
  if (!Exists()) return true;
  return Folder().Remove(kFileName, error);
}

}  // namespace umb
