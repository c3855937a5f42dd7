// OneChatMessage: the main screen's chat strip: the two messages that sort first (priority, then newest), the
// unread badge, and the button that opens the chat panel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

namespace {

constexpr std::string_view kBadge = "Badge", kBadgeCount = "Badge/Count", kStrip = "Strip", kText = "Strip/Text";
constexpr std::string_view kChatPanel = "PanelChat";
constexpr std::string_view kUnreadPrivate = "UnreadPrivateCount", kUnreadAlly = "UnreadAllyCount";
constexpr std::string_view kLineKey = "MSG_CHAT_STRIP_FORMAT", kAllyLineKey = "MSG_CHAT_STRIP_ALLY_FORMAT";
constexpr size_t kShown = 2;

// The sort key: priority, then the newest first (the send time counted down from a fixed point).
std::string SortName(int64_t priority, int64_t sendTime) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "%09lld", static_cast<long long>(1600000000 - sendTime));
  return std::to_string(priority * 100000000) + tail;
}

}  // namespace

class OneChatMessage : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChatMessage";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { Refresh(); }
  void Refresh() {
    if (auto* b = dsb()) b->StopAllRoutines();
    RefreshBadge();
  }

  void SetData(const Value& message) {
    Value record = message;
    if (!net::AsRecord(record) && record.IsMap()) record = Value(core::MakeRef<net::DynNetObject>(message));
    auto* r = net::AsRecord(record);
    if (!r) {
      core::Logger::LogWarning("OneChatMessage.SetData: not a chat message");
      return;
    }
    r->SetString("SortName", SortName(r->GetInt("sortPriority", 0), r->GetInt("sendTime", 0)));
    messages_.push_back(record);
    std::stable_sort(messages_.begin(), messages_.end(), [](const Value& a, const Value& b) {
      return net::AsRecord(a)->GetString("SortName", "") < net::AsRecord(b)->GetString("SortName", "");
    });
    if (messages_.size() > kShown) messages_.resize(kShown);
    Draw();
  }

  void RefreshBadge() {
    ShowCount(ui::GlobalStore().GetInt(kUnreadPrivate, 0) + ui::GlobalStore().GetInt(kUnreadAlly, 0));
  }

  // The chat panel over the main screen on its first tab; this client may not carry it.
  void OpenChat() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(kChatPanel, MainLayer(), {0, 0, -150});
    if (!panel) {
      core::Logger::LogWarning("OneChatMessage.OpenChat: no chat panel");
      return;
    }
    panel->MemberCall("SelectTab", std::vector<Value>{Value(0)});
  }

  int64_t shownCount() const { return static_cast<int64_t>(messages_.size()); }

 private:
  engine::GameObject* At(std::string_view path) const { return gameObject() ? gameObject()->FindChild(path) : nullptr; }

  void ShowCount(int32_t count) {
    if (auto* badge = At(kBadge)) badge->SetActive(count >= 1);
    if (auto* label = At(kBadgeCount) ? At(kBadgeCount)->GetComponent<engine::ui::UILabel>() : nullptr)
      label->SetText(count < 1 ? "" : count < 10 ? std::to_string(count) : "N");
  }

  void Draw() {
    if (messages_.empty()) return;
    if (auto* strip = At(kStrip)) strip->SetActive(true);
    std::string text;
    for (const Value& message : messages_) {
      auto* r = net::AsRecord(message);
      const std::string_view key = r->GetInt("msgType", 0) == 1 ? kAllyLineKey : kLineKey;
      // The sender's name is a player's text: a "[" in it must not open a colour tag.
      const std::vector<std::string> args{engine::render::EscapeMarkup(r->GetString("senderName", "")),
                                          r->GetString("msg", "")};
      if (!text.empty()) text += "\n";
      text += FormatMsg(ui::GlobalStore().GetMsg(key), args);
    }
    if (auto* label = At(kText) ? At(kText)->GetComponent<engine::ui::UILabel>() : nullptr) label->SetText(text);
  }

  std::vector<Value> messages_;
};

void RegisterChatStrip() {
  using P = OneChatMessage;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("Refresh", &P::Refresh)
      .Method("SetData", &P::SetData)
      .Method("RefreshBadge", &P::RefreshBadge)
      .Method("OpenChat", &P::OpenChat)
      .Property("shownCount", &P::shownCount);
}

}  // namespace game::home
