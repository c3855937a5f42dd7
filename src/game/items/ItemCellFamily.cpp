// The special-purpose item cells: reward icons and rows, the selection chest's cell, battle-scene icons, the skill
// book cells, name icons, cost cells that open an item's sources, and the gem panel's material row.
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/items/ItemCells.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/LabelDisplay.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

namespace {
// Fills small item and reward cells from an id, plus counts, levels or a record where a cell needs
// them, and passes clicks and presses on to whichever panel owns the action. Each cell is a
// PanelBase whose widgets sit in indexed lists (sprites, texs, labels, grids), so the constants at
// the top of a class must match the order of those lists. A data call stores what later clicks
// need and draws at once; the click handlers then find the target panel by name and call it
// through MemberCall. RegisterItemCellFamily at the end binds the methods to the names by which
// scripts, delayed calls and tween callbacks reach them.
engine::ui::UISprite* SpriteAt(const ui::PanelBase& p, size_t i) {
  return p.ListItem<engine::ui::UISprite>(p.sprites, i);
}
engine::ui::UITexture* TextureAt(const ui::PanelBase& p, size_t i) {
  return p.ListItem<engine::ui::UITexture>(p.texs, i);
}
engine::ui::UILabel* LabelAt(const ui::PanelBase& p, size_t i) {
  return p.ListItem<engine::ui::UILabel>(p.labels, i);
}
// The name, the frame "kuang" + quality and the icon of an item or general, with the name coloured.
void DrawNamedIcon(ui::PanelBase& p, int32_t id, size_t nameLabel, size_t frameSprite, size_t iconTexture) {
  const int32_t quality = ItemInt(id, column::quality);
  p.SetLabel(nameLabel, ItemName(id));
  ColorByQuality(LabelAt(p, nameLabel), quality);
  SetSprite(SpriteAt(p, frameSprite), QualityFrame(quality));
  LoadIcon(TextureAt(p, iconTexture), id);
}
}  // namespace

// A reward of the main screen's and lottery panels: an item with its count or a general's head and name.
class OneRewardIcon : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0;
  static constexpr size_t kCountLabel = 0, kNameLabel = 1;
  static constexpr size_t kFrameSprite = 0, kGeneralSprite = 1, kTintSprite = 2;

 public:
  // Kind 2 is drawn as a general's head and name without a count; the other kinds are drawn as
  // items with a count. The frame and tint are shared by both paths and come last.
  void SetReward(int32_t kind, int32_t id, int32_t value, int32_t count) {
    (void)value;
    const int32_t gender = Gender();
    // The id is replaced before anything is looked up, so type, picture, name and quality below
    // all describe the resolved id.
    id = ResolveOwnLord(id, gender);
    const int32_t type = ItemInt(id, column::Type);
    if (kind == 2) {
      LoadCharHead(TextureAt(*this, kIconTexture), id);
      // The player's own lord shows the player's name instead of the table name. It goes through
      // EscapeMarkup because label text here can carry markup, as the "[EC8905]" colour code in
      // OneRewardItemCell does.
      SetLabel(kNameLabel,
               IsOwnLord(id, gender) ? engine::render::EscapeMarkup(PlayerName()) : CharText(id, column::name));
      SetActive(LabelAt(*this, kCountLabel), false);
    } else {
      LoadIcon(TextureAt(*this, kIconTexture), id);
      SetLabel(kCountLabel, CountText(count, Msg));
      SetLabel(kNameLabel, IsOwnLord(id, gender) ? Fmt(msg::OWN_LORD_NAME, {engine::render::EscapeMarkup(PlayerName())})
                                                 : ItemName(id));
      // The extra sprite is switched both on and off here, so a cell refilled with another item
      // does not keep the mark of the previous one.
      if (auto* general = SpriteAt(*this, kGeneralSprite))
        SetActive(general->gameObject(), type == kTypeGeneral || type == 6);
    }
    const int32_t quality = ItemInt(id, column::quality);
    SetSprite(SpriteAt(*this, kFrameSprite), QualityFrame(quality));
    // The tint sprite is optional: a cell without one still gets its frame.
    if (auto* tint = SpriteAt(*this, kTintSprite)) tint->SetColor(protocol::ItemQualityColor(quality));
  }
};

// A general or an item in a reward list, with its number spelled in digit sprites.
class OneRewardItemCell : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0;
  static constexpr size_t kNumberLabel = 0, kLevelLabel = 1, kNameLabel = 2, kFixedLabel = 3;
  static constexpr size_t kFrameSprite = 0, kBorderSprite = 1, kFirstStarSprite = 5, kStarCount = 7;
  static constexpr size_t kGeneralDigitGrid = 0, kItemDigitGrid = 1;

 public:
  // The kind picks one of two layouts, general or item, which differ in picture loader, frame call
  // and digit grid. Number, stars and name are then drawn the same way for both.
  void SetData(int32_t kind, int32_t id, int32_t number, int32_t quality, int32_t stars, const std::string& name,
               int32_t level) {
    // Kinds left out of this list, such as 2, 5 and 9, fall through to the item layout, so a new
    // general kind has to be added here.
    const bool general =
        kind == 1 || kind == 3 || kind == 4 || kind == 6 || kind == 7 || kind == 8 || kind == 10 || kind == 11;
    const size_t gridIndex = general ? kGeneralDigitGrid : kItemDigitGrid;
    if (general) {
      LoadCharHead(TextureAt(*this, kIconTexture), id);
      CallNetwork("SetQualityFrame", {Value(quality), ItemValue(sprites, kFrameSprite),
                                      ItemValue(sprites, kBorderSprite), Value(), Value()});
      // Only kind 6 writes the level and only kind 7 writes the plain number label; the other
      // general kinds leave both labels as they are.
      if (kind == 6) {
        SetLabel(kLevelLabel, "[EC8905]" + std::to_string(level) + "[-]");
      }
      if (kind == 7) SetLabel(kNumberLabel, std::to_string(number));
    } else {
      LoadItemIcon(TextureAt(*this, kIconTexture), id);
      CallNetwork("SetQualityBorder", {Value(quality), ItemValue(sprites, kFrameSprite),
                                       ItemValue(sprites, kBorderSprite), Value(), Value()});
      // The three ranges leave out the round ids 1100, 1500 and 1600. Integer division then picks
      // the text by hundred: id 1550 gives 15 and so the key "MSG_REWARD_FIXED_15".
      const bool fixed = (id >= 1101 && id <= 1199) || (id >= 1501 && id <= 1599) || (id >= 1601 && id <= 1699);
      if (fixed) SetLabel(kFixedLabel, Msg("MSG_REWARD_FIXED_" + std::to_string(id / 100)));
    }
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, gridIndex)) {
      // A negative number is measured as 0, so its minus sign does not count as a digit.
      const int32_t digits = static_cast<int32_t>(std::to_string(std::max(0, number)).size());
      // Shifts the grid left by 5 for each further digit so that the number stays roughly centred:
      // one digit puts x at 21, two at 16, three at 11.
      grid->gameObject()->SetLocalPosition({static_cast<float>((3 - digits) * 5 + 11), -20, 0});
      app::Global::ShowDigitSprites(grid->gameObject(), number, grid->cellWidth());
    }
    // The stars are seven consecutive sprites, 5 to 11. With stars = 3, sprites 5, 6 and 7 are on
    // and 8 to 11 are switched off, which also clears stars left from earlier data.
    for (size_t i = kFirstStarSprite; i < kFirstStarSprite + kStarCount; ++i)
      if (auto* star = SpriteAt(*this, i))
        SetActive(star->gameObject(), static_cast<int32_t>(i - kFirstStarSprite) < stars);
    // An empty name leaves the label's present text alone instead of blanking it.
    if (!name.empty()) SetLabel(kNameLabel, name);
  }
};

// The selection chest's cell: a standard cell inside, a choice mark, a click that chooses it.
class OneShowItemCell : public ui::PanelBase {
  static constexpr size_t kMarkSprite = 0, kCellHolder = 0;

 public:
  // The id is stored before the holder is checked, so clicks and presses carry the right id even
  // when the inner cell cannot be built.
  void SetData(int32_t id, int32_t count) {
    id_ = id;
    auto* holder = GameObjectAt(kCellHolder);
    if (!holder) return;
    // The inner cell is created on the first call and kept in a handle; later calls only refill
    // it, so cells do not pile up under the holder.
    if (!cell_.Get()) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::PanelItemShow, holder, {0, 0, 0})) {
        cell->SetColliderEnabled(false);  // presses and clicks land on this cell
        cell_ = engine::Handle<ui::QoScirptBehaviour>(cell);
      }
    }
    if (auto* cell = cell_.Get()) {
      // The last argument is the display mode of PanelItemShow: 2 shows the count with the name
      // under it.
      Value args[] = {Value(id), Value(count), Value(2)};
      cell->MemberCall("ShowItemInfoNoEffect", args);
    }
    // New data always starts unmarked, so a choice made for the previous item does not carry over.
    ShowItem(false);
  }
  void ShowItem(bool on) {
    if (auto* mark = SpriteAt(*this, kMarkSprite)) SetActive(mark->gameObject(), on);
  }
  // The click does not set the mark itself. It reports the id to PanelGetItems, and the mark
  // changes only when ShowItem is called on this cell.
  void OnPanelClick() {
    if (auto* box = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelGetItems)) {
      Value id(id_);
      box->MemberCall("ShowItem", std::span<const Value>(&id, 1));
    }
  }
  // Press and release form a pair: the tip opened on press is closed by the matching call with
  // false.
  void OnPanelPress(bool pressed) {
    if (pressed)
      OpenRewardTip(0, id_);
    else
      CloseRewardTip();
  }

 private:
  int32_t id_ = 0;
  engine::Handle<ui::QoScirptBehaviour> cell_;
};

// An icon of the battle scene: count, icon or head, the scene's tip while pressed.
class OneItemIconQuality : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kCountLabel = 0, kFrameSprite = 0, kGeneralObject = 0;

 public:
  void SetData(int32_t id, int32_t count) {
    id_ = id;
    SetLabel(kCountLabel, std::to_string(count));
    LoadIcon(TextureAt(*this, kIconTexture), id);
    // Set both ways on every call, so an icon reused for a plain item loses the general's mark.
    SetActive(GameObjectAt(kGeneralObject), ItemInt(id, column::Type) == kTypeGeneral);
    if (auto* sprite = SpriteAt(*this, kFrameSprite))
      sprite->SetColor(protocol::ItemQualityColor(ItemInt(id, column::quality)));
  }
  void OnPanelPress(bool pressed) {
    if (auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(battle::keys::kSceneTemplate)) {
      // Release sends id 0 through the same "ShowItemTip" call, so the scene gets both the start
      // and the end of a press from one method.
      Value id(pressed ? id_ : 0);
      field->MemberCall("ShowItemTip", std::span<const Value>(&id, 1));
    }
  }

 private:
  int32_t id_ = 0;
};

// A drop icon of the battle scene that flies to the drop area a second after it appears.
class OneItemIconClick : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0;

 public:
  // Starts the appearing tweens and schedules the hand-over to the battle scene; nothing further
  // has to be called from outside for the icon to be collected.
  void SetData(int32_t id) {
    LoadIcon(TextureAt(*this, kIconTexture), id);
    // Passing true also finds tweens on inactive children. Only those in group 2 are started, so
    // tweens of other groups on the same icon are left alone.
    if (auto* object = gameObject())
      for (auto* tween : object->GetComponentsInChildren<engine::ui::UITweener>(true))
        if (tween->tweenGroup == 2) tween->PlayForward();
    // The delayed call finds its method by the string "Collect", so that name must stay registered
    // in RegisterItemCellFamily.
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("Collect", {}, 1.0f);
  }
  // Does nothing if the battle scene is gone by the time the delay has run out.
  void Collect() {
    if (auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(battle::keys::kSceneTemplate)) {
      // The icon passes itself as a weak value, so the call does not take ownership of it.
      Value self = Value::Weak(dsb());
      field->MemberCall("CollectDropIcon", std::span<const Value>(&self, 1));
    }
  }
};

// A skill book of the compound panel's lists.
class OneItemIconSimple : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0, kBackgroundSprite = 1;

 public:
  // Keeps id and count because the click sends both to the compound panel; neither is read back
  // from the widgets.
  void SetData(int32_t id, int32_t count) {
    id_ = id;
    count_ = count;
    LoadIcon(TextureAt(*this, kIconTexture), id);
    SetSprite(SpriteAt(*this, kFrameSprite), QualityFrame(ItemInt(id, column::quality)));
    if (auto* s = SpriteAt(*this, kBackgroundSprite)) SetActive(s->gameObject(), true);
  }
  // Empties the slot without destroying it: the stored pair returns to 0 and the icon and
  // background are hidden, while the frame sprite is not touched.
  void Clear() {
    id_ = 0;
    count_ = 0;
    if (auto* t = TextureAt(*this, kIconTexture)) SetActive(t->gameObject(), false);
    if (auto* s = SpriteAt(*this, kBackgroundSprite)) SetActive(s->gameObject(), false);
  }
  void OnPanelClick() {
    // The click counts only while the compound panel is shown; finding the panel is not enough, so
    // both checks are made.
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelSoulSkillCompound)) return;
    if (auto* compound = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelSoulSkillCompound)) {
      Value args[] = {Value(id_), Value(count_)};
      compound->MemberCall("AddBook", args);
    }
  }

 private:
  int32_t id_ = 0, count_ = 0;
};

// Name, count, frame and icon of one item.
class OneItemNameIcon : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kNameLabel = 0, kCountLabel = 1, kFrameSprite = 0, kTintSprite = 1;

 public:
  void SetItem(int32_t id, int32_t count) {
    // Draws name, frame and icon with the helper that OneItemCost uses too, so a change to it
    // alters both cells.
    DrawNamedIcon(*this, id, kNameLabel, kFrameSprite, kIconTexture);
    SetLabel(kCountLabel, CountText(count, Msg));
    if (auto* s = SpriteAt(*this, kTintSprite)) s->SetColor(protocol::ItemQualityColor(ItemInt(id, column::quality)));
  }
};

// A skill book with its held count; a click adds ten when none is held, else takes one back.
class OneItemCell : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kCountLabel = 0, kNameLabel = 1, kFrameSprite = 0, kEmptyObject = 0;

 public:
  void SetData(int32_t id) {
    id_ = id;
    Refresh();
  }
  // Redraws everything and ends in ReloadCount, so it also drops any ChangeCount steps and returns
  // the row to the count really held.
  void Refresh() {
    const int32_t quality = ItemInt(id_, column::quality);
    LoadIcon(TextureAt(*this, kIconTexture), id_);
    // The frame number is the quality less 3: quality 3 gives "frame0", 4 gives "frame1" and 5
    // gives "frame2". This is a different sprite series from the QualityFrame names used by the
    // other cells.
    SetSprite(SpriteAt(*this, kFrameSprite), "frame" + std::to_string(quality - 3));
    SetLabel(kNameLabel, ItemName(id_));
    // Quality 4 and quality 3 have their own name colours; every other value gets the third one.
    if (auto* name = LabelAt(*this, kNameLabel))
      name->SetColor(quality == 4   ? engine::ui::Color::FromBytes(202, 100, 255)
                     : quality == 3 ? engine::ui::Color::FromBytes(195, 152, 125)
                                    : engine::ui::Color::FromBytes(255, 216, 110));
    ReloadCount(id_);
  }
  // A call for another id is ignored, so one id can be sent to a whole list of cells and only the
  // matching ones reload.
  void ReloadCount(int32_t id) {
    if (id != id_) return;
    ShowCount(HeldCount(id_));
  }
  // The shown count follows the copies put in and taken out: each change counts from the last shown, so the row
  // reaches 0 once every held copy is placed.
  void ChangeCount(bool up) { ShowCount(std::max(0, shown_ + (up ? 1 : -1))); }
  // Sends a signed count: with 0 shown it asks for +10, with 3 shown for -1. The cell's own number
  // is not changed here; that happens through ChangeCount or ReloadCount.
  void OnPanelClick() {
    if (auto* compound = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelSoulSkillCompound)) {
      Value args[] = {Value(id_), Value(shown_ == 0 ? 10 : -1)};
      compound->MemberCall("AddBook", args);
    }
  }
  int32_t shownCount() const { return shown_; }
  // A promotion spends the shown material: its glow starts on this cell and flies into the model under `parent`.
  void ShowPromoteEffect(const Value& parentValue) {
    auto* parent = parentValue.ObjectAs<engine::GameObject>();
    auto* object = gameObject();
    // An inactive cell has no visible place to start from, so no effect is made for it.
    if (!parent || !object || !object->activeInHierarchy()) return;
    // The cell and the model sit under different parents, so the cell's position is converted into
    // the local space of `parent`, where the effect is placed.
    const engine::Vector3 start = parent->InverseTransformPoint(object->position());
    auto* effect = boot::QoResourceManager::LoadEffect(kPromoteItemEffect, parent, start, 1, kPromoteItemEffectSeconds);
    // Flies to the parent's origin in x and y but keeps its depth: a start of (120, -40, -5) ends
    // at (0, 0, -5).
    if (effect) engine::ui::TweenPosition::Begin(effect, kPromoteItemFlySeconds, {0, 0, start.z});
  }

 private:
  // The one place that writes shown_, which keeps the stored number, the label and the empty mark
  // in step.
  void ShowCount(int32_t count) {
    shown_ = count;
    SetLabel(kCountLabel, std::to_string(count));
    SetActive(GameObjectAt(kEmptyObject), count == 0);
  }

  int32_t id_ = 0, shown_ = 0;
};

// A cost: icon, name, frame and the held count over the need; a click opens the item's sources.
class OneItemCost : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kNameLabel = 0, kCountLabel = 1, kFrameSprite = 0;

 public:
  void SetData(int32_t id) { SetItem(id); }
  // A need of -1 means that no need is shown. It is reset here so that a cell once used with
  // SetItemNeed does not keep the old need.
  void SetItem(int32_t id) {
    id_ = id;
    need_ = -1;
    Refresh();
  }
  void SetItemNeed(int32_t id, int32_t need) {
    id_ = id;
    need_ = need;
    Refresh();
  }
  // Reads the held count anew, so calling it after the inventory changes is enough to update text
  // and tint.
  void Refresh() {
    DrawNamedIcon(*this, id_, kNameLabel, kFrameSprite, kIconTexture);
    const int32_t held = HeldCount(id_);
    const bool none = held < 1;
    // The dark tint depends on holding none, not on falling short: 3 held of 5 needed still draws
    // in white.
    const auto tint = none ? engine::ui::Color::Black() : engine::ui::Color::White();
    if (auto* frame = SpriteAt(*this, kFrameSprite)) frame->SetColor(tint);
    if (auto* icon = TextureAt(*this, kIconTexture)) icon->SetColor(tint);
    std::string text = none ? std::string() : std::to_string(held);
    // With a need, the text is always held over need, even at zero: held 0 and need 5 give "0/5".
    // Without one, held 3 gives "3" and held 0 gives an empty label.
    if (need_ >= 0) text = std::to_string(held) + "/" + std::to_string(need_);
    SetLabel(kCountLabel, text);
  }
  void OnPanelClick() {
    // The held count is read at the click and stored globally before the panel is shown, so it is
    // already there when the sources panel starts up.
    ui::GlobalStore().SetInt(global::itemSourceHeld, HeldCount(id_));
    if (auto* sources = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemSource, ui::PopLayer(),
                                                                  engine::Vector3{0, 0, -800})) {
      Value id(id_);
      sources->MemberCall("ShowItem", std::span<const Value>(&id, 1));
    }
  }

 private:
  int32_t id_ = 0, need_ = -1;
};

// A material of the gem panel: its name and four values, faded in.
class OneMaterialRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kFirstValueLabel = 1;  // then level, exp, count, power

 public:
  // The whole record is kept because a click passes it on to SelectGem. A value that is not a
  // record leaves the labels and tweens untouched.
  void SetData(const Value& record) {
    record_ = record;
    auto* gem = net::AsRecord(record);
    if (!gem) return;
    const int32_t id = gem->GetInt("itemId", 0);
    SetLabel(kNameLabel, ItemName(id));
    // The order here is the label order: "level" goes to label 1 and "power" to label 4. A field
    // missing from the record shows as 0.
    const char* fields[] = {"level", "exp", "count", "power"};
    for (size_t i = 0; i < std::size(fields); ++i)
      SetLabel(kFirstValueLabel + i, std::to_string(gem->GetInt(fields[i], 0)));
    if (auto* object = gameObject()) {
      // Everything is made transparent before the tweens start, so the row does not flash at full
      // strength first.
      for (auto* widget : object->GetComponentsInChildren<engine::ui::Widget>(true)) widget->SetAlpha(0);
      const auto tweens = object->GetComponentsInChildren<engine::ui::UITweener>(true);
      for (auto* tween : tweens) {
        // Rewinding first lets a row that has already played its fade play it again for new data.
        tween->ResetToBeginning();
        tween->PlayForward();
      }
      // The row ends fully shown when its tweens end; without tweens it is shown at once.
      if (tweens.empty()) {
        OnTweenEnd();
      } else {
        // Old callbacks are removed before adding one, otherwise each refill of the row would add
        // another. Only the first tween reports the end, so it decides when the row is forced to
        // full alpha.
        tweens.front()->ClearOnFinished();
        tweens.front()->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnTweenEnd");
      }
    }
  }
  // Sets full alpha on all widgets below the row, inactive ones included, whatever value the
  // tweens left them at.
  void OnTweenEnd() {
    if (auto* object = gameObject())
      for (auto* widget : object->GetComponentsInChildren<engine::ui::Widget>(true)) widget->SetAlpha(1);
  }
  void OnPanelClick() {
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelHeroGems)) return;
    if (auto* gems = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHeroGems))
      gems->MemberCall("SelectGem", std::span<const Value>(&record_, 1));
  }

 private:
  Value record_;
};

// Must run before any of these cells is created or called by name. The strings are the contract
// with callers: renaming a method in C++ is harmless, while changing its string breaks calls such
// as MemberCall("SetItem").
void RegisterItemCellFamily() {
  using engine::binding::ClassBinding;
  using ui::RegisterNativePanel;
  // The fourth value (a second reward value) is passed by the reward lists but not shown.
  auto setReward = [](OneRewardIcon& p, int32_t kind, int32_t id, int32_t value, const Value&, int32_t count) {
    p.SetReward(kind, id, value, count);
  };
  // Both names lead to the same lambda, so callers using either one get identical drawing.
  ClassBinding<OneRewardIcon>(RegisterNativePanel<OneRewardIcon>("OneRewardIcon"))
      .Method("SetReward", setReward)
      .Method("_seGK", setReward);
  ClassBinding<OneRewardItemCell>(RegisterNativePanel<OneRewardItemCell>("OneRewardItemCell"))
      .Method("SetData", &OneRewardItemCell::SetData);
  ClassBinding<OneShowItemCell>(RegisterNativePanel<OneShowItemCell>(std::string(panel::OneShowItemCell)))
      .Method("SetData", &OneShowItemCell::SetData)
      .Method("ShowItem", &OneShowItemCell::ShowItem)
      .Method("OnPanelClick", &OneShowItemCell::OnPanelClick)
      .Method("OnPanelPress", &OneShowItemCell::OnPanelPress);
  ClassBinding<OneItemIconQuality>(RegisterNativePanel<OneItemIconQuality>("OneItemIconQuality"))
      .Method("SetData", &OneItemIconQuality::SetData)
      .Method("OnPanelPress", &OneItemIconQuality::OnPanelPress);
  // "Collect" is bound for the cell's own delayed call as well as for outside callers.
  ClassBinding<OneItemIconClick>(RegisterNativePanel<OneItemIconClick>("OneItemIconClick"))
      .Method("SetData", &OneItemIconClick::SetData)
      .Method("Collect", &OneItemIconClick::Collect);
  ClassBinding<OneItemIconSimple>(RegisterNativePanel<OneItemIconSimple>("OneItemIconSimple"))
      .Method("SetData", &OneItemIconSimple::SetData)
      .Method("Clear", &OneItemIconSimple::Clear)
      .Method("OnPanelClick", &OneItemIconSimple::OnPanelClick);
  ClassBinding<OneItemNameIcon>(RegisterNativePanel<OneItemNameIcon>("OneItemNameIcon"))
      .Method("SetItem", &OneItemNameIcon::SetItem)
      .Method("ShowItem", &OneItemNameIcon::SetItem);  // the name other panels call it by
  ClassBinding<OneItemCell>(RegisterNativePanel<OneItemCell>("OneItemCell"))
      .Method("SetData", &OneItemCell::SetData)
      .Method("Refresh", &OneItemCell::Refresh)
      .Method("ReloadCount", &OneItemCell::ReloadCount)
      .Method("ChangeCount", &OneItemCell::ChangeCount)
      .Method("shownCount", &OneItemCell::shownCount)
      .Method("ShowPromoteEffect", &OneItemCell::ShowPromoteEffect)
      .Method("OnPanelClick", &OneItemCell::OnPanelClick);
  ClassBinding<OneItemCost>(RegisterNativePanel<OneItemCost>("OneItemCost"))
      .Method("SetData", &OneItemCost::SetData)
      .Method("SetItem", &OneItemCost::SetItem)
      .Method("SetItemNeed", &OneItemCost::SetItemNeed)
      .Method("Refresh", &OneItemCost::Refresh)
      .Method("OnPanelClick", &OneItemCost::OnPanelClick);
  // "OnTweenEnd" has to be bound because the tween callback set in SetData finds it by this name.
  ClassBinding<OneMaterialRow>(RegisterNativePanel<OneMaterialRow>("OneMaterialRow"))
      .Method("SetData", &OneMaterialRow::SetData)
      .Method("OnTweenEnd", &OneMaterialRow::OnTweenEnd)
      .Method("OnPanelClick", &OneMaterialRow::OnPanelClick);
}

}  // namespace game::items
