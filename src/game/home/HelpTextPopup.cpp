// The rules pop-up PopupHelpText: a framed window whose title and scrolling text are help entry n of the help table
// (`SetData`(n)). The feature help windows opened by name share its class; their templates carry their own text.
#include <algorithm>
#include <array>
#include <string>

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollView.h"
#include "game/home/HelpTexts.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

namespace {

// Widget roles of the template's lists.
constexpr size_t kTitleLabel = 0, kTextLabel = 1;
constexpr size_t kBodyObject = 0;

class PopupHelpText : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = help::PopupHelpText;

  void OnPanelInit() { app::QoMain::gGlobal().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t id) {
    const help::HelpEntry* entry = help::FindHelpEntry(id);
    if (!entry) {
      core::Logger::LogError("PopupHelpText: no help text " + std::to_string(id));
      entry = &help::kMissingHelp;
    }
    SetLabel(kTitleLabel, app::QoMain::gGlobal().GetMsg(entry->titleKey));
    SetLabel(kTextLabel, app::QoMain::gGlobal().GetMsg(entry->textKey));
    shown_ = entry->id;
    if (auto* body = GameObjectAt(kBodyObject))
      if (auto* scroll = body->GetComponent<engine::ui::UIScrollView>()) scroll->ResetPosition();
  }

  // Closes the template this panel was opened as (the shared one or a feature's help window).
  void Close() {
    for (const auto& [name, handle] : ui::QoScirptBehaviour::allHotUpdatePanels) {
      if (handle.Get() == dsb()) {
        ui::QoScirptBehaviour::CloseHotUpdatePanel(std::string(name), false);
        return;
      }
    }
  }

  int32_t shown() const { return shown_; }

 private:
  int32_t shown_ = 0;
};

}  // namespace

const help::HelpEntry* help::FindHelpEntry(int32_t id) {
  auto it = std::find_if(kHelpEntries.begin(), kHelpEntries.end(), [id](const HelpEntry& e) { return e.id == id; });
  return it == kHelpEntries.end() ? nullptr : &*it;
}

void RegisterHelpTextPopup() {
  using P = PopupHelpText;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("Close", &P::Close)
      .Property("shown", &P::shown);
  for (const auto& [alias, name] : help::kHelpAliases)
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(alias), std::string(name));
}

}  // namespace game::home
