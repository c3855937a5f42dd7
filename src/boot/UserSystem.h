// UserSystem: per SDK account and game server, the player's level, head, grade and stars, kept in the
// preference store so that the server list can show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace boot {

// Server id -> "level:head:grade:stars", in the stored order.
using AccountRecords = std::vector<std::pair<int32_t, std::string>>;
// The stored text "serverId:level:head:grade:stars,..."; entries that are not five whole numbers, or repeat a
// server id, are skipped and counted.
AccountRecords ParseAccountRecords(std::string_view text, size_t& skipped);
std::string AccountRecordsText(const AccountRecords& records);

class UserSystem {
 public:
  // The SDK login name whose records are loaded.
  static std::string mUid;
  static AccountRecords loginedAccountLvAndHeadicon;

  // Loads the records of an SDK account; malformed entries and repeated server ids are skipped.
  static void LoadLoginedAccountLvAndHeadicon(std::string_view uid);
  // Records the player on the selected server (Global's server id) and stores the account's text.
  static void SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t grade, int32_t stars);
  // The same on a given server, into a given store (what the two above use).
  static void LoadFrom(engine::PreferenceStore& store, std::string_view uid);
  static void Record(engine::PreferenceStore& store, int32_t serverId, int32_t level, int32_t head, int32_t grade,
                     int32_t stars);

  // The record of a server, or null.
  static const std::string* Find(int32_t serverId);
  // A record's four fields; false when the text is not four integers.
  static bool ParseRecord(std::string_view record, int32_t& level, int32_t& head, int32_t& grade, int32_t& stars);
  static void Clear();
  // Scripts read the login name and the played servers' records; the store stays native.
  static void RegisterClass();
};

}  // namespace boot
