// The static pop-ups: panels whose content is all in their templates; they localise and close themselves.
#include <string>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

namespace {

// The message keys of the notice's two modes (labels 0 to 3).
constexpr const char* kNoticeModeKeys[2][4] = {
    {"msgTwoModeNoticeB1", "msgTwoModeNoticeB2", "msgTwoModeNoticeB3", "msgTwoModeNoticeB4"},
    {"msgTwoModeNoticeA1", "msgTwoModeNoticeA2", "msgTwoModeNoticeA3", "msgTwoModeNoticeA4"},
};
constexpr const char* kStaticTextBKey = "msgStaticTextB";
// Widget roles: the object the fifth pop-up hides when it opens, and the label of the fixed text.
constexpr size_t kHiddenOnOpenObject = 0;
// Same number as the object index above, but it addresses the label list.
constexpr size_t kFixedTextLabel = 0;

// One class serves every pop-up here. It holds no state, so the panels differ only in the members
// registered for them.
class StaticPopup : public ui::PanelBase {
 public:
  void Localise() { app::QoMain::gGlobal().LocalizeLabels(gameObject(), true); }
  void CloseSelf() {
    // Takes the key from the behaviour's scriptFileName, which lets the shared class close
    // whichever template it runs for. Without a behaviour nothing happens.
    if (auto* behaviour = dsb()) ui::QoScirptBehaviour::CloseHotUpdatePanel(behaviour->scriptFileName, false);
  }
};

using Fn = std::function<Value(StaticPopup&, std::span<const Value>)>;

// Adapts an action without arguments to the member signature: arguments are ignored and the answer
// is a null Value.
Fn Do(void (*action)(StaticPopup&)) {
  return [action](StaticPopup& p, std::span<const Value>) {
    action(p);
    return Value();
  };
}

// Registered as SetData so that the call finds a member although the panel has no data to show.
void Nothing(StaticPopup&) {}

// Registers the usual pair, localising on init and closing on request. The type is returned so
// that callers can add further members to it.
engine::NativeClass& Common(const char* name, bool withClose = true) {
  auto& type = ui::RegisterNativePanel<StaticPopup>(name);
  ui::AddPanelMember<StaticPopup>(type, "OnPanelInit", Do([](StaticPopup& p) { p.Localise(); }));
  if (withClose) ui::AddPanelMember<StaticPopup>(type, "Close", Do([](StaticPopup& p) { p.CloseSelf(); }));
  return type;
}

}  // namespace

void RegisterStaticPopups() {
  auto& first = Common("PanelStaticPopup1");
  // A second name for closing this same panel.
  ui::AddPanelMember<StaticPopup>(first, "CloseOther", Do([](StaticPopup& p) { p.CloseSelf(); }));
  ui::AddPanelMember<StaticPopup>(first, "SetData", Do(Nothing));
  for (const char* name :
       {"PanelStaticPopup2", "PanelStaticPopup3", "PanelStaticPopup4", "PanelStaticInfoA", "PanelStaticInfoC"}) {
    Common(name);
  }
  // Registered without Common because its init does more than localise. No Close member is added
  // here.
  auto& fifth = ui::RegisterNativePanel<StaticPopup>("PanelStaticPopup5");
  ui::AddPanelMember<StaticPopup>(fifth, "OnPanelInit", Do([](StaticPopup& p) {
                                    p.Localise();
                                    if (auto* object = p.GameObjectAt(kHiddenOnOpenObject)) object->SetActive(false);
                                  }));
  ui::AddPanelMember<StaticPopup>(fifth, "SetData", Do(Nothing));
  auto& textB = ui::RegisterNativePanel<StaticPopup>("PanelStaticTextB");
  ui::AddPanelMember<StaticPopup>(textB, "OnPanelInit", Do([](StaticPopup& p) {
                                    p.Localise();
                                    // Set after Localise, so this text is the one that stays on
                                    // the label.
                                    p.SetLabel(kFixedTextLabel, app::QoMain::gGlobal().GetMsg(kStaticTextBKey));
                                  }));
  ui::AddPanelMember<StaticPopup>(textB, "Close", Do([](StaticPopup& p) { p.CloseSelf(); }));
  // Passes false, so this panel gets the localising init but no Close member.
  auto& notice = Common("PanelTwoModeNotice", false);
  ui::AddPanelMember<StaticPopup>(notice, "Init", Fn([](StaticPopup& p, std::span<const Value> a) {
                                    // Accepts true or any non-zero number. Init(1) and Init(true)
                                    // pick row 1, the A texts; Init(0), Init(false) and a call
                                    // without arguments pick row 0, the B texts.
                                    bool first = !a.empty() && ((a[0].IsBool() && a[0].AsBool()) ||
                                                                (a[0].IsNumber() && a[0].ToDouble().value_or(0) != 0));
                                    for (size_t i = 0; i < 4; ++i) {
                                      p.SetLabel(i, app::QoMain::gGlobal().GetMsg(kNoticeModeKeys[first ? 1 : 0][i]));
                                    }
                                    return Value();
                                  }));
  // Has no members at all; the registration only makes the name known.
  ui::RegisterNativePanel<StaticPopup>("PanelNoLogic");
}

}  // namespace game::home
