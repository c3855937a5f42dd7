// Friend duels: the invitation, the answer, both line-ups and the one fight both players watch.
#include "devstack/Duels.h"

#include <algorithm>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;

namespace {

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_PvpSystem;
constexpr size_t kLineupSlots = 6;

// Builds the part that every duel message shares. The two ids keep their roles whoever receives
// it, so srcUID is the inviter in both players' copies; callers add the fields of their stage.
Value Message(int32_t subFunc, int64_t src, int64_t des) {
  return Table({{"func", Value(kFamily)},
                {"subFunc", Value(subFunc)},
                {"battleType", Value(kDuelBattleType)},
                {"srcUID", Value(src)},
                {"desUID", Value(des)}});
}

// Looks at one player's own records only, so Invite asks in both directions. Records that cannot
// be read count as no friendship.
bool AreFriends(CommandContext& c, int64_t player, int64_t other) {
  auto friends = c.world.Records(player, kind::Friend);
  if (!friends) return false;
  for (const Value& record : friends.value())
    if (IntOf(record, "playerId") == other && IntOf(record, "friendState") == 2) return true;
  return false;
}

// A side's figure as a packed appearance code: its first general (a general of 1000-1099 in the ten thousands,
// not awakened), that general's grade for the frame, no skin; another general as its plain id.
int64_t Appearance(const FightSide& side) {
  if (side.generals.empty()) return 0;
  const int64_t general = side.generals[0];
  if (general < 1000 || general > 1099) return general;
  // The clamp keeps the grade within its two digits: general 1005 with grade 7 gives 10050700,
  // while an unclamped 120 would carry 12000 into the general's digits.
  const int64_t grade = side.qualities.empty() ? 0 : std::clamp<int64_t>(side.qualities[0], 0, 99);
  const int64_t plainLook = general == game::rules::kSecondLeader ? 10 : 0;  // its skin digits: none
  return general * 10000 + grade * 100 + plainLook;
}

}  // namespace

Duels::Duels(std::shared_ptr<ServerFights> fights, std::function<int64_t()> now, std::function<bool(int64_t)> online,
             DuelSettings settings)
    : fights_(std::move(fights)), now_(std::move(now)), online_(std::move(online)), settings_(settings) {}

// Takes no lock itself: every caller holds mutex_ already. The returned pointer keeps the duel
// alive after its map entries are erased.
std::shared_ptr<Duels::Duel> Duels::Find(int64_t playerId) const {
  auto found = byPlayer_.find(playerId);
  return found == byPlayer_.end() ? nullptr : found->second;
}

// True from the invitation on, not only once it is accepted, because Invite enters both players at
// once.
bool Duels::InDuel(int64_t playerId) const {
  std::lock_guard lock(mutex_);
  return Find(playerId) != nullptr;
}

// The caller gets the message as its reply and the other player as a push, so c.playerId must be
// one of the two. The push carries a deep copy, which shares nothing with the reply.
void Duels::ToBoth(CommandContext& c, const Duel& duel, const Value& message) {
  c.Reply(message);
  c.Push(c.playerId == duel.src ? duel.des : duel.src, message.CloneDeep());
}

// Needs mutex_ held and a duel the caller still owns a pointer to: erasing the two entries drops
// the map's references before the duel's ids are read again for the message.
void Duels::End(CommandContext& c, const Duel& duel) {
  byPlayer_.erase(duel.src);
  byPlayer_.erase(duel.des);
  ToBoth(c, duel, Message(SubFunc::kCB_PvpInviteCancelled, duel.src, duel.des));
}

core::Status Duels::Invite(CommandContext& c) {
  auto values = ReadValueList(c.Text("value"));
  // A missing, unreadable or empty value becomes 0, which the next check refuses along with the
  // player's own id.
  const int64_t des = values && !values->empty() ? values->front() : 0;
  if (des <= 0 || des == c.playerId || !AreFriends(c, c.playerId, des) || !AreFriends(c, des, c.playerId)) {
    core::Logger::LogWarning("game server: duel of player " + std::to_string(c.playerId) +
                             " refused: " + std::to_string(des) + " is no friend");
    c.Error(kRetDuelNotFriend);
    return {};
  }
  // Without an online callback everybody counts as offline, so no invitation goes out.
  if (!online_ || !online_(des)) {
    c.Error(kRetDuelOffline);
    return {};
  }
  // The busy check and the two inserts below share this lock, so two invitations arriving together
  // cannot both claim the same player.
  std::lock_guard lock(mutex_);
  if (Find(c.playerId) || Find(des) || fights_->HasOpenFight(c.playerId) || fights_->HasOpenFight(des)) {
    c.Error(kRetDuelBusy);
    return {};
  }
  auto duel = std::make_shared<Duel>();
  duel->src = c.playerId;
  duel->des = des;
  duel->deadline = now_() + settings_.inviteSeconds;
  // Both ids point at one shared Duel, so a change made through either player is seen by the
  // other. The entries must also go together.
  byPlayer_[duel->src] = duel;
  byPlayer_[duel->des] = duel;
  Value invite = Message(SubFunc::kCB_PvpInvite, duel->src, duel->des);
  // The timeout sent is the absolute time on the now_ clock, not the seconds left.
  invite.AsMap().Set("timeout", Value(duel->deadline));
  ToBoth(c, *duel, invite);
  return {};
}

core::Status Duels::Answer(CommandContext& c) {
  std::lock_guard lock(mutex_);
  auto duel = Find(c.playerId);
  // Only the invited player answers, and only the invitation it names.
  if (!duel || duel->accepted || duel->des != c.playerId || c.Int("srcUID") != duel->src ||
      c.Int("desUID") != duel->des) {
    core::Logger::LogWarning("game server: duel answer of player " + std::to_string(c.playerId) + " refused");
    c.Error(kRetDuelUnknown);
    return {};
  }
  // A refusal and a late answer end the duel alike. The deadline itself still counts as in time:
  // invited at 1000 with 30 seconds, an answer at 1030 is accepted and one at 1031 is not.
  if (c.Int("agree") <= 0 || now_() > duel->deadline) {
    End(c, *duel);
    return {};
  }
  duel->accepted = true;
  // The same field now holds the line-up deadline, one for both players; the first line-up to
  // arrive does not extend it.
  duel->deadline = now_() + settings_.lineupSeconds;
  Value answered = Message(SubFunc::kCB_PvpInviteAnswered, duel->src, duel->des);
  answered.AsMap().Set("srcDone", Value(0));
  answered.AsMap().Set("desDone", Value(0));
  answered.AsMap().Set("timeout", Value(duel->deadline));
  ToBoth(c, *duel, answered);
  return {};
}

core::Status Duels::Lineup(CommandContext& c) {
  // A unique_lock, since the mutex is released by hand before the fight runs.
  std::unique_lock lock(mutex_);
  auto duel = Find(c.playerId);
  if (!duel || !duel->accepted || c.Int("srcUID") != duel->src || c.Int("desUID") != duel->des) {
    c.Error(kRetDuelUnknown);
    return {};
  }
  if (now_() > duel->deadline) {
    End(c, *duel);
    return {};
  }
  auto values = ReadValueList(c.Text("value"));
  if (!values) {
    c.Error(kRetFightBadValue);
    return {};
  }
  // Values past the sixth are dropped without a refusal.
  std::vector<int32_t> lineup(values->begin(), values->begin() + std::min(values->size(), kLineupSlots));
  int32_t refusal = 0;
  // Only checks the line-up; the side built here is discarded and both are built anew once the
  // second line-up is in. A failure that sets no negative refusal is reported as not owned.
  if (auto side = fights_->OwnSide(c, lineup, 1, &refusal); !side) {
    c.Error(refusal < 0 ? refusal : kRetFightNotOwned);
    return {};
  }
  (c.playerId == duel->src ? duel->srcLineup : duel->desLineup) = lineup;
  // A stored line-up that is not empty is what marks a player as done. Sending again while the
  // other is still choosing replaces the earlier one.
  const bool srcDone = !duel->srcLineup.empty(), desDone = !duel->desLineup.empty();
  Value answered = Message(SubFunc::kCB_PvpInviteAnswered, duel->src, duel->des);
  answered.AsMap().Set("srcDone", Value(srcDone ? 1 : 0));
  answered.AsMap().Set("desDone", Value(desDone ? 1 : 0));
  answered.AsMap().Set("timeout", Value(duel->deadline));
  if (!srcDone || !desDone) {
    ToBoth(c, *duel, answered);
    return {};
  }
  // Both done: the loading screen's two sides, then the one fight, the inviter on the left.
  FightPlan plan;
  auto own = fights_->SideOf(c, duel->src, duel->srcLineup, 1, &refusal);
  auto other = fights_->SideOf(c, duel->des, duel->desLineup, 11, &refusal);
  // If either side can no longer be built, the duel is cancelled for both rather than fought with
  // one.
  if (!own || !other) {
    End(c, *duel);
    return {};
  }
  plan.own = std::move(own.value());
  plan.opponent = std::move(other.value());
  plan.battleId = kDuelBattleId;
  answered.AsMap().Set("nameL", Value(plan.own.name));
  answered.AsMap().Set("nameR", Value(plan.opponent.name));
  answered.AsMap().Set("teamL", IntList(plan.own.generals));
  answered.AsMap().Set("teamR", IntList(plan.opponent.generals));
  // Each side's level and figure for the plates.
  answered.AsMap().Set("lvL", Value(plan.own.level));
  answered.AsMap().Set("lvR", Value(plan.opponent.level));
  answered.AsMap().Set("appearanceL", Value(Appearance(plan.own)));
  answered.AsMap().Set("appearanceR", Value(Appearance(plan.opponent)));
  ToBoth(c, *duel, answered);
  // Erased directly and not through End, which would tell both players that the duel was
  // cancelled.
  byPlayer_.erase(duel->src);
  byPlayer_.erase(duel->des);
  // Released before the fight so that other players' duel commands need not wait for it, and
  // InDuel can take the mutex meanwhile.
  lock.unlock();
  // The caller is whoever sent the second line-up, inviter or invited, so the other player's id is
  // worked out here and passed along.
  return fights_->Run(c, kDuelBattleType, plan, {}, {c.playerId == duel->src ? duel->des : duel->src});
}

// Either player can end the duel at any stage before the fight starts. False means there was none,
// and the quit command then goes on to the handler it had before.
bool Duels::Quit(CommandContext& c) {
  std::lock_guard lock(mutex_);
  auto duel = Find(c.playerId);
  if (!duel) return false;
  End(c, *duel);
  return true;
}

void RegisterDuels(CommandTable& table, std::shared_ptr<Duels> duels) {
  // Copies the handler now in the table, or an empty one. It has to run before Replace, and after
  // the wrapped commands were registered, or their other uses would end in a plain empty status.
  auto over = [&table](int32_t func) {
    const CommandHandler* found = table.Find(func);
    return found ? *found : CommandHandler();
  };
  CommandHandler request = over(Func::kRequestServerBattle), quit = over(Func::kRequestPvpQuit);
  // Only the duel's battle type is taken here; every other type passes to the earlier handler
  // unchanged.
  table.Replace(Func::kRequestServerBattle, [duels, request](CommandContext& c) -> core::Status {
    if (c.Int("battleType") == kDuelBattleType) return duels->Invite(c);
    return request ? request(c) : core::Status();
  });
  table.Replace(Func::kRequestPvpQuit, [duels, quit](CommandContext& c) -> core::Status {
    if (duels->Quit(c)) return {};
    return quit ? quit(c) : core::Status();
  });
  table.Register(Func::kAnswerPvpInvite, [duels](CommandContext& c) { return duels->Answer(c); });
  table.Register(Func::kSendPvpLineup, [duels](CommandContext& c) { return duels->Lineup(c); });
}

}  // namespace devstack
