// What the general panels share: the records they read, table cells, and the seams to ProcessNetwork, tips and the
// UI layers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "net/DynNetObject.h"
#include "ui/PathWidgets.h"

namespace ui {
class QoScirptBehaviour;
}

namespace game::generals {

using ui::PathWidgets;

// Records of the session (null when absent).
core::Value Generals();
net::DynNetObject* General(int32_t id);
core::Ref<net::DynNetObject> Account();
int32_t Selected();
net::DynNetObject* SelectedRecord();
int32_t AccountInt(std::string_view field);
core::Value AccountObject(std::string_view field);
bool InLineup(int32_t id);
// The player's own leader: 1003 with leaderKind 0, 1023 with leaderKind 1.
bool IsOwnLeader(int32_t id);
int32_t ItemCount(int32_t itemId);
// The account's skill points now, with those refilled since the last record (20 without an account).
struct ShownSkillPoints;
ShownSkillPoints HeldSkillPoints();
// The general's shown name: the record's (in its grade's colour, the name inside escaped by the sync), else the
// character table's.
std::string DisplayName(const net::DynNetObject& record, int32_t id);
// ST_Exp "exp" of the record's level and the general's aptitude; 0 when the row is missing.
int32_t ExpNeed(const net::DynNetObject& record, int32_t id);

// ST_Char cells of a general (0 or empty when missing or malformed, logged once per cell).
int32_t CharInt(int32_t id, std::string_view column);
std::vector<int32_t> CharList(int32_t id, std::string_view column);

// Entry i of a list, 0 (or null) outside it.
int32_t At(const std::vector<int32_t>& list, int32_t i);
engine::GameObject* At(const std::vector<engine::GameObject*>& list, int32_t i);
using net::IntList;

// A record as a call argument.
core::Value RecordValue(net::DynNetObject* record);

// {0}, {1}, ... of a text replaced.
std::string Format(std::string_view text, const std::vector<std::string>& args);

void CallProcessNetwork(std::string_view op, std::vector<core::Value> args);
// A flag of ProcessNetwork's bool store (the hint checks', "newMarksEnabled"); false when it holds none.
bool NetworkFlag(std::string_view key);
void Tip(std::string_view text);
// A passing effect built from a template without a script (a rising text, a glow), placed under `parent` and
// destroyed after `seconds`; null (logged) when the template cannot be read.
engine::GameObject* ShowPassingEffect(std::string_view templateName, engine::GameObject* parent,
                                      engine::Vector3 position, float seconds);
// Opens a panel under a layer at a local position; null when it cannot be made.
ui::QoScirptBehaviour* ShowOn(engine::GameObject* layer, std::string_view panel, engine::Vector3 position);
// A toggle bound to call member `member` of the panel (while it lives): with its state as the argument, or
// (`onlyWhenOn`) without one and only when it turns on.
void BindToggle(ui::QoScirptBehaviour* panel, engine::ui::UIToggle* toggle, std::string member,
                bool onlyWhenOn = false);
// The toggles among a row's children, in child order, each bound as above to member `member(i)`.
std::vector<engine::ui::UIToggle*> BindToggles(ui::QoScirptBehaviour* panel, engine::GameObject* row,
                                               const std::function<std::string(int32_t)>& member,
                                               bool onlyWhenOn = false);
// The children carrying a panel behaviour, in child order.
std::vector<ui::QoScirptBehaviour*> ScriptChildren(engine::GameObject* parent);
void SetSpriteAt(const core::Value& list, size_t index, std::string_view name);

// The development checks of a general in the red-dot pass's order: promotion, experience items, stars, skills
// while the skill points are full, a free follower slot while in the line-up. Each check writes its flag into
// ProcessNetwork's bool store and the flag is read back. `every` runs them all, else they stop at the first flag
// set. The names of the flags found set; none without an account, its line-up, the generals or the items.
std::vector<std::string_view> DevelopHintsOf(int32_t id, const net::DynNetObject& record, bool every);

// The device preference "MainChar" + the account's UID: the leader's new weapon was looked at.
int32_t LeaderPreference();
void SetLeaderPreference();

}  // namespace game::generals
