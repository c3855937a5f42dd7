// The small popups and rows.
#include "ui/SmallPopups.h"

#include "app/QoMain.h"
#include "engine/Time.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace ui {
namespace {

using Args = std::span<const core::Value>;

// A missing argument, or a value that ToString gives no text for, becomes an empty string, so a
// member called with too few arguments clears its label instead of failing.
std::string Text(Args a, size_t i) {
  if (i >= a.size()) return {};
  auto text = a[i].ToString();
  return text ? *text : std::string();
}

// Widget roles: the popups' title and text labels (a one-label popup has only its text), and the blinking marker.
constexpr size_t kTitleLabel = 0, kTextLabel = 1, kOnlyTextLabel = 0, kMarkerObject = 0;

engine::ui::UILabel* LabelAt(PanelBase& p, size_t i) {
  return p.ListItem<engine::ui::UILabel>(p.labels, i);
}

void Localize(PanelBase& p) {
  if (p.gameObject()) app::QoMain::gGlobal().LocalizeLabels(p.gameObject(), true);
}

// Closes the popup under its own panel key, without deleting (entrance tweens back, then hidden or destroyed).
void CloseSelf(PanelBase& p) {
  // The key is the behaviour's own scriptFileName, so one shared class can close under whichever
  // name it was opened. A panel without a behaviour has no key and is left as it is.
  if (QoScirptBehaviour* dsb = p.dsb()) QoScirptBehaviour::CloseHotUpdatePanel(dsb->scriptFileName, false);
}

// Adds no state: the popups built on it differ only in the members registered under their names.
class PopupPanel : public PanelBase {};

class AllyConfirm final : public PanelBase {
 public:
  // Set from SetData's third argument: 1 kicks the selected member, 2 leaves the alliance. With
  // other values, the initial 0 included, confirming only closes the popup.
  int32_t mode = 0;
};

class BlinkLabel final : public PanelBase {
 public:
  // Starts at 0, so the first tick at a time above 0 toggles the marker on.
  float nextToggleTime = 0;
  bool markerOn = false;
};

class ThreePips final : public PanelBase {
 public:
  // The count painted last. It starts at -1, which equals no count from 0 to 3, so a first
  // SetLitCount of 0 still paints the pips dark.
  int32_t litCount = -1;
};

// Wraps a body without a result so that the member returns an empty value. T can't be deduced from
// a lambda through std::function, so callers have to spell it out.
template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, Args)> body) {
  type.AddMember<T>(name, [body](T& self, Args a) {
    body(self, a);
    return core::Value();
  });
}

// A null closeMember registers a popup that has no close member of its own.
void RegisterPopup(const char* name, const char* closeMember) {
  auto& type = RegisterNativePanel<PopupPanel>(name);
  Member<PopupPanel>(type, "OnPanelInit", [](PopupPanel& p, Args) { Localize(p); });
  if (closeMember) Member<PopupPanel>(type, closeMember, [](PopupPanel& p, Args) { CloseSelf(p); });
}

}  // namespace

// The lambdas capture nothing and keep their state in the panel they are given, so several
// instances of one class don't disturb each other.
void RegisterSmallPopups() {
  RegisterPopup("PanelSimpleClose", "Close");
  RegisterPopup("PanelStaticPopupA", "Close");
  RegisterPopup("PanelStaticPopupB", "Close");
  RegisterPopup("PanelStaticPopupC", "OnCloseClick");
  RegisterPopup("PanelStaticPopupD", nullptr);

  auto& notice = RegisterNativePanel<PopupPanel>("PanelTextNotice");
  Member<PopupPanel>(notice, "OnPanelInit", [](PopupPanel& p, Args) {
    // Localizing comes first, so it can't replace the notice text set below.
    Localize(p);
    auto* label = LabelAt(p, kOnlyTextLabel);
    const std::string text = app::QoMain::gGlobal().GetString(kGameNoticeKey, "");
    // With no notice stored, the label keeps the text it already has; the line width is set either
    // way.
    if (label && !text.empty()) label->SetText(text);
    if (label) label->SetMaxLineWidth(620);
  });
  Member<PopupPanel>(notice, "OnCloseClick", [](PopupPanel& p, Args) { CloseSelf(p); });

  auto& titled = RegisterNativePanel<PopupPanel>("PanelTitleTextPopup");
  Member<PopupPanel>(titled, "OnPanelInit", [](PopupPanel& p, Args) { Localize(p); });
  Member<PopupPanel>(titled, "SetData", [](PopupPanel& p, Args a) {
    p.SetLabel(kTitleLabel, Text(a, 0));
    p.SetLabel(kTextLabel, Text(a, 1));
  });
  Member<PopupPanel>(titled, "Close", [](PopupPanel& p, Args) { CloseSelf(p); });

  auto& ally = RegisterNativePanel<AllyConfirm>("PanelAllyConfirm");
  Member<AllyConfirm>(ally, "OnPanelInit", [](AllyConfirm& p, Args) { Localize(p); });
  Member<AllyConfirm>(ally, "SetData", [](AllyConfirm& p, Args a) {
    p.mode = a.size() > 2 ? a[2].ToInt32().value_or(0) : 0;
    p.SetLabel(kTitleLabel, Text(a, 0));
    p.SetLabel(kTextLabel, Text(a, 1));
  });
  Member<AllyConfirm>(ally, "OnConfirmClick", [](AllyConfirm& p, Args) {
    QoScirptBehaviour* network = QoScirptBehaviour::ProcessNetworkPanel();
    if (network && p.mode == 2) network->MemberCall("RequestLeaveAlly");
    if (network && p.mode == 1) {
      // The selection is read on confirming, not when the popup was filled, so the member selected
      // at that moment is the one named in the request.
      auto* member =
          app::QoMain::gGlobal().GetObject(kSelectedAllyMemberKey, core::Value()).ObjectAs<net::DynNetObject>();
      const core::Value id[] = {core::Value(member ? member->GetInt("memberPlayerId", 0) : 0)};
      network->MemberCall("RequestKickAllyMember", id);
    }
    CloseSelf(p);
  });
  Member<AllyConfirm>(ally, "Close", [](AllyConfirm& p, Args) { CloseSelf(p); });

  auto& line = RegisterNativePanel<PanelBase>("OneTextLine");
  Member<PanelBase>(line, "SetData", [](PanelBase& p, Args a) {
    auto* l = LabelAt(p, kOnlyTextLabel);
    if (!l) return;
    l->SetText(Text(a, 0));
    // Checked only here: a row filled before that panel is shown keeps its width until SetData
    // runs again.
    if (QoScirptBehaviour::IsHotUpdatePanelShown("PanelLuckyWheel")) l->SetMaxLineWidth(340);
  });
  auto& pop = RegisterNativePanel<PanelBase>("OnePopTextLine");
  Member<PanelBase>(pop, "OnPanelInit", [](PanelBase& p, Args) { Localize(p); });
  Member<PanelBase>(pop, "SetData", [](PanelBase& p, Args a) { p.SetLabel(kOnlyTextLabel, Text(a, 0)); });
  auto& two = RegisterNativePanel<PanelBase>("OneTwoTextLine");
  Member<PanelBase>(two, "SetTexts", [](PanelBase& p, Args a) {
    p.SetLabel(kTitleLabel, Text(a, 0));
    p.SetLabel(kTextLabel, Text(a, 1));
  });

  auto& blink = RegisterNativePanel<BlinkLabel>("OneBlinkLabel");
  Member<BlinkLabel>(blink, "SetData", [](BlinkLabel& p, Args a) { p.SetLabel(kOnlyTextLabel, Text(a, 0)); });
  Member<BlinkLabel>(blink, "OnPanelTick", [](BlinkLabel& p, Args) {
    const float now = static_cast<float>(engine::Time::time());
    // A toggle at time 10 sets the next limit to 13: ticks up to and including 13 return here, and
    // the first one after it toggles again.
    if (now <= p.nextToggleTime) return;
    p.nextToggleTime = now + 3;
    p.markerOn = !p.markerOn;
    if (auto* marker = p.GameObjectAt(kMarkerObject)) marker->SetActive(p.markerOn);
  });

  auto& pips = RegisterNativePanel<ThreePips>("OneThreePipIndicator");
  Member<ThreePips>(pips, "SetLitCount", [](ThreePips& p, Args a) {
    const int32_t count = a.empty() ? 0 : a[0].ToInt32().value_or(0);
    if (count == p.litCount) return;
    for (size_t i = 0; i < 3; ++i) {
      auto* pip = p.ListItem<engine::ui::UISprite>(p.sprites, i);
      if (!pip) continue;
      // A count of 2 lights pips 0 and 1, 3 or more lights all three, and 0 or less lights none.
      const bool lit = count != -1 && static_cast<int32_t>(i) < count;
      pip->SetColor(lit ? engine::ui::Color{1, 1, 1, 1} : engine::ui::Color{0, 0, 0, 1});
    }
    p.litCount = count;
  });
}

}  // namespace ui
