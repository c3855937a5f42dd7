// Mail commands: every listed id checked against the player's own records before anything changes; the rewards
// and the claimed flags saved in the command's one transaction.
#include "devstack/Mail.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/MailRules.h"

namespace devstack {

namespace {

using core::Value;
namespace ml = game::rules::mail;
namespace mf = ml::field;

// An empty attachment never waits, whatever the claimed flag says. Read skips mails that do not
// wait when claiming, and Delete refuses a list holding one that does.
bool Waiting(const Value& mail) {
  return !TextOf(mail, mf::attachment).empty() && IntOf(mail, mf::claimed) == 0;
}

// The listed mails of the player, by id, as mutable tables; nullopt (the refusal answered) when the list is bad
// or names a mail that is not the player's.
std::optional<std::vector<Value>> ListedMails(CommandContext& c, std::string_view member) {
  const auto ids = ml::SplitIds(c.Text(member));
  if (!c.Misfit().empty()) return std::nullopt;
  // The comma expression answers the refusal first and then yields nullopt; an unreadable list and
  // an empty one get the same code.
  if (!ids || ids->empty()) return c.Error(kRetMailBadRequest), std::nullopt;
  auto records = c.world.Records(c.playerId, ml::kKind);
  if (!records) return c.Error(kRetServerError), std::nullopt;
  // Indexed by mail id so that each listed id is looked up among this player's records only; an id
  // outside the map refuses the whole list.
  std::map<int64_t, Value> own;
  for (const Value& record : records.value()) own.emplace(IntOf(record, mf::mailId), record);
  std::vector<Value> out;
  std::map<int64_t, bool> listed;
  for (int64_t id : *ids) {
    auto it = own.find(id);
    if (it == own.end()) return c.Error(kRetMailNotOwned), std::nullopt;
    // A repeated id is taken once: ids 5, 5, 7 give two mails, so an attachment cannot be granted
    // twice in one claim. The deep clone gives the caller tables of its own, on which Read sets
    // the flags.
    if (listed.emplace(id, true).second) out.push_back(it->second.CloneDeep());
  }
  return out;
}

Value Ids(const std::vector<Value>& mails) {
  Value list = Value::MakeList();
  for (const Value& mail : mails) list.AsList().push_back(Value(IntOf(mail, mf::mailId)));
  return list;
}

// Serves both mail types with one loop: marking touches the unread mails, claiming those whose
// attachment still waits. The loop only collects; saving starts after every mail has passed.
core::Status Read(CommandContext& c) {
  const int32_t type = c.Int(ml::request::mailType);
  auto mails = ListedMails(c, ml::request::mailIdLst);
  if (!mails) return {};
  if (type != ml::kMarkRead && type != ml::kClaim) return c.Error(kRetMailBadRequest), core::Status{};
  std::vector<Value> changed;
  std::vector<int32_t> ids, counts;
  for (Value& mail : *mails) {
    if (type == ml::kClaim) {
      // A mail with nothing to take is passed over, so a mixed list still pays the rest; the claim
      // is refused only if none is left.
      if (!Waiting(mail)) continue;
      auto items = ml::ParseAttachment(TextOf(mail, mf::attachment));
      // A stored attachment that does not parse is a failure of the command, not a refusal to the
      // player, and it comes before the first save.
      if (!items) return core::Fail("mail " + std::to_string(IntOf(mail, mf::mailId)) + ": bad attachment");
      for (const auto& [id, count] : *items) {
        ids.push_back(id);
        counts.push_back(count);
      }
      // Claiming also sets the read flag below. Both flags must be set before the mail is added to
      // `changed`, which is what gets saved.
      mail.AsMap().Set(mf::claimed, Value(1));
    } else if (IntOf(mail, mf::read) != 0) {
      continue;
    }
    mail.AsMap().Set(mf::read, Value(1));
    changed.push_back(mail);
  }
  // Only a claim is refused for changing nothing; marking mails that are already read still
  // answers result 0.
  if (type == ml::kClaim && changed.empty()) return c.Error(kRetMailNothingToTake), core::Status{};
  for (const Value& mail : changed)
    if (auto saved = c.world.SaveRecord(c.playerId, ml::kKind, mail); !saved) return saved;
  // A claim names just the mails it paid, a marking all the listed ones. If mails 1, 2 and 3 are
  // listed and only 2 waits, a claim answers 2 and a marking answers 1, 2, 3.
  Value reply = Table({{"func", Value(game::rules::ReplyFunc::kCB_GeneralSystem)},
                       {"subFunc", Value(ml::kReadReply)},
                       {"result", Value(0)},
                       {ml::request::mailIdLst, Ids(type == ml::kClaim ? changed : *mails)},
                       {ml::request::mailType, Value(type)}});
  if (type == ml::kClaim) {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
    reply.AsMap().Set("reward_items", IntList(ids));
    reply.AsMap().Set("reward_nums", IntList(counts));
  }
  if (!changed.empty()) c.UpdateGroup(ml::kKind, changed);
  c.Reply(std::move(reply));
  return {};
}

// Only mails with nothing left to take go; one that still waits refuses the whole list.
core::Status Delete(CommandContext& c) {
  auto mails = ListedMails(c, ml::request::mailIds);
  if (!mails) return {};
  // The whole list is checked before the first removal, so a refusal leaves each mail in place.
  for (const Value& mail : *mails)
    if (Waiting(mail)) return c.Error(kRetMailNotTaken), core::Status{};
  for (const Value& mail : *mails)
    if (auto removed = c.world.RemoveRecord(c.playerId, ml::kKind, TextOf(mail, "RPCNetID")); !removed) return removed;
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_GeneralSystem)},
                 {"subFunc", Value(ml::kDeleteReply)},
                 {"result", Value(0)},
                 {ml::request::mailIds, Ids(*mails)}}));
  return {};
}

// A new mail starts unread and unclaimed, and its id serves as the order number too.
Value NewMail(int32_t id, std::string title, std::string content, std::string attachment, int64_t sent) {
  return Table({{mf::mailId, Value(id)},
                {mf::read, Value(0)},
                {mf::claimed, Value(0)},
                {mf::attachment, Value(std::move(attachment))},
                {mf::title, Value(std::move(title))},
                {mf::content, Value(std::move(content))},
                {mf::senderName, Value("")},
                {mf::sendTime, Value(sent)},
                {mf::orderNo, Value(id)}});
}

}  // namespace

// The first mail has no attachment and can be deleted at once; the other two must be claimed
// first. An attachment may name the same id in several pairs, as the third does with 2001 and
// 3001.
std::vector<Value> StarterMails(int64_t now) {
  const std::string coins = std::to_string(game::rules::kRewardCoins);
  return {NewMail(1, "Server notice", "The server opens today. Good luck on the battlefield, my lord.", "", now),
          NewMail(2, "Welcome, my lord", "Gifts for the road: coins and provisions.", coins + ",5000 2001,2", now),
          NewMail(3, "Supplies from the capital", "The court sends supplies for your first campaigns.",
                  coins + ",1000 2001,1 3001,2 3002,1 3001,1 2001,1 " + coins + ",500", now)};
}

core::Status SendMail(CommandContext& c, int64_t player, std::string_view title, std::string_view content,
                      std::string_view attachment) {
  auto mails = c.world.Records(player, kind::Mail);
  if (!mails) return core::Fail(mails.error());
  int32_t next = 1;
  // One above the highest id held: mails 1 and 3 give 4, so a gap is not filled, and a player
  // without mails starts at 1.
  for (const Value& m : mails.value()) next = std::max(next, IntOf(m, mf::mailId) + 1);
  auto added = c.world.AddRecord(player, kind::Mail,
                                 NewMail(next, std::string(title), std::string(content), std::string(attachment),
                                         core::WallClock::Default().NowUnixSeconds()));
  if (!added) return core::Fail(added.error());
  Value update = Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)},
                        {"subFunc", Value(kind::Mail)},
                        {"NetGroup", Value::MakeList()}});
  // The update carries the record AddRecord returned, not the one passed to it.
  update.AsMap().Get("NetGroup")->AsList().push_back(added.value());
  // The player who sent the command gets the update among its replies; another player's goes out
  // as a push.
  if (player == c.playerId)
    c.Reply(update);
  else
    c.Push(player, update);
  return {};
}

void RegisterMail(CommandTable& table) {
  table.Register(ml::kReadRequest, Read);
  table.Register(ml::kDeleteRequest, Delete);
}

}  // namespace devstack
