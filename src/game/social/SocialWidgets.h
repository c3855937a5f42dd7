// What the social screens' panels share: widgets by path under a panel, message texts, tips and network calls.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/render/Types.h"
#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::social {

inline engine::GameObject* At(engine::GameObject* root, std::string_view path) {
  return root ? root->FindChild(path) : nullptr;
}
template <typename T>
T* Get(engine::GameObject* root, std::string_view path) {
  auto* o = At(root, path);
  return o ? o->GetComponent<T>() : nullptr;
}
inline void Show(engine::GameObject* root, std::string_view path, bool shown) {
  if (auto* o = At(root, path)) o->SetActive(shown);
}
// A pop-up's open flag in the global int store: 1 while it is shown, 0 once hidden (kept in memory, a pop-up opens
// again without its start, so the flag follows its show and hide hooks).
inline void SetOpenFlag(std::string_view flag, bool shown) {
  ui::GlobalStore().SetInt(flag, shown ? 1 : 0);
}
// A titled text over the pop-up root: a view's help or rules, both message keys.
inline void ShowTitledText(std::string_view popup, std::string_view titleKey, std::string_view textKey, float z) {
  auto& store = ui::GlobalStore();
  if (auto* shown = ui::QoScirptBehaviour::ShowHotUpdatePanel(popup, home::PopLayer(), {0, 0, z}))
    shown->MemberCall(
        "SetData", std::vector<core::Value>{core::Value(store.GetMsg(titleKey)), core::Value(store.GetMsg(textKey))});
}
inline void SetText(engine::GameObject* root, std::string_view path, std::string text) {
  if (auto* label = Get<engine::ui::UILabel>(root, path)) label->SetText(std::move(text));
}
inline engine::render::Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}
inline std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
inline std::string Format(std::string_view key, std::vector<std::string> args) {
  return home::FormatMsg(Msg(key), args);
}
inline void Tip(std::string_view key) {
  if (auto& tips = home::HomeServices::Instance().tips) tips(Msg(key));
}
// The player's own id, as the sync keeps it.
inline int64_t OwnId() {
  auto* a = protocol::StoredAccount();
  return a ? a->GetInt64(rules::account::UID, a->GetInt64("playerId", 0)) : 0;
}
// A record's list of ints (0 for an entry that is no number); empty for anything else.
inline std::vector<int64_t> IntValues(const core::Value& list) {
  std::vector<int64_t> out;
  if (list.IsList())
    for (const core::Value& v : list.AsList()) out.push_back(net::DynNetObject::ToInt64(v).value_or(0));
  return out;
}
inline void CallNetwork(std::string_view op, std::vector<core::Value> args) {
  if (auto& call = home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}

}  // namespace game::social
