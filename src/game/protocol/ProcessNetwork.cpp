// ProcessNetwork core: the command envelope, the reply dispatch table and the handlers that live with it.
#include "game/protocol/ProcessNetwork.h"

#include <algorithm>
#include <array>

#include "app/Global.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/CommandIds.h"
#include "net/JsonCodec.h"
#include "net/KTChat_Client.h"
#include "net/NetSignals.h"
#include "net/Player_Client.h"

namespace game::protocol {

using core::Value;

// The flag sits on the NetSignals singleton and not on the host, so whoever reads the singleton
// sees the change at once and two hosts would share one flag.
void ProtocolHost::SetWaitingDataSyn(bool waiting) {
  net::NetSignals::Instance().waittingDataSynFromServer = waiting;
}

namespace {

// One row of the family table. The name is a string literal, so the pointer stays valid for the
// whole run; RegisterFamily takes it as a std::string of its own. logsSubFunc makes CB_Dispatch
// write "name:subFunc" to the log for each reply of the family.
struct FamilyRow {
  int32_t func;
  const char* name;
  bool logsSubFunc;
};

// Every reply family of the protocol; features add the handlers of their subFuncs.
constexpr FamilyRow kFamilies[] = {
    {rules::ReplyFunc::kCB_ShopSystem, "CB_ShopSystem", true},
    {rules::ReplyFunc::kCB_StageSystem, "CB_StageSystem", false},
    {rules::ReplyFunc::kCB_Item, "CB_Item", true},
    {rules::ReplyFunc::kCB_QuestRewardSystem, "CB_QuestRewardSystem", true},
    {rules::ReplyFunc::kCB_PartnerSystem, "CB_PartnerSystem", true},
    {rules::ReplyFunc::kCB_EquipSystem, "CB_EquipSystem", true},
    {rules::ReplyFunc::kCB_BuySystem, "CB_BuySystem", false},
    {rules::ReplyFunc::kCB_RewardSystem, "CB_RewardSystem", false},
    {rules::ReplyFunc::kCB_FriendSystem, "CB_FriendSystem", false},
    {rules::ReplyFunc::kCB_RetentionSystem, "CB_RetentionSystem", false},
    {rules::ReplyFunc::kCB_RankSystem, "CB_RankSystem", false},
    {rules::ReplyFunc::kCB_ChargeSystem, "CB_ChargeSystem", false},
    {rules::ReplyFunc::kCB_PvpSystem, "CB_PvpSystem", true},
    {rules::ReplyFunc::kCB_JingJiChangSystem, "CB_JingJiChangSystem", true},
    {rules::ReplyFunc::kCB_PaiWeiSai, "CB_PaiWeiSai", true},
    {rules::ReplyFunc::kCB_AllyWarSystem, "CB_AllyWarSystem", true},
    {rules::ReplyFunc::kCB_CountryWarSystem, "CB_CountryWarSystem", true},
    {rules::ReplyFunc::kCB_DiXiaQuanGuan, "CB_DiXiaQuanGuan", true},
    {rules::ReplyFunc::kCB_WuHun, "CB_WuHun", true},
    {rules::ReplyFunc::kCB_ActivitySystem, "CB_ActivitySystem", false},
    {rules::ReplyFunc::kCB_GeneralSystem, "CB_GeneralSystem", false},
    {rules::ReplyFunc::kCB_DaDiShu, "CB_DaDiShu", true},
    {rules::ReplyFunc::kCB_BaoHuFei, "CB_BaoHuFei", true},
    {rules::ReplyFunc::kCB_AllySystem, "CB_AllySystem", true},
    {rules::ReplyFunc::kCB_KingCandidate, "CB_KingCandidate", true},
    {rules::ReplyFunc::kCB_Robbed, "CB_Robbed", true},
    {rules::ReplyFunc::kCB_Ship, "CB_Ship", true},
    {rules::ReplyFunc::kCB_WanZheDaHuiSystem, "CB_WanZheDaHuiSystem", true},
    {rules::ReplyFunc::kCB_WorldBossSystem, "CB_WorldBossSystem", true},
    {rules::ReplyFunc::kCB_BiddingSystem, "CB_BiddingSystem", false},
    {rules::ReplyFunc::kCB_AllyPatrolSystem, "CB_AllyPatrolSystem", false},
    {rules::ReplyFunc::kCB_StoneSystem, "CB_StoneSystem", false},
    {rules::ReplyFunc::kCB_RelicSystem, "CB_RelicSystem", false},
    {rules::ReplyFunc::kCB_VoteSystem, "CB_VoteSystem", false},
    {rules::ReplyFunc::kCB_PaySystem, "CB_PaySystem", false},
};

// Names a payload may not use. The match is exact and case-sensitive, and subFunc is refused even
// in a text that has none of its own: MakeFuncJson(7, {{"subFunc", 3}}) gives func 7 and r, but no
// subFunc.
constexpr std::array<std::string_view, 3> kEnvelopeMembers = {"func", "subFunc", "r"};

// Text of a reply value whatever its type: strings as they are, null as empty, the rest through
// ToString. A failed conversion also gives the empty string, so callers have one "nothing to show"
// case to test.
std::string TextOf(const Value& value) {
  if (value.IsString()) return value.AsString();
  if (value.IsNull()) return "";
  auto text = value.ToString();
  return text ? text.value() : "";
}

// An integer list of a reply, or null when absent or not an integer list.
Value IntListMember(const Value& reply, std::string_view name) {
  // One bad item rejects the whole list rather than being skipped, because dropping it would shift
  // the later items: [3, 4, "x"] gives null, not [3, 4]. An empty list passes and comes back as an
  // empty list, which callers can tell from null.
  const Value* list = reply.AsMap().Get(name);
  if (!list || !list->IsList()) return Value();
  for (const Value& item : list->AsList()) {
    if (!item.IsIntegral()) return Value();
  }
  return *list;
}

}  // namespace

void InstallRecordServices() {
  using Kind = net::DynNetObject::KeyKind;
  // The mappers and the clock below are set through static members of DynNetObject, so they serve
  // all records and not just those of one ProcessNetwork. The lambdas capture nothing, so they
  // stay valid after the ProcessNetwork that installed them is gone.
  net::DynNetObject::SetKeyMapper(Kind::Object, [](std::string_view k) { return app::Global::MapObjectKey(k); });
  net::DynNetObject::SetKeyMapper(Kind::Int, [](std::string_view k) { return app::Global::MapIntKey(k); });
  net::DynNetObject::SetKeyMapper(Kind::Float, [](std::string_view k) { return app::Global::MapFloatKey(k); });
  net::DynNetObject::SetKeyMapper(Kind::String, [](std::string_view k) { return app::Global::MapStringKey(k); });
  net::DynNetObject::SetKeyMapper(Kind::MapInt, [](std::string_view k) { return app::Global::MapMapIntKey(k); });
  net::DynNetObject::SetKeyMapper(Kind::MapTime, [](std::string_view k) { return app::Global::MapMapTimeKey(k); });
  // One time model for "seconds until server time t": the server's clock as measured at login.
  net::DynNetObject::SetNowProvider([] {
    int64_t display = app::Global::GetDisplayNow();  // server time in the display zone, as ticks
    // Ticks since the Unix epoch become whole seconds, then the display zone's offset is taken off
    // again to get back to zone-free Unix time. With an offset of 3600, a display time of 01:00 on
    // 1 January 1970 is 3600 - 3600 = 0. Without the subtraction every countdown would be wrong by
    // the offset.
    return (display - core::Ticks::kUnixEpoch) / core::Ticks::kPerSecond - app::Global::kDisplayZoneSeconds;
  });
}

// Both arguments are kept as references, so the caller must keep them alive longer than this
// object. The record services go in before any handler is registered, so no reply can build a
// record without its key mappers and clock.
ProcessNetwork::ProcessNetwork(app::Global& global, ProtocolHost& host) : global_(global), host_(host) {
  InstallRecordServices();
  RegisterCore();
}

// The lambdas hold this object's address, so it must stay where it was built; a copy or a move
// would leave them calling the old one. Features may register before or after each other: the
// tables are keyed by code or name, and a later registration of the same key replaces the earlier
// one.
void ProcessNetwork::RegisterCore() {
  RegisterDirect(rules::ReplyFunc::kCB_Init, "CB_Init", [this](const Value& r) { CB_Init(r); });
  RegisterDirect(rules::ReplyFunc::kCB_Update, "CB_Update", [this](const Value& r) { CB_Update(r); });
  RegisterDirect(rules::ReplyFunc::kCB_ShowMsg, "CB_ShowMsg", [this](const Value& r) { CB_ShowMsg(r); });
  RegisterDirect(rules::ReplyFunc::kCB_PlayerDetail, "CB_PlayerDetail", [this](const Value& r) { CB_PlayerDetail(r); });
  // The entry has a name but no handler, so HasHandler answers false and a reply goes to NoHandler
  // until a feature calls RegisterDirect with this func and a real handler.
  RegisterDirect(rules::ReplyFunc::kCB_ShowReward, "CB_ShowReward", nullptr);
  RegisterDirect(rules::ReplyFunc::kCB_EnterPve, "CB_EnterPve", [this](const Value& r) { CB_EnterPve(r); });
  RegisterDirect(rules::ReplyFunc::kCB_PveResult, "CB_PveResult", [this](const Value& r) { CB_PveResult(r); });
  // This sets only the names and log flags. A family's reply still ends in NoHandler until
  // RegisterSubFunc has supplied a handler for its subFunc.
  for (const auto& row : kFamilies) RegisterFamily(row.func, row.name, row.logsSubFunc);
  RegisterSubFunc(rules::ReplyFunc::kCB_PaySystem, rules::SubFunc::kCB_PayOrder, "CB_PayOrder",
                  [this](const Value& r) { CB_PayOrder(r); });
  // The gift-code pop-up sends its code by name.
  RegisterOperation("SendGiftCode", [this](std::string code) { SendGiftCode(code); });
  // The level-up check re-schedules itself by name while a battle is shown.
  RegisterOperation("LevelUpCheck", [this] { LevelUpCheck(); });
  // Panels read the flags the checks leave in this object's bool store by name.
  RegisterOperation("GetBool", [this](std::string key, bool fallback) { return GetBool(key, fallback); });
  // ... and clear the ones they show once looked at (an activity's new mark, the discount's new day).
  RegisterOperation("SetBool", [this](std::string key, bool value) { SetBool(key, value); });
}

// ---- envelope ----

std::string ProcessNetwork::Envelope(int32_t func, std::optional<int32_t> subFunc, const Payload* payload) {
  core::ValueMap members;
  members.Set("func", Value(func));
  if (subFunc) members.Set("subFunc", Value(*subFunc));
  members.Set("r", Value(app::Global::RandomRange(kRandomMin, kRandomMaxExclusive)));
  if (payload) {
    for (const auto& [name, value] : *payload) {
      if (std::find(kEnvelopeMembers.begin(), kEnvelopeMembers.end(), name) != kEnvelopeMembers.end()) {
        // A clashing member is logged and skipped, and the rest of the payload is still sent. Were
        // it set, its value would take the place of the func, subFunc or r that routes or marks
        // the command.
        core::Logger::LogError("MakeFuncJson: payload member " + name + " would replace the envelope; left out");
        continue;
      }
      members.Set(name, value);
    }
  }
  auto text = net::JsonCodec::Encode(Value(std::move(members)));
  if (!text) {
    core::Logger::LogError("MakeFuncJson: " + text.error());
    // An integer needs no escaping, so this text can be built without the encoder that has just
    // failed. It holds func alone.
    return "{\"func\":" + std::to_string(func) + "}";
  }
  return text.value();
}

std::string ProcessNetwork::MakeFuncJson(int32_t func, const Payload& payload) {
  return Envelope(func, std::nullopt, &payload);
}
std::string ProcessNetwork::MakeSubFuncJson(int32_t func, int32_t subFunc, const Payload& payload) {
  return Envelope(func, subFunc, &payload);
}
std::string ProcessNetwork::MakeFuncJsonEmpty(int32_t func) {
  return Envelope(func, std::nullopt, nullptr);
}

std::string ProcessNetwork::SafeJsonText(std::string_view text) {
  // Tests for the space and the codes 9 to 13 (tab to carriage return) directly, so the result
  // does not depend on the locale. The cast to unsigned char keeps bytes of 128 and above from
  // turning negative.
  auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out;
  // A starting size only: each replaced character grows from one byte to three, so "a,b" goes from
  // 3 bytes to 5 and the string may have to grow.
  out.reserve(text.size());
  // Going byte by byte is sound for UTF-8 text: all bytes of a multi-byte character are 128 or
  // above, so none can be mistaken for one of the ASCII characters below, and they are copied
  // through unchanged.
  for (char c : text) {
    switch (c) {
      case ',':
        out += "\xEF\xBC\x8C";
        break;  // U+FF0C
      case '{':
        out += "\xEF\xBD\x9B";
        break;  // U+FF5B
      case '}':
        out += "\xEF\xBD\x9D";
        break;  // U+FF5D
      case '\'':
        out += "\xE2\x80\x98";
        break;  // U+2018
      case '"':
        out += "\xE2\x80\x9C";
        break;  // U+201C
      case '[':
        out += "\xEF\xBC\xBB";
        break;  // U+FF3B
      case ']':
        out += "\xEF\xBC\xBD";
        break;  // U+FF3D
      case '(':
        out += "\xEF\xBC\x88";
        break;  // U+FF08
      case ')':
        out += "\xEF\xBC\x89";
        break;  // U+FF09
      default:
        out += c;
    }
  }
  return out;
}

// The player object is looked up for each command and not kept, because it may be absent or
// replaced between two sends. Without one the command is logged and dropped; it is not queued for
// later.
void ProcessNetwork::SendOnPlayer(std::string_view json) {
  auto* player = global_.gPlayer.ObjectAs<net::Player_Client>();
  if (player == nullptr) {
    core::Logger::LogError("ProcessNetwork: no player object; command not sent");
    return;
  }
  player->SendComman(json);
}

void ProcessNetwork::SendCommand(std::string_view json, float waitSeconds, bool showContent) {
  // The waiting panel goes up before the command leaves, so that a reply handler's CloseWaiting
  // finds it already shown.
  host_.ShowWaiting(waitSeconds, showContent);
  SendOnPlayer(json);
}

void ProcessNetwork::SendWithoutWaiting(std::string_view json) {
  SendOnPlayer(json);
}

void ProcessNetwork::SendGiftCode(std::string_view code) {
  SendCommand(MakeFuncJson(rules::Func::kSendGiftCode, {{std::string(member::SN), Value(SafeJsonText(code))}}));
}

void ProcessNetwork::RequestTourneyState(int32_t state, bool showWaiting) {
  std::string json =
      MakeFuncJson(rules::Func::kRequestTourneyState, {{std::string(member::wanZheDaHuiState), Value(state)}});
  if (showWaiting) {
    SendCommand(json);
  } else {
    SendWithoutWaiting(json);
  }
}

// ---- dispatch ----

void ProcessNetwork::RegisterDirect(int32_t func, std::string name, Handler handler) {
  Entry& entry = table_[func];
  entry.name = std::move(name);
  entry.family = false;
  entry.handler = std::move(handler);
}

// Leaves the entry's subs alone, so handlers added by RegisterSubFunc before the family was named
// are kept.
void ProcessNetwork::RegisterFamily(int32_t func, std::string name, bool logsSubFunc) {
  Entry& entry = table_[func];
  entry.name = std::move(name);
  entry.family = true;
  entry.logsSubFunc = logsSubFunc;
}

void ProcessNetwork::RegisterSubFunc(int32_t func, int32_t subFunc, std::string name, Handler handler) {
  Entry& entry = table_[func];
  // Turns the entry into a family even if it was registered as direct; from then on CB_Dispatch
  // looks only at subs, and the direct handler is no longer reached.
  entry.family = true;
  entry.subs[subFunc] = SubEntry{std::move(name), std::move(handler)};
}

// Follows the same path as CB_Dispatch, so true means that such a reply would reach a handler. A
// direct entry ignores subFunc; a family asked about without one gives false, even when it has
// handlers. A registered but empty handler counts as none.
bool ProcessNetwork::HasHandler(int32_t func, std::optional<int32_t> subFunc) const {
  auto it = table_.find(func);
  if (it == table_.end()) return false;
  if (!it->second.family) return static_cast<bool>(it->second.handler);
  if (!subFunc) return false;
  auto sub = it->second.subs.find(*subFunc);
  return sub != it->second.subs.end() && static_cast<bool>(sub->second.handler);
}

void ProcessNetwork::NoHandler(int32_t func, std::optional<int32_t> subFunc) {
  std::string text = "CB_Dispatch: no handler for func=" + std::to_string(func);
  if (subFunc) text += " subFunc=" + std::to_string(*subFunc);
  core::Logger::LogWarning(text);
  host_.CloseWaiting(true);
}

void ProcessNetwork::CB_Dispatch(const Value& reply) {
  if (!reply.IsMap()) return;
  // A missing or unconvertible func reads as 0 and is looked up like any other code, so it ends in
  // NoHandler unless 0 is registered.
  int32_t func = IntMember(reply, member::func);
  core::Logger::LogWarning("func=" + std::to_string(func));
  auto it = table_.find(func);
  if (it == table_.end()) {
    NoHandler(func, std::nullopt);
    return;
  }
  Entry& entry = it->second;
  if (!entry.family) {
    if (!entry.handler) {
      NoHandler(func, std::nullopt);
      return;
    }
    Handler handler = entry.handler;  // a handler may register more handlers
    handler(reply);
    return;
  }
  // A family reply without a subFunc is treated as subFunc 0.
  int32_t subFunc = IntMember(reply, member::subFunc);
  if (entry.logsSubFunc) core::Logger::LogWarning(entry.name + ":" + std::to_string(subFunc));
  auto sub = entry.subs.find(subFunc);
  if (sub == entry.subs.end() || !sub->second.handler) {
    NoHandler(func, subFunc);
    return;
  }
  // Copied for the same reason as the direct handler above: replacing this very subFunc from
  // inside its handler would otherwise destroy the function while it runs.
  Handler handler = sub->second.handler;
  handler(reply);
}

// ---- operations and stores ----

engine::BoundMember& ProcessNetwork::AddOperation(engine::BoundMember member, std::string name) {
  // The name is written into the member before the next line moves it into the key. The returned
  // reference stays valid while other operations are added, since std::map does not move its
  // elements; registering the same name again assigns over the element it refers to.
  member.name = name;
  return operations_.insert_or_assign(std::move(name), std::move(member)).first->second;
}

Value ProcessNetwork::Call(std::string_view name, std::vector<Value> args) {
  auto it = operations_.find(name);
  if (it != operations_.end()) {
    // A copy: the operation may replace itself while it runs.
    const engine::BoundMember operation = it->second;
    // Operations are free functions with whatever they need captured, so there is no object to
    // pass. A failed call is logged and gives null, which looks the same to the caller as an
    // operation that returns null.
    core::Result<Value> result = operation.Invoke(nullptr, args);
    if (result) return *result;
    core::Logger::LogError("call by name: " + result.error());
    return Value();
  }
  // A name that is not registered goes to the host, whose result is not passed back: the caller
  // gets null whatever the host did.
  host_.CallOwn(name, -1.0f, args);
  return Value();
}

// Goes straight to the host and does not look at operations_ here, even for a registered name.
void ProcessNetwork::CallDelayed(std::string_view name, float delay, std::vector<Value> args) {
  host_.CallOwn(name, delay, args);
}

bool ProcessNetwork::GetBool(std::string_view key, bool fallback) const {
  // The alias is resolved on reading and on writing, so both names reach one stored bool. It is
  // resolved one step only: with a -> b and b -> c, asking for a reads what is stored under b, not
  // c.
  auto it = bools_.find(BoolKey(key));
  return it == bools_.end() ? fallback : it->second;
}
void ProcessNetwork::SetBool(std::string_view key, bool value) {
  bools_[std::string(BoolKey(key))] = value;
}
int32_t ProcessNetwork::GetOwnInt(std::string_view key, int32_t fallback) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

// The 0 for a missing member cannot be told from a sent 0. Where the difference matters, look the
// member up in the map, as CB_EnterPve does for the seed.
int32_t ProcessNetwork::IntMember(const Value& reply, std::string_view name) {
  if (!reply.IsMap()) return 0;
  const Value* value = reply.AsMap().Get(name);
  if (!value) return 0;
  return net::DynNetObject::ToInt(*value).value_or(0);
}

int64_t ProcessNetwork::Int64Member(const Value& reply, std::string_view name) {
  const Value* value = reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
  return value ? net::DynNetObject::ToInt64(*value).value_or(0) : 0;
}

// Only a true bool or a non-zero number counts. Null, lists, maps and all strings are false,
// including "true" and "1".
bool ProcessNetwork::Truthy(const Value& value) {
  if (value.IsBool()) return value.AsBool();
  if (value.IsNumber()) return value.ToDouble().value_or(0) != 0;
  return false;
}

core::Ref<net::DynNetObject> ProcessNetwork::StoredRecord(std::string_view key) const {
  Value value = global_.GetObject(key, Value());
  auto* record = net::AsRecord(value);
  // The Ref is made while the local value still holds the object, so the record cannot go away
  // between the lookup and the return.
  return core::Ref<net::DynNetObject>(record);
}

core::Ref<net::DynNetGroup> ProcessNetwork::StoredGroup(std::string_view key) const {
  Value value = global_.GetObject(key, Value());
  return core::Ref<net::DynNetGroup>(net::AsGroup(value));
}

Value ProcessNetwork::StoredMap(std::string_view key) const {
  Value value = global_.GetObject(key, Value());
  // A value of another kind under the key is answered with null, so callers may use AsMap on any
  // non-null result.
  return value.IsMap() ? value : Value();
}

// ---- handlers that live with the dispatch ----

void ProcessNetwork::CB_ShowMsg(const Value& reply) {
  std::string text;
  if (const Value* msg = reply.AsMap().Get(member::msg)) text = TextOf(*msg);
  int32_t type = IntMember(reply, member::msgType);
  // Done before the test for empty text, so a reply without a message can still close the waiting
  // panel. After this, a missing msgType reads as 0 and shows the text as tips, while a type other
  // than 0, 1 or 2 shows nothing.
  if (IntMember(reply, member::hideWaitting) > 0) host_.CloseWaiting(true);
  if (text.empty()) return;
  switch (type) {
    case 2:
      host_.ShowMessageBox(text);
      break;
    case 1:
      host_.ShowTopTips(text);
      break;
    case 0:
      host_.ShowTips(text);
      break;
    default:
      break;
  }
}

void ProcessNetwork::CB_PlayerDetail(const Value& reply) {
  host_.CloseWaiting(true);
  const Value* player = reply.AsMap().Get(member::player);
  // Leaving here keeps what was stored for the player looked at before; nothing is overwritten
  // until the reply is known to carry a player.
  if (!player) return;
  auto record = net::DynNetObject::MergeOrCreate(*player);
  if (!record && player->IsMap()) record = core::MakeRef<net::DynNetObject>(*player);  // a detail without identity
  auto teams = net::DynNetGroup::FromReply(reply, member::teams);
  global_.SetObject(store::OtherPlayerTeams, Value(teams));
  // Lists the reply lacks are stored as null rather than skipped, so that no list of the previous
  // player is left beside the new player's record.
  global_.SetObject(store::OtherPlayerPartnerIds, IntListMember(reply, member::partnerIds));
  global_.SetObject(store::OtherPlayerPartnerStars, IntListMember(reply, member::partnerShengXins));
  global_.SetObject(store::OtherPlayerPartnerGrades, IntListMember(reply, member::partnerShengPins));
  global_.SetObject(store::OtherPlayerPartnerGrowth, IntListMember(reply, member::partnerChengZhangLvs));
  global_.SetObject(store::OtherPlayerPartnerTitles, IntListMember(reply, member::partnerChengHaos));
  global_.SetObject(store::OtherPlayerRecord, record ? Value(record) : Value());

  std::string_view panelName;
  std::string_view memberName = "SetData";
  // Picks the panel by what is on screen. The ranking wins over the rest. The alliance form is
  // used only when the alliance main panel is shown and neither chat nor arena is; so alliance
  // with chat open gives PanelPlayerDetail, as does no alliance panel at all.
  if (host_.IsPanelShown(panel::PanelRanking)) {
    panelName = panel::PopupInfoCard;
  } else if (!host_.IsPanelShown(panel::PanelAllyMain) || host_.IsPanelShown(panel::PanelChat) ||
             host_.IsPanelShown(panel::PanelArena)) {
    panelName = panel::PanelPlayerDetail;
  } else {
    panelName = panel::PanelPlayerInfo;
    memberName = "SetDataInAlliance";
  }
  // The panel is shown first because the call after it is addressed to the panel by name. The
  // stores above are filled earlier still, so the panel can read them from the moment it opens.
  host_.ShowPanel(panelName, PanelLayer::Popup, PanelPosition{});
  std::vector<Value> args{record ? Value(record) : Value(), Value(teams)};
  host_.CallPanel(panelName, memberName, args);
}

void ProcessNetwork::CB_EnterPve(const Value& reply) {
  host_.CloseWaiting(true);
  core::Logger::LogWarning("CB_EnterPve");
  host_.ShowPanel(panel::PanelBattleLoading, PanelLayer::Battle, PanelPosition{0, 0, -5000});
  host_.ShowPanel(battle::keys::kSceneTemplate, PanelLayer::Battle, PanelPosition{});
  // The result tells whether the battle engine's panel came up. Without it neither setup nor start
  // is sent, though the battle number has been stored by then.
  bool engine = host_.ShowPanel(panel::BattleServer, PanelLayer::Battle, PanelPosition{});
  int32_t battleId = IntMember(reply, member::battleId);
  global_.SetInt(store::PveBattleNum, IntMember(reply, member::num));
  if (!engine) return;
  auto own = net::DynNetGroup::FromReply(reply, member::leftActors);
  int32_t count = IntMember(reply, member::rightActorCount);
  core::Logger::LogWarning("rightActorCount=" + std::to_string(count));
  // No more waves than the reply has members: a wrong count cannot make us loop for long.
  int32_t limit = static_cast<int32_t>(reply.AsMap().size());
  // Each wave is a member of its own, so the member count is a sure upper bound: a reply of 6
  // members with a count of 100 is read 6 times at most. A negative count runs the loop zero times
  // and ends as "no wave" below.
  if (count > limit) {
    core::Logger::LogError("CB_EnterPve: rightActorCount " + std::to_string(count) + " exceeds the reply");
    count = limit;
  }
  Value waves = Value::MakeList();
  for (int32_t i = 0; i < count; ++i) {
    // Waves are read from members numbered from 0: a count of 2 reads the rightActors name
    // followed by 0, then by 1.
    waves.AsList().push_back(
        Value(net::DynNetGroup::FromReply(reply, std::string(member::rightActors) + std::to_string(i))));
  }
  // A fight without its own side or without enemies cannot be played: back to the main screen, not a lost fight.
  const bool noEnemies = waves.AsList().empty() || net::AsGroup(waves.AsList()[0])->Count() == 0;
  if (own->Count() == 0 || noEnemies) {
    core::Logger::LogError("CB_EnterPve: the stage reply has " + std::to_string(own->Count()) +
                           " own fighters and no enemies in its first wave, or no wave; the fight is not started");
    host_.ClosePanel(panel::PanelBattleLoading, false);
    host_.ClosePanel(battle::keys::kSceneTemplate, false);
    host_.ClosePanel(panel::BattleServer, false);
    return;
  }
  std::vector<Value> setup{Value(own), waves};
  // The scene gets both sides before the engine is started, so it is set up when the fight begins.
  host_.CallPanel(battle::keys::kSceneTemplate, "SetupPveBattle", setup);
  // The arguments go by position: own side, waves, battle id, then the seed. The seed is last so
  // that it can be left out, giving a call of three arguments instead of four.
  std::vector<Value> start{Value(own), waves, Value(battleId)};
  // The fight's random seed (decimal text); "num", stored above, is the report's check value.
  if (const Value* seed = reply.AsMap().Get(member::seed)) {
    start.push_back(*seed);
  } else {
    core::Logger::LogWarning("CB_EnterPve: no seed in the reply; the engine keeps its default seed");
  }
  host_.CallPanel(panel::BattleServer, "StartBattle", start);
}

void ProcessNetwork::CB_Refused(const Value& reply) {
  // The func compared here is a request code from rules::Func, not a reply code from
  // rules::ReplyFunc as in CB_Dispatch: it names the request that was turned down. Refusals of
  // other requests do nothing in this method.
  if (reply.IsMap() && IntMember(reply, member::func) == rules::Func::kSendOpenAwakenBox) ReArmAwakenBoxes(global_);
  if (!reply.IsMap() || IntMember(reply, member::func) != rules::Func::kStageFightReport) return;
  core::Logger::LogWarning("CB_Refused: the fight report was refused");
  if (host_.HasPanel(battle::keys::kSceneTemplate))
    host_.CallPanel(battle::keys::kSceneTemplate, "OnPveResultRefused", {});
  // The engine's routines are stopped whether or not the scene still exists, so they do not run on
  // for a fight that is over.
  host_.StopPanelRoutines(panel::BattleServer);
}

void ProcessNetwork::CB_PveResult(const Value& reply) {
  host_.CloseWaiting(true);
  core::Logger::LogWarning("CB_PveResult");
  const Value* info = reply.AsMap().Get(member::resultInfo);
  if (info) {
    auto record = net::DynNetObject::MergeOrCreate(*info);
    if (!record && info->IsMap()) record = core::MakeRef<net::DynNetObject>(*info);
    // The scene may have been closed before the result arrives; the record has still been merged
    // by then, and only the call to the scene is skipped.
    if (record && host_.HasPanel(battle::keys::kSceneTemplate)) {
      std::vector<Value> args{Value(record)};
      host_.CallPanel(battle::keys::kSceneTemplate, "OnPveResult", args);
    }
  } else {
    host_.ShowTips(app::Global::MapMsgKey(kMsgPveResultMissing));
  }
  // Runs on each path, also when the reply has no result, so the engine's routines end with the
  // fight in either case.
  host_.StopPanelRoutines(panel::BattleServer);
}

void ProcessNetwork::DeliverChatGroup(const net::NetGroup& group) {
  // Goes through Call, so a registered CB_SendChat operation gets each chat, and the host gets it
  // when there is none.
  net::DeliverChatGroup(group, [this](const Value& chat) { Call("CB_SendChat", {chat}); });
}

void ProcessNetwork::CB_PayOrder(const Value& reply) {
  host_.CloseWaiting(true);
  (void)reply.AsMap().Get(member::orderId);
  const Value* data = reply.AsMap().Get(member::data);
  // TextOf also accepts a value that was not sent as a string. Missing or empty data leaves the
  // pay retries as they are, since there is no text to find one by.
  std::string text = data ? TextOf(*data) : "";
  if (!text.empty()) host_.RemovePayRetry(text);
}

}  // namespace game::protocol
