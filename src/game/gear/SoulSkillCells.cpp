// The martial-soul skill cell OneSoulSkillCell: a skill slot of the soul panels (with its opening condition and,
// in the skill-book panel, a lock toggle) or a book of the catalogues.
#include <span>
#include <string>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/gear/GearKeys.h"
#include "game/gear/SoulPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace soul = rules::soul;

namespace {

// Draws one cell that stands for a skill slot of a general or for a book of a catalogue, and
// passes its input on to the book panels. ShowPanelSlot, ShowBookSlot and ShowBook store the shown
// id in id_, which the toggle, lock and press handlers read later, so a cell needs one of them
// before its input has an effect. The lock state lives in the cell and reaches the skill-book
// panel through ToggleLock. Panels and cells call each other by method name, through the table
// registered at the end.
const engine::render::Color kWhite{1, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1},
    kClosed{235 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
constexpr std::string_view kItemTip = "RewardTipText";

// The level (or level sum) slot `slot` opens at; 0 past the last slot.
int32_t Threshold(int32_t slot) {
  if (slot >= 0 && slot < soul::kBeasts) return 1;
  // Slots after the beasts open at a sum that grows by 10: slot kBeasts gives 10 * (0 + 1) = 10,
  // the next one 20.
  if (slot >= soul::kBeasts && slot < soul::kSlots) return 10 * (slot - soul::kBeasts + 1);
  // A gate of 0 or more is not below 0, so a slot out of range counts as open.
  return 0;
}

}  // namespace

class OneSoulSkillCell : public ui::PanelBase {
 public:
  // `gate` is the level or level sum held against Threshold: where a slot opens at 20, a gate of
  // 19 leaves it closed and 20 opens it. The id is stored for a closed slot too.
  void ShowPanelSlot(int32_t skill, int32_t gate, int32_t slot) {
    BindToggle();
    id_ = skill;
    const bool closed = gate < Threshold(slot);
    w().Show("LockIcon", closed);
    // These are the parts ShowBook turns on; a cell that showed a book before must not keep them.
    w().Show("NameBg", false);
    w().Show("Count", false);
    w().Show("Frame", false);
    souls::LoadBookIcon(w().Get<engine::ui::UITexture>("Icon"), skill);
    ShowSlotName(skill, closed, slot);
  }
  // Fills the cell as ShowPanelSlot does, then decides on the lock toggle, which needs an open
  // slot with a skill in it.
  void ShowBookSlot(int32_t skill, int32_t gate, int32_t slot) {
    ShowPanelSlot(skill, gate, slot);
    const bool closed = gate < Threshold(slot);
    // Mark and flag are cleared together, so each refill starts unlocked.
    w().Show("LockToggle/LockMark", false);
    locked_ = false;
    const bool learned = !closed && skill > 0;
    w().Show("LockToggle", learned);
    if (learned) {
      if (auto* sprite = w().Get<engine::ui::UISprite>("LockToggle")) sprite->SetSpriteName("bt1");
      w().Text("LockToggle/Caption", ui::GlobalStore().GetMsg(souls::msg::lock));
    }
  }
  void ShowBook(int32_t id, bool withCount) {
    BindToggle();
    id_ = id;
    souls::LoadBookIcon(w().Get<engine::ui::UITexture>("Icon"), id);
    const int32_t held = souls::HeldCount(id), quality = souls::BookInt(id, "quality");
    w().Show("Frame", true);
    w().Show("LockIcon", false);
    w().Show("SlotName", false);
    // The frame sprites are numbered from quality 3 up: quality 4 gives "frame1".
    if (auto* frame = w().Get<engine::ui::UISprite>("Frame"))
      frame->SetSpriteName("frame" + std::to_string(quality - 3));
    w().Color("NameBg/Name", souls::QualityColour(quality));
    if (withCount) {
      // Both outcomes set colour and alpha, so a book greyed out at a count of 0 gets its full
      // look back once one is held.
      const bool none = held < 1;
      if (auto* icon = w().Get<engine::ui::UITexture>("Icon")) icon->SetColor(none ? kGrey : kWhite);
      w().Color("Frame", none ? kGrey : kWhite);
      if (auto* name = w().Get<engine::ui::UILabel>("NameBg/Name")) name->SetAlpha(none ? 0.5f : 1.0f);
    } else if (auto* bg = w().At("NameBg")) {
      // The scale is set, not multiplied, so filling the cell again does not enlarge it further.
      bg->SetLocalScale({1.2f, 1.2f, 1});
    }
    w().Show("NameBg", true);
    w().Text("NameBg/Name", souls::BookText(id, "name"));
    w().Show("Count", withCount);
    w().Text("Count", std::to_string(held));
  }
  void ShowLockToggle(bool shown) { w().Show("LockToggle", shown); }
  void ToggleLock() {
    locked_ = !locked_;
    w().Show("LockToggle/LockMark", locked_);
    if (auto* sprite = w().Get<engine::ui::UISprite>("LockToggle")) sprite->SetSpriteName(locked_ ? "bt2" : "bt1");
    w().Text("LockToggle/Caption", ui::GlobalStore().GetMsg(locked_ ? souls::msg::unlock : souls::msg::lock));
    // The panel learns the id and the new state after the cell has been redrawn; while it is
    // closed the change stays in the cell.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(souls::PanelWuHunSkillBook))
      if (auto* book = ui::QoScirptBehaviour::FindHotUpdatePanel(souls::PanelWuHunSkillBook)) {
        Value args[] = {Value(id_), Value(locked_)};
        book->MemberCall("OnLockChanged", args);
      }
  }
  void OnToggle(bool on) {
    // Unchecking needs no answer, and an id of 0 is an empty slot with nothing to select.
    if (!on || id_ == 0) return;
    Value id(id_);
    // The first shown panel of the two takes the selection, and the loop ends there even if the
    // lookup returns null.
    for (std::string_view panel : {souls::PanelSoulSkillBook, souls::PanelWuHunSkillBook})
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel)) {
        if (auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(panel))
          p->MemberCall("SelectBook", std::span<const Value>(&id, 1));
        return;
      }
  }
  void GuideClick() {
    auto& g = ui::GlobalStore();
    // The guide moves on only while the tutorial is active and on the line for the souls, so other
    // clicks leave it alone.
    if (g.GetInt(souls::tutorialActive, 0) > 0 && g.GetInt(souls::tutorialLine, 0) == souls::kSoulGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(souls::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  // Pressing opens the item tip and releasing closes it; an active tutorial or an empty cell
  // blocks both.
  void OnPanelPress(bool pressed) {
    if (ui::GlobalStore().GetInt(souls::tutorialActive, 0) >= 1 || id_ == 0) return;
    if (!pressed) {
      if (ui::QoScirptBehaviour::HasHotUpdatePanel(kItemTip))
        ui::QoScirptBehaviour::CloseHotUpdatePanel(kItemTip, false);
      return;
    }
    // A second press must not stack another tip on the one already shown.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kItemTip)) return;
    if (auto* tip = generals::ShowOn(home::PopLayer(), kItemTip, {0, 0, 0})) {
      Value rect = Value::MakeList();
      for (float v : {0.0f, 0.0f, 1.0f, 1.0f}) rect.AsList().push_back(Value(static_cast<double>(v)));
      Value args[] = {Value(0), Value(id_), Value(std::string()), Value(std::string()), Value::Weak(gameObject()),
                      rect};
      tip->MemberCall("SetData", args);
    }
  }

  int32_t skillId() const { return id_; }
  bool locked() const { return locked_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  void ShowSlotName(int32_t skill, bool closed, int32_t slot) {
    if (closed) {
      w().Show("SlotName", true);
      // The message key is built from the slot: slot 6 reads the key slotLocked followed by "6".
      w().Text("SlotName", ui::GlobalStore().GetMsg(std::string(souls::msg::slotLocked) + std::to_string(slot)));
      w().Color("SlotName", kClosed);
      return;
    }
    w().Show("SlotName", skill > 0);
    // An open slot without a skill hides its name, and there is no quality to colour it by.
    if (skill <= 0) return;
    w().Text("SlotName", souls::BookText(skill, "name"));
    generals::CallProcessNetwork("SetItemQualityColor", {Value(souls::BookInt(skill, "quality")), Value(),
                                                         Value::Weak(w().Get<engine::ui::UILabel>("SlotName"))});
  }
  void BindToggle() {
    // bound_ is set only once the object exists, so a fill that comes too early leaves the binding
    // to the next one, and later fills do not bind twice.
    if (bound_ || !gameObject()) return;
    bound_ = true;
    generals::BindToggle(dsb(), gameObject()->GetComponent<engine::ui::UIToggle>(), "OnToggle");
  }

  int32_t id_ = 0;
  bool locked_ = false, bound_ = false;
};

// These strings are the names used in calls between panels, and "OnToggle" is also the one
// BindToggle passes, so a renamed method needs both sides changed.
void RegisterSoulCells() {
  using engine::binding::ClassBinding;
  using C = OneSoulSkillCell;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(souls::OneSoulSkillCell)))
      .Method("ShowPanelSlot", &C::ShowPanelSlot)
      .Method("ShowBookSlot", &C::ShowBookSlot)
      .Method("ShowBook", &C::ShowBook)
      .Method("ShowLockToggle", &C::ShowLockToggle)
      .Method("ToggleLock", &C::ToggleLock)
      .Method("OnToggle", &C::OnToggle)
      .Method("GuideClick", &C::GuideClick)
      .Method("OnPanelPress", &C::OnPanelPress)
      .Method("skillId", &C::skillId)
      .Method("locked", &C::locked);
}

}  // namespace game::gear
