/*
 * Moves level files between the profile folder and the storage folder, and reads and writes them
 * locally by checked name. A transfer creates a shared handle, ties the caller's callback to its
 * cancellation, then gives the backend lambdas that hold the handle. The backend's answer or a
 * cancel, whichever comes first, settles the handle, and the later one stays silent. A download
 * that is kept goes through a hidden temporary, is read back, checked against the digest and then
 * written under its level name.
 */
#include "online/upload_manager.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/common_utils.h"
#include "level/level_document_codec.h"
#include "online/online_install.h"
#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

// Downloads land in a hidden name first: the folder's readers cannot see it, and a crash leaves only that.
constexpr const char* kTempPrefix = ".dl-";

// Returns nullopt when the file can't be opened or reading breaks off. An empty file gives empty
// text instead, because `in` is tested and not the failbit that inserting zero characters sets on
// `ss`.
std::optional<std::string> ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

// A missing or locked file must not throw from a transfer's answer, so the error code is taken and
// dropped.
void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// The decoded document is thrown away: decoding is what verifies the digest, and `why` receives
// the reason for a refusal.
bool PassesDigest(const std::string& text, std::string* why) {
  OrderedJson dt;
  return LevelDocumentCodec::Decode(text, LevelLimits{}, dt, why);
}

std::string StoragePath(const std::string& name) { return std::string(UploadManager::kStorageFolder) + "/" + name; }

}  // namespace

UploadManager& UploadManager::Instance() {
  if (NotDestroyed(_instance)) return *_instance;
  GameObject* go = GameObject::Create("UploadManager");
  DontDestroyOnLoad(go);
  return *go->AddComponent<UploadManager>();
}

UploadManager* UploadManager::Live() { return NotDestroyed(_instance) ? _instance : nullptr; }

void UploadManager::Release() {
  if (UploadManager* m = Live()) Destroy(m->gameObject());
  // Cleared at once, so the next Instance() makes a new manager without depending on when Destroy
  // takes effect.
  _instance = nullptr;
}

void UploadManager::Awake() {
  // A second manager removes its own object and leaves before Initialize, so the one in place
  // keeps the pointer and running downloads don't lose their temporaries to another sweep.
  if (NotDestroyed(_instance) && _instance != this) {
    Destroy(gameObject());
    return;
  }
  _instance = this;
  DontDestroyOnLoad(gameObject());
  Initialize();
}

void UploadManager::OnDestroy() {
  // A duplicate or released manager may go after another one has taken the pointer, so only the
  // current holder clears it.
  if (_instance == this) _instance = nullptr;
}

void UploadManager::Initialize() {
  if (_initialized) return;
  _initialized = true;
  // Downloads cut short by a crash leave their hidden temporaries; nothing else names them.
  std::error_code ec;
  // Matches names that begin with the prefix. increment() overwrites `ec`, so a file that can't be
  // removed doesn't end the sweep, while a failing walk does.
  for (fs::directory_iterator it(DataFolder::Profile().Root(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(kTempPrefix, 0) == 0) fs::remove(it->path(), ec);
}

Backend* UploadManager::Storage() const { return OnlineBackend(); }

// The counter keeps names distinct within one run even if the random part repeats. IsValidFileName
// refuses a leading dot, so a temporary can't share a name with a level file.
std::string UploadManager::NewTempPath() {
  static std::atomic<int> counter{0};
  return (DataFolder::Profile().Root() / (std::string(kTempPrefix) + std::to_string(++counter) + "-" + GetRandomFileName()))
      .string();
}

// ---- local files ----

bool UploadManager::IsValidFileName(const std::string& name) {
  // "a1.data" passes; ".dl-1", "a." and "a..b" fail, and so does a name of 101 characters.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.' || name.back() == '.') return false;
  for (unsigned char c : name) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos && DataFolder::IsSafeName(name);
}

std::string UploadManager::GetLocalPath(const std::string& name) {
  if (!IsValidFileName(name)) return {};
  return DataFolder::Profile().PathOf(name).string();
}

std::string UploadManager::SaveToFile(const std::string& fileName, const std::string& content) {
  std::string error;
  if (!IsValidFileName(fileName)) {
    error = "invalid file name";
  } else if (DataFolder::Profile().WriteAtomic(fileName, content, &error)) {
    return fileName;
  }
  Debug::Log("SaveToFile " + fileName + ": " + error);
  ConfirmDialog::ShowNotice(kSaveFailedNotice);
  return {};
}

std::string UploadManager::SaveToFile(const std::string& content) {
  return SaveToFile(GetRandomFileName() + ".data", content);
}

std::string UploadManager::GetRandomFileName() { return CommonUtils::GetRandomName(); }

std::string UploadManager::ReadFile(const std::string& fileName) {
  if (!IsValidFileName(fileName)) {
    Debug::Log("ReadFile: invalid file name");
    return {};
  }
  std::string error;
  auto text = DataFolder::Profile().Read(fileName, &error);
  if (!text) {
    Debug::Log("ReadFile " + fileName + ": " + error);
    return {};
  }
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  return *text;
}

// ---- transfers ----

LevelTransferPtr UploadManager::UploadFile(const std::string& filename, ProgressCallback progressCallback,
                                           UploadDoneCallback doneCallback) {
  auto transfer = std::make_shared<LevelTransfer>();
  // Set before the backend starts, so a cancel during the transfer reports -1 through the same
  // callback.
  transfer->SetOnCancel([doneCallback] {
    if (doneCallback) doneCallback(-1);
  });
  Backend* storage = Storage();
  std::string path = GetLocalPath(filename);
  if (!storage || path.empty() || !fs::is_regular_file(path)) {
    Debug::Log("UploadFile " + filename + ": no such level file");
    // This path answers before the function returns, so the callback must not count on having the
    // handle yet.
    transfer->Finish();
    if (doneCallback) doneCallback(-1);
    return transfer;
  }
  storage->UploadFile(
      StoragePath(filename), path,
      [transfer, progressCallback](float f) {
        if (!transfer->IsFinished() && progressCallback) progressCallback(f);
      },
      [transfer, doneCallback](std::int64_t size) {
        if (transfer->Finish() && doneCallback) doneCallback(size);
      },
      transfer->Flag());
  return transfer;
}

LevelTransferPtr UploadManager::DownloadLevel(const OnlineLevelData& model, ProgressCallback progressCallback,
                                              DownloadDoneCallback doneCallback) {
  return DownloadLevel(model.Data, model.Id, std::move(progressCallback), std::move(doneCallback));
}

LevelTransferPtr UploadManager::DownloadLevel(const std::string& cloudFileName, const std::string& localFileName,
                                              ProgressCallback progressCallback, DownloadDoneCallback doneCallback) {
  auto transfer = std::make_shared<LevelTransfer>();
  transfer->SetOnCancel([doneCallback] {
    if (doneCallback) doneCallback(DownloadResult::Cancelled);
  });
  Backend* storage = Storage();
  if (!storage || !IsValidFileName(cloudFileName) || !IsValidFileName(localFileName)) {
    Debug::Log("DownloadLevel: invalid level file name");
    transfer->Finish();
    if (doneCallback) doneCallback(DownloadResult::Failed);
    return transfer;
  }
  std::string temp = NewTempPath();
  storage->DownloadFile(
      StoragePath(cloudFileName), temp,
      [transfer, progressCallback](float f) {
        if (!transfer->IsFinished() && progressCallback) progressCallback(f);
      },
      [transfer, temp, localFileName, doneCallback](bool ok) {
        // The temporary is read and removed ahead of the Finish() check, so cancelled and failed
        // downloads clean up too.
        auto text = ok ? ReadRaw(temp) : std::nullopt;
        RemoveQuietly(temp);
        if (!transfer->Finish()) return;  // cancelled: the caller was told, nothing is kept
        // Failed stays the result for a broken transfer and for a failed local write. The digest
        // check comes before WriteAtomic, so a damaged file doesn't replace the copy on disk.
        DownloadResult result = DownloadResult::Failed;
        std::string why;
        if (!text) {
          Debug::Log("DownloadLevel " + localFileName + ": transfer failed");
        } else if (!PassesDigest(*text, &why)) {
          Debug::Log("DownloadLevel " + localFileName + ": damaged level file: " + why);
          result = DownloadResult::Damaged;
        } else if (!DataFolder::Profile().WriteAtomic(localFileName, *text, &why)) {
          Debug::Log("DownloadLevel " + localFileName + ": " + why);
        } else {
          result = DownloadResult::Ok;
        }
        if (doneCallback) doneCallback(result);
      },
      transfer->Flag());
  return transfer;
}

LevelTransferPtr UploadManager::FetchLevelText(const std::string& cloudFileName,
                                               std::function<void(std::string)> done) {
  auto transfer = std::make_shared<LevelTransfer>();
  transfer->SetOnCancel([done] {
    if (done) done({});
  });
  Backend* storage = Storage();
  if (!storage || !IsValidFileName(cloudFileName)) {
    transfer->Finish();
    if (done) done({});
    return transfer;
  }
  std::string temp = NewTempPath();
  storage->DownloadFile(
      StoragePath(cloudFileName), temp, nullptr,
      [transfer, temp, done](bool ok) {
        auto text = ok ? ReadRaw(temp) : std::nullopt;
        RemoveQuietly(temp);
        if (!transfer->Finish()) return;
        // A failed transfer or read becomes empty text, the same answer as a cancel or a bad name.
        if (done) done(text.value_or(std::string()));
      },
      transfer->Flag());
  return transfer;
}

}  // namespace umb
