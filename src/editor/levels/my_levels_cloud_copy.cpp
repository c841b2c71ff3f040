/*
 * Packs the own levels into one JSON record, checks such a record, and merges it into this
 * device's list, files, verified flags and camera table. Count is the gate: Apply reads fields
 * without testing their types, so a record has to pass Count first. PrepareUndo has to run before
 * Apply, because it saves the file texts that Apply overwrites. Undo then puts those files back;
 * it does not touch the list, the flags or the cameras.
 */
#include "editor/levels/my_levels_cloud_copy.h"

#include <set>

#include "editor/core/level_file_store.h"
#include "editor/levels/my_level_model.h"
#include "level/level_document_codec.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"

namespace umb {

namespace {

using json = nlohmann::json;

json CameraTable() {
  // Unreadable text becomes a discarded value rather than an exception, and whatever is not an
  // object is replaced by an empty table.
  json table = json::parse(UserDefault::GetString(UserDefault::KEY_EDITOR_CAMERA, "{}", false), nullptr, false);
  return table.is_object() ? table : json::object();
}

bool IsCamera(const json& e) {
  // Up to three numbers pass, so a shorter or even empty array is accepted too.
  if (!e.is_array() || e.size() > 3) return false;
  for (const auto& v : e)
    if (!v.is_number()) return false;
  return true;
}

std::string Named(const MyLevelModel& m) { return "\"" + (m.Name.empty() ? std::string("Untitled") : m.Name) + "\""; }

}  // namespace

bool MyLevelsCloudCopy::IsDataKey(const std::string& key) {
  // A 64-bit tick count has at most 19 decimal digits, so a key is 33 to 51 characters long. Since
  // only digits and a to f get through, a key can hold no dot or path separator.
  if (key.size() < 33 || key.size() > 32 + 19) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    bool ok = i < 32 ? (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') : c >= '0' && c <= '9';
    if (!ok) return false;
  }
  return true;
}

bool MyLevelsCloudCopy::Pack(json* record, std::string* error) {
  (void)error;
  json levels = json::array(), files = json::object(), verified = json::array(), cameras = json::object();
  json table = CameraTable();
  for (const MyLevelModel& m : MyLevelModel::LoadList()) {
    // Count rejects a whole record for one bad key, so such a level is left out here rather than
    // spoiling the copy.
    if (!IsDataKey(m.DataKey)) {
      Debug::Log("Cloud: a level without a level key stays behind: " + m.DataKey);
      continue;
    }
    // The record is an ordered_json and the copy a plain json; going through text converts one
    // into the other.
    levels.push_back(json::parse(MyLevelModel::ToJson(m).dump()));
    std::string text = LevelFileStore::ReadLevel(m.DataKey);
    std::string why;
    OrderedJson doc;
    if (!text.empty() && LevelDocumentCodec::Decode(text, LevelLimits{}, doc, &why))
      files[m.DataKey] = text;
    else if (!text.empty())
      // A damaged file would make the whole copy unloadable elsewhere; its record still travels.
      Debug::Log("Cloud: the file of level " + m.DataKey + " stays behind: " + why);
    // The flag and the camera are packed even when the level's file was missing or damaged.
    if (UserDefault::IsEditorLevelVerify(m.DataKey)) verified.push_back(m.DataKey);
    if (table.contains(m.DataKey) && IsCamera(table[m.DataKey])) cameras[m.DataKey] = table[m.DataKey];
  }
  *record = {{"levels", levels}, {"files", files}, {"verified", verified}, {"cameras", cameras}};
  return true;
}

// Counts every stored record, including those that Pack would leave out for their key.
int MyLevelsCloudCopy::LocalCount() { return static_cast<int>(MyLevelModel::LoadList().size()); }

// Returns the number of levels, where 0 is a valid empty copy, or -1 with the first problem found
// in reason, which may be null.
int MyLevelsCloudCopy::Count(const json& record, std::string* reason) {
  auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return -1;
  };
  // The contains test must come first, because operator[] on a const json requires the key to
  // exist.
  if (!record.is_object() || !record.contains("levels") || !record["levels"].is_array())
    return fail("the record holds no list of levels");
  std::set<std::string> keys;
  for (const auto& e : record["levels"]) {
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) return fail("a level has no key");
    std::string key = e["key"].get<std::string>();
    if (!IsDataKey(key)) return fail("a level's key is not a level key: \"" + key.substr(0, 60) + "\"");
    // The set finds duplicates and afterwards serves to check that files, marks and cameras belong
    // to a listed level.
    if (!keys.insert(key).second) return fail("two levels have the key " + key);
    for (const char* text : {"name", "online_id"})
      if (e.contains(text) && !e[text].is_string()) return fail(std::string("a level's ") + text + " is not text");
    for (const char* number : {"created", "updated"})
      if (e.contains(number) && !e[number].is_number_integer()) return fail(std::string("a level's ") + number + " time is not a whole number");
  }
  const json empty = json::object();
  const json& files = record.value("files", empty);
  if (!files.is_object()) return fail("the level files are not a table");
  // Each file must decode and have a level, but a level without a file is fine, since Pack
  // produces those as well.
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (!keys.count(it.key())) return fail("a file belongs to no level: " + it.key().substr(0, 60));
    std::string why;
    OrderedJson doc;
    if (!it->is_string() || !LevelDocumentCodec::Decode(it->get<std::string>(), LevelLimits{}, doc, &why))
      return fail("the file of level " + it.key() + " is damaged" + (why.empty() ? "" : " (" + why + ")"));
  }
  const json& verified = record.value("verified", json::array());
  if (!verified.is_array()) return fail("the verified levels are not a list");
  for (const auto& v : verified)
    if (!v.is_string() || !keys.count(v.get<std::string>())) return fail("a verified mark belongs to no level");
  const json& cameras = record.value("cameras", empty);
  if (!cameras.is_object()) return fail("the editor cameras are not a table");
  for (auto it = cameras.begin(); it != cameras.end(); ++it)
    if (!keys.count(it.key()) || !IsCamera(*it)) return fail("an editor camera is not one of a level");
  return static_cast<int>(keys.size());
}

// Sorts the record's files by whether this device has them already. If the record brings A and B
// and only A exists here, restore holds A's present text and remove lists B.
json MyLevelsCloudCopy::PrepareUndo(const json& record) {
  json restore = json::object(), remove = json::array();
  LevelFileStore* store = LevelFileStore::Get();
  if (store && record.contains("files") && record["files"].is_object())
    for (auto it = record["files"].begin(); it != record["files"].end(); ++it) {
      if (auto old = store->Read(it.key()))
        restore[it.key()] = *old;
      else
        remove.push_back(it.key());
    }
  return {{"restore", restore}, {"remove", remove}};
}

bool MyLevelsCloudCopy::Apply(const json& record, std::string* error) {
  std::vector<MyLevelModel> cloud;
  std::set<std::string> keys;
  for (const auto& e : record.value("levels", json::array())) {
    cloud.push_back(MyLevelModel::Parse(nlohmann::ordered_json::parse(e.dump())));
    keys.insert(cloud.back().DataKey);
  }
  const json files = record.value("files", json::object());
  // Files are written before the list is saved. If a write fails, the stored list is still the old
  // one, and the files written so far stay until Undo is run.
  for (const MyLevelModel& m : cloud) {
    // A level that came without its file leaves a file of the same key on this device as it is.
    if (!files.contains(m.DataKey)) continue;
    if (!LevelFileStore::SaveLevel(m.DataKey, files.at(m.DataKey).get<std::string>())) {
      if (error) *error = "the level " + Named(m) + " could not be written";
      return false;
    }
  }
  // Cloud [A, B] merged with local [B, C] gives [A, B, C], with B's record taken from the cloud.
  std::vector<MyLevelModel> merged = cloud;
  for (const MyLevelModel& m : MyLevelModel::LoadList())
    if (!keys.count(m.DataKey)) merged.push_back(m);
  MyLevelModel::SaveList(merged);

  std::set<std::string> verified;
  for (const auto& v : record.value("verified", json::array())) verified.insert(v.get<std::string>());
  json table = CameraTable();
  const json cameras = record.value("cameras", json::object());
  for (const MyLevelModel& m : cloud) {
    // A cloud level missing from the verified list loses its flag here, whereas one without a
    // camera keeps the device's camera entry. Levels that exist only on this device are not
    // visited.
    UserDefault::SetEditorLevelVerify(m.DataKey, verified.count(m.DataKey) > 0);
    if (cameras.contains(m.DataKey)) table[m.DataKey] = cameras.at(m.DataKey);
  }
  UserDefault::SetString(UserDefault::KEY_EDITOR_CAMERA, table.dump(), false);
  return true;
}

bool MyLevelsCloudCopy::Undo(const json& undo, std::string* error) {
  if (!undo.is_object()) {
    if (error) *error = "the backup of the level files is damaged";
    return false;
  }
  const json restore = undo.value("restore", json::object());
  const json remove = undo.value("remove", json::array());
  // With nothing to undo, success is reported without needing the file store.
  if (restore.empty() && remove.empty()) return true;
  LevelFileStore* store = LevelFileStore::Get();
  if (!store) {
    if (error) *error = "the level files cannot be reached";
    return false;
  }
  // Keys are checked again because the undo data comes from outside this method. The first bad
  // entry or failed write ends the restore, leaving earlier files written back.
  for (auto it = restore.begin(); it != restore.end(); ++it)
    if (!IsDataKey(it.key()) || !it->is_string() || !store->Write(it.key(), it->get<std::string>())) {
      if (error) *error = "the level " + it.key() + " could not be written back";
      return false;
    }
  // Entries that are not data keys are skipped without an error.
  for (const auto& key : remove)
    if (key.is_string() && IsDataKey(key.get<std::string>())) store->Remove(key.get<std::string>());
  return true;
}

}  // namespace umb
