// The game server's command handlers: a table by "func", filled by each feature, and the core's own commands.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameWorld.h"
#include "game/rules/CommandIds.h"

namespace devstack {

// Reply codes of the stack's own refusals (negative "ret").
inline constexpr int32_t kRetUnknownCommand = -1;
inline constexpr int32_t kRetBadCommand = -2;
inline constexpr int32_t kRetServerError = -3;
inline constexpr int32_t kRetGiftCodeUnknown = -5;
inline constexpr int32_t kRetGiftCodeUsed = -6;
// The account's change number the stack sends when the coins change.
inline constexpr int32_t kChangeCoins = 24;
// ... and when the player's level rises: the client's level-up check follows it.
inline constexpr int32_t kChangeLevel = 9;

// One command being answered: what the handler reads and the replies it writes, in order.
struct CommandContext {
  GameWorld& world;
  int64_t playerId;
  const core::Value& request;  // the decoded command (a table)
  std::string_view rawText;    // the command as it arrived
  std::vector<std::string> replies;

  // Typed members: absent reads 0 or "". A member of another type (a text or boolean for a number, a fraction or
  // a number past 32 bits, a number for a text) reads 0 or "" too and marks the command as not fitting, which
  // refuses it whatever the handler did.
  int32_t Int(std::string_view member) const;
  std::string Text(std::string_view member) const;
  // The first member read with the wrong type; empty while all fit.
  const std::string& Misfit() const { return misfit_; }
  // A reply table; "ret" 0 is added when the table has none.
  void Reply(core::Value table);
  void Error(int32_t ret);
  // A func 2 update of one record ("NetObject"), with the account's change list when given.
  void UpdateRecord(std::string_view kind, const core::Value& record, std::string_view changeMask = {});
  void UpdateGroup(std::string_view kind, const std::vector<core::Value>& records);
  // A reply for another player's connections, sent only once the command's transaction is kept.
  void Push(int64_t player, core::Value table);
  // What the command did that quests count (a quest type and an amount): the hooks after it apply them.
  void CountQuest(int32_t type, int32_t amount) { questCounts.emplace_back(type, amount); }

  mutable std::string misfit_;
  std::vector<std::pair<int64_t, std::string>> pushes = {};
  std::vector<std::pair<int32_t, int32_t>> questCounts = {};
};

// A failed status rolls the world back and answers kRetServerError.
using CommandHandler = std::function<core::Status(CommandContext&)>;

class CommandTable {
 public:
  // A second handler for a func replaces the first; the funcs so replaced are kept for the checks.
  void Register(int32_t func, CommandHandler handler) {
    if (handlers_.count(func)) replaced_.push_back(func);
    handlers_[func] = std::move(handler);
  }
  const std::vector<int32_t>& Replaced() const { return replaced_; }
  // A handler that takes over on purpose (one that calls the handler it found).
  void Replace(int32_t func, CommandHandler handler) { handlers_[func] = std::move(handler); }
  const CommandHandler* Find(int32_t func) const {
    auto it = handlers_.find(func);
    return it == handlers_.end() ? nullptr : &it->second;
  }
  // Work ahead of every command's handler, in its transaction (the game day's rollover of the daily counters).
  void AddBefore(CommandHandler hook) { before_.push_back(std::move(hook)); }
  // The hooks alone: ahead of a command, and ahead of the login's sync (whose records then stand as of today).
  core::Status RunBefore(CommandContext& c) const {
    for (const auto& hook : before_)
      if (auto done = hook(c); !done) return done;
    return {};
  }
  // Work after every command's handler, in its transaction (the quest progress it counted).
  void AddAfter(CommandHandler hook) { after_.push_back(std::move(hook)); }
  // Runs a command: the hooks before, its handler, the hooks after; the first failure stops it.
  core::Status Run(const CommandHandler& handler, CommandContext& c) const {
    if (auto done = RunBefore(c); !done) return done;
    if (auto done = handler(c); !done) return done;
    for (const auto& hook : after_)
      if (auto done = hook(c); !done) return done;
    return {};
  }

 private:
  std::map<int32_t, CommandHandler> handlers_;
  std::vector<CommandHandler> before_, after_;
  std::vector<int32_t> replaced_;
};

// Carries out a command as one unit of the world: the table's hooks, its handler, then `finish` (what is stored
// with it), in one transaction, so a claim and its payout are stored together or not at all. On failure nothing
// of it stays and its replies and pushes become the one kRetServerError refusal; the status says why.
core::Status RunAsOne(const CommandTable& table, const CommandHandler& handler, CommandContext& c,
                      const std::function<core::Status()>& finish = {});

// The commands of the protocol core: the gift code (88889).
void RegisterCoreCommands(CommandTable& table);

class StageFight;
struct StageFightSetup;
// What a stage start needs from the world: the player's team and the stage's waves (the campaign's part).
using StageSetupProvider = std::function<core::Result<StageFightSetup>(CommandContext&)>;
// Stage fights: `beginFunc` opens a fight (answered by 1101), 1102 reports it (answered by 1103 with its
// "resultInfo", or a negative ret when the report is refused). Commands run one at a time, as the fight needs.
void RegisterStageFightCommands(CommandTable& table, std::shared_ptr<StageFight> fights, StageSetupProvider setup,
                                int32_t beginFunc = game::rules::Func::kStageFightBegin);

// The reply texts of the initial sync, in the client's kind order with "QuestReward" last.
core::Result<std::vector<std::string>> InitialSync(GameWorld& world, int64_t playerId, int64_t loginTime);

// A table from members, for replies.
core::Value Table(std::initializer_list<std::pair<std::string_view, core::Value>> members);
// The wire text of a reply (the server's JSON dialect).
std::string ReplyText(const core::Value& table);

}  // namespace devstack
