// The core's command handlers and the initial player-state sync of the game server.
#include "devstack/GameCommands.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/Json.h"
#include "core/Logger.h"
#include "devstack/Friends.h"
#include "devstack/StageFight.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace devstack {

namespace Func = game::rules::Func;
namespace ReplyFunc = game::rules::ReplyFunc;

using core::Value;

Value Table(std::initializer_list<std::pair<std::string_view, Value>> members) {
  Value table = Value::MakeMap();
  for (const auto& [name, value] : members) table.AsMap().Set(name, value);
  return table;
}

// Encodes the table twice: the dialect's encoder serves only as a check that the table can be
// sent, and its text is dropped; the text returned comes from ToJson.
std::string ReplyText(const Value& table) {
  // Texts go as UTF-8, as a game server sends them: the wire dialect reads a \u escape as an entity ("&#x4e2d;"),
  // which a label would show as it stands.
  auto text = net::JsonCodec::Encode(table);
  if (!text) {
    core::Logger::LogError("game server: reply not encodable: " + text.error());
    // Written by hand so that a failure cannot lead back into the encoder. The caller gets a valid
    // reply text in either case.
    return "{\"ret\":" + std::to_string(kRetServerError) + "}";
  }
  return core::ToJson(table);
}

// Out-of-range values are refused, not cut: 5 and 5.0 read as 5, while 5.5 and 3000000000 read as
// 0 and mark the misfit. Handlers that would act on the 0 should test Misfit() first.
int32_t CommandContext::Int(std::string_view member) const {
  const Value* value = request.AsMap().Get(member);
  if (!value) return 0;
  // Whole numbers only: the dialect decodes every number as a double, the strict reading as an integer.
  std::optional<int32_t> number;
  if (value->IsIntegral()) {
    if (auto wide = value->ToInt64(); wide && *wide >= INT32_MIN && *wide <= INT32_MAX)
      number = static_cast<int32_t>(*wide);
  } else if (value->kind() == Value::Kind::Double || value->kind() == Value::Kind::Float) {
    // The fallback 0.5 is a fraction on purpose: a value that cannot be converted fails the
    // whole-number test below and ends as a misfit.
    const double d = value->ToDouble().value_or(0.5);
    if (d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) number = static_cast<int32_t>(d);
  }
  // Only the first misfit is kept. The method is const, so misfit_ has to be mutable.
  if (!number && misfit_.empty()) misfit_ = std::string(member);
  return number.value_or(0);
}

std::string CommandContext::Text(std::string_view member) const {
  const Value* value = request.AsMap().Get(member);
  if (!value) return {};
  if (!value->IsString()) {
    if (misfit_.empty()) misfit_ = std::string(member);
    return {};
  }
  return value->AsString();
}

void CommandContext::Reply(Value table) {
  if (!table.AsMap().Contains("ret")) {
    // Builds a new table with "ret" set ahead of the other members, instead of adding it to the
    // end of the given one.
    Value withRet = Value::MakeMap();
    withRet.AsMap().Set("ret", Value(0));
    for (const auto& [key, value] : table.AsMap()) withRet.AsMap().Set(key, value);
    table = withRet;
  }
  replies.push_back(ReplyText(table));
}

// Encoded at once, so later changes to the table do not reach the push. It is kept apart from
// `replies`, and RunAsOne discards it if the command fails.
void CommandContext::Push(int64_t player, Value table) {
  if (!table.AsMap().Contains("ret")) table.AsMap().Set("ret", Value(0));
  pushes.emplace_back(player, ReplyText(table));
}

// Only queues a refusal that repeats the request's func; it does not undo anything. A handler that
// returns an ok status afterwards keeps what it has written so far, so refuse before the first
// write, or return a failed status.
void CommandContext::Error(int32_t ret) {
  replies.push_back(ReplyText(Table({{"ret", Value(ret)}, {"func", Value(Int("func"))}})));
}

// The hooks, the handler and `finish` run inside the same transaction, so a failure in any of
// them, even in `finish` after a successful handler, rolls back the whole command.
core::Status RunAsOne(const CommandTable& table, const CommandHandler& handler, CommandContext& c,
                      const std::function<core::Status()>& finish) {
  auto status = c.world.Transaction([&]() -> core::Status {
    if (auto done = table.Run(handler, c); !done) return done;
    return finish ? finish() : core::Status{};
  });
  if (!status) {
    // The replies queued so far describe changes that no longer exist, so they must go before the
    // one error is added.
    c.replies.clear();
    c.pushes.clear();
    c.Error(kRetServerError);
  }
  return status;
}

void CommandContext::UpdateRecord(std::string_view kind, const Value& record, std::string_view changeMask) {
  Value sent = record;
  if (!changeMask.empty()) {
    // The change list goes on a deep copy, so PRCMask is part of the message only and does not end
    // up in the caller's record.
    sent = record.CloneDeep();
    sent.AsMap().Set("PRCMask", Value(changeMask));
  }
  Reply(Table({{"func", Value(ReplyFunc::kCB_Update)}, {"subFunc", Value(kind)}, {"NetObject", sent}}));
}

void CommandContext::UpdateGroup(std::string_view kind, const std::vector<Value>& records) {
  Value list = Value::MakeList();
  for (const auto& record : records) list.AsList().push_back(record);
  Reply(Table({{"func", Value(ReplyFunc::kCB_Update)}, {"subFunc", Value(kind)}, {"NetGroup", list}}));
}

namespace {

// The claim comes first and the coins follow. A failed status after the claim rolls the claim back
// too, so a code is not used up without its payout. An unknown or used code is a normal refusal
// and returns ok.
core::Status GiftCode(CommandContext& c) {
  std::string code = c.Text("SN");
  int32_t coins = 0;
  auto claim = c.world.ClaimGiftCode(code, c.playerId, &coins);
  if (!claim) return core::Fail(claim.error());
  if (claim.value() == GameWorld::GiftClaim::Unknown) {
    c.Error(kRetGiftCodeUnknown);
    return {};
  }
  if (claim.value() == GameWorld::GiftClaim::Used) {
    c.Error(kRetGiftCodeUsed);
    return {};
  }
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  Value record = account.value();
  if (!record.IsMap()) return core::Fail("no account record");
  // A missing or unreadable "money" counts as 0. With 500 in the account and a code worth 200, 700
  // is stored.
  int32_t before =
      net::DynNetObject::ToInt(record.AsMap().Get("money") ? *record.AsMap().Get("money") : Value()).value_or(0);
  record.AsMap().Set("money", Value(before + coins));
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, record); !saved) return saved;
  // Sent after the save, with the change number 24 as text, so the client learns of the new coins
  // before the message below appears.
  c.UpdateRecord(kind::Account, record, std::to_string(kChangeCoins));
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value("MSG_GIFT_CODE_OK")},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
  return {};
}

}  // namespace

void RegisterCoreCommands(CommandTable& table) {
  table.Register(Func::kSendGiftCode, GiftCode);
}

void RegisterStageFightCommands(CommandTable& table, std::shared_ptr<StageFight> fights, StageSetupProvider setup,
                                int32_t beginFunc) {
  table.Register(beginFunc, [fights, setup](CommandContext& c) -> core::Status {
    // An empty provider is turned into a failed result, so it takes the same path as a setup that
    // was refused: a warning in the log and kRetBadCommand to the client.
    auto prepared = setup ? setup(c) : core::Result<StageFightSetup>(core::Fail("no stage setup"));
    if (!prepared) {
      core::Logger::LogWarning("game server: stage not started: " + prepared.error());
      c.Error(kRetBadCommand);
      return {};
    }
    // Set after the provider has run, so the fight belongs to the player who sent the command
    // whatever the provider filled in. Report looks it up by the same id.
    prepared.value().playerId = c.playerId;
    auto reply = fights->Begin(prepared.value());
    if (!reply) {
      core::Logger::LogWarning("game server: stage not started: " + reply.error());
      c.Error(kRetBadCommand);
      return {};
    }
    c.Reply(reply.value());
    return {};
  });
  table.Register(Func::kStageFightReport, [fights](CommandContext& c) -> core::Status {
    StageFight::Verdict verdict = fights->Report(c.playerId, c.request);
    // A negative ret means the report was refused and is passed on as the reply code. Otherwise
    // the client gets the values of the verdict, not those of its own report; for player 1001 the
    // RPCNetID is "9,1001".
    if (verdict.ret < 0) {
      c.Error(static_cast<int32_t>(verdict.ret));
      return {};
    }
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_PveResult)},
                   {"resultInfo", Table({{"RPCNetID", Value("9," + std::to_string(c.playerId))},
                                         {"battleId", Value(verdict.battleId)},
                                         {"star", Value(verdict.star)},
                                         {"result", Value(verdict.result)}})}}));
    return {};
  });
}

// Builds the texts without sending them and stops at the first failed read, so the caller gets the
// complete sync or an error, never a part of it.
core::Result<std::vector<std::string>> InitialSync(GameWorld& world, int64_t playerId, int64_t loginTime) {
  // Single-record kinds go as "NetObject" (and only when the player has one), the others as "NetGroup".
  struct KindRow {
    std::string_view name;
    bool single;
  };
  // The order of the rows is the order of the replies. A new kind must go before QuestReward,
  // which has to stay last. "LoginTime" is not a stored record: its row only marks where the time
  // is sent.
  static const KindRow kinds[] = {
      {kind::Account, true},  {kind::Partner, false}, {kind::Item, false},        {kind::QuestHis, false},
      {kind::Chapter, false}, {kind::Friend, false},  {kind::Ally, true},         {kind::AllyMember, true},
      {kind::Global, true},   {"LoginTime", true},    {kind::HuoDong, true},      {kind::HuFu, false},
      {kind::Stone, false},   {kind::Relic, false},   {kind::QuestReward, false},
  };
  constexpr size_t kItemsPerReply = 50;  // longer item lists continue as "ItemEx"
  std::vector<std::string> replies;
  for (const auto& row : kinds) {
    // The mails come with the player-state update of their kind (the client's login kinds have no mail), before
    // "QuestReward": the client takes that one as the end of the sync.
    if (row.name == kind::QuestReward) {
      auto mails = world.Records(playerId, kind::Mail);
      if (!mails) return core::Fail(mails.error());
      if (!mails.value().empty()) {
        Value list = Value::MakeList();
        for (const Value& mail : mails.value()) list.AsList().push_back(mail);
        replies.push_back(ReplyText(Table({{"ret", Value(0)},
                                           {"func", Value(ReplyFunc::kCB_Update)},
                                           {"subFunc", Value(kind::Mail)},
                                           {"NetGroup", list}})));
      }
    }
    if (row.name == "LoginTime") {
      replies.push_back(ReplyText(Table({{"ret", Value(0)},
                                         {"func", Value(ReplyFunc::kCB_Init)},
                                         {"subFunc", Value("LoginTime")},
                                         {"LoginTime", Value(loginTime)}})));
      continue;
    }
    auto records = world.Records(playerId, row.name);
    if (!records) return core::Fail(records.error());
    if (row.single) {
      // A single kind without a record sends nothing at all, while a group kind without records
      // still sends an empty list.
      if (records.value().empty()) continue;
      replies.push_back(ReplyText(Table({{"ret", Value(0)},
                                         {"func", Value(ReplyFunc::kCB_Init)},
                                         {"subFunc", Value(row.name)},
                                         {"NetObject", records.value().front()}})));
      continue;
    }
    const auto& all = records.value();
    size_t start = 0;
    // Runs at least once, which is what sends the empty group. Only items are split: 120 of them
    // go as "Item" with 50, then "ItemEx" with 50 and "ItemEx" with 20. For other kinds `end` is
    // the full size, so one pass is enough.
    do {
      size_t end = row.name == kind::Item ? std::min(all.size(), start + kItemsPerReply) : all.size();
      Value list = Value::MakeList();
      for (size_t i = start; i < end; ++i)
        list.AsList().push_back(row.name == kind::Partner  ? WholeGeneralRecord(all[i])
                                : row.name == kind::Friend ? WithCurrentProfile(world, all[i])
                                                           : all[i]);
      std::string_view name = start == 0 ? row.name : std::string_view("ItemEx");
      replies.push_back(ReplyText(Table(
          {{"ret", Value(0)}, {"func", Value(ReplyFunc::kCB_Init)}, {"subFunc", Value(name)}, {"NetGroup", list}})));
      start = end;
    } while (start < all.size());
  }
  return replies;
}

}  // namespace devstack
