// Player-state sync: the initial snapshot kinds (func 1) and the incremental update kinds (func 2).
#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/rules/SoulRules.h"

namespace game::protocol {

using core::Value;
using net::DynNetGroup;
using net::DynNetObject;
namespace soul = rules::soul;

namespace {

using KindTable = std::pair<std::string_view, void (ProcessNetwork::*)(const Value&)>;

// Yields null when the value is not a map, the id is absent or the entry is not a record, so
// callers need a single null check. The pointer is borrowed: use it before the entry that holds
// the record is erased.
DynNetObject* MapGet(const Value& map, int32_t id) {
  if (!map.IsMap()) return nullptr;
  const Value* v = map.AsMap().Get(id);
  return v ? net::AsRecord(*v) : nullptr;
}

}  // namespace

// These sixteen names match the handler table in CB_Init; a kind added to one has to be added to
// the other. The views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> ProcessNetwork::InitKinds() {
  return {"Account", "Partner",    "Item",   "ItemEx",    "QuestHis", "Chapter", "Friend", "QuestReward",
          "Ally",    "AllyMember", "Global", "LoginTime", "HuoDong",  "HuFu",    "Stone",  "Relic"};
}

// Holds the same eighteen names as the table in CB_Update. Mail and the three war kinds occur only
// here, while ItemEx and LoginTime occur only among the snapshot kinds.
std::vector<std::string_view> ProcessNetwork::UpdateKinds() {
  return {"Account", "Partner",    "Item",  "QuestHis", "Chapter",     "Friend",       "QuestReward",
          "Ally",    "AllyMember", "Mail",  "HuoDong",  "AllyWarArea", "AllyWarActor", "CountryWarActor",
          "Global",  "HuFu",       "Stone", "Relic"};
}

// Picks the handler by an exact, case-sensitive match of the reply's subFunc against the table.
// The reply must be a map, since it is read as one without a test. An unknown kind changes nothing
// and leaves just the log line.
void ProcessNetwork::RunKind(std::string_view op, const Value& reply,
                             std::span<const std::pair<std::string_view, KindHandler>> kinds) {
  const Value* sub = reply.AsMap().Get(member::subFunc);
  // A missing or non-string subFunc becomes an empty kind, which ends the method after logging.
  std::string kind = sub && sub->IsString() ? sub->AsString() : "";
  // Each reply is logged at warning level, ordinary ones included. For kind "Item" from CB_Init
  // the text is "CB_Init:Item"; a reply without a kind logs the bare prefix.
  core::Logger::LogWarning(std::string(op) + kind);
  if (kind.empty()) return;
  for (const auto& [name, handler] : kinds) {
    if (name == kind) {
      (this->*handler)(reply);
      return;
    }
  }
}

void ProcessNetwork::CB_Init(const Value& reply) {
  // Built once on the first call. The names are unique, so the order of rows does not affect which
  // handler runs.
  static const std::pair<std::string_view, KindHandler> kinds[] = {
      {"Account", &ProcessNetwork::Init_Account},   {"Partner", &ProcessNetwork::Init_Partner},
      {"Item", &ProcessNetwork::Init_Item},         {"ItemEx", &ProcessNetwork::Init_ItemEx},
      {"QuestHis", &ProcessNetwork::Init_QuestHis}, {"Chapter", &ProcessNetwork::Init_Chapter},
      {"Friend", &ProcessNetwork::Init_Friend},     {"QuestReward", &ProcessNetwork::Init_QuestReward},
      {"Ally", &ProcessNetwork::Init_Ally},         {"AllyMember", &ProcessNetwork::Init_AllyMember},
      {"Global", &ProcessNetwork::Init_Global},     {"LoginTime", &ProcessNetwork::Init_LoginTime},
      {"HuoDong", &ProcessNetwork::Init_HuoDong},   {"HuFu", &ProcessNetwork::Init_HuFu},
      {"Stone", &ProcessNetwork::Init_Stone},       {"Relic", &ProcessNetwork::Init_Relic},
  };
  RunKind("CB_Init:", reply, kinds);
}

void ProcessNetwork::CB_Update(const Value& reply) {
  static const std::pair<std::string_view, KindHandler> kinds[] = {
      {"Account", &ProcessNetwork::Update_Account},
      {"Partner", &ProcessNetwork::Update_Partner},
      {"Item", &ProcessNetwork::Update_Item},
      {"QuestHis", &ProcessNetwork::Update_QuestHis},
      {"Chapter", &ProcessNetwork::Update_Chapter},
      {"Friend", &ProcessNetwork::Update_Friend},
      {"QuestReward", &ProcessNetwork::Update_QuestReward},
      {"Ally", &ProcessNetwork::Update_Ally},
      {"AllyMember", &ProcessNetwork::Update_AllyMember},
      {"Mail", &ProcessNetwork::Update_Mail},
      {"HuoDong", &ProcessNetwork::Update_HuoDong},
      {"AllyWarArea", &ProcessNetwork::Update_AllyWarArea},
      {"AllyWarActor", &ProcessNetwork::Update_AllyWarActor},
      {"CountryWarActor", &ProcessNetwork::Update_CountryWarActor},
      {"Global", &ProcessNetwork::Update_Global},
      {"HuFu", &ProcessNetwork::Update_HuFu},
      {"Stone", &ProcessNetwork::Update_Stone},
      {"Relic", &ProcessNetwork::Update_Relic},
  };
  RunKind("CB_Update:", reply, kinds);
}

// ---- store patterns ----

core::Ref<DynNetObject> ProcessNetwork::SingleRecord(const Value& reply, std::string_view key) {
  const Value* table = reply.AsMap().Get(member::NetObject);
  if (!table) return {};
  auto record = DynNetObject::MergeOrCreate(*table);
  if (record) global_.SetObject(key, Value(record));
  return record;
}

// Replaces both stored objects with new ones, so code still holding the earlier group or map no
// longer sees what arrives. MergingMap is the variant that keeps those holders current.
void ProcessNetwork::FreshMap(const Value& reply, std::string_view groupKey, std::string_view mapKey,
                              std::string_view idField) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  global_.SetObject(groupKey, Value(group));
  Value map = Value::MakeMap();
  // The map is an index by id over the records the group lists, so both lead to the same objects.
  // Records without idField fall under key 0.
  for (const auto& record : group->mDatas) map.AsMap().Set(record->GetInt(idField, 0), Value(record));
  global_.SetObject(mapKey, map);
}

// A snapshot after a reconnect is the whole truth: the stored group and map objects are refilled in place (their
// holders keep valid references) instead of keeping records the server no longer has and missing new ones.
void ProcessNetwork::MergingMap(const Value& reply, std::string_view groupKey, std::string_view mapKey,
                                std::string_view idField, bool fillPartner) {
  // A snapshot without its group stores nothing: the generals already held stay.
  if (!reply.IsMap() || !reply.AsMap().Contains(member::NetGroup)) return;
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Derived fields are filled before the records enter the stored map, so whoever reads the map
  // finds them complete.
  if (fillPartner) {
    for (const auto& record : group->mDatas) Call("FillPartnerDerivedFields", {Value(record)});
  }
  Value map = StoredMap(mapKey);
  auto storedGroup = StoredGroup(groupKey);
  // Refilling in place needs both objects. If either is missing, both are built anew, which keeps
  // the group and the map describing the same set of records.
  if (map.IsMap() && storedGroup) {
    // Clearing comes before adding so that records absent from the snapshot disappear: with 1, 2
    // and 3 stored and 2 and 4 received, 2 and 4 remain.
    map.AsMap().Clear();
    storedGroup->Clear(false);
    storedGroup->Add(*group);
  } else {
    map = Value::MakeMap();
    global_.SetObject(groupKey, Value(group));
  }
  // Shared by both branches: fills either the emptied stored map or the new one.
  for (const auto& record : group->mDatas) map.AsMap().Set(record->GetInt(idField, 0), Value(record));
  // Needed for the newly made map; after an in-place refill it stores the same map again.
  global_.SetObject(mapKey, map);
}

// Brings a stored map, and its group if groupKey names one, in line with an update. The result is
// true only if at least one unknown id was added; removals and changes to known records do not
// count. Without a stored map nothing happens and the result is false.
bool ProcessNetwork::ApplyToMap(const DynNetGroup& group, std::string_view mapKey, std::string_view groupKey,
                                std::string_view idField, const std::function<bool(const DynNetObject&)>& removed,
                                bool addRemoved) {
  // The map is changed through this Value and never written back, so the method relies on the
  // Value sharing its map with the store.
  Value map = StoredMap(mapKey);
  if (!map.IsMap()) return false;
  // An empty groupKey means only the map is maintained, as the mail, HuFu, stone and relic updates
  // ask for.
  auto storedGroup = groupKey.empty() ? core::Ref<DynNetGroup>() : StoredGroup(groupKey);
  bool added = false;
  for (const auto& record : group.mDatas) {
    int32_t id = record->GetInt(idField, 0);
    // A known id that is not removed matches neither branch below. Its entry is left alone, which
    // relies on FromReply having merged the new values into the record already held.
    bool known = map.AsMap().Contains(id);
    if (known && removed && removed(*record)) {
      // The group is given the record found in the map, so this lookup has to come before the
      // Erase, which drops the entry.
      if (auto* old = MapGet(map, id); old && storedGroup) storedGroup->Remove(old);
      map.AsMap().Erase(id);
    } else if (!known && (addRemoved || !(removed && removed(*record)))) {
      map.AsMap().Set(id, Value(record));
      if (storedGroup) storedGroup->Add(record);
      added = true;
    }
  }
  return added;
}

// Does nothing for a panel that exists but is hidden; use it for work that matters only while the
// panel is visible.
void ProcessNetwork::CallIfShown(std::string_view panel, std::string_view member, std::vector<Value> args) {
  if (host_.IsPanelShown(panel)) host_.CallPanel(panel, member, args);
}

// Reaches a panel that exists even while it is hidden, for changes it would otherwise miss until
// it is shown again.
void ProcessNetwork::CallIfCached(std::string_view panel, std::string_view member, std::vector<Value> args) {
  if (host_.HasPanel(panel)) host_.CallPanel(panel, member, args);
}

// Run after Init_Item and again after each Init_ItemEx, so hints based on the item map are worked
// out anew as further parts of the bag arrive.
void ProcessNetwork::ItemFollowUps() {
  for (const char* op :
       {"RefreshPartnerDevelopHints", "RefreshLineupEquipRelicHints", "RefreshBagRedDot", "CountNewUsableItems",
        "RefreshTokenItemHints", "RefreshServerOpeningRedDots", "RefreshSevenDayRedDots"}) {
    Call(op);
  }
}

// Combines the ally checks into one 0 or 1 stored under AllyRedDot. Snapshots and ally updates ask
// for six checks; the account's change 23 asks for the first four.
void ProcessNetwork::AllyRedDot(bool sixChecks) {
  std::vector<std::pair<const char*, std::vector<Value>>> checks = {
      {"CheckAllyApplicantsRedDot", {}},
      {"CheckAllyBossRedDot", {Value(0)}},
      {"CheckAllyBossDamageRewardRedDot", {}},
      {"CheckAllyBossKillRewardRedDot", {Value(0)}},
  };
  if (sixChecks) {
    checks.push_back({"CheckAllySkillRedDot", {}});
    checks.push_back({"CheckAllyDailyCountRedDot", {}});
  }
  int32_t dot = 0;
  // The first check that reports true ends the loop, so the later ones may not run at all. A check
  // placed here must not be needed for its side effects.
  for (auto& [name, args] : checks) {
    if (Truthy(Call(name, args))) {
      dot = 1;
      break;
    }
  }
  global_.SetInt(store::AllyRedDot, dot);
}

// Works out ShareEnabled from the stored global record, so the record has to be in the store
// before this is called; Init_Global keeps that order.
void ProcessNetwork::ShareSwitch() {
  auto record = StoredRecord(store::GlobalRecord);
  // With no record the bits default to 1, while a record lacking the field gives 0, which switches
  // sharing off.
  int32_t bits = record ? record->GetInt(field::switchBits, 0) : 1;
  bool on = (bits & kShareSwitchBit) > 0;
  // The package name can only switch sharing off, never on, and is looked at on Android alone.
  if (on && host_.IsAndroid()) {
    std::string package = host_.GetPackageName();
    for (const auto& marker : shareBlockedChannels) {
      // Markers match anywhere within the package name. Empty markers are skipped because an empty
      // string is found in every name and would switch sharing off for all packages.
      if (!marker.empty() && package.find(marker) != std::string::npos) on = false;
    }
  }
  SetBool(store::ShareEnabled, on);
}

// ---- initial snapshot ----

void ProcessNetwork::Init_Account(const Value& reply) {
  // The account's level is taken from the merged record. Without a record only the delayed red-dot
  // refresh below still happens.
  if (auto record = SingleRecord(reply, store::AccountRecord)) {
    int32_t level = record->GetInt(rules::account::LV, 0);
    // The host is told level and head icon only when flag 0 of the Mask words is set; a missing
    // mask counts as not set.
    if (record->GetFlagInWords(field::Mask, 0, false)) {
      host_.SetLoginedAccountLvAndHeadicon(
          level, record->GetInt(field::leaderKind, 0) != 0 ? rules::kSecondLeader : rules::kFirstLeader, 0, 0);
    }
    // Gives LevelUpCheck its starting point. Logging in at level 12 stores 12, so a later check at
    // 12 shows nothing and one at 13 opens the popup.
    global_.SetInt(store::LastShownLevel, level);
  }
  CallDelayed("RefreshAllRedDots", 0.1f);
}

void ProcessNetwork::Init_Partner(const Value& reply) {
  // The final true has FillPartnerDerivedFields run on each general. A reply without its group
  // leaves the stored generals alone, yet the two calls below still run.
  MergingMap(reply, store::PartnerGroup, store::PartnerMap, field::partnerId, true);
  CallDelayed("UpdateLoginAccountInfo", 0.5f);
  Call("RefreshLineupEquipRelicHints");
}

void ProcessNetwork::Init_Item(const Value& reply) {
  // Starts the bag over: the earlier group and map are replaced, and Init_ItemEx then appends to
  // these.
  FreshMap(reply, store::ItemGroup, store::ItemMap, field::itemId);
  ItemFollowUps();
}

// Continues the item snapshot, so it adds to the stored bag instead of replacing it. The Item part
// should therefore be handled first: an Item reply that came later would replace what was gathered
// here.
void ProcessNetwork::Init_ItemEx(const Value& reply) {
  auto storedGroup = StoredGroup(store::ItemGroup);
  Value map = StoredMap(store::ItemMap);
  if (!storedGroup || !map.IsMap()) {
    // A continuation without its start: keep it as the start.
    FreshMap(reply, store::ItemGroup, store::ItemMap, field::itemId);
  } else {
    auto group = DynNetGroup::FromReply(reply, member::NetGroup);
    // Group and map are extended together, since ApplyToMap later removes an item from both.
    storedGroup->Add(*group);
    for (const auto& record : group->mDatas) map.AsMap().Set(record->GetInt(field::itemId, 0), Value(record));
  }
  ItemFollowUps();
}

void ProcessNetwork::Init_QuestHis(const Value& reply) {
  // Only the group is kept, with no map by id, and it is replaced by each snapshot.
  global_.SetObject(store::QuestHisGroup, Value(DynNetGroup::FromReply(reply, member::NetGroup)));
}

void ProcessNetwork::Init_Chapter(const Value& reply) {
  // Has to precede the progress update, which is handed the group just stored.
  FreshMap(reply, store::ChapterGroup, store::ChapterMap, field::chapterId);
  Call("UpdateChapterProgress", {global_.GetObject(store::ChapterGroup, Value())});
}

void ProcessNetwork::Init_Friend(const Value& reply) {
  MergingMap(reply, store::FriendGroup, store::FriendMap, field::playerId, false);
  Call("RefreshFriendCounters");
}

void ProcessNetwork::Init_QuestReward(const Value& reply) {
  FreshMap(reply, store::QuestRewardGroup, store::QuestRewardMap, field::questRewardId);
  Call("RefreshQuestRewardRedDots");
  // Among the snapshot handlers only this one ends the host's waiting state, so the wait lasts
  // until the QuestReward snapshot has been handled, whatever else has arrived.
  host_.SetWaitingDataSyn(false);
}

void ProcessNetwork::Init_Ally(const Value& reply) {
  SingleRecord(reply, store::AllyRecord);
}

void ProcessNetwork::Init_AllyMember(const Value& reply) {
  SingleRecord(reply, store::AllyMemberRecord);
  // Runs after the member record is stored, so that checks reading it see the new state.
  AllyRedDot(true);
}

void ProcessNetwork::Init_Global(const Value& reply) {
  // A reply without a record leaves everything as it was, including GlobalRecordReady.
  if (!reply.AsMap().Contains(member::NetObject)) return;
  auto record = SingleRecord(reply, store::GlobalRecord);
  if (record) CallIfCached(panel::PanelMainLeft, "ApplyServerGlobal", {Value(record)});
  // Reads the record back from the store, so it must stay below SingleRecord.
  ShareSwitch();
  // Without a merged record the new marks are switched off, whatever the stored record says.
  SetBool(store::newMarksEnabled, record && (record->GetInt(field::switchBits, 0) & kNewMarksSwitchBit) != 0);
  SetBool(store::GlobalRecordReady, true);
  Call("RefreshOpenPartners");
}

void ProcessNetwork::Init_LoginTime(const Value& reply) {
  // The login time lives on the global record, so it is kept only if that record is already
  // stored. LoginTimeReceived is set in either case.
  if (auto record = StoredRecord(store::GlobalRecord))
    record->SetInt(field::loginTime, IntMember(reply, member::LoginTime));
  global_.SetInt(store::LoginTimeReceived, 1);
  // Init_Global calls the same operation at once; here it waits one second.
  CallDelayed("RefreshOpenPartners", 1.0f);
}

void ProcessNetwork::Init_HuoDong(const Value& reply) {
  // Stored first, because the red-dot operations that follow are meant to work from the new
  // activity record.
  SingleRecord(reply, store::HuoDongRecord);
  Call("RefreshActivityRedDots");
  Call("RefreshServerOpeningRedDots");
  Call("RefreshSevenDayRedDots");
}

void ProcessNetwork::Init_HuFu(const Value& reply) {
  MergingMap(reply, store::HuFuGroup, store::HuFuMap, field::instanceId, false);
}

void ProcessNetwork::Init_Stone(const Value& reply) {
  MergingMap(reply, store::StoneGroup, store::StoneMap, field::instanceId, false);
}

void ProcessNetwork::Init_Relic(const Value& reply) {
  // A relic snapshot without its group keeps the stored relics; the hints are refreshed all the
  // same.
  MergingMap(reply, store::RelicGroup, store::RelicMap, field::instanceId, false);
  Call("RefreshRelicHints");
}

// ---- updates ----

void ProcessNetwork::Update_Account(const Value& reply) {
  const Value* table = reply.AsMap().Get(member::NetObject);
  // An update that arrives before the account snapshot is dropped whole: it is not even merged,
  // and no follow-up runs.
  if (!table || !StoredRecord(store::AccountRecord)) return;
  auto record = DynNetObject::MergeOrCreate(*table);
  // The merged record is passed on because its mask list tells AccountFollowUps which numbers
  // changed.
  if (record) AccountFollowUps(*record);
}

namespace {

// Tells AccountFollowUps how to carry out an action: run an operation, call a panel if it is
// shown, call it if it exists, or queue a call if it is shown now.
enum class Act { Op, Shown, Cached, ShownDelayed };
// For Op only target is read; member serves the three panel kinds and delay serves ShownDelayed
// alone. The views do not own their text, so they must refer to strings that live as long as the
// static table.
struct Action {
  Act kind;
  std::string_view target;  // operation or panel
  std::string_view member = {};
  float delay = 0;
};
// One row of the account table. It runs when always is set, when one of changes occurred, or when
// leader is set and the leader's general was found earlier in the same pass.
struct Step {
  std::vector<int32_t> changes;  // empty with `always`
  bool always = false;
  bool leader = false;  // also when the leader's general was found under change 4
  std::vector<Action> actions;
  // Names work that needs code rather than a plain call. AccountFollowUps compares it with fixed
  // names after the row's actions; an unknown name does nothing.
  std::string_view special = {};
};

Action Op(std::string_view name) {
  return {Act::Op, name};
}
// Without a member the panel's "Refresh" is called, which is why many rows name just the panel.
Action Shown(std::string_view panel, std::string_view member = "Refresh") {
  return {Act::Shown, panel, member};
}
Action Cached(std::string_view panel, std::string_view member) {
  return {Act::Cached, panel, member};
}
// The delay is in the units of CallPanelDelayed. Whether the panel is shown is tested when the
// call is queued.
Action ShownAfter(std::string_view panel, std::string_view member, float delay) {
  return {Act::ShownDelayed, panel, member, delay};
}

// The account's follow-ups by change number, in the order they run.
const std::vector<Step>& AccountSteps() {
  // Rows run from top to bottom. The Leader row must stay above the PanelMainMenu row, which reads
  // the flag it sets. Change 4 alone runs Leader, PanelMainLeft, PanelMainMenu if the general was
  // found, PanelLeaderGrowth, PanelActivityEntry, RefreshActivityRedDots and MartialSoul, in that
  // order.
  static const std::vector<Step> steps = {
      {{4}, false, false, {}, "Leader"},
      {{8}, false, false, {Op("RefreshOpenPartners")}},
      {{16}, false, false, {ShownAfter("PanelAllySkill", "Refresh", 0.5f)}},
      {{21}, false, false, {Cached("PanelDailyQuest", "RefreshTabRedDots")}},
      {{24},
       false,
       false,
       {Op("RefreshServerOpeningRedDots"), Op("RefreshSevenDayRedDots"), Shown("PopupBuyCoins"),
        Shown("PopupBuyStamina"), Shown(panel::PanelFriends, "RefreshVpState"),
        Shown("PanelAllyMain", "RefreshRedDots"), Shown("PanelArena"), Shown("PanelRobbery", "RefreshDailyCount"),
        Shown("PanelWhackAMole"), Shown("PanelStoneChapter"), Shown("OneStoneChapter"), Shown("PanelStoneBattle")}},
      {{23},
       false,
       false,
       {Op("RefreshVipRewardRedDot"), Op("RefreshServerOpeningRedDots"), Op("RefreshSevenDayRedDots"),
        Cached("PanelHeroShowcase", "RefreshMilestoneReward")},
       "AllyRedDot4"},
      {{42}, false, false, {Op("RefreshWeekWelfareRedDot")}},
      {{9, 16, 23, 25},
       false,
       false,
       {Op("RefreshPartnerDevelopHints"), ShownAfter("PanelPartnerMenu", "RefreshHintMarks", 0)}},
      {{4, 7, 8, 9, 10, 23}, false, false, {Shown("PanelMainLeft")}},
      {{8, 9, 16, 17, 23, 24}, false, false, {Shown(panel::ActivityBarPanel), Shown("PopupBuyStamina")}},
      {{8, 16, 17, 23}, false, false, {Shown(home::panel::MainCityPanel)}},
      {{23, 29}, false, false, {Shown("PanelDayLoginList")}},
      {{21}, false, false, {Shown(panel::ActivityBarPanel, "ActivityBarPanel.OnQuestPointsChanged")}},
      {{23, 25}, false, true, {Shown("PanelMainMenu")}},
      {{25}, false, false, {Shown("PanelFormation")}},
      {{9, 23}, false, false, {Shown("PanelCampaignChapters", "RefreshChapters")}},
      {{8, 21, 23}, false, false, {Shown("PanelChargeShop")}},
      {{4}, false, false, {Shown("PanelLeaderGrowth")}},
      {{24, 31}, false, false, {Shown("PanelAllyQuest")}},
      {{24}, false, false, {Shown("PanelWarStatus")}},
      {{23}, false, false, {Shown("PanelHeroVote", "RefreshVoteItemMarks")}},
      {{24},
       false,
       false,
       {Shown("PanelAllyWarBattlefield", "PanelAllyWarBattlefield.RefreshActivityMark"),
        Shown("PanelCountryWarField", "RefreshActivityMark"),
        Shown("PanelJingBiao", "PanelJingBiao.RefreshActivityEffect"),
        Shown("PanelKingTournamentEntry", "OnAccountChanged"), Shown("PanelServerOpenEvent"),
        Shown("PanelSevenDayEvent")}},
      {{}, true, false, {Shown("PanelActivityEntry")}},
      {{10, 28}, false, false, {}, "Retention"},
      {{16, 23, 25}, false, false, {Op("RefreshLineupEquipRelicHints")}},
      {{9}, false, false, {}, "LevelUp"},
      {{25}, false, false, {Op("RefreshFormationRedDot")}},
      {{9, 23, 24}, false, false, {Op("RefreshBagRedDot")}},
      {{16, 17, 23}, false, false, {Shown("PanelShop", "RefreshGoodsRows")}},
      {{9, 23},
       false,
       false,
       {Op("RefreshUndergroundArenaRedDot"), ShownAfter("PanelChallengeHub", "RefreshRedDots", 0.02f),
        ShownAfter("PanelHeroTrainingShow", "RefreshRedDots", 0.02f)}},
      {{8, 21, 23}, false, false, {Op("RefreshFirstChargeRedDot")}},
      {{23, 24}, false, false, {Op("RefreshArenaRewardRedDots")}},
      {{23}, false, false, {Op("RefreshStepRewardRedDot")}},
      {{7}, false, false, {Cached("OneChatMessage", "RefreshUnreadBadge")}},
      // The chat's world hint reads the day's lines and the diamonds a world line changes.
      {{21}, false, false, {Shown("PanelChat", "Refresh")}},
      {{24},
       false,
       false,
       {Op("RefreshQuestRewardRedDots"), Shown("PanelDailyQuest", "RefreshActivityPoints"),
        Shown("PopupQuestGoals", "Refresh")}},
      {{4, 8, 23, 24}, false, false, {Op("RefreshActivityRedDots")}},
      {{4, 23, 24}, false, false, {}, "MartialSoul"},
      {{24, 34}, false, false, {Op("RefreshRewardTableRedDot")}},
  };
  return steps;
}

}  // namespace

// Walks the whole table once for one account update, so the order of the follow-ups comes from the
// table and not from the order of the changes.
void ProcessNetwork::AccountFollowUps(const DynNetObject& account) {
  std::vector<int32_t> changes = account.GetMaskList();
  auto has = [&](int32_t n) { return std::find(changes.begin(), changes.end(), n) != changes.end(); };
  // Set by the Leader row and read by later rows of this same pass; it starts false for each
  // update.
  bool leader = false;
  for (const Step& step : AccountSteps()) {
    // A row runs once however many of its numbers match: changes 23 and 24 together run the
    // RefreshBagRedDot row once. An operation listed in two matching rows still runs twice, as
    // RefreshServerOpeningRedDots does for that pair.
    bool run = step.always || (step.leader && leader) || std::any_of(step.changes.begin(), step.changes.end(), has);
    if (!run) continue;
    for (const Action& action : step.actions) {
      switch (action.kind) {
        case Act::Op:
          Call(action.target);
          break;
        case Act::Shown:
          CallIfShown(action.target, action.member);
          break;
        case Act::Cached:
          CallIfCached(action.target, action.member);
          break;
        case Act::ShownDelayed:
          // Tested here because CallPanelDelayed is used directly, without CallIfShown.
          if (host_.IsPanelShown(action.target)) host_.CallPanelDelayed(action.target, action.member, action.delay, {});
          break;
      }
    }
    if (step.special == "Leader") {
      CallIfCached(panel::PanelMyPlayerInfo, "ShowNameWithTitle", {Value(account.GetString(field::name, ""))});
      // A leaderKind of 0 stands for the first leader, any other value for the second; the
      // constant is then used as the id in the partner map.
      int32_t leaderId = account.GetInt(field::leaderKind, 0) != 0 ? rules::kSecondLeader : rules::kFirstLeader;
      // MapGet also covers a partner map that is not stored yet; then the leader flag stays false
      // and change 4 does not refresh the main menu.
      if (DynNetObject* general = MapGet(StoredMap(store::PartnerMap), leaderId)) {
        Call("FillPartnerDerivedFields", {Value(core::Ref<DynNetObject>(general))});
        leader = true;
      }
    } else if (step.special == "AllyRedDot4") {
      // False leaves out the skill and daily-count checks.
      AllyRedDot(false);
    } else if (step.special == "Retention") {
      Call("RefreshRetentionRedDots");
      // This row runs for changes 10 and 28, but only 28 refreshes the event panel; both refresh
      // the red dots.
      if (has(28)) CallIfShown("PanelRetentionEvent", "Refresh");
      CallIfShown(panel::ActivityBarPanel, "RefreshHuoDonRedDot");
    } else if (step.special == "LevelUp") {
      LevelUpCheck();
    } else if (step.special == "MartialSoul") {
      MartialSoulHint();
    }
  }
}

void ProcessNetwork::LevelUpCheck() {
  // While the battle panel is shown the check is put off by 0.3 seconds at a time, so the popup
  // and its sound do not come up over a battle.
  if (host_.IsPanelShown(battle::keys::kSceneTemplate)) {
    CallDelayed("LevelUpCheck", 0.3f);
    return;
  }
  auto account = StoredRecord(store::AccountRecord);
  if (!account) return;
  int32_t level = account->GetInt(rules::account::LV, 0);
  // Shows nothing unless the level is above the last one shown. Change 9 by itself is therefore
  // not enough, and with nothing stored the comparison starts from 0.
  if (global_.GetInt(store::LastShownLevel, 0) >= level) return;
  Call("UpdateLoginAccountInfo");
  host_.PlaySoundSingle(kSoundLevelUp);
  host_.ShowPanel(panel::PopupLevelUp, PanelLayer::Popup, PanelPosition{0, 0, -1500});
  host_.LogAccount("levelup");
  // An extra event that is sent only if the check finds the level at exactly 5.
  if (level == 5) host_.LogAccount("step");
}

// Sets SoulUpgradeHint if some general in the lineup can have one of its beasts raised with the
// stock and coins the account holds now.
void ProcessNetwork::MartialSoulHint() {
  // Cleared first, so each early return below leaves the hint off instead of keeping an outdated
  // one.
  SetBool(store::SoulUpgradeHint, false);
  Value partners = StoredMap(store::PartnerMap);
  if (!partners.IsMap() || !StoredMap(store::ItemMap).IsMap()) return;
  auto account = StoredRecord(store::AccountRecord);
  if (!account) return;
  Value lineup = account->GetObject(field::lineup, Value());
  if (!lineup.IsList()) return;
  int32_t coins = account->GetInt(home::account::money, 0);
  auto table = global_.GetCsvTable(soul::ST_WuHun);
  if (!table) return;  // without the table nothing can be raised (a missing table must not read as "free")
  for (const Value& entry : lineup.AsList()) {
    // Lineup entries that are not numbers, and ids without a stored general, are passed over, so
    // empty places do not stop the search.
    auto id = DynNetObject::ToInt(entry);
    if (!id) continue;
    DynNetObject* general = MapGet(partners, *id);
    if (!general) continue;
    // The stocks and levels are the numbered entries the stack sends on the account and the general.
    for (int32_t k = 0; k < soul::kBeasts; ++k) {
      // The stock belongs to the account and is shared by all generals, while the level belongs to
      // each general. A missing entry counts as 0 in both.
      const int32_t p = account->GetMapInt(soul::kAccountEntries, soul::StockEntry(k), 0);
      const int32_t s = general->GetMapInt(soul::kGeneralEntries, soul::LevelEntry(k), 0);
      if (s >= soul::kTopLevel) continue;
      // The table row is named after the level to be reached: a beast at level 3 reads row "4" for
      // its cost. Beasts at the top level, or without such a row, are skipped.
      std::string row = std::to_string(s + 1);
      if (!table->HasRow(row)) continue;
      auto need = table->GetInt(row, soul::column::wuHun);
      auto money = table->GetInt(row, soul::column::money);
      // Both costs must have been read before their values are used; a missing cell means this
      // beast gives no hint.
      if (need && money && soul::CanRaise(s, p, coins, need.value(), money.value())) {
        SetBool(store::SoulUpgradeHint, true);
        // One beast that can be raised settles a yes-or-no hint, so the search stops.
        return;
      }
    }
  }
}

void ProcessNetwork::Update_Partner(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Must come before the records reach the map and the panels below, which may show the derived
  // values.
  for (const auto& record : group->mDatas) Call("FillPartnerDerivedFields", {Value(record)});
  if (StoredMap(store::PartnerMap).IsMap()) {
    // The null removed function means this update never takes a general out of the map; it adds
    // unknown ones and reports whether there were some.
    bool added = ApplyToMap(*group, store::PartnerMap, store::PartnerGroup, field::partnerId, nullptr);
    if (host_.IsPanelShown(panel::PanelPartnerMenu)) {
      // With no focused general stored the id is 0. One match is enough, since the refresh covers
      // the whole panel, hence the break.
      int32_t focused = global_.GetInt(store::FocusedPartnerId, 0);
      for (const auto& record : group->mDatas) {
        if (record->GetInt(field::partnerId, 0) == focused) {
          host_.CallPanelDelayed(panel::PanelPartnerMenu, "Refresh", 0, {});
          break;
        }
      }
      // The change numbers come from the constant table by name. A constant that is missing adds
      // nothing to the list, and with an empty list no general gets a RefreshPartner call.
      std::vector<int32_t> masks;
      for (const char* key : {"Mask_Partner_lvMask", "Mask_Partner_ShengPinMask", "Mask_Partner_ShengXingMask"}) {
        if (!global_.gConstValue || !global_.gConstValue->HasRow(key)) continue;  // unknown: no change matches
        if (auto n = global_.GetConstInt(key)) masks.push_back(n.value());
      }
      for (const auto& record : group->mDatas) {
        if (std::any_of(masks.begin(), masks.end(), [&](int32_t n) { return record->HasMask(n); })) {
          std::vector<Value> args{Value(record)};
          host_.CallPanelDelayed(panel::PanelPartnerMenu, "RefreshPartner", 0, args);
        }
      }
      // Queued whenever the menu is shown, whichever general changed, after the refreshes queued
      // above.
      host_.CallPanelDelayed(panel::PanelPartnerMenu, "RefreshHintMarks", 0, {});
    }
    if (host_.IsPanelShown(panel::PanelPartnerList)) {
      // A new general needs a new row, so the whole list is refreshed; otherwise only the rows of
      // the changed generals are.
      if (added) {
        host_.CallPanelDelayed(panel::PanelPartnerList, "Refresh", 0, {});
      } else {
        for (const auto& record : group->mDatas) {
          host_.CallPanel(panel::PanelPartnerList, "RefreshPartnerRow",
                          std::vector<Value>{Value(record->GetInt(field::partnerId, 0))});
        }
      }
    }
  }
  // These run even if no partner map is stored, as they stand outside that test.
  for (const char* op : {"RefreshPartnerDevelopHints", "RefreshLineupEquipRelicHints", "RefreshSevenDayRedDots",
                         "RefreshFormationRedDot"}) {
    Call(op);
  }
  CallIfShown("PanelLeaderGrowth", "Refresh");
}

void ProcessNetwork::Update_Item(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  if (StoredMap(store::ItemMap).IsMap()) {
    // Count 0 is how an item's removal is recognised: a known item at 0 leaves the map and the
    // group. The final true still lets in an unknown item with count 0.
    ApplyToMap(
        *group, store::ItemMap, store::ItemGroup, field::itemId,
        [](const DynNetObject& r) { return r.GetInt(field::count, 0) == 0; }, true);
    for (const auto& record : group->mDatas) {
      // The seen mark is reconsidered only for records whose change 3 is set; others keep their
      // mark.
      if (!record->HasMask(3)) continue;
      int32_t seenCount = record->GetInt(field::seenCount, 0);
      int32_t count = record->GetInt(field::count, 0);
      // With seenCount 2 and count 5 the item has grown: a useType of 1, 4 or 8 sets seen to 0,
      // and another type, or one that cannot be read, keeps the mark it had. With 5 and 5 seen
      // becomes 1.
      if (seenCount < count) {
        auto useType = global_.GetCsvInt("ST_Item", std::to_string(record->GetInt(field::itemId, 0)), "useType");
        if (useType && (useType.value() == 1 || useType.value() == 4 || useType.value() == 8)) {
          record->SetInt(field::seen, 0);
        }
      } else {
        record->SetInt(field::seen, 1);
      }
    }
    // Follows the loop because the count of new items has to see the marks just set.
    Call("CountNewUsableItems");
  }
  // The bag receives only the changed records, including those now at count 0, and gets them even
  // while it is hidden.
  CallIfCached(panel::PanelBag, "ApplyItemChanges", {Value(group)});
  if (host_.IsPanelShown(panel::PanelPartnerMenu)) {
    host_.CallPanel(panel::PanelPartnerMenu, "Refresh", {});
    host_.CallPanelDelayed(panel::PanelPartnerMenu, "RefreshHintMarks", 0, {});
  }
  CallIfShown("PanelUniversalShardUse", "Refresh");
  CallIfShown("PanelLuckyWheel", "RefreshTokenCount");
  CallIfShown(panel::ActivityBarPanel, "ActivityBarPanel.OnItemsChanged");
  CallIfShown("PanelFortuneWheel", "RefreshTicketCounts");
  for (const char* op : {"RefreshBagRedDot", "RefreshPartnerDevelopHints", "RefreshLineupEquipRelicHints",
                         "RefreshTokenItemHints", "RefreshServerOpeningRedDots", "RefreshSevenDayRedDots"}) {
    Call(op);
  }
}

void ProcessNetwork::Update_QuestHis(const Value& reply) {
  // The returned group is dropped; the call is made for its merging of changes into records
  // already held, so it is not dead code.
  DynNetGroup::FromReply(reply, member::NetGroup);
}

void ProcessNetwork::Update_Chapter(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  ApplyToMap(*group, store::ChapterMap, store::ChapterGroup, field::chapterId, nullptr);
  // Receives only the chapters in this update, whereas Init_Chapter passes the whole stored group.
  Call("UpdateChapterProgress", {Value(group)});
}

void ProcessNetwork::Update_Friend(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // A negative friendState marks someone who is no longer in the list; 0, also the default for a
  // missing field, keeps them.
  auto gone = [](const DynNetObject& r) { return r.GetInt(field::friendState, 0) < 0; };
  // An update may come before the snapshot. The map is then started from the update, leaving out
  // those already gone; if an id occurs twice the first record is kept.
  if (!StoredMap(store::FriendMap).IsMap()) {
    Value map = Value::MakeMap();
    for (const auto& record : group->mDatas) {
      int32_t id = record->GetInt(field::playerId, 0);
      if (!gone(*record) && !map.AsMap().Contains(id)) map.AsMap().Set(id, Value(record));
    }
    global_.SetObject(store::FriendMap, map);
  } else {
    Value map = StoredMap(store::FriendMap);
    for (const auto& record : group->mDatas) {
      int32_t id = record->GetInt(field::playerId, 0);
      // An id already in the map is not set again, as its record is taken to hold the merged
      // values.
      if (gone(*record)) {
        map.AsMap().Erase(id);
      } else if (!map.AsMap().Contains(id)) {
        map.AsMap().Set(id, Value(record));
      }
    }
  }
  if (host_.IsPanelShown(panel::PanelFriends)) {
    // Includes the ids just erased, so the panel can deal with rows that must go as well as those
    // that changed.
    Value ids = Value::MakeList();
    for (const auto& record : group->mDatas) ids.AsList().push_back(Value(record->GetInt(field::playerId, 0)));
    host_.CallPanel(panel::PanelFriends, "PanelFriends.RefreshRows", std::vector<Value>{ids});
    host_.CallPanel(panel::PanelFriends, "PanelFriends.Refresh", {});
  }
  Call("RefreshFriendCounters");
  // Asked a second time because the two badges are refreshed after RefreshFriendCounters, while
  // the rows are refreshed before it; the split keeps that order.
  if (host_.IsPanelShown(panel::PanelFriends)) {
    host_.CallPanel(panel::PanelFriends, "PanelFriends.RefreshRequestBadge", {});
    host_.CallPanel(panel::PanelFriends, "PanelFriends.RefreshGiftBadge", {});
  }
  CallIfShown(panel::PanelMainLeft, "RefreshFriendBadge");
}

void ProcessNetwork::Update_QuestReward(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Rewards are added or changed here, never removed. The daily quest panel then gets only the
  // changed ones.
  ApplyToMap(*group, store::QuestRewardMap, store::QuestRewardGroup, field::questRewardId, nullptr);
  CallIfShown("PanelDailyQuest", "UpdateRows", {Value(group)});
  CallIfShown("PanelLeaderGrowth", "RefreshRows");
  Call("RefreshQuestRewardRedDots");
}

void ProcessNetwork::Update_Ally(const Value& reply) {
  // The merged record is not stored again: the ally record in the store is expected to be the one
  // that was merged into.
  if (const Value* table = reply.AsMap().Get(member::NetObject)) DynNetObject::MergeOrCreate(*table);
  if (StoredRecord(store::AllyRecord)) CallIfShown(panel::PanelAllyMain, "Refresh");
  AllyRedDot(true);
}

void ProcessNetwork::Update_AllyMember(const Value& reply) {
  core::Ref<DynNetObject> record;
  if (const Value* table = reply.AsMap().Get(member::NetObject)) record = DynNetObject::MergeOrCreate(*table);
  if (record) {
    auto account = StoredRecord(store::AccountRecord);
    // The update can concern any member of the ally. Only the one whose player id equals the
    // account's own replaces AllyMemberRecord; for others just the panel row is updated.
    if (account && record->GetInt(field::memberPlayerId, 0) == account->GetInt(field::playerId, 0)) {
      global_.SetObject(store::AllyMemberRecord, Value(record));
    }
    if (host_.IsPanelShown(panel::PanelAllyMain)) {
      host_.CallPanel(panel::PanelAllyMain, "Refresh", {});
      host_.CallPanel(panel::PanelAllyMain, "UpdateMemberRow", std::vector<Value>{Value(record)});
    }
  }
  // Runs even if the reply held no record.
  AllyRedDot(true);
  CallIfShown("PanelShop", "Refresh");
}

void ProcessNetwork::Update_Mail(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Mail has no snapshot kind, so the first update creates the map and later ones add to it.
  if (!StoredMap(store::MailMap).IsMap()) {
    Value map = Value::MakeMap();
    for (const auto& record : group->mDatas) map.AsMap().Set(record->GetInt(field::mailId, 0), Value(record));
    global_.SetObject(store::MailMap, map);
  } else {
    // The empty group key and null function mean that only the map grows; no mail is taken out
    // here.
    ApplyToMap(*group, store::MailMap, {}, field::mailId, nullptr);
  }
  CallIfCached(panel::PanelMainLeft, "OnMailChanged");
  CallIfCached("PanelJingBiao", "PanelJingBiao.RefreshMailBadge");
}

void ProcessNetwork::Update_HuoDong(const Value& reply) {
  // Merging comes first so that the red dots and panels below work from the new values.
  if (const Value* table = reply.AsMap().Get(member::NetObject)) DynNetObject::MergeOrCreate(*table);
  Call("RefreshActivityRedDots");
  Call("RefreshServerOpeningRedDots");
  Call("RefreshSevenDayRedDots");
  CallIfShown(panel::PanelMainLeft, "RefreshFirstChargeButton");
  CallIfShown("PanelLuxuryGiftPack", "Refresh");
  CallIfShown(panel::ActivityBarPanel, "Refresh");
}

void ProcessNetwork::Update_AllyWarArea(const Value& reply) {
  // Parsed before the panel test, so the areas' values are merged even when there is no panel to
  // tell.
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  if (!host_.HasPanel("PanelAllyWarHome")) return;
  auto current = StoredRecord(store::AllyWarCurrentArea);
  bool notices = false;
  for (const auto& record : group->mDatas) {
    host_.CallPanel("PanelAllyWarHome", "PanelAllyWarHome.RefreshArea",
                    std::vector<Value>{Value(record->GetInt(field::areaId, 0))});
    // Compares object identity, not ids: the battlefield's bars are refreshed only if the updated
    // record is the very object stored as the current area.
    if (current.get() == record.get() && host_.HasPanel("PanelAllyWarBattlefield")) {
      host_.CallPanel("PanelAllyWarBattlefield", "PanelAllyWarBattlefield.RefreshBars", {});
    }
    // Gathered over all records so that the notice lines are built once after the loop, not once
    // per area.
    notices = notices || record->HasMask(3);
  }
  if (notices) host_.CallPanel("PanelAllyWarHome", "PanelAllyWarHome.BuildNoticeLines", {});
}

void ProcessNetwork::Update_AllyWarActor(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // The actors are not stored here; without the battlefield panel the group is dropped after
  // parsing.
  CallIfCached("PanelAllyWarBattlefield", "PanelAllyWarBattlefield.AddActors", {Value(group)});
}

void ProcessNetwork::Update_CountryWarActor(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  CallIfCached("PanelCountryWarField", "MergeActors", {Value(group)});
}

void ProcessNetwork::Update_Global(const Value& reply) {
  const Value* table = reply.AsMap().Get(member::NetObject);
  if (!table) return;
  DynNetObject::MergeOrCreate(*table);
  // Read back from the store because the panel and the tournament state must follow the stored
  // global record, not a record merged on its own.
  auto g = StoredRecord(store::GlobalRecord);
  if (!g) return;
  CallIfCached(panel::PanelMainLeft, "ApplyServerGlobal", {Value(g)});
  int32_t n = g->GetInt(field::tourneyState, 0);
  // Everything below belongs to a change of state, so a repeated state stops here.
  // ApplyServerGlobal has already run by then.
  if (n == lastTourneyState) return;
  // A new tournament opens: last one's participants would stand in its bracket and bet lists.
  if (n == 1) SetOwnObject(tourney::participants, Value::MakeMap());
  // Recorded before the request and the refresh, so a further update with the same state does not
  // repeat them.
  lastTourneyState = n;
  // States 0, 255 and above send no request. Going from 0 to 1 empties the participants and
  // requests state 1 if the panel exists; going from 1 to 2 keeps the participants and requests
  // state 2.
  if (n >= 1 && n <= 254 && host_.HasPanel(panel::PanelKingTournamentEntry)) RequestTourneyState(n, false);
  if (host_.IsPanelShown(panel::PanelKingTournamentEntry)) {
    host_.CallPanelDelayed(panel::PanelKingTournamentEntry, "Refresh", 0, {});
  }
}

void ProcessNetwork::Update_HuFu(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Without a removed function, entries are added or changed but never taken out by this update.
  ApplyToMap(*group, store::HuFuMap, {}, field::instanceId, nullptr);
}

void ProcessNetwork::Update_Stone(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  // Stones are removed by a flag rather than by count: removed equal to 1 erases a known stone,
  // other values keep it.
  ApplyToMap(*group, store::StoneMap, {}, field::instanceId,
             [](const DynNetObject& r) { return r.GetInt(field::removed, 0) == 1; });
  CallIfCached(panel::ActivityBarPanel, "ActivityBarPanel.OnStonesChanged");
}

void ProcessNetwork::Update_Relic(const Value& reply) {
  auto group = DynNetGroup::FromReply(reply, member::NetGroup);
  ApplyToMap(*group, store::RelicMap, {}, field::instanceId,
             [](const DynNetObject& r) { return r.GetInt(field::removed, 0) == 1; });
  // Called after the map is updated, so the hints no longer count relics that were just removed.
  Call("RefreshRelicHints");
}

}  // namespace game::protocol
