// The alliance panels' shared widget steps: texts, tints, inputs, grids, pop-ups and the game-zone date.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/alliance/AllianceKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/TextFormat.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::alliance::parts {

using core::Value;
using net::DynNetObject;
namespace ally = rules::ally;

// Wraps widget lookups, stored records, table reads and panel opening in small steps that fall
// back quietly: a missing object or component makes a setter do nothing and a getter return null,
// zero or empty. Widget helpers take a panel and a path and go through Root, so callers can chain
// them without checks of their own. Player data comes from the shared store through Stored, while
// network calls and tips go through hooks on HomeServices. A fallback value therefore cannot be
// told apart from a real one.
inline const engine::render::Color kOwnGreen{0.45f, 1, 0.45f, 1}, kBrown{0.3529412f, 0.28627452f, 0.27450982f, 1},
    kRowText{1, 0.92f, 0.78f, 1};

// The hook is looked up on each call; while none is installed the request is dropped without
// notice.
inline void CallNetwork(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
// Takes a message key, not finished text; the message lookup happens here.
inline void Tip(std::string_view key) {
  if (auto& tips = home::HomeServices::Instance().tips) tips(ui::GlobalStore().GetMsg(key));
}
inline std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
inline DynNetObject* Stored(std::string_view key) {
  return net::AsRecord(ui::GlobalStore().GetObject(key, Value()));
}
// Both a missing member record and a missing field give the lowest rank, so incomplete data never
// grants a higher one.
inline int32_t OwnPosition() {
  auto* m = Stored(store::MyAllyMember);
  return m ? m->GetInt(field::position, ally::kLowestRank) : ally::kLowestRank;
}
inline int32_t OwnUid() {
  auto* m = Stored(store::MyAllyMember);
  return m ? m->GetInt(field::memberPlayerId, 0) : 0;
}
inline engine::GameObject* Root(engine::GameObject* panel, std::string_view path) {
  return panel ? panel->FindChild(path) : nullptr;
}
// A player's or alliance's text: shown as it stands, no markup read.
inline void Literal(engine::GameObject* panel, std::string_view path, std::string_view text) {
  if (auto* o = Root(panel, path))
    if (auto* l = o->GetComponent<engine::ui::UILabel>()) l->SetLiteralText(text);
}
// Uses SetText, unlike Literal, so it suits the game's own messages rather than names that players
// typed.
inline void Text(engine::GameObject* panel, std::string_view path, std::string text) {
  if (auto* o = Root(panel, path))
    if (auto* l = o->GetComponent<engine::ui::UILabel>()) l->SetText(std::move(text));
}
inline void Tint(engine::GameObject* panel, std::string_view path, const engine::render::Color& c) {
  if (auto* o = Root(panel, path))
    if (auto* w = o->GetComponent<engine::ui::Widget>()) w->SetColor(c);
}
inline void Show(engine::GameObject* panel, std::string_view path, bool shown) {
  if (auto* o = Root(panel, path)) o->SetActive(shown);
}
// An empty result means either an empty field or no input at that path.
inline std::string InputOf(engine::GameObject* panel, std::string_view path) {
  auto* o = Root(panel, path);
  auto* input = o ? o->GetComponent<engine::ui::UIInput>() : nullptr;
  return input ? input->text() : std::string();
}
inline engine::ui::UIGrid* GridAt(engine::GameObject* panel, std::string_view path) {
  auto* o = Root(panel, path);
  return o ? o->GetComponent<engine::ui::UIGrid>() : nullptr;
}
inline void LoadFlag(engine::GameObject* panel, std::string_view path, int32_t flag) {
  auto* o = Root(panel, path);
  auto* texture = o ? o->GetComponent<engine::ui::UITexture>() : nullptr;
  // The clamp limits the file name to frames 1 to 12: an unset flag of 0 loads frame 1, and 15
  // loads frame 12.
  if (texture)
    boot::QoResourceManager::LoadImage("Ally", "AllyFlagFrame" + std::to_string(std::clamp(flag, 1, 12)) + ".png",
                                       texture);
}
// The name is appended after formatting, so placeholder marks inside a name are not expanded.
inline std::string ServerPrefixed(const DynNetObject& r, std::string_view nameField) {
  return protocol::FormatMsg(Msg(msg::MSG_ALLY_SERVER),
                             std::vector<std::string>{std::to_string(r.GetInt(field::serverId, 0))}) +
         r.GetString(nameField, "");
}
inline ui::QoScirptBehaviour* Panel(std::string_view key) {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(key);
}
inline ui::QoScirptBehaviour* OpenPopup(std::string_view key, float z = -200) {
  return ui::QoScirptBehaviour::ShowHotUpdatePanel(key, home::PopLayer(), engine::Vector3{0, 0, z});
}
// Once the panel is open, the city panel, if there is one, is told its key through SetData; a
// failed opening leaves the city panel untouched.
inline ui::QoScirptBehaviour* OpenMain(std::string_view key, float z) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(key, home::MainLayer(), engine::Vector3{0, 0, z});
  if (panel)
    if (auto* city = Panel(panel::MainCityPanel)) {
      // The span points at this local, so it must outlive the MemberCall.
      Value k{std::string(key)};
      city->MemberCall("SetData", std::span<const Value>(&k, 1));
    }
  return panel;
}
// Accepts null, so the result of GridAt can be passed straight in.
inline void ClearGrid(engine::ui::UIGrid* grid) {
  if (!grid) return;
  app::Global::DestroyChildren(grid->gameObject());
  grid->repositionNow = true;
}
// The calendar date of a time (Unix seconds) in the game's zone, UTC+8.
struct GameDate {
  int year = 1970, month = 1, day = 1;
};
// Works with integers only, so the device's own time zone plays no part. For 0 seconds: t is
// 28800, days 0, z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1970-01-01.
inline GameDate DateOf(int64_t unixSeconds) {
  const int64_t t = unixSeconds + 8 * 3600;
  // Rounds down for times before 1970 too: t = -1 gives day -1, where plain division would give 0.
  const int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  // Counts days from 1 March of year 0, in blocks of 400 years or 146097 days. Starting in March
  // puts the leap day at the end of the counted year.
  const int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Here mp counts months from March as 0, so 10 and 11 are January and February.
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next calendar year, hence the extra one.
  return {static_cast<int>(yoe + era * 400 + (month <= 2)), static_cast<int>(month),
          static_cast<int>(doy - (153 * mp + 2) / 5 + 1)};
}
// A name with the key: "OneAlly" + key and the like, for name-sorted grids.
inline void Name(engine::GameObject* o, std::string name) {
  if (o) o->SetName(std::move(name));
}

// The player's day counter n (the account's "dailyCounters"), 0 when absent.
inline int32_t DailyCounter(int32_t n) {
  auto* record = Stored(store::AccountRecord);
  return record ? record->GetMapInt(account::dailyCounters, std::to_string(n), 0) : 0;
}
// Returns 0 for a missing record or field as well as for a stored zero.
inline int64_t AccountNumber(std::string_view name) {
  auto* record = Stored(store::AccountRecord);
  return record ? record->GetInt64(name, 0) : 0;
}
// A list of whole numbers; entries that are not numbers count 0.
inline std::vector<int64_t> Int64List(const Value& list) {
  std::vector<int64_t> out;
  if (!list.IsList()) return out;
  // A bad entry becomes 0 instead of being skipped, so later entries keep their index.
  for (const Value& v : list.AsList()) out.push_back(DynNetObject::ToInt64(v).value_or(0));
  return out;
}
inline int32_t CsvInt(std::string_view file, const std::string& key, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvInt(file, key, column);
  return v ? v.value() : 0;
}
inline std::vector<int32_t> CsvIntList(std::string_view file, const std::string& key, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvIntList(file, key, column);
  return v ? v.value() : std::vector<int32_t>{};
}
inline engine::ui::UISprite* SpriteOf(engine::GameObject* panel, std::string_view path) {
  auto* o = Root(panel, path);
  return o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
}
// A picture of an image folder; nothing when the name is empty.
inline void LoadPicture(engine::GameObject* panel, std::string_view path, std::string_view folder,
                        const std::string& name) {
  auto* o = Root(panel, path);
  auto* texture = o ? o->GetComponent<engine::ui::UITexture>() : nullptr;
  // With an empty name the texture keeps whatever it showed before.
  if (texture && !name.empty()) boot::QoResourceManager::LoadImage(folder, name, texture);
}
// A button on: white, gold labels, clickable; off: black, grey labels, not clickable.
inline void ButtonLook(engine::GameObject* panel, std::string_view path, bool on) {
  auto* o = Root(panel, path);
  if (!o) return;
  static const engine::render::Color kOnLabel{1, 0.80784315f, 0.47843137f, 1}, kOffLabel{0.5f, 0.5f, 0.5f, 1},
      kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};
  // Labels are widgets too, so the cast picks them out for the text colours; other widgets get
  // white or black.
  for (auto* widget : o->GetComponentsInChildren<engine::ui::Widget>(true))
    widget->SetColor(dynamic_cast<engine::ui::UILabel*>(widget) ? (on ? kOnLabel : kOffLabel) : (on ? kWhite : kBlack));
  for (auto* collider : o->GetComponentsInChildren<engine::ui::BoxCollider>(true)) collider->SetEnabled(on);
}

}  // namespace game::alliance::parts
