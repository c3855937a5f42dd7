// Small views of other players: the hall of fame PanelGloryThrone with its figures OneThroneFigure, the log row
// OneLogRow and the head chooser's cell OneHeadChoiceCell.
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/social/SocialKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialWidgets.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::social {

using core::Value;
namespace th = throne;

// Rank 99 gives slot 98, rank 100 gives 12 and rank 101 gives 13, so outer ranks reuse slots of
// the inner ones. Rank 0 gives -1, which the caller has to reject before using it as an index.
int32_t ThroneSlot(int32_t rank) {
  return rank < th::kFirstOuterRank ? rank - 1 : rank - th::kOuterRankShift;
}

// One player on the hall of fame: head, name and level.
class OneThroneFigure : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = th::Figure;

  // Fills the figure from one player's record. A value that is no record leaves the labels and the
  // kept record as they were; missing fields show as 0 or an empty name.
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    record_ = record;
    engine::GameObject* root = gameObject();
    // The nickname is text chosen by a player, so it is escaped to keep the label from reading
    // parts of it as markup.
    SetText(root, "Name", engine::render::EscapeMarkup(r->GetString(rules::account::nickName, "")));
    SetText(root, "Level", "Lv." + std::to_string(r->GetInt(rules::account::LV, 0)));
    SetText(root, "Rank", std::to_string(r->GetInt(th::throneRank, 0)));
    CallNetwork("LoadPartnerImage", {Value(r->GetInt(rules::account::headIcon, 0)),
                                     Value::Weak(Get<engine::ui::UITexture>(root, "Head")), Value(0)});
  }
  Value record() const { return record_; }

 private:
  Value record_;
};

// The hall of fame: the top players placed one every 0.05 s on the throne slots of the picture.
class PanelGloryThrone : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = th::PanelGloryThrone;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(th::kPictureGroup, th::kPicture, Get<engine::ui::UITexture>(gameObject(), "Bg"));
  }
  // Starts a new showing: the group is stored, the claimed slots are forgotten and the old figures
  // destroyed before the first spawn is scheduled. Clearing the claims matters, since a slot left
  // in the set would turn away its new player.
  void SetData(Value group) {
    group_ = group;
    held_.clear();
    // The figures shown before go; the seats' own pictures stay.
    for (size_t i = 0;; ++i) {
      // The loop has no fixed count; it ends at the first index without an object, so the throne
      // slots have to be listed without gaps.
      auto* slot = GameObjectAt(i);
      if (!slot) break;
      // Destroying a child may change the parent's list, so the loop walks a copy. Only children
      // that carry a script behaviour are figures.
      for (auto* child : slot->children().Copy())
        if (child->GetComponent<ui::QoScirptBehaviour>()) engine::Destroy(child);
    }
    if (auto* b = dsb()) b->MemberCallDelayed("SpawnNextFigure", {}, th::kStep);
  }
  // Places one player per call and schedules itself again, until the group is missing or empty.
  // Each call takes the first entry out of the stored group, so the group serves as the queue and
  // is used up by the showing.
  void SpawnNextFigure() {
    auto* players = net::AsGroup(group_);
    if (!players || players->Count() < 1) return;
    // The entry is held in its own value before the erase, because it is still read after it has
    // left the group.
    Value entry(players->GetChild(0));
    players->mDatas.erase(players->mDatas.begin());
    // The next call is scheduled before this entry is checked, so a bad rank or a held slot skips
    // one player and does not stop the rest.
    if (auto* b = dsb()) b->MemberCallDelayed("SpawnNextFigure", {}, th::kStep);
    auto* r = net::AsRecord(entry);
    const int32_t rank = r ? r->GetInt(th::throneRank, 0) : 0;
    const int32_t slot = ThroneSlot(rank);
    // The sign is tested before the cast: -1 would become a huge index. A missing record counts as
    // rank 0 and ends up here too.
    auto* parent = slot >= 0 ? GameObjectAt(static_cast<size_t>(slot)) : nullptr;
    if (!parent) {
      core::Logger::LogError("hall of fame: no throne slot for rank " + std::to_string(rank));
      return;
    }
    // Two ranks share a slot (13 and 100): the first keeps it.
    if (!held_.insert(slot).second) {
      core::Logger::LogWarning("hall of fame: slot " + std::to_string(slot) + " is held; rank " + std::to_string(rank) +
                               " not shown");
      return;
    }
    // The slot's object becomes the figure's parent, which is where the clearing loop of the next
    // showing looks for it.
    if (auto* figure = ui::QoScirptBehaviour::NewInstance(th::Figure, parent, {0, 0, -5}))
      figure->MemberCall("SetData", std::vector<Value>{entry});
  }
  void OpenRules() { ShowTitledText(th::Rules, th::MSG_GLORY_RULES, th::MSG_GLORY_RULES_TEXT, 0); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  // Hiding the hall brings the main layer back.
  void OnPanelHide() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }
  // Counts the slots claimed since the last SetData, so it grows while the figures are still
  // appearing.
  int32_t figureCount() const { return static_cast<int32_t>(held_.size()); }

 private:
  Value group_;
  std::set<int32_t> held_;
};

// A log row: three figures in their captions and how long ago the entry was made.
class OneLogRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = logrow::OneLogRow;

  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    engine::GameObject* root = gameObject();
    const std::string_view fields[] = {logrow::logValue1, logrow::logValue2, logrow::logValue3};
    const std::string_view formats[] = {logrow::kValue1, logrow::kValue2, logrow::kValue3};
    const std::string_view labels[] = {"Value1", "Value2", "Value3"};
    // The three arrays run in parallel: entry i names the record's field, the message that
    // captions it and the label that shows it. A missing field shows as 0.
    for (size_t i = 0; i < 3; ++i)
      SetText(root, labels[i], Format(formats[i], {std::to_string(r->GetInt(fields[i], 0))}));
    const int64_t created = r->GetInt64(logrow::CreateTime, 0);
    // The age is taken once, when the row is filled, and does not advance while the row stays on
    // screen.
    SetText(root, "Age", protocol::TimeAgoText(net::DynNetObject::Now() - created));
  }
};

// A cell of the head chooser: one general's head and a box of the chooser's radio group.
class OneHeadChoiceCell : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = head::OneHeadChoiceCell;

  void OnPanelInit() { Wire(); }
  // The record is stored on the behaviour and not in this class; GeneralId reads it back from
  // there. It therefore has to be stored before the image call, which asks for the head of that
  // general.
  void SetData(Value record) {
    Wire();
    if (auto* b = dsb()) b->SetObject(std::string(head::HeadChoiceGeneral), record);
    CallNetwork("LoadPartnerImage", {Value(GeneralId()), ItemValue(texs, 0), Value(0)});
  }
  // Only the newly ticked cell reports its general.
  void OnToggle(bool checked) {
    // In a radio group a tick also unticks another cell, whose own call must not reach the
    // chooser.
    if (!checked) return;
    if (auto* chooser = ui::QoScirptBehaviour::FindHotUpdatePanel(head::PanelChangeHeadIcon))
      chooser->MemberCall("PanelChangeHeadIcon.SelectHead", std::vector<Value>{Value(GeneralId())});
  }
  // Returns 0 when there is no behaviour, no stored record or no id in it.
  int32_t GeneralId() const {
    auto* b = dsb();
    if (!b) return 0;
    auto* r = net::AsRecord(b->GetObject(std::string(head::HeadChoiceGeneral)));
    return r ? r->GetInt(rules::general::partnerId, 0) : 0;
  }

 private:
  // Runs from both the init hook and SetData, so the box is connected whichever comes first;
  // running it again sets the same receiver. The name given has to match one bound in
  // RegisterViewPanels.
  void Wire() {
    if (auto* box = gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr)
      box->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OneHeadChoiceCell.OnToggle");
  }
};

// Binds the methods under the names by which they are called. SpawnNextFigure and the figure's
// SetData are reached by string from the hall, so renaming a binding means changing those calls as
// well.
void RegisterViewPanels() {
  using F = OneThroneFigure;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("SetData", &F::SetData)
      .Property("record", &F::record);
  using G = PanelGloryThrone;
  engine::binding::ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(G::kClassName)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("OnPanelHide", &G::OnPanelHide)
      .Method("SetData", &G::SetData)
      .Method("SpawnNextFigure", &G::SpawnNextFigure)
      .Method("OpenRules", &G::OpenRules)
      .Method("Close", &G::Close)
      .Property("figureCount", &G::figureCount);
  using L = OneLogRow;
  engine::binding::ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("SetData", &L::SetData);
  using H = OneHeadChoiceCell;
  // SetData and OnToggle are bound both bare and with the class name in front; the toggle's
  // receiver uses the longer form.
  engine::binding::ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("OnPanelInit", &H::OnPanelInit)
      .Method("SetData", &H::SetData)
      .Method("OneHeadChoiceCell.SetData", &H::SetData)
      .Method("OnToggle", &H::OnToggle)
      .Method("OneHeadChoiceCell.OnToggle", &H::OnToggle)
      .Property("generalId", &H::GeneralId);
}

}  // namespace game::social
