// The game server's simulated world in SQLite: players, their records by kind, gift codes and answered commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"

struct sqlite3;

namespace devstack {

// Record kinds of the player-state sync, and the class numbers the stack gives them.
namespace kind {
inline constexpr std::string_view Account = "Account";
inline constexpr std::string_view Partner = "Partner";
inline constexpr std::string_view Item = "Item";
inline constexpr std::string_view QuestHis = "QuestHis";
inline constexpr std::string_view Chapter = "Chapter";
inline constexpr std::string_view Friend = "Friend";
inline constexpr std::string_view QuestReward = "QuestReward";
inline constexpr std::string_view Ally = "Ally";
inline constexpr std::string_view AllyMember = "AllyMember";
inline constexpr std::string_view Global = "Global";
inline constexpr std::string_view HuoDong = "HuoDong";
inline constexpr std::string_view HuFu = "HuFu";
inline constexpr std::string_view Stone = "Stone";
inline constexpr std::string_view Relic = "Relic";
inline constexpr std::string_view Mail = "Mail";
inline constexpr std::string_view WorldBoss = "WorldBoss";  // the server's boss state, and each player's part of it
}  // namespace kind

// The world's file in a stack's data folder.
inline constexpr std::string_view kWorldFileName = "world.db";

// A general's fighting power by its level, star value (stars x 10000 + progress) and promotion grade: what the
// stack sends as the general record's "power" and the client sums over the lineup.
int32_t GeneralPower(int32_t level, int32_t starValue, int32_t promotionGrade);
// A general record brought up to date: its five attributes, attribute text and power from level, stars, grade
// and skill levels.
void RefreshGeneralStats(core::Value& record);
// A general record as the stack first gives it: its id, level 1, the first stars, its skills and empty follower
// slots, with what these give.
core::Value NewGeneralRecord(int32_t generalId);
// The loose gems a new player starts with (Stone records; GearCommands.cpp).
std::vector<core::Value> StarterGems();
// The mails a new player finds, sent at `now` (Mail.cpp).
std::vector<core::Value> StarterMails(int64_t now);
// A general record as sent whole (a snapshot or a new general): a copy whose change mask names every group.
core::Value WholeGeneralRecord(const core::Value& record);

// Thread-safe: every operation holds the world's lock; Transaction() runs several as one. Every statement is
// prepared with bound parameters.
class GameWorld {
 public:
  // `databaseFile` empty: in memory.
  static core::Result<std::unique_ptr<GameWorld>> Open(const std::string& databaseFile);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Runs `work` inside one SQLite transaction under the lock; a failed status rolls everything back.
  core::Status Transaction(const std::function<core::Status()>& work);

  // The player of an SDK login name, created with its starting records on first use.
  core::Result<int64_t> PlayerFor(std::string_view loginName);
  // What new players get beyond the standard start: account members merged in and further records (the fixtures of
  // tests and demos). Set before the players are made.
  struct StarterExtras {
    core::Value accountMembers;  // a table, or null
    core::Value accountValues;   // entries added to the account's "values" after accountMembers: a table, or null
    core::Value serverMembers;   // of the server record ("Global"): a table, or null
    std::vector<std::pair<std::string, core::Value>> records;  // kind, record
  };
  void SetStarterExtras(StarterExtras extras) { starterExtras_ = std::move(extras); }
  // When the server opened (Unix seconds of the world's clock at its first opening); in every player's server record.
  int64_t OpenTime() const { return openTime_; }
  std::optional<int64_t> FindPlayer(std::string_view loginName) const;

  // Whether players made from now on start without a role (the client then shows role creation first); kept in
  // the world. Off until set: such players start with their role made.
  core::Status SetNewPlayersCreateRole(bool on);
  bool NewPlayersCreateRole() const;

  // A login result code to answer for this login name instead of success (tests of the client's handling).
  core::Status SetLoginResult(std::string_view loginName, std::optional<uint16_t> code);
  std::optional<uint16_t> LoginResultFor(std::string_view loginName) const;

  // Records (JSON objects with "RPCNetID" and "ClassID"), in the order they were made.
  core::Result<std::vector<core::Value>> Records(int64_t playerId, std::string_view kind) const;
  core::Result<core::Value> Record(int64_t playerId, std::string_view kind) const;  // the first; null if none
  // Adds a record (a new identity is given when it has none) and returns it as stored.
  core::Result<core::Value> AddRecord(int64_t playerId, std::string_view kind, core::Value record);
  // Replaces the stored members of the record with this identity.
  core::Status SaveRecord(int64_t playerId, std::string_view kind, const core::Value& record);
  // Removes the record with this identity (a used-up gem); a record that is not there is a failure.
  core::Status RemoveRecord(int64_t playerId, std::string_view kind, std::string_view netId);

  // Gift codes: coins credited once per code.
  core::Status AddGiftCode(std::string_view code, int32_t coins);
  enum class GiftClaim { Credited, Unknown, Used };
  core::Result<GiftClaim> ClaimGiftCode(std::string_view code, int64_t playerId, int32_t* coins);

  // The replies of an answered command, by player, its "r" and its text: a different command that happens to
  // draw the same "r" is a new command. The latest kAnswersKept answers of a player are kept.
  static constexpr int64_t kAnswersKept = 256;
  core::Result<std::optional<std::vector<std::string>>> AnsweredCommand(int64_t playerId, int64_t r,
                                                                        std::string_view command) const;
  core::Status RememberAnswer(int64_t playerId, int64_t r, std::string_view command,
                              const std::vector<std::string>& replies);

  // A feature's own tables in the world's database (statements with bound parameters only, run inside a
  // command's transaction): the schema is made once, the handle is used under the world's lock.
  core::Status CreateTables(const char* schema);
  sqlite3* Database() const { return db_; }
  // A fresh record identity ("1,n") for a record a feature keeps in its own table.
  core::Result<std::string> NewIdentity();
  std::recursive_mutex& Lock() const { return mutex_; }

 private:
  explicit GameWorld(sqlite3* db) : db_(db) {}
  core::Status Exec(const char* sql);
  core::Status SeedPlayer(int64_t playerId, std::string_view loginName);
  core::Result<std::string> NewNetId();

  sqlite3* db_;
  int64_t openTime_ = 0;
  StarterExtras starterExtras_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace devstack
