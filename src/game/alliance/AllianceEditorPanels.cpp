// The alliance's small editors and cells: the notice editor, the rename, the office chooser and the activity cells
// of the main panel's activities page.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/Binding.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"

namespace game::alliance {

using namespace parts;

namespace {

void SetInput(engine::GameObject* panel, std::string_view path, const std::string& text) {
  auto* o = Root(panel, path);
  if (auto* input = o ? o->GetComponent<engine::ui::UIInput>() : nullptr) input->SetText(text);
}

}  // namespace

// The public notice: the leader's or deputy's text, sent with 5017 "Notice".
class PanelAllyNoticeEdit : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyNoticeEdit;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    notice_ = r->GetString(field::notice, "");
    SetInput(gameObject(), "NoticeInput", notice_);
  }
  void Submit() {
    const std::string notice = InputOf(gameObject(), "NoticeInput");
    if (ally::CharacterCount(notice) > ally::kNoticeMaxCharacters) return Tip(msg::MSG_ALLY_NOTICE_LONG);
    CallNetwork("SetAllyNotice", {Value(notice)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  std::string notice_;
};

// The alliance's new name, under the founding's length rule.
class PanelAllyRename : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyRename;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Submit() {
    const std::string name = InputOf(gameObject(), "NameInput");
    const size_t n = ally::CharacterCount(name);
    if (n < ally::kNameMinCharacters) return Tip(msg::MSG_ALLY_NAME_SHORT);
    if (n > ally::kNameMaxCharacters) return Tip(msg::MSG_ALLY_NAME_LONG);
    CallNetwork("SetAllyName", {Value(name)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// The office chooser: an office is picked here, then a member's row in the main panel is given it.
class PanelAllyOfficeChooser : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyOfficeChooser;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (int32_t office = 1; office <= ally::kOfficeCount; ++office)
      Text(gameObject(), "Offices/Office" + std::to_string(office) + "/Text",
           Msg(std::string(msg::MSG_ALLY_ZUOGUAN_) + std::to_string(office)));
    Choose(ui::GlobalStore().GetInt(store::SelectedAllyOffice, 1));
  }
  void Choose(int32_t office) {
    if (office < 1 || office > ally::kOfficeCount) office = 1;
    ui::GlobalStore().SetInt(store::SelectedAllyOffice, office);
    for (int32_t o = 1; o <= ally::kOfficeCount; ++o)
      Show(gameObject(), "Offices/Office" + std::to_string(o) + "/On", o == office);
    Text(gameObject(), "Hint",
         protocol::FormatMsg(
             Msg(msg::MSG_ALLY_OFFICE_HINT),
             std::vector<std::string>{Msg(std::string(msg::MSG_ALLY_ZUOGUAN_) + std::to_string(office))}));
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// One activity of the alliance on the activities page: its picture and name; a press opens it where it is built.
class AllyActivityCell : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::AllyActivityCell;
  void SetData(int32_t id) {
    id_ = id;
    Text(gameObject(), "Name", Msg(std::string(msg::MSG_ALLY_ACTIVITY_) + std::to_string(id)));
    RefreshState();
  }
  // Open while the alliance is at the level the activity asks.
  void RefreshState() {
    auto* a = Stored(store::MyAlly);
    const bool open = a && a->GetInt(field::LV, 0) >= 1;
    Show(gameObject(), "Open", open);
  }
  // The patrol opens on its route selection; a running patrol's reply (5272) replaces it with the patrol.
  void OnClick() {
    if (id_ != kPatrolActivity) return Tip(msg::MSG_ALLY_NOT_OPEN);
    OpenMain(war::PanelAllyPatrolRoutes, kRoutesZ);
    CallNetwork("SendAllyPatrolInfoRequest");
  }
  int32_t id() const { return id_; }

 private:
  static constexpr int32_t kPatrolActivity = 1;
  static constexpr float kRoutesZ = -880;
  int32_t id_ = 0;
};

void RegisterAllianceEditorPanels() {
  using engine::binding::ClassBinding;
  using N = PanelAllyNoticeEdit;
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(N::kClassName)))
      .Method("OnPanelInit", &N::OnPanelInit)
      .Method("SetData", &N::SetData)
      .Method("Submit", &N::Submit)
      .Method("Close", &N::Close);
  using R = PanelAllyRename;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("Submit", &R::Submit)
      .Method("Close", &R::Close);
  using O = PanelAllyOfficeChooser;
  ClassBinding<O> chooser(ui::RegisterNativePanel<O>(std::string(O::kClassName)));
  chooser.Method("OnPanelInit", &O::OnPanelInit).Method("Choose", &O::Choose).Method("Close", &O::Close);
  // One member a button: the office it stands for.
  for (int32_t office = 1; office <= ally::kOfficeCount; ++office)
    chooser.Method("Choose" + std::to_string(office), [office](O& o) { o.Choose(office); });
  using C = AllyActivityCell;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("SetData", &C::SetData)
      .Method("AllyActivityCell.RefreshState", &C::RefreshState)
      .Method("RefreshState", &C::RefreshState)
      .Method("OnClick", &C::OnClick)
      .Method("id", &C::id);
}

}  // namespace game::alliance
