// OneChatMessage: the main screen's chat strip: the two messages that sort first (priority, then newest), the
// unread badge, and the button that opens the chat panel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ChatRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

namespace {

constexpr std::string_view kBadge = "Badge", kBadgeCount = "Badge/Count", kStrip = "Strip", kText = "Strip/Text",
                           kEmotes = "Strip/Emotes", kMeasure = "Strip/Measure";
constexpr std::string_view kEmoteGapKey = "MSG_CHAT_STRIP_EMOTE_GAP";
constexpr int kEmoteGapRepeat = 5, kMaxLines = 3;
constexpr float kEmoteScale = 0.6f;
constexpr std::string_view kChatPanel = "PanelChat";
constexpr std::string_view kUnreadPrivate = "UnreadPrivateCount", kUnreadAlly = "UnreadAllyCount";
constexpr std::string_view kPrivateNotice = "privateNotice";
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

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* measure = At(kMeasure)) measure->SetLocalPosition({20000, 0, -15});
  }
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
    // By priority, then the newest first: the text key's countdown from a fixed second turns negative for any send
    // time past it and then sorts wrongly as text, so the order is taken from the numbers themselves.
    std::stable_sort(messages_.begin(), messages_.end(), [](const Value& a, const Value& b) {
      const auto* ra = net::AsRecord(a);
      const auto* rb = net::AsRecord(b);
      const int64_t pa = ra->GetInt64("sortPriority", 0), pb = rb->GetInt64("sortPriority", 0);
      if (pa != pb) return pa < pb;
      return ra->GetInt64("sendTime", 0) > rb->GetInt64("sendTime", 0);
    });
    if (messages_.size() > kShown) messages_.resize(kShown);
    Draw();
  }

  void RefreshBadge() {
    ShowCount(ui::GlobalStore().GetInt(kUnreadPrivate, 0) + ui::GlobalStore().GetInt(kUnreadAlly, 0));
  }
  // The red-dot pass's look: the private count, one more for a pending notice. The alliance rows go only when the
  // player has no alliance any more (an account in one keeps its lines).
  void RefreshUnreadBadge() {
    const int32_t unread = ui::GlobalStore().GetInt(kUnreadPrivate, 0);
    auto* account = StoredAccount();
    if (account && account->GetInt(kPrivateNotice, 0) >= 1) {
      ShowCount(unread + 1);
      return;
    }
    ShowCount(unread);
    if (account && account->GetInt(rules::account::allyId, 0) == 0)
      if (auto* chat = ui::QoScirptBehaviour::FindHotUpdatePanel(kChatPanel)) chat->MemberCall("ClearAllyRows");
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

  // The strip's lines: the first message's, and the second's below it while the first leaves room; each line's
  // emoticons drawn over the gaps left for them.
  void Draw() {
    if (messages_.empty()) return;
    if (auto* strip = At(kStrip)) strip->SetActive(true);
    if (auto* emotes = At(kEmotes)) app::Global::DestroyChildrenImmediate(emotes);
    auto* label = At(kText) ? At(kText)->GetComponent<engine::ui::UILabel>() : nullptr;
    if (!label) return;
    label->SetText("");
    const int lines = AppendLine(*label, messages_[0], 0);
    if (messages_.size() < 2 || lines > kMaxLines) return;
    label->SetText(label->text() + "\n");
    AppendLine(*label, messages_[1], lines);
  }
  // Appends one message's line `lineOffset` lines down; returns the label's height in lines.
  int AppendLine(engine::ui::UILabel& label, const Value& message, int lineOffset) {
    auto* r = net::AsRecord(message);
    const std::string_view key = r->GetInt("msgType", 0) == 1 ? kAllyLineKey : kLineKey;
    // Name and line are players' texts: a "[" in them must not open a colour tag. A system line keeps its tags.
    const bool system = r->GetInt("isSystem", 0) != 0;
    const std::string line = r->GetString("msg", "");
    const std::vector<std::string> args{engine::render::EscapeMarkup(r->GetString("senderName", "")),
                                        system ? line : engine::render::EscapeMarkup(line)};
    std::string text = FormatMsg(ui::GlobalStore().GetMsg(key), args);
    auto* measure = At(kMeasure) ? At(kMeasure)->GetComponent<engine::ui::UILabel>() : nullptr;
    auto width = [measure](std::string_view s) {
      if (!measure) return 0.0f;
      measure->SetText(std::string(s));
      return measure->printedSize().x;
    };
    rules::chat::StripLayout layout;
    layout.lineWidth = static_cast<float>(label.width());
    layout.lineHeight = LineHeight(label);
    std::string gap;
    for (int i = 0; i < kEmoteGapRepeat; ++i) gap += ui::GlobalStore().GetMsg(kEmoteGapKey);
    const auto marks = rules::chat::TakeStripEmoticons(text, gap, lineOffset, layout, width);
    if (auto* emotes = At(kEmotes))
      for (const auto& mark : marks)
        boot::QoResourceManager::LoadEffect(rules::chat::EmoticonEffect(mark.code), emotes, {mark.x, -mark.y, -10},
                                            kEmoteScale);
    label.SetText(label.text() + text);
    return static_cast<int>(label.printedSize().y / layout.lineHeight + 0.5f);
  }
  static float LineHeight(engine::ui::UILabel& label) {
    const std::string kept = label.text();
    label.SetText("A");
    const float height = label.printedSize().y;
    label.SetText(kept);
    return height > 0 ? height : 17;
  }

  std::vector<Value> messages_;
};

void RegisterChatStrip() {
  using P = OneChatMessage;
  // The protocol and the red-dot pass call the strip by its class name; its template is the main screen's bar.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(P::kClassName), "PanelMainChatBar");
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("Refresh", &P::Refresh)
      .Method("SetData", &P::SetData)
      .Method("RefreshBadge", &P::RefreshBadge)
      .Method("RefreshUnreadBadge", &P::RefreshUnreadBadge)
      .Method("OpenChat", &P::OpenChat)
      .Property("shownCount", &P::shownCount);
}

}  // namespace game::home
