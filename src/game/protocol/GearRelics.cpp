// The relic commands, each sent with the waiting panel; the 5400 replies, which keep the relic store and the
// wearers' entries in step and reach the open panels; the relic hints of the lineup, recomputed after a relic sync;
// the relic frame by level.
#include "game/protocol/GearRelics.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/ReplyFields.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace rp = relicpanel;
namespace rr = rules::relic;

namespace {

// Sends relic commands, applies the answers to the stored relics and generals, and works out which
// generals in the lineup deserve a relic hint. RegisterGearRelics puts one shared GearRelics
// behind the named operations and the reply codes. Replies look records up in the relic and
// general stores, edit them in place and then refresh the panels. Hints take a separate path:
// InputFor gathers a general's family, worn relic, costs, money and items into one HintInput, the
// relic rules judge it, and SetFlag stores each result under a key for that general.
constexpr std::string_view kHandler = "CB_Relic";  // names the replies' faults in the log

// After an equip the relic list refreshes first and the develop panel 0.2 seconds later.
constexpr float kListDelay = 0.5f, kDevelopDelay = 0.7f;
constexpr PanelPosition kPowerPopup{0, 0, -300};
constexpr PanelPosition kMainPopup{0, 0, -600};
constexpr PanelPosition kBattleRewards{0, 0, -150};

// Wraps a single number, because the reward panel's SetData takes lists: item 30 with count 2 is
// passed as one list holding 30 and another holding 2.
Value OneList(int32_t n) {
  Value list = Value::MakeList();
  list.AsList().push_back(Value(n));
  return list;
}
// Gives null for a value that is no map, a missing key or an entry that is no record, so callers
// need one test only. The pointer owns nothing and is good only while the store keeps the record.
net::DynNetObject* RecordIn(const Value& map, int64_t key) {
  if (!map.IsMap()) return nullptr;
  const Value* v = map.AsMap().Get(key);
  return v ? net::AsRecord(*v) : nullptr;
}

// Who wears a relic is stored twice: as partnerId on the relic and as three entries on the
// general. EquipRelic writes both sides, and any new code that moves a relic must do the same or
// the panels and hints will disagree.
class GearRelics {
 public:
  explicit GearRelics(ProcessNetwork& pn) : pn_(pn) {}
  void Register(const std::shared_ptr<GearRelics>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  void Send(int32_t func, ProcessNetwork::Payload payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  net::DynNetObject* Relic(int64_t uid) { return RecordIn(pn_.StoredMap(store::RelicMap), uid); }
  // The stored relic value (null when the store lacks it), handed to the panels as it is.
  Value RelicValue(int64_t uid) {
    const Value map = pn_.StoredMap(store::RelicMap);
    const Value* v = map.IsMap() ? map.AsMap().Get(uid) : nullptr;
    return v ? *v : Value();
  }
  net::DynNetObject* General(int64_t id) { return RecordIn(pn_.StoredMap(store::PartnerMap), id); }
  void Later(std::string_view panel, std::string_view member, float delay, std::vector<Value> args = {}) {
    host().CallPanelDelayed(panel, member, delay, args);
  }
  void Now(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    host().CallPanel(panel, member, args);
  }
  // Buff, uid and level are written together, so they always describe the same relic; three zeros
  // mean that the general wears none. The uid goes in as a Value because it is 64 bits wide, while
  // the other two fit the int setter.
  static void SetEntries(net::DynNetObject& general, int32_t buff, int64_t uid, int32_t level) {
    general.SetMapInt(rr::kGeneralEntries, rr::buffEntry, buff);
    general.SetMap(rr::kGeneralEntries, rr::wornUidEntry, Value(uid));
    general.SetMapInt(rr::kGeneralEntries, rr::wornLevelEntry, level);
  }
  // A positive delay schedules the develop panel's two calls and 0 makes them at once. The menu is
  // marked dirty immediately in both cases, and it only has to exist, whereas the develop panel
  // must be shown.
  void DevelopAndMenu(float delay) {
    if (host().IsPanelShown(equippanel::PanelPartnerDevelop)) {
      if (delay > 0) {
        Later(equippanel::PanelPartnerDevelop, "ShowRelicSlot", delay);
        Later(equippanel::PanelPartnerDevelop, "RefreshModel", delay);
      } else {
        Now(equippanel::PanelPartnerDevelop, "ShowRelicSlot");
        Now(equippanel::PanelPartnerDevelop, "RefreshModel");
      }
    }
    if (host().HasPanel(rp::PanelPartnerMenu)) Now(rp::PanelPartnerMenu, "MarkDirty");
  }

  // ---- replies ----
  void EquipRelic(const Value& r) {
    host().CloseWaiting(true);
    const int32_t general = ProcessNetwork::IntMember(r, "partnerId"), mode = ProcessNetwork::IntMember(r, "modeType"),
                  level = ProcessNetwork::IntMember(r, "lv"), buff = ProcessNetwork::IntMember(r, "buffId");
    // The uid the general wore until now, or 0 if there was none; it matters only when a relic is
    // put on.
    const int64_t uid = ProcessNetwork::Int64Member(r, "uid"),
                  before = ProcessNetwork::Int64Member(r, "partnerRelidUID");
    net::DynNetObject* relic = Relic(uid);
    // Without the relic's record neither side is written, the general's entries included, so the
    // two can't drift apart through a half-applied reply. The panel refreshes and the power popup
    // still follow.
    if (relic) {
      net::DynNetObject* wearer = General(general);
      // Mode 0 takes the relic off: its wearer becomes 0 and the general's entries are cleared.
      if (mode == 0) {
        relic->SetInt(rr::field::partnerId, 0);
        if (wearer) SetEntries(*wearer, 0, 0, 0);
      } else {
        // The replaced relic is freed before the new one is assigned. If general 7 swaps relic 50
        // for 61, relic 50 gets partnerId 0, relic 61 gets 7 and the general's uid entry becomes
        // 61. Should both uids be the same, the later write wins and the relic stays worn.
        if (auto* old = before != 0 ? Relic(before) : nullptr) old->SetInt(rr::field::partnerId, 0);
        relic->SetInt(rr::field::partnerId, general);
        // A general missing from the store is skipped, while the relic still records its wearer.
        if (wearer) SetEntries(*wearer, buff, uid, level);
      }
    } else {
      core::Logger::LogWarning("CB_EquipRelic: relic " + std::to_string(uid) + " is not in the relic store");
    }
    if (host().HasPanel(rp::PanelRelic)) {
      Later(rp::PanelRelic, "RebuildRelicList", kListDelay);
      Later(rp::PanelRelic, "RefreshPartnerDots", kListDelay);
      // Asked only for a relic that was found, as RelicValue would otherwise hand the panel a null
      // value.
      if (relic) Later(rp::PanelRelic, "ShowRelic", kListDelay, {RelicValue(uid)});
    }
    DevelopAndMenu(kDevelopDelay);
    if (host().ShowPanel(equippanel::PopupPowerChange, PanelLayer::Popup, kPowerPopup))
      Now(equippanel::PopupPowerChange, "SetData",
          {Value(ProcessNetwork::IntMember(r, "oldPower")), Value(ProcessNetwork::IntMember(r, "newPower")),
           Value(true)});
  }
  void UpgradeRelic(const Value& r) {
    host().CloseWaiting(true);
    const int64_t uid = ProcessNetwork::Int64Member(r, "uid");
    const int32_t oldLevel = ProcessNetwork::IntMember(r, "oldLv"), newLevel = ProcessNetwork::IntMember(r, "newLv"),
                  success = ProcessNetwork::IntMember(r, "isUpdate");
    net::DynNetObject* relic = Relic(uid);
    // The level is set before the record is passed to the panels below, so they are given one that
    // already carries it. An equal level is not written again.
    if (relic && relic->GetInt(rr::field::level, 0) != newLevel) relic->SetInt(rr::field::level, newLevel);
    if (host().HasPanel(rp::PanelRelic)) {
      // The list is rebuilt with no delay, ahead of the dots and ShowRelic, which wait half a
      // second.
      Later(rp::PanelRelic, "RebuildRelicList", 0);
      Later(rp::PanelRelic, "RefreshPartnerDots", kListDelay);
      if (relic) {
        const Value record = RelicValue(uid);
        Later(rp::PanelRelic, "ShowRelic", kListDelay, {record});
        // The result popup needs both the relic panel and the stored record. It opens for failed
        // attempts too, since success is passed on as data and not tested here.
        if (host().ShowPanel(rp::PopupRelicStrengthen, PanelLayer::Main, kMainPopup))
          Now(rp::PopupRelicStrengthen, "SetData", {Value(success), record, Value(oldLevel), Value(newLevel)});
      }
    }
    DevelopAndMenu(0);
  }
  void ComposeRelic(const Value& r) {
    host().CloseWaiting(true);
    // Without the relic panel the reply ends here and no reward is shown. The relic store is not
    // touched by this handler.
    if (!host().HasPanel(rp::PanelRelic)) return;
    Later(rp::PanelRelic, "ShowTab", kListDelay);
    Later(rp::PanelRelic, "RefreshPartnerDots", kListDelay);
    if (host().ShowPanel(equippanel::PanelGetRewardsShow, PanelLayer::Main, kMainPopup))
      Now(equippanel::PanelGetRewardsShow, "SetData",
          {OneList(ProcessNetwork::IntMember(r, "itemId")), OneList(ProcessNetwork::IntMember(r, "count"))});
  }
  void RelicBattle(const Value& r) {
    host().CloseWaiting(true);
    if (host().ShowPanel(equippanel::PanelGetRewardsShow, PanelLayer::Popup, kBattleRewards))
      Now(equippanel::PanelGetRewardsShow, "SetData",
          {ReplyIntList(r, "rewardItems", kHandler), ReplyIntList(r, "rewardNums", kHandler)});
  }

  // ---- hints ----
  rr::Costs CostsOf(const std::string& row, std::string_view ids, std::string_view counts, std::string_view money) {
    auto& global = pn_.global();
    rr::Costs costs;
    // A cell that yields no value becomes an empty list, or 0 for the money, so the rules always
    // get a filled Costs and never an error from the table.
    costs.itemIds = global.GetCsvIntList(rr::ST_Relic, row, ids).value_or(std::vector<int32_t>{});
    costs.itemCounts = global.GetCsvIntList(rr::ST_Relic, row, counts).value_or(std::vector<int32_t>{});
    costs.money = global.GetCsvInt(rr::ST_Relic, row, money).value_or(0);
    return costs;
  }
  void SetFlag(std::string_view name, int32_t general, bool value) {
    // The general's id is appended to the name, giving each general a flag of its own: for general
    // 12 the key is the hint's name followed by 12. Readers must build the key the same way.
    pn_.SetBool(std::string(name) + std::to_string(general), value);
  }
  rr::HintInput InputFor(int32_t general, const net::DynNetObject& record, int32_t money, const Value& items) {
    auto& global = pn_.global();
    // The relic family follows from the general's weaponType in the character table, with 0 passed
    // to FamilyOf when the cell has no value.
    const int32_t family =
        rr::FamilyOf(global.GetCsvInt(rules::general::ST_Char, std::to_string(general), "weaponType").value_or(0));
    rr::HintInput in;
    in.familyItemId = global.GetCsvInt(rr::ST_Relic, rr::RowKey(family, 0), rr::column::item_id).value_or(0);
    in.wornUid = record.GetMapInt64(rr::kGeneralEntries, rr::wornUidEntry, 0);
    // Must be read before the strengthening costs, whose table row is chosen by this level.
    in.wornLevel = record.GetMapInt(rr::kGeneralEntries, rr::wornLevelEntry, 0);
    in.money = money;
    // Composing reads the family's level 0 row, the same row that names the family's item.
    in.compose = CostsOf(rr::RowKey(family, 0), rr::column::composeItemIds, rr::column::composeItemNums,
                         rr::column::composeMoney);
    // Strengthening is priced by the row of the present level: in family 2 with a level 3 relic,
    // compose uses row key (2, 0) and this one (2, 3). A general without a relic has level 0 and
    // so reads the base row.
    in.strengthen = CostsOf(rr::RowKey(family, in.wornLevel), rr::column::strongItemIds, rr::column::strongItemNums,
                            rr::column::strongMoney);
    // The whole store is copied into the input, relics worn by others included; their partnerId
    // goes along so that the rules can tell free ones apart. Entries that are no records are left
    // out.
    const Value relics = pn_.StoredMap(store::RelicMap);
    if (relics.IsMap())
      for (const auto& [key, value] : relics.AsMap())
        if (auto* relic = net::AsRecord(value))
          in.relics.push_back({relic->GetInt64(rr::field::uid, 0), relic->GetInt(rr::field::itemId, 0),
                               relic->GetInt(rr::field::level, 0), relic->GetInt(rr::field::partnerId, 0)});
    in.anyItems = items.IsMap() && items.AsMap().size() > 0;
    // Holds the item map by value, so the function still works after InputFor has returned. An
    // item that is not in the map counts as 0.
    in.held = [items](int32_t item) {
      auto* record = RecordIn(items, item);
      return record ? record->GetInt(field::count, 0) : 0;
    };
    return in;
  }
  void RefreshHints() {
    core::Ref<net::DynNetObject> account(StoredAccount(pn_.global()));
    const Value partners = pn_.StoredMap(store::PartnerMap), items = pn_.StoredMap(store::ItemMap);
    // With no account, no usable maps or an empty item store the pass stops before writing, and
    // the flags keep their last values instead of being cleared.
    if (!account || !partners.IsMap() || !items.IsMap() || items.AsMap().size() == 0) return;
    const int32_t money = account->GetInt(rules::account::money, 0);
    // Only generals in the lineup are visited; flags of the others stay as they were.
    for (int32_t general : net::IntList(account->GetObject(field::lineup, Value()))) {
      auto* record = RecordIn(partners, general);
      if (!record) continue;
      const rr::HintInput in = InputFor(general, *record, money, items);
      // All three checks run before any result is combined, so a true one can't cut off the rest
      // and each flag gets a fresh value.
      const bool compose = rr::ComposeHint(in), equip = rr::EquipHint(in), strengthen = rr::StrengthenHint(in);
      SetFlag(rr::hint::relicComposeHint, general, compose);
      SetFlag(rr::hint::relicEquipHint, general, equip);
      SetFlag(rr::hint::relicStrengthenHint, general, strengthen);
      // One true check is enough: with compose false, equip true and strengthen false, both the
      // relic hint and the development key become true.
      const bool any = compose || equip || strengthen;
      SetFlag(rr::hint::relicHint, general, any);
      // The development hints read the same flag under their own key.
      pn_.SetBool(std::string(reddot::equipHint) + std::to_string(general) + std::string(reddot::relicSuffix), any);
    }
  }
  // One check for one general, as RefreshRelicHints runs it.
  void Check(int32_t general, bool (*check)(const rr::HintInput&), std::string_view flag) {
    core::Ref<net::DynNetObject> account(StoredAccount(pn_.global()));
    const Value partners = pn_.StoredMap(store::PartnerMap), items = pn_.StoredMap(store::ItemMap);
    auto* record = RecordIn(partners, general);
    // The flag is cleared first, so a missing account or general leaves it false. RefreshHints
    // differs here, as it skips such cases and keeps old values. The general's combined relic hint
    // is not recomputed by this single check.
    SetFlag(flag, general, false);
    if (!account || !record) return;
    SetFlag(flag, general, check(InputFor(general, *record, account->GetInt(rules::account::money, 0), items)));
  }

  ProcessNetwork& pn_;
};

// Operations that need the network capture self and thereby keep the object alive; the two frame
// helpers depend on their arguments alone and capture nothing.
void GearRelics::Register(const std::shared_ptr<GearRelics>& self) {
  namespace F = rules::Func;
  pn_.RegisterOperation("SendEquipRelic", [self](int32_t general, int64_t uid, int32_t mode) {
    self->Send(F::kSendEquipRelic, {{"partnerId", Value(general)}, {"uid", Value(uid)}, {"modeType", Value(mode)}});
  });
  pn_.RegisterOperation("SendUpgradeRelic", [self](int64_t uid, int32_t mode) {
    self->Send(F::kSendUpgradeRelic, {{"uid", Value(uid)}, {"modeType", Value(mode)}});
  });
  pn_.RegisterOperation("SendComposeRelic", [self](int32_t family) {
    // The family number travels under the key weaponType.
    self->Send(F::kSendComposeRelic, {{"weaponType", Value(family)}});
  });
  pn_.RegisterOperation("SendRelicBattle", [self](int32_t weaponType, int32_t battle, int32_t count) {
    self->Send(F::kSendRelicBattle,
               {{"weaponType", Value(weaponType)}, {"battleId", Value(battle)}, {"count", Value(count)}});
  });
  pn_.RegisterOperation("RefreshRelicHints", [self]() { self->RefreshHints(); });
  pn_.RegisterOperation("RelicFrameTier", [](int32_t level) { return rr::FrameTier(level); });
  pn_.RegisterOperation("SetRelicFrame", [](engine::ui::UISprite* sprite, int32_t level) {
    // The sprite name is the frame prefix plus the tier, not the level, so levels of one tier
    // share a frame. A null sprite is ignored.
    if (sprite) sprite->SetSpriteName(std::string(rr::kFramePrefix) + std::to_string(rr::FrameTier(level)));
  });
  // The three checks differ only in the rule function and the flag passed to Check; the pair must
  // match, or one hint would overwrite another.
  pn_.RegisterOperation("CheckRelicComposeHint", [self](int32_t general) {
    self->Check(general, &rr::ComposeHint, rr::hint::relicComposeHint);
  });
  pn_.RegisterOperation("CheckRelicEquipHint",
                        [self](int32_t general) { self->Check(general, &rr::EquipHint, rr::hint::relicEquipHint); });
  pn_.RegisterOperation("CheckRelicStrengthenHint", [self](int32_t general) {
    self->Check(general, &rr::StrengthenHint, rr::hint::relicStrengthenHint);
  });

  using Method = void (GearRelics::*)(const Value&);
  namespace S = rules::SubFunc;
  // Maps each reply code to its log name and handler; the loop below registers them all under the
  // relic system's reply function.
  static constexpr std::pair<int32_t, std::pair<const char*, Method>> kReplies[] = {
      {S::kCB_EquipRelic, {"CB_EquipRelic", &GearRelics::EquipRelic}},
      {S::kCB_UpgradeRelic, {"CB_UpgradeRelic", &GearRelics::UpgradeRelic}},
      {S::kCB_ComposeRelic, {"CB_ComposeRelic", &GearRelics::ComposeRelic}},
      {S::kCB_RelicBattle, {"CB_RelicBattle", &GearRelics::RelicBattle}},
  };
  for (const auto& [subFunc, entry] : kReplies) {
    // Copied so that the stored lambda has its own method pointer when the reply arrives.
    Method method = entry.second;
    pn_.RegisterSubFunc(rules::ReplyFunc::kCB_RelicSystem, subFunc, entry.first,
                        [self, method](const Value& r) { ((*self).*method)(r); });
  }
}

}  // namespace

// The object has no owner besides the lambdas registered here, so it lasts as long as they do.
void RegisterGearRelics(ProcessNetwork& pn) {
  auto protocol = std::make_shared<GearRelics>(pn);
  protocol->Register(protocol);
}

}  // namespace game::protocol
