// The general panels' shared reads of records and tables, and their seams.
#include "game/generals/PanelSupport.h"

#include <climits>
#include <set>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Sprite.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

// Gives an empty Value when the store has no such map, so callers test IsMap before reading.
Value Generals() {
  return ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
}

// The returned pointer carries no ownership. It relies on the stored map still holding the record,
// so look it up again rather than keep it. Null means no map, no entry or an entry that is no
// record.
net::DynNetObject* General(int32_t id) {
  Value map = Generals();
  if (!map.IsMap()) return nullptr;
  const Value* record = map.AsMap().Get(int64_t{id});
  return record ? net::AsRecord(*record) : nullptr;
}

// The Ref holds the record while a caller reads it. It may be empty, so test it first.
core::Ref<net::DynNetObject> Account() {
  auto* record = protocol::StoredAccount();
  return core::Ref<net::DynNetObject>(record);
}

int32_t Selected() {
  return ui::GlobalStore().GetInt(protocol::generalstore::selectedGeneralId, 0);
}

net::DynNetObject* SelectedRecord() {
  return General(Selected());
}

// A missing account and a missing field both read as 0.
int32_t AccountInt(std::string_view field) {
  auto account = Account();
  return account ? account->GetInt(field, 0) : 0;
}

Value AccountObject(std::string_view field) {
  auto account = Account();
  return account ? account->GetObject(field, Value()) : Value();
}

bool InLineup(int32_t id) {
  for (int32_t member : IntList(AccountObject(rules::account::lineup)))
    if (member == id) return true;
  return false;
}

// Kinds other than 0 and 1 match neither leader. Without an account the kind reads as 0, so
// kFirstLeader still counts as the player's own.
bool IsOwnLeader(int32_t id) {
  const int32_t kind = AccountInt(rules::account::leaderKind);
  return (kind == 1 && id == rules::kSecondLeader) || (kind == 0 && id == rules::kFirstLeader);
}

int32_t ItemCount(int32_t itemId) {
  Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
  if (!items.IsMap()) return 0;
  const Value* item = items.AsMap().Get(int64_t{itemId});
  auto* record = item ? net::AsRecord(*item) : nullptr;
  // A negative stored count is reported as 0.
  return record ? std::max(0, record->GetInt(protocol::field::count, 0)) : 0;
}

ShownSkillPoints HeldSkillPoints() {
  auto account = Account();
  // Without an account the points read as full, with 0 as the second value.
  if (!account) return {gk::kMaxSkillPoints, 0};
  const int32_t points = account->GetMapInt(rules::account::values, gk::skillPointsEntry, gk::kMaxSkillPoints);
  // A marker for "no timer entry", kept apart from a real 0, which means that the time has run
  // out.
  constexpr int32_t kNoTime = INT32_MIN;
  const int32_t left = account->GetMapTimeLeft(rules::account::times, gk::skillPointTimeEntry, kNoTime);
  return SkillPointsNow(points, left == kNoTime ? std::nullopt : std::optional<int32_t>(left));
}

// Returns the raised flags in the order of the checks. With every false it stops at the first hit,
// which is enough to know whether there is any hint at all.
std::vector<std::string_view> DevelopHintsOf(int32_t id, const net::DynNetObject& record, bool every) {
  std::vector<std::string_view> found;
  auto account = Account();
  const Value generals = Generals(), lineup = AccountObject(rules::account::lineup);
  const Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
  // The checks need all four sources. If one is missing the result is empty, the same as when no
  // hint applies.
  if (!account || !lineup.IsList() || !generals.IsMap() || !items.IsMap()) return found;
  // The cast is needed because a Ref takes a non-const record; the Value then shares the record
  // instead of copying it.
  const Value recordValue = RecordValue(const_cast<net::DynNetObject*>(&record));
  const int32_t money = account->GetInt(rules::account::money, 0);
  // Each operation reports through its flag, which is read right after the call. Once a hit ends
  // the search, later operations are not run and their flags are not refreshed here.
  auto check = [&](std::string_view op, std::vector<Value> args, std::string_view flag) {
    if (!every && !found.empty()) return;
    CallProcessNetwork(op, std::move(args));
    if (NetworkFlag(flag)) found.push_back(flag);
  };
  check("CheckPromoteHint", {Value(money), Value(id), recordValue, items}, protocol::reddot::promoteHint);
  check("CheckExpItemHint", {Value(account->GetInt(rules::account::LV, 0)), recordValue, items},
        protocol::reddot::expItemHint);
  check("CheckStarUpHint", {Value(money), Value(id), recordValue, items}, protocol::reddot::starUpHint);
  // The points as they stand now: those refilled on the clock since the last record count.
  if (HeldSkillPoints().points > 19)
    check("CheckSkillUpHint", {Value(money), Value(id), Value(record.GetInt(gk::level, 0)), recordValue},
          protocol::reddot::skillUpHint);
  // Asked only for generals in the lineup, and last, so with every false an earlier hint hides it.
  if (InLineup(id)) check("CheckFollowerSlotHint", {recordValue, generals, lineup}, protocol::reddot::followerSlotHint);
  return found;
}

// A name stored in the record wins over the one in the character table.
std::string DisplayName(const net::DynNetObject& record, int32_t id) {
  std::string name = record.GetString(gk::displayName, "");
  if (name.empty()) name = ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "name");
  return name;
}

int32_t ExpNeed(const net::DynNetObject& record, int32_t id) {
  // The row key joins the level and the general's zizhi cell: level 12 with zizhi 3 reads row
  // "12_3". A missing row or cell gives 0 without a log entry.
  const std::string row = std::to_string(record.GetInt(gk::level, 0)) + "_" +
                          ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "zizhi");
  return ui::GlobalStore().GetCsvInt(gk::ST_Exp, row, "exp").value_or(0);
}

namespace {
void LogBadCell(int32_t id, std::string_view column, const std::string& error) {
  // Lives as long as the program, so a cell that is read again and again, for instance
  // "7.weaponType", is logged only once.
  static std::set<std::string> logged;
  const std::string key = std::to_string(id) + "." + std::string(column);
  if (logged.insert(key).second)
    core::Logger::LogError("ST_Char row " + std::to_string(id) + " column " + std::string(column) + ": " + error);
}
}  // namespace

// An unreadable cell gives 0, which callers can't tell from a stored 0; only the log shows the
// difference.
int32_t CharInt(int32_t id, std::string_view column) {
  auto value = ui::GlobalStore().GetCsvInt(gk::ST_Char, std::to_string(id), column);
  if (!value) {
    LogBadCell(id, column, value.error());
    return 0;
  }
  return value.value();
}

// On failure the list is empty, and At then reads 0 at every index.
std::vector<int32_t> CharList(int32_t id, std::string_view column) {
  auto value = ui::GlobalStore().GetCsvIntList(gk::ST_Char, std::to_string(id), column);
  if (!value) {
    LogBadCell(id, column, value.error());
    return {};
  }
  return value.value();
}

// The sign is checked before the cast, because -1 as a size_t would be a huge number.
int32_t At(const std::vector<int32_t>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
}

engine::GameObject* At(const std::vector<engine::GameObject*>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

Value RecordValue(net::DynNetObject* record) {
  return record ? Value(core::Ref<net::DynNetObject>(record)) : Value();
}

std::string Format(std::string_view text, const std::vector<std::string>& args) {
  return home::FormatMsg(text, args);
}

// The path by which this folder's helpers reach the home services, used for model spawning and for
// the hint checks above.
void CallProcessNetwork(std::string_view op, std::vector<Value> args) {
  home::HomeServices::Instance().callNetwork(op, std::move(args));
}

engine::GameObject* ShowPassingEffect(std::string_view templateName, engine::GameObject* parent,
                                      engine::Vector3 position, float seconds) {
  // A null parent skips loading altogether. It ends in the same warning as a missing template, so
  // the log line alone does not tell which it was.
  auto prefab = parent ? ui::QoScirptBehaviour::LoadHotUpdatePrefab(templateName) : nullptr;
  engine::GameObject* object =
      prefab ? engine::GameObject::Instantiate(prefab->prototype(), position, {0, 0, 0}) : nullptr;
  if (!object) {
    core::Logger::LogWarning("ShowPassingEffect: no template " + std::string(templateName));
    return nullptr;
  }
  object->SetParent(parent);
  // Set again after SetParent, so that the position counts relative to the parent.
  object->SetLocalPosition(position);
  object->SetLocalScale(engine::Vector3::One());
  // The object is removed after the given time, so a caller must not hold the returned pointer
  // beyond it.
  app::QoMain::DestoryDelay(object, seconds);
  return object;
}

bool NetworkFlag(std::string_view key) {
  return home::NetworkFlag(key);
}

void Tip(std::string_view text) {
  home::HomeServices::Instance().tips(text);
}

ui::QoScirptBehaviour* ShowOn(engine::GameObject* layer, std::string_view panel, engine::Vector3 position) {
  if (!layer) return nullptr;
  return ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer, position);
}

void BindToggle(ui::QoScirptBehaviour* panel, engine::ui::UIToggle* toggle, std::string member, bool onlyWhenOn) {
  if (!panel || !toggle) return;
  // The toggle keeps a handle rather than a raw pointer, so a change arriving after the panel is
  // gone finds null and does nothing.
  engine::Handle<engine::Component> self(panel);
  toggle->AddOnChange([self, name = std::move(member), onlyWhenOn](bool on) {
    auto* b = static_cast<ui::QoScirptBehaviour*>(self.Get());
    if (!b || (onlyWhenOn && !on)) return;
    // With onlyWhenOn the member is called without arguments; otherwise it receives the new state.
    // The target method's signature has to fit the mode.
    if (onlyWhenOn) {
      b->MemberCall(name);
      return;
    }
    Value args[] = {Value(on)};
    b->MemberCall(name, args);
  });
}

std::vector<engine::ui::UIToggle*> BindToggles(ui::QoScirptBehaviour* panel, engine::GameObject* row,
                                               const std::function<std::string(int32_t)>& member, bool onlyWhenOn) {
  std::vector<engine::ui::UIToggle*> toggles;
  if (!panel || !row) return toggles;
  for (auto* child : row->children()) {
    auto* toggle = child->GetComponent<engine::ui::UIToggle>();
    if (!toggle) continue;
    // The index counts toggles, not children: in a row of toggle, label, toggle the members get 0
    // and 1.
    BindToggle(panel, toggle, member(static_cast<int32_t>(toggles.size())), onlyWhenOn);
    toggles.push_back(toggle);
  }
  return toggles;
}

// Looks at direct children only and leaves out those without a script.
std::vector<ui::QoScirptBehaviour*> ScriptChildren(engine::GameObject* parent) {
  std::vector<ui::QoScirptBehaviour*> out;
  if (!parent) return out;
  for (auto* child : parent->children())
    if (auto* behaviour = child->GetComponent<ui::QoScirptBehaviour>()) out.push_back(behaviour);
  return out;
}

void SetSpriteAt(const Value& list, size_t index, std::string_view name) {
  // An index past the end, a value that is no list or an entry that is no sprite leaves everything
  // unchanged.
  if (!list.IsList() || index >= list.AsList().size()) return;
  if (auto* sprite = list.AsList()[index].ObjectAs<engine::ui::UISprite>()) sprite->SetSpriteName(std::string(name));
}

namespace {
std::string LeaderPreferenceKey() {
  // Each account has its own entry: UID 42 uses "MainChar42". Without an account the UID reads as
  // 0 and the key is "MainChar0".
  return "MainChar" + std::to_string(AccountInt(rules::account::UID));
}
}  // namespace

int32_t LeaderPreference() {
  // Reads 0 until SetLeaderPreference has stored 1 for this account.
  return engine::Prefs::GetInt(LeaderPreferenceKey(), 0);
}

void SetLeaderPreference() {
  engine::Prefs::SetInt(LeaderPreferenceKey(), 1);
  // Saved at once, so the choice does not depend on a later save.
  engine::Prefs::Save();
}

}  // namespace game::generals
