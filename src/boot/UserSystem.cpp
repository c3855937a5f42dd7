// UserSystem's preference codec.
#include "boot/UserSystem.h"

#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/ServerList.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/Binding.h"
#include "engine/PreferenceStore.h"

namespace boot {

using core::Logger;

// LoadFrom sets this and Record builds its storage key from it without being given an account, so
// LoadFrom has to run first for a record to land under the right login name.
std::string UserSystem::mUid;
std::vector<std::pair<int32_t, std::string>> UserSystem::loginedAccountLvAndHeadicon;

namespace {
// One preference entry per account: the fixed prefix followed directly by the login name. Reading
// and writing both go through here, so the two keys cannot drift apart.
std::string KeyOf(std::string_view uid) {
  return std::string(LoginPref::kAccountLvAndHeadicon) + std::string(uid);
}
}  // namespace

// Sets skipped to zero itself, so a caller's old count does not leak in. For example
// "3:10:2:1:5,3:11:2:1:5,x:1" gives the single record 3 -> "10:2:1:5" and skipped = 2: the second
// entry repeats id 3, the third has two fields.
AccountRecords ParseAccountRecords(std::string_view text, size_t& skipped) {
  AccountRecords records;
  skipped = 0;
  if (text.empty()) return records;
  for (auto entry : core::Split(text, ',')) {
    auto fields = core::Split(entry, ':');
    // The field count is tested before any field is read, so an entry of another size never
    // reaches the indexing below.
    std::optional<int64_t> id = fields.size() == 5 ? ParseDecimal(fields[0]) : std::nullopt;
    bool valid = id && *id >= INT32_MIN && *id <= INT32_MAX;
    // The remaining fields only have to parse here; their 32-bit range is checked later, in
    // ParseRecord.
    for (size_t i = 1; valid && i < fields.size(); ++i) valid = ParseDecimal(fields[i]).has_value();
    // Dereferences id, so it may run only for a valid entry; the order of the || below ensures
    // that. The first entry of a server id wins.
    auto repeated = [&] {
      for (const auto& [known, record] : records) {
        if (known == *id) return true;
      }
      return false;
    };
    if (!valid || repeated()) {
      ++skipped;
      continue;
    }
    std::string record = std::string(fields[1]) + ":" + std::string(fields[2]) + ":" + std::string(fields[3]) + ":" +
                         std::string(fields[4]);
    records.emplace_back(static_cast<int32_t>(*id), std::move(record));
  }
  return records;
}

// The comma goes before every record but the first, so the text has no trailing separator that
// would parse as an extra entry.
std::string AccountRecordsText(const AccountRecords& records) {
  std::string text;
  for (const auto& [id, value] : records) {
    if (!text.empty()) text += ",";
    text += std::to_string(id) + ":" + value;
  }
  return text;
}

void UserSystem::LoadLoginedAccountLvAndHeadicon(std::string_view uid) {
  LoadFrom(engine::Prefs::Store(), uid);
}

void UserSystem::SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t grade, int32_t stars) {
  Record(engine::Prefs::Store(), app::QoMain::gGlobal().gServerId, level, head, grade, stars);
}

void UserSystem::LoadFrom(engine::PreferenceStore& store, std::string_view uid) {
  mUid = std::string(uid);
  // Emptied before the store is read, so an account with no stored text does not keep the previous
  // account's records.
  loginedAccountLvAndHeadicon.clear();
  std::string text = store.GetString(KeyOf(uid));
  if (text.empty()) return;
  size_t skipped = 0;
  loginedAccountLvAndHeadicon = ParseAccountRecords(text, skipped);
  if (skipped > 0) Logger::LogWarning("UserSystem: skipped " + std::to_string(skipped) + " stored entries");
}

// Replaces the server's record in place or appends a new one, then writes the whole list back as
// one text, so the order of the other servers stays as it was.
void UserSystem::Record(engine::PreferenceStore& store, int32_t serverId, int32_t level, int32_t head, int32_t grade,
                        int32_t stars) {
  std::string record =
      std::to_string(level) + ":" + std::to_string(head) + ":" + std::to_string(grade) + ":" + std::to_string(stars);
  bool found = false;
  for (auto& [id, value] : loginedAccountLvAndHeadicon) {
    if (id == serverId) {
      value = record;
      found = true;
    }
  }
  if (!found) loginedAccountLvAndHeadicon.emplace_back(serverId, record);
  const std::string text = AccountRecordsText(loginedAccountLvAndHeadicon);
  // The list in memory is already changed at this point: after a failed write Find returns the new
  // record although the store does not have it.
  if (auto status = store.SetString(KeyOf(mUid), text); !status) {
    Logger::LogError("UserSystem: storing the account's records failed: " + status.error());
    return;
  }
  (void)store.Save();
}

// The pointer leads into the static list. LoadFrom, Clear or a Record that appends can invalidate
// it, so copy the text before calling those.
const std::string* UserSystem::Find(int32_t serverId) {
  for (const auto& [id, value] : loginedAccountLvAndHeadicon) {
    if (id == serverId) return &value;
  }
  return nullptr;
}

// Fields are written as they are parsed: "1:2:x:4" sets level to 1 and head to 2 before returning
// false. Use the outputs only after true.
bool UserSystem::ParseRecord(std::string_view record, int32_t& level, int32_t& head, int32_t& grade, int32_t& stars) {
  auto fields = core::Split(record, ':');
  if (fields.size() != 4) return false;
  int32_t* out[4] = {&level, &head, &grade, &stars};
  for (size_t i = 0; i < 4; ++i) {
    auto value = ParseDecimal(fields[i]);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return false;
    *out[i] = static_cast<int32_t>(*value);
  }
  return true;
}

// Forgets the loaded account in memory only; the stored text stays for the next LoadFrom.
void UserSystem::Clear() {
  mUid.clear();
  loginedAccountLvAndHeadicon.clear();
}

void UserSystem::RegisterClass() {
  engine::binding::RegisterStatics("UserSystem")
      .StaticProperty("mUid", [] { return mUid; })
      .Static("GetRecord",
              [](int32_t serverId) {
                // Scripts get a copy, and an empty string stands for a server without a record.
                const std::string* record = Find(serverId);
                return record ? *record : std::string();
              })
      .Static("SetLoginedAccountLvAndHeadicon", &SetLoginedAccountLvAndHeadicon);
}

}  // namespace boot
