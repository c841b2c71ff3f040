/*
 * Carries a level id from outside the game to the level's info dialog. The id waits in a single
 * slot until a menu takes it, so a later request replaces an earlier one. Opening it fetches the
 * record, and downloads the file first when there is no current copy.
 */
#include "online/online_level_link.h"

#include <cctype>

#include "online/function_manager.h"
#include "online/online_level_info_dialog.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {
namespace {

std::string& Pending() {
  static std::string id;
  return id;
}

bool PlainId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// A stored list that cannot be read counts as no current copy, so the level is downloaded.
bool CurrentCopy(const OnlineLevelData& m) {
  try {
    return UserDefault::IsDownloadOnlineLevel(m.Id, m.UploadDate);
  } catch (const std::exception&) {
    return false;
  }
}

void Show(const OnlineLevelData& model) {
  Debug::Log("Level link: info of " + model.Id);
  OnlineLevelInfoDialog::ShowFor(model);
}

}  // namespace

// The scheme matches in upper or lower case, while the id keeps its own case. One closing slash is
// dropped: Ab12/ gives Ab12, but Ab12// still holds a slash and gives an empty string.
std::string OnlineLevelLink::ParseId(const std::string& text) {
  std::string id = text;
  std::string scheme = kScheme;
  if (id.size() >= scheme.size()) {
    std::string head = id.substr(0, scheme.size());
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == scheme) id = id.substr(scheme.size());
  }
  // Desktops may add a slash at the end of a link.
  if (!id.empty() && id.back() == '/') id.pop_back();
  return PlainId(id) ? id : std::string();
}

void OnlineLevelLink::Request(const std::string& id) { Pending() = id; }

std::string OnlineLevelLink::TakePending() {
  std::string id;
  id.swap(Pending());
  return id;
}

// A null list and a list without the id end in the same notice.
void OnlineLevelLink::Open(const std::string& id) {
  Debug::Log("Level link: opening " + id);
  FunctionManager::Instance().GetLevelInfoByList({id}, 0, 1, [id](std::shared_ptr<OnlineLevelList> list) {
    const OnlineLevelData* found = nullptr;
    if (list)
      for (const auto& r : *list)
        if (r.Id == id) found = &r;
    if (!found) {
      Debug::Log("Level link: no level " + id);
      ConfirmDialog::ShowNotice(kNotFound);
      return;
    }
    if (CurrentCopy(*found)) return Show(*found);
    OnlineLevelInfoDialog::Download(*found, Show);
  });
}

}  // namespace umb
