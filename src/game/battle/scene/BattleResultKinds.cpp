// BattleField's ends by fight kind: each server kind's result pop-up, the panels a fight came from, the item tip of
// the result's rewards, the VIP line, the extra HUD mark, tween groups, the share prompt and the resend of a server
// fight's start after a reconnection.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

// Decides by fight kind how a battle ends on screen: which pop-up shows the result, which panels
// are closed on the way back, and which extras such as the share prompt or VIP line go with it.
// ShowOwnKindResult calls the kind's member by name, and ShowKindResult opens the pop-up from the
// kind table and hands it resultRecord_. Both return false when no pop-up took over, which leaves
// the result to the scene's own window. ReturnToOrigin later restores the scene and closes the
// panels listed for mBattleType_. A kind absent from the table yields null here, and callers test
// for it.
const KindResult* FindKindResult(int64_t kind) {
  for (const KindResult& entry : kKindResults)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// The arrays are static, so the returned span stays valid after the call. Their order is the order
// in which ReturnToOrigin closes the panels; an unlisted kind gives an empty span and closes
// nothing.
std::span<const std::string_view> OriginPanels(int64_t kind) {
  static constexpr std::string_view kChallenge[] = {origin::kChallengeMenu, origin::kChallengeLevel,
                                                    origin::kChallengeStage};
  static constexpr std::string_view kArena[] = {origin::kArena};
  static constexpr std::string_view kTower[] = {origin::kChallengeMenu, origin::kTowerFloor};
  static constexpr std::string_view kAllyBoss[] = {origin::kAllyBoss, origin::kWarHome};
  static constexpr std::string_view kAllyWar[] = {origin::kAllyWarBattlefield, origin::kAllyWarArea, origin::kWarHome};
  static constexpr std::string_view kKind6[] = {origin::kKind6Entry};
  static constexpr std::string_view kRobbery[] = {origin::kRobbery};
  static constexpr std::string_view kKind10[] = {origin::kChallengeMenu, origin::kKind10};
  static constexpr std::string_view kWorldBoss[] = {origin::kWorldBoss};
  static constexpr std::string_view kCountryWar[] = {origin::kCountryWarField, origin::kWarHome};
  switch (kind) {
    case 1:
      return kChallenge;
    case 2:
      return kArena;
    case 3:
      return kTower;
    case 4:
      return kAllyBoss;
    case 5:
      return kAllyWar;
    case 6:
      return kKind6;
    case 9:
      return kRobbery;
    case 10:
      return kKind10;
    case 11:
      return kWorldBoss;
    case 12:
      return kCountryWar;
    default:
      return {};
  }
}

// Levels 12 and 13 share one message and all above 16 share the top one. Below 12 the key is
// empty, which GetVipBonusText turns into an empty text.
std::string_view VipBonusKey(int64_t vip) {
  if (vip > 16) return msg::kVipBonusTop;
  if (vip == 16) return msg::kVipBonus16;
  if (vip == 15) return msg::kVipBonus15;
  if (vip == 14) return msg::kVipBonus14;
  if (vip == 12 || vip == 13) return msg::kVipBonus12;
  return {};
}

// Compares calendar days, not a span of 24 hours: 23:59 and 00:01 two minutes later are different
// days. Text that does not parse gives false, even if both strings are equal.
bool IsSameDay(std::string_view first, std::string_view second) {
  const std::optional<int64_t> a = core::ParseDateTime(first), b = core::ParseDateTime(second);
  if (!a || !b) return false;
  const core::CivilTime x = core::ToCivil(*a), y = core::ToCivil(*b);
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

// Returns a list of id and value. An empty group gives 0 and 0.
Value GetTopEntry(const Value& group) {
  int64_t id = 0, value = 0;
  bool any = false;
  for (const Value& entry : GroupRecords(group, false)) {
    const int64_t v = RecordInt(entry, "value");
    // The any flag lets the first entry in whatever its value, so a group of only negative values
    // still yields a real id.
    if (any && v <= value) continue;  // the earliest of equal values stays
    id = RecordInt(entry, "id");
    value = v;
    any = true;
  }
  return Value(core::ValueList{Value(id), Value(value)});
}

bool BattleField::ShowKindResult(int64_t kind) {
  const KindResult* entry = FindKindResult(kind);
  if (!entry) return false;
  engine::GameObject* root = gameObject();
  // The pop-up is opened under the scene's parent, beside the scene and not inside it.
  ui::QoScirptBehaviour* popup =
      root ? ui::QoScirptBehaviour::ShowHotUpdatePanel(entry->popup, root->parent(), {0, 0, 0}) : nullptr;
  if (!popup) {
    // A kind whose pop-up is not built yet ends in the scene's own window.
    core::Logger::LogWarning("BattleField." + std::string(entry->member) + ": no pop-up " + std::string(entry->popup) +
                             "; the scene's own result shows");
    return false;
  }
  // The HUD and sides are hidden only once the pop-up exists, so after a false return the scene is
  // still as it was for its own window.
  ShowHud(false);
  ShowObject(widget::kSides, false);
  std::vector<Value> args{resultRecord_};
  // The pop-up of kind 1 takes a second argument; the others get the record alone.
  if (kind == 1) args.push_back(Value(false));
  popup->MemberCall(member::kSetData, args);
  if (kind == 2 && SharePromptDue(protocol::store::AccountRecord)) ShowSharePrompt(2);
  return true;
}

bool BattleField::ShowOwnKindResult(int64_t kind) {
  const KindResult* entry = FindKindResult(kind);
  if (kind == 8 && entry) {
    const net::DynNetObject* global =
        net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    const int64_t stage = global ? global->GetInt(protocol::field::tourneyState, 0) : 0;
    // Outside these four stages the tourney result is closed instead of shown, and true reports
    // the end as handled. A missing global record reads as stage 0 and goes the same way.
    if (stage != 6 && stage != 11 && stage != 16 && stage != 21) {
      CloseTourneyResult();
      return true;
    }
  }
  ui::QoScirptBehaviour* behaviour = dsb();
  if (!entry || !behaviour) return false;
  // Through the member by its name, as the other panels reach it.
  Value shown;
  behaviour->InvokeMember(entry->member, {}, shown);
  // Anything but a boolean true from the member counts as not shown.
  return shown.IsBool() && shown.AsBool();
}

// Needs an entry for kind 8 in the table, as the lookup is used directly; ShowOwnKindResult gets
// here only after finding one.
void BattleField::CloseTourneyResult() {
  CloseResultPopup(FindKindResult(8)->popup);
  if (auto* entry = ui::QoScirptBehaviour::FindHotUpdatePanel(origin::kTourneyEntry))
    entry->MemberCall(member::kReturnToFirstView);
}

// Whether the share panel is offered: the day's fifth arena fight, no tutorial, the hub's guide flag set.
bool BattleField::SharePromptDue(std::string_view accountKey) const {
  const net::DynNetObject* account = net::AsRecord(ui::GlobalStore().GetObject(accountKey, Value()));
  Value counters = account ? account->GetObject("dailyCounters", Value()) : Value();
  // Five stands for "not due": a missing account, counter or unreadable value keeps it, and the
  // test below wants exactly 4.
  int64_t fights = 5;
  if (counters.IsMap()) {
    // The counters come as a map or as a list, so the same counter is read by key "17" or by index
    // 17.
    if (const Value* entry = counters.AsMap().Get(core::MapKey("17"))) fights = entry->ToInt64().value_or(5);
  } else if (counters.IsList() && counters.AsList().size() > 17) {
    fights = counters.AsList()[17].ToInt64().value_or(5);
  }
  return fights == 4 && GlobalInt(store::kGuideActive, 0) == 0 && hubSkipGuideFlag_;
}

void BattleField::ShowSharePrompt(int64_t shareKind) {
  engine::GameObject* root = gameObject();
  if (!root) return;
  if (auto* share = ui::QoScirptBehaviour::ShowHotUpdatePanel(home::panel::SharePanel, root, {0, 0, -100}))
    share->MemberCall(member::kSetData, std::vector<Value>{Value(shareKind)});
}

void BattleField::ShowBattleTip() {
  if (mBattleType_ == 2) Tip(msg::kBattleTip);
}

// The map's colour, the HUD and the defeat panel are reset in either case. Only with reopen set
// does it go on to leave the war area and close the panels the fight came from.
void BattleField::ReturnToOrigin(bool reopen) {
  if (auto* map = Child(widget::kMapTexture))
    if (auto* picture = map->GetComponent<engine::ui::Widget>()) picture->SetColor({1, 1, 1, 1});
  ShowHud(true);
  ShowObject(widget::kDefeatPanel, false);
  if (!reopen) return;
  if (mBattleType_ == 5) {
    // Without an area record the request is sent with area 0.
    const net::DynNetObject* area = AllyWarArea();
    CallNetwork("RequestAllyWarLeaveArea", {Value(int64_t{area ? area->GetInt("areaId", 0) : 0})});
  } else if (mBattleType_ == 12) {
    CallNetwork("RequestCountryWarLeave");
  } else if (mBattleType_ == 9) {
    core::Logger::LogWarning("mBattleType==Robbery 1");
  }
  // The city may be absent: the panels are still closed, and only the notices to it and the
  // arena's reopening are skipped.
  auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(origin::kMainCity);
  for (std::string_view panel : OriginPanels(mBattleType_)) {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, true);
    if (city) city->MemberCall(member::kOnPanelClosed, std::vector<Value>{Value(std::string(panel))});
  }
  if (mBattleType_ == 9) core::Logger::LogWarning("mBattleType==Robbery 2");
  // The arena, destroyed above, opens anew over the city and asks for the changed ranks.
  if (mBattleType_ == 2 && city)
    city->MemberCall(member::kReopenPanel, std::vector<Value>{Value(std::string(origin::kArena))});
}

std::string BattleField::GetVipBonusText() const {
  const int64_t vip = AccountInt(rules::account::vip, 0);
  const std::string_view key = VipBonusKey(vip);
  if (key.empty()) return {};
  std::string text = ui::GlobalStore().GetMsg(key);
  // Replaces each placeholder, resuming at the spot just filled; the digits put in cannot form a
  // new one, so the loop ends. The player's own level is inserted, so level 13 shows 13 in the
  // message it shares with 12.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at))
    text.replace(at, 3, std::to_string(vip));
  return text;
}

// An id of 0 or an item without a name hides the tip, so a caller can pass 0 to close it.
void BattleField::ShowItemTip(int64_t itemId) {
  const std::string name =
      itemId == 0 ? std::string() : ui::GlobalStore().GetCsvString(keys::kItemTable, std::to_string(itemId), "name");
  if (name.empty()) {
    ShowObject(widget::kItemTip, false);
    return;
  }
  auto* nameLabel = ChildComponent<engine::ui::UILabel>(widget::kItemTipName);
  if (nameLabel) {
    // Emptied first, so a name left from the previous item cannot pass the check below.
    nameLabel->SetText("");
    CallNetwork("SetColoredItemName", {Value(itemId), Value::Weak(nameLabel)});
  }
  SetText(widget::kItemTipDesc, ui::GlobalStore().GetCsvString(keys::kItemTable, std::to_string(itemId), "desc1"));
  // Read straight after the call, so the name has to be in the label by the time
  // SetColoredItemName returns; otherwise the tip stays hidden.
  if (!nameLabel || nameLabel->text().empty()) {
    ShowObject(widget::kItemTip, false);
    return;
  }
  ShowObject(widget::kItemTip, true);
  app::QoMain::PlayTweens(Child(widget::kItemTip), 0, false, false, true);
}

// Restarts the tweens of one group, on inactive children too, and leaves other groups alone. The
// reset comes before enabling, so each runs from its start and not from where it last stopped.
void BattleField::PlayTweenGroup(engine::GameObject* object, int64_t group) {
  if (!object) return;
  for (auto* tween : object->GetComponentsInChildren<engine::ui::UITweener>(true)) {
    if (tween->tweenGroup != group) continue;
    tween->ResetToBeginning();
    tween->SetEnabled(true);
  }
}

void BattleField::ShowMarker() {
  ShowObject(widget::kExtraHud, true);
}
void BattleField::HideMarker() {
  ShowObject(widget::kExtraHud, false);
}

// A loading panel still on show marks a server fight that has not opened yet. The scene is cleared
// before the start is asked for again, so the new start does not meet leftovers of the old one.
void BattleField::CheckReSendPVP_Request() {
  if (IsPlainServerKind(mBattleType_) && (ui::QoScirptBehaviour::IsHotUpdatePanelShown(templates::kLoading) ||
                                          ui::QoScirptBehaviour::IsHotUpdatePanelShown(templates::kLoadingPvp))) {
    ClearScene(true);
    CallNetwork("ResendServerBattleRequest");
  }
  // Independent of the fight kind: an inactive map object gets its picture loaded again, while an
  // active one is left as it is.
  if (auto* map = Child(widget::kMapTexture); map && !map->activeSelf()) {
    if (auto* picture = map->GetComponent<engine::ui::UITexture>())
      boot::QoResourceManager::LoadImage("BattleMap", getStringBattleCSV("map"), picture);
  }
}

}  // namespace game::battle::scene
