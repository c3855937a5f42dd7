// The game server's chat (1800): checks, recipients by channel, and the chat object each of them receives.
#include "devstack/Chat.h"

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ChatRules.h"
#include "game/rules/CommandIds.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;
namespace chat = game::rules::chat;
namespace field = chat::field;

// An account that is no table, or a nickname that is no text, gives an empty string, so the name
// members of a chat object stay texts whatever the record holds.
std::string NameOf(const Value& account) {
  const Value* name = account.IsMap() ? account.AsMap().Get(acc::nickName) : nullptr;
  return name && name->IsString() ? name->AsString() : std::string();
}

// Every player of the world, in id order.
std::vector<int64_t> AllPlayers(GameWorld& world) {
  std::vector<int64_t> out;
  // The loop below ends at the first step that yields no row, so an empty table gives an empty
  // list.
  SqlStatement s(world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  while (s.Step() == SQLITE_ROW) out.push_back(s.Int(0));
  return out;
}

// The sender's position in the alliance (0 when the alliance table is missing or lists no such member).
int32_t AlliancePosition(GameWorld& world, int64_t player) {
  SqlStatement s(world.Database(), "SELECT position FROM alliance_members WHERE player_id = ?1");
  s.Bind(1, player);
  return s.Step() == SQLITE_ROW ? static_cast<int32_t>(s.Int(0)) : 0;
}

// Answers with a tip message instead of an error code. Send then returns an empty status, having
// charged nothing and left the sender's last second as it was.
void TooFast(CommandContext& c) {
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value(kMsgChatTooFast)},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

}  // namespace

// A private line goes to both ends, so the sender gets its own copy back. A world line takes the
// player list as it is, while the other channels compare one member of each player's account with
// the sender's.
std::vector<int64_t> Chat::Recipients(CommandContext& c, int32_t msgType, const Value& account, int64_t target) {
  if (msgType == chat::kPrivate) return target == c.playerId ? std::vector{target} : std::vector{c.playerId, target};
  std::vector<int64_t> out;
  for (int64_t player : AllPlayers(c.world)) {
    if (msgType == chat::kWorld) {
      out.push_back(player);
      continue;
    }
    // A player whose account cannot be read is passed over, so one bad record does not stop the
    // line for the rest.
    auto other = c.world.Record(player, kind::Account);
    if (!other || !other.value().IsMap()) continue;
    // IntOf reads a missing member as 0, so a sender without an alliance would match everybody
    // else without one; Send refuses such a line before it gets here.
    const std::string_view member = msgType == chat::kAlliance ? acc::allyId : acc::area;
    if (IntOf(other.value(), member) == IntOf(account, member)) out.push_back(player);
  }
  return out;
}

core::Status Chat::Send(CommandContext& c) {
  const int32_t msgType = c.Int(chat::request::msgType);
  const std::string text = c.Text(chat::request::msg);
  const int32_t targetUid = c.Int(chat::request::targetUID);
  (void)c.Text(chat::request::toNickName);  // read for its type only
  // The request's members are read before this check, so a wrong type in one of them stops the
  // line before any record is loaded.
  if (!c.Misfit().empty()) return {};
  // The comma form queues the refusal and returns an empty status: a refused line is an answered
  // command, and core::Fail is left for records that cannot be read or saved.
  if (!chat::PlayerMaySend(msgType)) return c.Error(kRetChatBadChannel), core::Status{};
  if (!chat::AcceptableChatText(text)) return c.Error(kRetChatBadText), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  if (msgType == chat::kWorld && IntOf(account.value(), acc::LV) < chat::kWorldChatLevel)
    return c.Error(kRetChatLowLevel), core::Status{};
  std::string targetName;
  if (msgType == chat::kPrivate) {
    if (targetUid <= 0 || targetUid == c.playerId) return c.Error(kRetChatNoTarget), core::Status{};
    // Loading the record proves that the target exists and supplies the name shown, whatever name
    // the request carried.
    auto target = c.world.Record(targetUid, kind::Account);
    if (!target || !target.value().IsMap()) return c.Error(kRetChatNoTarget), core::Status{};
    targetName = NameOf(target.value());
  }
  if (msgType == chat::kAlliance && IntOf(account.value(), acc::allyId) == 0)
    return c.Error(kRetChatNoAlliance), core::Status{};

  const int64_t now = now_();
  // Held to the end of Send, across the delivery too: it covers lastSent_ and the counters in
  // NewMessage. std::mutex is not recursive, so deliver_ must not call back into this Chat.
  std::lock_guard lock(lock_);
  // The clock counts whole seconds, so the gap is a multiple of 1000 ms: a last line at 100 and
  // one at 101 are 1000 ms apart. A player without an entry passes.
  if (auto last = lastSent_.find(c.playerId);
      last != lastSent_.end() && now * 1000 - last->second * 1000 < chat::kMinIntervalMs) {
    TooFast(c);
    return {};
  }
  // A world line past the day's free ones costs its price, unless free chat runs; charged with the day's count.
  if (msgType == chat::kWorld) {
    Value& a = account.value();
    const int32_t sent = NestedInt(a, acc::buyToday, chat::kWorldLinesEntry);
    // The effect's entry is an end time in seconds: with an end of 1000, a line at 999 is still
    // free and one at 1000 is not.
    const bool freeChat = NestedInt(a, acc::times, chat::kFreeChatEffect) - now >= 1;
    // The order of the tests matters, because TakeDiamonds changes the account when it succeeds;
    // it runs only for a line that has to be paid.
    if (sent >= chat::kFreeWorldLines && !freeChat && !TakeDiamonds(a, chat::kWorldLinePrice))
      return c.Error(kRetChatNoDiamonds), core::Status{};
    // Free lines count as well, so lines sent during free chat use up the day's free ones.
    Nested(a, acc::buyToday).Set(chat::kWorldLinesEntry, Value(sent + 1));
    if (auto saved = SaveAccount(c, a, Changes({kChangeDiamonds})); !saved) return saved;
  }
  // Set after the last refusal and the save, so a line that was turned down does not start the
  // interval.
  lastSent_[c.playerId] = now;
  // One member carries two meanings: the sender's alliance position on an alliance line, its camp
  // on the other channels.
  const int32_t camp =
      msgType == chat::kAlliance ? AlliancePosition(c.world, c.playerId) : IntOf(account.value(), acc::campSide);
  Value message = NewMessage(msgType, text, now);
  auto& m = message.AsMap();
  m.Set(field::senderId, Value(c.playerId));
  m.Set(field::senderName, Value(NameOf(account.value())));
  // Other channels send 0 here even when the request named a target.
  m.Set(field::targetId, Value(msgType == chat::kPrivate ? int64_t{targetUid} : int64_t{0}));
  m.Set(field::targetName, Value(targetName));
  m.Set(field::camp, Value(camp));
  m.Set(field::vipBadge, Value(IntOf(account.value(), acc::vip)));
  m.Set(field::areaId, Value(IntOf(account.value(), acc::area)));
  // Written out once; each recipient gets the same text.
  const std::vector<std::string> texts{ReplyText(message)};
  size_t reached = 0;
  for (int64_t player : Recipients(c, msgType, account.value(), targetUid))
    if (deliver_(player, texts)) ++reached;
  // The line itself is a player's text: only its channel and size are logged.
  core::Logger::LogInfo("chat: channel " + std::to_string(msgType) + ", " + std::to_string(text.size()) + " bytes to " +
                        std::to_string(reached) + " online");
  return {};
}

// Callers hold lock_, because both counters move here. The defaults describe a line from the
// server, with sender 0 and empty names, and Send overwrites them with the player's data.
Value Chat::NewMessage(int32_t msgType, const std::string& text, int64_t now) {
  return Table({{field::RPCNetID, Value("chat_" + std::to_string(nextId_++))},
                {field::ClassID, Value(chat::kChatClassId)},
                {field::msgType, Value(msgType)},
                {field::msg, Value(text)},
                {field::senderId, Value(0)},
                {field::senderName, Value("")},
                {field::targetId, Value(0)},
                {field::targetName, Value("")},
                {field::camp, Value(0)},
                {field::titleCode, Value(0)},
                {field::vipBadge, Value(0)},
                {field::isSystem, Value(0)},
                {field::areaId, Value(0)},
                {field::showInSystem, Value(0)},
                {field::msgSeq, Value(nextSeq_++)},
                {field::sortPriority, Value(0)},
                {field::sendTime, Value(now)}});
}

// Runs outside a command, so it opens a transaction of its own for reading the players; Broadcast
// relies on its caller's.
size_t Chat::Announce(GameWorld& world, const std::string& text) {
  std::vector<int64_t> players;
  (void)world.Transaction([&]() -> core::Status {
    players = AllPlayers(world);
    return {};
  });
  std::vector<std::string> texts;
  {
    // The lock covers the numbering and ends with this block, so slow deliveries do not hold up
    // other senders.
    std::lock_guard lock(lock_);
    Value message = NewMessage(chat::kMarquee, text, now_());
    message.AsMap().Set(field::isSystem, Value(1));
    texts.push_back(ReplyText(message));
  }
  size_t reached = 0;
  for (int64_t player : players)
    if (deliver_(player, texts)) ++reached;
  core::Logger::LogInfo("chat: a notice of " + std::to_string(text.size()) + " bytes to " + std::to_string(reached) +
                        " online");
  return reached;
}

// Takes the channel as given and applies none of Send's checks, interval or price.
size_t Chat::Broadcast(CommandContext& c, int32_t msgType, const std::string& text) {
  std::vector<std::string> texts;
  {
    std::lock_guard lock(lock_);
    Value message = NewMessage(msgType, text, now_());
    message.AsMap().Set(field::isSystem, Value(1));
    texts.push_back(ReplyText(message));
  }
  size_t reached = 0;
  for (int64_t player : AllPlayers(c.world))
    if (deliver_(player, texts)) ++reached;
  return reached;
}

void RegisterChat(CommandTable& table, std::shared_ptr<Chat> chat) {
  // The handler shares ownership, so the chat lives at least as long as its registration.
  table.Register(chat::kSendFunc, [chat](CommandContext& c) { return chat->Send(c); });
}

}  // namespace devstack
