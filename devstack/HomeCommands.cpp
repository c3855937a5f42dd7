// Main-screen commands of the game server: purchases, role creation, rename, head icon and settings.
#include "devstack/HomeCommands.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Json.h"
#include "core/Random.h"
#include "core/Utf.h"
#include "devstack/CommandHelpers.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/Purchases.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace rules = game::rules;
namespace Func = game::rules::Func;
namespace ReplyFunc = game::rules::ReplyFunc;
namespace SubFunc = game::rules::SubFunc;

namespace {

// Serves the main-screen requests: each handler checks the request, loads the account, changes it,
// saves it and then replies. Refusals the player can cause are sent to the client and return
// success, while a failed status is kept for reads and saves that go wrong. The purchase handlers
// rely on RollOverPurchases having run first, because they trust the day's counts they find and
// stamp them with the current game day.
int64_t Today() {
  return rules::GameDay(core::WallClock::Default().NowUnixSeconds());
}

// Buys one at a time because the price and the daily limit both depend on how many were bought
// before. It stops at the first purchase that the limit or the diamonds do not allow and keeps the
// earlier ones, so a request for ten may end with three made and three entries in each reply list.
core::Status BuyCoins(CommandContext& c, Value& account, int32_t count) {
  std::vector<int32_t> ns, costs, gains;
  int32_t vip = std::max(0, IntOf(account, acc::vip));
  int32_t level = IntOf(account, acc::LV);
  int32_t bought = std::max(0, NestedInt(account, acc::buyToday, std::to_string(rules::kBuyTypeCoins)));
  int64_t coins = IntOf(account, acc::money);
  for (int32_t i = 0; i < count; ++i) {
    if (bought >= rules::BuyCoinsDailyLimit(vip)) break;
    int32_t price = rules::BuyCoinsPrice(bought);
    if (!TakeDiamonds(account, price)) break;
    // One purchase in ten pays double.
    int32_t crit = core::Random::Default().NextInt(0, 10) == 0 ? 2 : 1;
    int32_t gained = rules::CoinsPerPurchase(level) * crit;
    // The count before this purchase, so the day's first one is listed as 0.
    ns.push_back(bought);
    costs.push_back(price);
    gains.push_back(gained);
    // The balance is stored as a 32-bit number, so it stops at INT32_MAX instead of wrapping.
    coins = std::min<int64_t>(coins + gained, INT32_MAX);
    ++bought;
  }
  // Not even one purchase was possible: the client gets result 1 and nothing is saved.
  if (ns.empty()) {
    c.Reply(Table(
        {{"func", Value(ReplyFunc::kCB_BuySystem)}, {"subFunc", Value(SubFunc::kCB_BuyCoins)}, {"result", Value(1)}}));
    return {};
  }
  account.AsMap().Set(acc::money, Value(static_cast<int32_t>(coins)));
  Nested(account, acc::buyToday).Set(std::to_string(rules::kBuyTypeCoins), Value(bought));
  // The day is stored with the counts so that RollOverPurchases can tell when they have gone
  // stale.
  account.AsMap().Set(kBuyDayMember, Value(Today()));
  if (auto saved = SaveAccount(c, account, Changes({kChangeCoins, kChangeDiamonds})); !saved) return saved;
  // One quest counter takes the number of purchases, the next one the coins they brought, doubled
  // ones included.
  c.CountQuest(game::rules::quest::kBuyCoins, static_cast<int32_t>(ns.size()));
  int64_t coinsBought = 0;
  for (int32_t gained : gains) coinsBought += gained;
  c.CountQuest(game::rules::quest::kCoinsBought, static_cast<int32_t>(std::min<int64_t>(coinsBought, INT32_MAX)));
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_BuySystem)},
                 {"subFunc", Value(SubFunc::kCB_BuyCoins)},
                 {"result", Value(0)},
                 {"ns", IntList(ns)},
                 {"needGMoneys", IntList(costs)},
                 {"getMoneys", IntList(gains)}}));
  return {};
}

core::Status BuyStamina(CommandContext& c, Value& account) {
  int32_t vip = std::max(0, IntOf(account, acc::vip));
  int32_t bought = std::max(0, NestedInt(account, acc::buyToday, std::to_string(rules::kBuyTypeStamina)));
  // The order matters: the limit is tested first, so no diamonds are taken once the day's
  // purchases are used up.
  bool ok = bought < rules::BuyStaminaDailyLimit(vip) && TakeDiamonds(account, rules::BuyStaminaPrice(bought));
  if (!ok) {
    c.Reply(Table({{"func", Value(ReplyFunc::kCB_BuySystem)},
                   {"subFunc", Value(SubFunc::kCB_BuyStamina)},
                   {"result", Value(1)}}));
    return {};
  }
  int32_t stamina = NestedInt(account, acc::values, acc::staminaEntry);
  Nested(account, acc::values).Set(acc::staminaEntry, Value(stamina + rules::kStaminaPerPurchase));
  Nested(account, acc::buyToday).Set(std::to_string(rules::kBuyTypeStamina), Value(bought + 1));
  account.AsMap().Set(kBuyDayMember, Value(Today()));
  if (auto saved = SaveAccount(c, account, Changes({kChangeStamina, kChangeDiamonds})); !saved) return saved;
  c.CountQuest(game::rules::quest::kBuyStamina, 1);
  c.Reply(Table(
      {{"func", Value(ReplyFunc::kCB_BuySystem)}, {"subFunc", Value(SubFunc::kCB_BuyStamina)}, {"result", Value(0)}}));
  return {};
}

core::Status BuyCurrency(CommandContext& c) {
  int32_t type = c.Int("buyType");
  int32_t count = c.Int("buyCount");
  // Coins are sold singly or by ten and stamina singly; other combinations are refused before the
  // account is read.
  bool valid =
      (type == rules::kBuyTypeCoins && (count == 1 || count == 10)) || (type == rules::kBuyTypeStamina && count == 1);
  if (!valid) {
    c.Error(kRetBadCommand);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  if (type == rules::kBuyTypeCoins) return BuyCoins(c, account.value(), count);
  return BuyStamina(c, account.value());
}

// A name is kept exactly as typed (it is data, never markup): trimmed of outer spaces, 1 to 12 characters,
// valid UTF-8 without control characters.
std::optional<std::string> CleanName(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The conversion serves two ends: it fails on invalid UTF-8, and it gives units from which
  // characters can be counted.
  auto wide = core::Utf8ToUtf16(text);
  // A name made only of spaces is empty after trimming and is refused.
  if (!wide || text.empty()) return std::nullopt;
  size_t characters = 0;
  for (char16_t u : wide.value()) {
    // Only spaces are trimmed above, so a tab at either end makes the name invalid instead of
    // being dropped.
    if (u < 0x20 || u == 0x7F) return std::nullopt;
    // Four letters and one emoji are six units but count as five characters, because the second
    // half of the pair is skipped.
    if (u < 0xDC00 || u > 0xDFFF) ++characters;  // a surrogate pair counts once
  }
  if (characters > kMaxNameCharacters) return std::nullopt;
  return std::string(text);
}

// A text member as the player typed it: the strict reading of the command, since the wire dialect's decoder
// keeps \u escapes as character references.
std::string TypedText(CommandContext& c, std::string_view member) {
  // Text that fails the strict parse, or is not an object, falls back to the command's own reading
  // below.
  auto strict = core::ParseJson(c.rawText);
  if (strict && strict.value().IsMap()) {
    const Value* v = strict.value().AsMap().Get(member);
    if (v && !v->IsString()) return c.Text(member);  // marks the command as not fitting
    // A missing member gives an empty string, which CleanName then refuses.
    return v ? v->AsString() : std::string();
  }
  return c.Text(member);
}

void Say(CommandContext& c, std::string_view messageKey) {
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value(messageKey)},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

// The name is judged before the account is loaded, so an invalid one never costs diamonds.
core::Status Rename(CommandContext& c) {
  auto name = CleanName(TypedText(c, "nickName"));
  if (!name) {
    c.Error(kRetNameInvalid);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  if (!TakeDiamonds(account.value(), rules::kRenameCost)) {
    c.Error(kRetNotEnoughDiamonds);
    return {};
  }
  account.value().AsMap().Set(acc::nickName, Value(*name));
  // Both the name and the diamonds changed, so both change numbers are reported.
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeName, kChangeDiamonds})); !saved) return saved;
  Say(c, "MSG_RENAME_OK");
  return {};
}

// False means either "not owned" or "could not be read". The error is written only on a failed
// read, so callers pass in a fresh status and look at it before treating false as a refusal.
bool OwnsGeneral(CommandContext& c, int32_t generalId, core::Status* error) {
  auto partners = c.world.Records(c.playerId, kind::Partner);
  if (!partners) {
    *error = core::Fail(partners.error());
    return false;
  }
  for (const Value& p : partners.value()) {
    if (p.IsMap() && IntOf(p, "partnerId") == generalId) return true;
  }
  return false;
}

// The head value keeps its other digits; digits 5 and 6 name the general (id - 1000).
int32_t PackHead(int32_t oldValue, int32_t generalId) {
  // Worked through with 1230045 and general 1007: the two digits are 23, removing them leaves
  // 1000045, and adding 7 x 10000 gives 1070045.
  int32_t keep = oldValue - ((oldValue / 10000) % 100) * 10000;
  // The id has to lie in 1000 to 1099, or the result would spill into the digits that are kept.
  return keep + (generalId - 1000) * 10000;
}

core::Status ChangeHeadIcon(CommandContext& c) {
  int32_t head = c.Int("headID");
  core::Status error;
  // The range test comes first, both to spare the lookup and because PackHead depends on it.
  if (head < 1000 || head > 1099 || !OwnsGeneral(c, head, &error)) {
    // An id out of range leaves the status untouched, so only a failed read is returned here;
    // everything else becomes the refusal below.
    if (!error) return error;
    c.Error(kRetHeadNotOwned);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  account.value().AsMap().Set(acc::headIcon, Value(PackHead(IntOf(account.value(), acc::headIcon), head)));
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeHead})); !saved) return saved;
  // The reply names the general's id, not the packed value stored in the account.
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_GeneralSystem)},
                 {"subFunc", Value(SubFunc::kCB_ChangeHeadIcon)},
                 {"headID", Value(head)}}));
  return {};
}

// Settings: 12 is the push switch (value 1: off), kept as bit 12 of the account's first flag word.
core::Status SettingChange(CommandContext& c) {
  int32_t type = c.Int("settingType");
  int32_t value = c.Int("settingValue");
  if (type != 12 || (value != 0 && value != 1)) {
    c.Error(kRetBadCommand);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  // Flag words hold 63 bits each and are numbered from 1: bit 12 falls in word 1 at position 12,
  // and bit 63 would open word 2 at position 0.
  std::string word = std::string(acc::Mask) + std::to_string(acc::kPushOffBit / 63 + 1);
  int64_t bits = 0;
  if (const Value* v = account.value().AsMap().Get(word)) {
    auto n = v->ToInt64();
    // A missing or unreadable word counts as no flags set.
    bits = n ? n.value() : 0;
  }
  int64_t bit = int64_t{1} << (acc::kPushOffBit % 63);
  // Only this one bit may change, since the same word also holds the flag that the role exists.
  bits = value ? (bits | bit) : (bits & ~bit);
  account.value().AsMap().Set(word, Value(bits));
  return SaveAccount(c, account.value(), Changes({kChangeSettings}));
}

// Role creation: the name, one of the two leaders and one of the two areas, once per player (bit 1 of the first
// flag word says the role exists). Every check comes before any change.
core::Status CreateRole(CommandContext& c) {
  auto name = CleanName(TypedText(c, "nickName"));
  const int32_t leader = c.Int("actorId");
  const int32_t area = c.Int("area");
  const bool known = (leader == rules::kFirstLeader || leader == rules::kSecondLeader) && (area == 0 || area == 1);
  if (!known || !name) {
    // When both the choice and the name are wrong, the choice is reported.
    c.Error(!known ? kRetBadCommand : kRetNameInvalid);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  const std::string word = std::string(acc::Mask) + "1";
  const Value* flags = a.AsMap().Get(word);
  int64_t bits = flags ? flags->ToInt64().value_or(0) : 0;
  if ((bits & kRoleCreatedBit) != 0) {
    c.Error(kRetRoleExists);
    return {};
  }
  core::Status lookup;
  // Looked up before the account is touched, so a failed read changes nothing, and a leader the
  // player already has is not added twice.
  bool owned = OwnsGeneral(c, leader, &lookup);
  if (!lookup) return lookup;
  a.AsMap().Set(word, Value(bits | kRoleCreatedBit));
  a.AsMap().Set(acc::nickName, Value(*name));
  a.AsMap().Set(acc::leaderKind, Value(leader == rules::kSecondLeader ? 1 : 0));
  a.AsMap().Set(acc::area, Value(area));
  a.AsMap().Set(acc::headIcon, Value(PackHead(IntOf(a, acc::headIcon), leader)));
  if (!owned) {
    // The leader is stored before the account with its role flag. If the account save then fails,
    // the role can be created again, and that attempt finds the leader owned.
    auto added = c.world.AddRecord(c.playerId, kind::Partner, NewGeneralRecord(leader));
    if (!added) return core::Fail(added.error());
    c.UpdateGroup(kind::Partner, {WholeGeneralRecord(added.value())});
  }
  if (auto saved = SaveAccount(c, a, Changes({kChangeName, kChangeHead})); !saved) return saved;
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_GeneralSystem)},
                 {"subFunc", Value(SubFunc::kCB_SelectActor)},
                 {"headIcon", Value(leader)},
                 {"nickname", Value(*name)}}));
  return {};
}

// The server-opening event: the client opens its panel, which fills itself.
core::Status ServerOpenEvent(CommandContext& c) {
  c.Reply(
      Table({{"func", Value(ReplyFunc::kCB_GeneralSystem)}, {"subFunc", Value(SubFunc::kCB_OpenServerOpeningPanel)}}));
  return {};
}

}  // namespace

// Runs ahead of each command, so the usual path is a quick return: no counts, or counts of the
// current day. It returns a failure only when the account cannot be read or saved.
core::Status RollOverPurchases(CommandContext& c) {
  auto read = c.world.Record(c.playerId, kind::Account);
  if (!read) return core::Fail(read.error());
  const Value* counts = read.value().IsMap() ? read.value().AsMap().Get(acc::buyToday) : nullptr;
  if (!counts || !counts->IsMap() || counts->AsMap().empty()) return {};
  const Value* day = read.value().AsMap().Get(kBuyDayMember);
  const int64_t today = Today();
  // A day that cannot be read becomes -1, which matches no current day, so its counts are cleared.
  if (day && day->ToInt64().value_or(-1) == today) return {};
  // The record is cloned so that the one just read stays as it is until the save.
  Value account = read.value().CloneDeep();
  account.AsMap().Set(kBuyDayMember, Value(today));
  // Counts without their day (a world made before the day was kept) are taken as today's.
  if (!day) return c.world.SaveRecord(c.playerId, kind::Account, account);
  // The empty map clears coin and stamina counts together, and with them the daily limits and
  // prices start over.
  account.AsMap().Set(acc::buyToday, Value::MakeMap());
  return SaveAccount(c, account, "");
}

void RegisterHomeCommands(CommandTable& table) {
  // Without this step a limit reached yesterday would still hold today, and the next purchase
  // would stamp the old counts with the new day.
  table.AddBefore(RollOverPurchases);
  table.Register(Func::kRequestBuyCurrency, BuyCurrency);
  table.Register(Func::kSendCreateRole, CreateRole);
  table.Register(Func::kRequestServerOpenEvent, ServerOpenEvent);
  table.Register(Func::kSendRename, Rename);
  table.Register(Func::kRequestChangeHeadIcon, ChangeHeadIcon);
  table.Register(Func::kSendSettingChange, SettingChange);
}

}  // namespace devstack
