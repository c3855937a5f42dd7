// The game server's friends: both players' records kept together in one command's transaction, the other player
// told by a push that goes once the transaction is kept.
#include "devstack/Friends.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/FriendRules.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;
namespace fr = game::rules::friends;
namespace ff = fr::field;

// The cap applies to Search; Recommend stops at its own limit of 10.
constexpr int kFoundPlayers = 20;
constexpr int32_t kFoundClass = 6;  // the class of the friend records

// Reads every player id in ascending order, so Search and Recommend, which stop adding at a limit,
// favour the lowest ids. The whole table is walked on each call.
std::vector<int64_t> AllPlayers(GameWorld& world) {
  std::vector<int64_t> out;
  SqlStatement s(world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
  return out;
}
// A failed read, an absent account and a record that is no table all come back as nullopt. Callers
// that look up another player therefore treat the three alike and pass that player over.
std::optional<Value> AccountOf(GameWorld& world, int64_t player) {
  auto account = world.Record(player, kind::Account);
  if (!account || !account.value().IsMap()) return std::nullopt;
  return account.value();
}
std::string Text(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}
// Returns a list of its own, so a caller can save friend records while it walks the result. A
// failed read gives an empty list, which callers see as a player without friend records.
std::vector<Value> FriendRecords(GameWorld& world, int64_t owner) {
  auto records = world.Records(owner, fr::kKind);
  return records ? records.value() : std::vector<Value>{};
}
// The owner's record about `other`, as a mutable table.
std::optional<Value> FindFriend(GameWorld& world, int64_t owner, int64_t other) {
  // A linear search through all of the owner's records. The deep copy lets callers change the
  // result freely; nothing is stored until it goes through Save.
  for (const Value& record : FriendRecords(world, owner))
    if (IntOf(record, ff::playerId) == other) return record.CloneDeep();
  return std::nullopt;
}
// Counts one state at a time: Apply counts kFriend records against kMaxFriends and kApplied
// records against kMaxPending, so waiting applications take no place in the friends' limit.
int32_t CountState(GameWorld& world, int64_t owner, int32_t state) {
  int32_t n = 0;
  for (const Value& record : FriendRecords(world, owner)) n += IntOf(record, ff::friendState) == state ? 1 : 0;
  return n;
}
// What a list shows of a player: the public fields of the account only.
Value Profile(const Value& account, int64_t player) {
  // These same members are written over a stored record by WithCurrentProfile, so nothing that
  // belongs to the friendship itself (state, gifts) may be added here: it would be overwritten at
  // every login.
  return Table({{ff::playerId, Value(player)},
                {ff::nickName, Value(Text(account, acc::nickName))},
                {ff::level, Value(IntOf(account, acc::LV))},
                {ff::camp, Value(IntOf(account, acc::campSide))},
                {ff::headIcon, Value(IntOf(account, acc::headIcon))},
                {ff::power, Value(0)}});
}
// `account` and `player` describe the person the record is about, not its owner. When player 1
// applies to player 2, the record goes into player 2's list and is built from player 1's account.
Value NewFriendRecord(const Value& account, int64_t player, int32_t state) {
  Value record = Profile(account, player);
  auto& m = record.AsMap();
  m.Set(ff::friendState, Value(state));
  m.Set(ff::giftState, Value(0));
  m.Set(ff::giftSent, Value(0));
  m.Set(ff::friendSortFlag, Value(1));
  m.Set(ff::PvpTimeout, Value(0));
  return record;
}
// The friends' sync reads its records as a group.
Value UpdateTable(const Value& record) {
  // Even a single record is wrapped in a list. This is the push form of what UpdateGroup builds
  // for the actor, with the same func and subFunc, so both sides receive a change in the same
  // shape.
  Value group = Value::MakeList();
  group.AsList().push_back(record);
  return Table(
      {{"func", Value(game::rules::ReplyFunc::kCB_Update)}, {"subFunc", Value(fr::kKind)}, {"NetGroup", group}});
}
// Tells the record's owner: the actor in its replies, another player by a push.
void Tell(CommandContext& c, int64_t owner, const Value& record) {
  // The actor's update joins the replies of the running command, ahead of the closing Answer;
  // anyone else's waits in the pushes. RunAsOne clears both if the command fails, so neither
  // player hears of a change that was rolled back.
  if (owner == c.playerId)
    c.UpdateGroup(fr::kKind, {record});
  else
    c.Push(owner, UpdateTable(record));
}
// Changes a record that exists already and tells its owner only after the store succeeded. New
// records go through Add instead.
core::Status Save(CommandContext& c, int64_t owner, const Value& record) {
  if (auto saved = c.world.SaveRecord(owner, fr::kKind, record); !saved) return saved;
  Tell(c, owner, record);
  return {};
}
core::Status Add(CommandContext& c, int64_t owner, Value record) {
  auto added = c.world.AddRecord(owner, fr::kKind, std::move(record));
  if (!added) return core::Fail(added.error());
  // Sends the record that AddRecord returned rather than the one passed in, so the client gets it
  // as the world holds it.
  Tell(c, owner, added.value());
  return {};
}
// Removes the owner's record about `other` (if any) and tells the owner it is gone.
core::Status Drop(CommandContext& c, int64_t owner, int64_t other) {
  // A missing record counts as success. Delete relies on this for the other player's side, where
  // an application that was never accepted has no counterpart: only the receiver holds a record.
  auto record = FindFriend(c.world, owner, other);
  if (!record) return {};
  if (auto removed = c.world.RemoveRecord(owner, fr::kKind, Text(*record, "RPCNetID")); !removed) return removed;
  // The record is already gone from the world here; kRemoved is set on the local copy alone, as
  // the sign to the client that it should drop its own.
  record->AsMap().Set(ff::friendState, Value(fr::kRemoved));
  Tell(c, owner, *record);
  return {};
}
// Closes a successful command. Callers pass the request's number plus one as `subFunc`, and
// `members` are added after the fixed ones.
void Answer(CommandContext& c, int32_t subFunc, std::vector<std::pair<std::string_view, Value>> members = {}) {
  Value table = Table({{"func", Value(fr::kFamily)}, {"subFunc", Value(subFunc)}, {fr::reply::result, Value(0)}});
  for (auto& [name, value] : members) table.AsMap().Set(name, std::move(value));
  c.Reply(std::move(table));
}
Value IdList(const std::vector<int64_t>& ids) {
  Value list = Value::MakeList();
  for (int64_t id : ids) list.AsList().push_back(Value(id));
  return list;
}
Value Group(const std::vector<Value>& records) {
  Value list = Value::MakeList();
  for (const Value& r : records) list.AsList().push_back(r);
  return list;
}
// The players found, each with its flag (1: not yet in the actor's list).
Value Found(CommandContext& c, const std::vector<int64_t>& players) {
  std::vector<Value> records;
  for (int64_t player : players) {
    // A player whose account cannot be read is left out, so the reply may hold fewer entries than
    // `players`.
    auto account = AccountOf(c.world, player);
    if (!account) continue;
    // An identity of its own, so that the client keeps it as a record apart from any friend record.
    Value record = Table({{"RPCNetID", Value("found_" + std::to_string(player))}, {"ClassID", Value(kFoundClass)}});
    // Kept in a named local because the loop below refers to its members; looping over the members
    // of a temporary would leave them without an owner before C++23.
    const Value profile = Profile(*account, player);
    for (const auto& [key, value] : profile.AsMap()) record.AsMap().Set(key, value);
    record.AsMap().Set(ff::playerSortFlag, Value(FindFriend(c.world, c.playerId, player) ? 0 : 1));
    records.push_back(record);
  }
  return Group(records);
}

// Holds no player state, only the clock: each method reads the records afresh from the world. A
// handler that finds a misfit returns without a reply, since the misfit itself refuses the
// command. Refusals go out through Error with an ok status, while a failed status rolls everything
// back.
class Friends {
 public:
  explicit Friends(std::function<int64_t()> now) : now_(std::move(now)) {}

  core::Status Search(CommandContext& c) {
    const std::string name = c.Text(fr::request::target_name);
    if (!c.Misfit().empty()) return {};
    // An empty text is found in every name, so without this check the search would list the first
    // players of the whole table.
    if (name.empty()) return c.Error(kRetFriendBadRequest), core::Status{};
    std::vector<int64_t> found;
    for (int64_t player : AllPlayers(c.world)) {
      // Once the limit is reached the loop only runs through the remaining ids, without reading
      // their accounts.
      if (player == c.playerId || static_cast<int>(found.size()) >= kFoundPlayers) continue;
      auto account = AccountOf(c.world, player);
      // Matches the text anywhere in the name and is case-sensitive: "ann" finds "Joanna" but not
      // "Anna".
      if (account && Text(*account, acc::nickName).find(name) != std::string::npos) found.push_back(player);
    }
    Answer(c, fr::kSearch + 1, {{fr::reply::NetGroup, Found(c, found)}});
    return {};
  }

  core::Status Recommend(CommandContext& c) {
    std::vector<int64_t> found;
    // Any record about the player rules a candidate out, an application waiting in the actor's
    // list as well as a friendship. An application the actor sent is stored with the other player,
    // so that one may still be recommended.
    for (int64_t player : AllPlayers(c.world))
      if (player != c.playerId && !FindFriend(c.world, c.playerId, player) && found.size() < 10)
        found.push_back(player);
    Answer(c, fr::kRecommend + 1, {{fr::reply::NetGroup, Found(c, found)}});
    return {};
  }

  core::Status Apply(CommandContext& c) {
    const auto ids = fr::ParseIds(c.Text(fr::request::target_ids));
    if (!c.Misfit().empty()) return {};
    if (ids.empty()) return c.Error(kRetFriendBadRequest), core::Status{};
    auto own = AccountOf(c.world, c.playerId);
    if (!own) return core::Fail("no account");
    // `refusal` keeps the first reason met and is sent only when no application went out. With one
    // full target and one good one, the command succeeds and the reason is dropped.
    int32_t refusal = 0, applied = 0;
    for (int64_t target : ids) {
      if (target == c.playerId || target >= fr::kFirstNonPlayerId || !AccountOf(c.world, target)) {
        refusal = refusal ? refusal : kRetFriendNoPlayer;
        continue;
      }
      if (CountState(c.world, c.playerId, fr::kFriend) >= fr::kMaxFriends) {
        refusal = refusal ? refusal : kRetFriendListFull;
        continue;
      }
      // A record on either side means the two are already connected. It is skipped without a
      // refusal, so applying again is answered as a success. This also covers an id given twice:
      // the second pass finds the record that the first one added.
      if (FindFriend(c.world, target, c.playerId) || FindFriend(c.world, c.playerId, target)) continue;  // known
      if (CountState(c.world, target, fr::kApplied) >= fr::kMaxPending) {
        refusal = refusal ? refusal : kRetFriendTargetFull;
        continue;
      }
      // Only the target gets a record. The actor's own list stays unchanged until the target
      // accepts.
      if (auto added = Add(c, target, NewFriendRecord(*own, c.playerId, fr::kApplied)); !added) return added;
      ++applied;
    }
    if (applied == 0 && refusal) return c.Error(refusal), core::Status{};
    Answer(c, fr::kApply + 1);
    return {};
  }

  // Only applications sent to the actor are accepted.
  core::Status Accept(CommandContext& c) {
    const auto ids = fr::ParseIds(c.Text(fr::request::target_ids));
    if (!c.Misfit().empty()) return {};
    auto own = AccountOf(c.world, c.playerId);
    if (!own) return core::Fail("no account");
    std::vector<int64_t> accepted;
    std::vector<Value> records;
    for (int64_t other : ids) {
      auto application = FindFriend(c.world, c.playerId, other);
      // An id without a waiting application is skipped, and so is a repeated one: after the first
      // pass its state is kFriend, no longer kApplied.
      if (!application || IntOf(*application, ff::friendState) != fr::kApplied) continue;
      // Counted again for each id, because every acceptance in this loop adds one to the actor's
      // friends.
      if (CountState(c.world, c.playerId, fr::kFriend) >= fr::kMaxFriends)
        return c.Error(kRetFriendListFull), core::Status{};
      auto otherAccount = AccountOf(c.world, other);
      // Checked before anything is saved for this id, so no friendship is made with a player whose
      // account cannot be read.
      if (!otherAccount) continue;
      application->AsMap().Set(ff::friendState, Value(fr::kFriend));
      if (auto saved = Save(c, c.playerId, *application); !saved) return saved;
      // The other side: its own application to the actor, if it had one, becomes the friendship too.
      if (auto mirror = FindFriend(c.world, other, c.playerId)) {
        mirror->AsMap().Set(ff::friendState, Value(fr::kFriend));
        if (auto saved = Save(c, other, *mirror); !saved) return saved;
      } else if (auto added = Add(c, other, NewFriendRecord(*own, c.playerId, fr::kFriend)); !added) {
        return added;
      }
      accepted.push_back(other);
      records.push_back(*application);
    }
    if (accepted.empty()) return c.Error(kRetFriendNotListed), core::Status{};
    Answer(c, fr::kAccept + 1, {{fr::reply::NetGroup, Group(records)}, {fr::reply::uids, IdList(accepted)}});
    return {};
  }

  // A friend removed, or an application refused: gone from both lists.
  core::Status Delete(CommandContext& c) {
    const auto ids = fr::ParseIds(c.Text(fr::request::target_ids));
    if (!c.Misfit().empty()) return {};
    std::vector<int64_t> removed;
    for (int64_t other : ids) {
      // The actor's own list decides: an id that is not in it is passed over, so nobody can remove
      // a record in another player's list without holding one themselves.
      if (!FindFriend(c.world, c.playerId, other)) continue;
      if (auto dropped = Drop(c, c.playerId, other); !dropped) return dropped;
      if (auto dropped = Drop(c, other, c.playerId); !dropped) return dropped;
      removed.push_back(other);
    }
    if (removed.empty()) return c.Error(kRetFriendNotListed), core::Status{};
    Answer(c, fr::kDelete + 1, {{fr::reply::uids, IdList(removed)}});
    return {};
  }

  core::Status Target(CommandContext& c) {
    (void)c.Int(fr::request::target_id);
    if (!c.Misfit().empty()) return {};
    Answer(c, fr::kTarget + 1);
    return {};
  }

  // One gift a friend a day: the friend's record about the actor then waits to be collected.
  core::Status GiftSend(CommandContext& c) {
    const int32_t uid = c.Int(fr::request::uid);
    const int32_t mode = c.Int(fr::request::modeType);
    if (!c.Misfit().empty()) return {};
    const int32_t today = Today();
    std::vector<int64_t> given;
    for (const Value& stored : FriendRecords(c.world, c.playerId)) {
      const int64_t other = IntOf(stored, ff::playerId);
      // Two ways to choose: uid 0 with mode 1 takes every friend, any other request only the
      // friend whose id equals uid. The checks on the next line then apply to both.
      const bool chosen = (uid == 0 && mode == 1) || other == uid;
      if (!chosen || IntOf(stored, ff::friendState) != fr::kFriend || IntOf(stored, ff::giftDay) == today) continue;
      auto mirror = FindFriend(c.world, other, c.playerId);
      // Tested before the actor's record is marked, so a friend without a record about the actor
      // does not use up the day's gift.
      if (!mirror) continue;
      Value record = stored.CloneDeep();
      record.AsMap().Set(ff::giftSent, Value(1));
      // The day number is what limits the gift: the same friend is passed over while giftDay
      // equals today, and becomes eligible when Today() moves on. No reset is needed.
      record.AsMap().Set(ff::giftDay, Value(today));
      if (auto saved = Save(c, c.playerId, record); !saved) return saved;
      mirror->AsMap().Set(ff::giftState, Value(fr::kGiftWaiting));
      if (auto saved = Save(c, other, *mirror); !saved) return saved;
      given.push_back(other);
    }
    // Also the answer when no friend matched the request, not only when today's gifts are already
    // given.
    if (given.empty()) return c.Error(kRetFriendGiftsUsedUp), core::Status{};
    Answer(c, fr::kGiftSend + 1, {{fr::reply::uids, IdList(given)}});
    return {};
  }

  // Each waiting gift collected once, at most the day's number, each worth its stamina.
  core::Status GiftCollect(CommandContext& c) {
    const auto ids = fr::ParseIds(c.Text(fr::request::uids));
    if (!c.Misfit().empty()) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // The count so far is read from the account and written back once after the loop, so the limit
    // holds across several commands.
    int32_t collected = NestedInt(a, acc::buyToday, fr::kCollectedTodayEntry);
    std::vector<int64_t> taken;
    for (int64_t other : ids) {
      // Stops rather than refuses: gifts beyond the limit stay waiting and can be collected later,
      // while those taken in this command still pay.
      if (collected >= fr::kGiftsCollectedADay) break;
      auto record = FindFriend(c.world, c.playerId, other);
      if (!record || IntOf(*record, ff::friendState) != fr::kFriend ||
          IntOf(*record, ff::giftState) != fr::kGiftWaiting)
        continue;
      // Changing the state is what stops a second payout, also for an id repeated in the same
      // request: it no longer reads as kGiftWaiting.
      record->AsMap().Set(ff::giftState, Value(fr::kGiftCollected));
      if (auto saved = Save(c, c.playerId, *record); !saved) return saved;
      ++collected;
      taken.push_back(other);
    }
    if (taken.empty()) return c.Error(kRetFriendGiftsUsedUp), core::Status{};
    // Paid from the number actually taken, not from the ids sent: five ids with two gifts waiting
    // pay 2 * kStaminaPerGift. The same sum is reported to the client as `vp`.
    const int32_t stamina = static_cast<int32_t>(taken.size()) * fr::kStaminaPerGift;
    Nested(a, acc::buyToday).Set(fr::kCollectedTodayEntry, Value(collected));
    Nested(a, acc::values).Set(acc::staminaEntry, Value(NestedInt(a, acc::values, acc::staminaEntry) + stamina));
    if (auto saved = SaveAccount(c, a, Changes({kChangeStamina})); !saved) return saved;
    Answer(c, fr::kGiftCollect + 1, {{fr::reply::uids, IdList(taken)}, {fr::reply::vp, Value(stamina)}});
    return {};
  }

 private:
  // The game day changes at midnight UTC+8, which is 16:00 UTC. With now 57599 the sum is 86399
  // and the day 0; one second later it is 86400 and the day 1.
  int32_t Today() const { return static_cast<int32_t>((now_() + 8 * 3600) / 86400); }
  std::function<int64_t()> now_;
};

}  // namespace

// Works on a deep copy, so the stored record keeps its old profile. If the other player's account
// cannot be read, the record is sent as it was stored.
Value WithCurrentProfile(GameWorld& world, const Value& record) {
  Value fresh = record.CloneDeep();
  const int64_t player = IntOf(record, ff::playerId);
  if (auto account = AccountOf(world, player); account && fresh.IsMap()) {
    const Value profile = Profile(*account, player);
    for (const auto& [key, value] : profile.AsMap()) fresh.AsMap().Set(key, value);
  }
  return fresh;
}

void RegisterFriends(CommandTable& table, std::function<int64_t()> now) {
  // All handlers share this one object and keep it alive for as long as the table holds them. It
  // is a shared_ptr because std::function needs handlers that can be copied.
  auto friends = std::make_shared<Friends>(std::move(now));
  table.Register(fr::kSearch, [friends](CommandContext& c) { return friends->Search(c); });
  table.Register(fr::kRecommend, [friends](CommandContext& c) { return friends->Recommend(c); });
  table.Register(fr::kApply, [friends](CommandContext& c) { return friends->Apply(c); });
  table.Register(fr::kAccept, [friends](CommandContext& c) { return friends->Accept(c); });
  table.Register(fr::kDelete, [friends](CommandContext& c) { return friends->Delete(c); });
  table.Register(fr::kTarget, [friends](CommandContext& c) { return friends->Target(c); });
  table.Register(fr::kGiftSend, [friends](CommandContext& c) { return friends->GiftSend(c); });
  table.Register(fr::kGiftCollect, [friends](CommandContext& c) { return friends->GiftCollect(c); });
}

}  // namespace devstack
