// PanelItemShow: the standard reward cell (icon, quality frame, name, count, general stars, the long-press tip).
#include <algorithm>

#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemCells.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"

namespace game::items {

using core::Value;

namespace {
// Draws one reward cell and answers long presses on it. The bound entry points pass through
// DrawItem, which resolves the id and fills icon, frame, name, count and stars, and then through
// PlaceName. Where the description box is wanted, ShowDesc2 runs between the two, because
// PlaceName looks at whether the box is shown. DrawItem also records the tip's kind and id, which
// OnPanelPress uses later. ShowVipTitle replaces parts of a cell instead of drawing it anew.
constexpr size_t kIconTexture = 0;
constexpr size_t kCountLabel = 0, kNameLabel = 1, kDesc2Label = 2;
// Star sprites start at index 2 and run to the end of the list, so any other sprite has to sit
// before them.
constexpr size_t kFrameSprite = 0, kRechargeSprite = 1, kFirstStarSprite = 2;
constexpr size_t kGeneralMarkObject = 0, kMarkObject = 1, kDesc2BoxObject = 2;
constexpr int32_t kVipTitleMinimum = 20;
}  // namespace

// Does not touch the description box; if an earlier call left it shown, the name is placed below
// it.
void PanelItemShow::SetData(int32_t id, int32_t count, int32_t mode) {
  DrawItem(id, count, mode, false, false, false);
  PlaceName();
}

void PanelItemShow::ShowItemInfo(int32_t id, int32_t count, int32_t mode) {
  DrawItem(id, count, mode, false, false, false);
  ShowDesc2(id);
  PlaceName();
}

// The flag has to be cleared before drawing, since DrawItem reads it when deciding whether to load
// an effect. An effect that is already attached stays.
void PanelItemShow::ShowItemInfoNoEffect(int32_t id, int32_t count, int32_t mode) {
  effectAllowed_ = false;
  ShowItemInfo(id, count, mode);
}

void PanelItemShow::ShowItemWithStyle(int32_t id, int32_t count, int32_t mode, bool recharge, bool raised) {
  DrawItem(id, count, mode, false, recharge, raised);
  ShowDesc2(id);
  PlaceName();
}

void PanelItemShow::SetDataWithStyle(int32_t id, int32_t count, int32_t mode, bool recharge, bool raised) {
  DrawItem(id, count, mode, false, recharge, raised);
  PlaceName();
}

void PanelItemShow::ShowNumber(int64_t n) {
  SetLabel(kCountLabel, CountText(n, Msg));
}

// Turns the cell into a title reward. Numbers below 20 return early and leave the cell and its tip
// as they were; from 20 up, the tip kind and id are replaced so that a long press opens the
// title's tip.
void PanelItemShow::ShowVipTitle(int32_t n) {
  if (n < kVipTitleMinimum) return;
  tipId_ = kVipTitleBase + n;
  tipKind_ = 2;
  if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture))
    boot::QoResourceManager::LoadImage(folder::Item, "item999999.png", icon);
  SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(6));
  SetActive(ListItem<engine::ui::UILabel>(labels, kCountLabel), false);
}

// Destroys the attached effect and empties the handle, which lets DrawItem load one again.
// DrawItem adds effects but does not remove them, so a reused cell keeps its effect until this is
// called.
void PanelItemShow::ClearEffect() {
  if (auto* effect = effect_.Get()) engine::Destroy(effect);
  effect_ = {};
}

// Opens the tip for whatever was drawn last and closes it on release.
void PanelItemShow::OnPanelPress(bool pressed) {
  if (pressed)
    OpenRewardTip(tipKind_, tipId_);
  else
    CloseRewardTip();
}

// A cell can be hidden while still pressed; closing here keeps the tip from staying open without a
// release.
void PanelItemShow::OnPanelHide() {
  CloseRewardTip();
}

void PanelItemShow::DrawItem(int32_t id, int32_t count, int32_t mode, bool mark, bool recharge, bool raised) {
  const int32_t gender = Gender();
  // Must come before the table reads, so that the effect, tip, icon and quality all use the
  // player's actual lord and not the placeholder id.
  id = ResolveOwnLord(id, gender);
  SetActive(GameObjectAt(kMarkObject), mark);
  // A live handle blocks a second load, so redrawing the same cell does not stack effects.
  if (ItemInt(id, column::showItemEffect) == 1 && !effect_.Get() && effectAllowed_) {
    if (auto* effect = boot::QoResourceManager::LoadEffect(Msg(msg::ITEM_EFFECT), gameObject()))
      effect_ = engine::Handle<engine::GameObject>(effect);
  }
  tipKind_ = 0;
  tipId_ = id;
  auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
  auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel);
  int32_t quality = 0;
  int32_t type = 0;
  // Only the general card branch shows stars, so those of a former item are cleared for all other
  // cases.
  HideStars();
  // Ids below kFirstItemId are attachment kinds, not items. A known kind borrows the icon and name
  // of its display item; an unknown one is looked up under its own id.
  if (id < kFirstItemId) {
    auto kind = AttachmentKindOf(id);
    const int32_t display = kind ? kind->displayItem : id;
    LoadItemIcon(icon, display);
    std::string text = ItemText(display, column::name);
    const int32_t rank = AccountInt(account::rank);
    if (id == 8 && rank >= 12) {
      const int32_t line = rank <= 13 ? 1 : (rank <= 16 ? rank - 12 : 5);
      text = Msg(msg::RANK_HEADING) + "\n" +
             Fmt(std::string(msg::RANK_LINE) + std::to_string(line), {std::to_string(rank)});
    }
    SetLabel(kNameLabel, text);
    // The quality may come from a different item than the icon, as kinds carry a separate frame
    // item.
    quality = ItemInt(kind ? kind->frameItem : id, column::quality);
    SetActive(GameObjectAt(kGeneralMarkObject), false);
  } else {
    type = ItemInt(id, column::Type);
    quality = ItemInt(id, column::quality);
    // The player's own lord is shown under the player's name. The name is escaped so that markup
    // characters in it appear as text.
    SetLabel(kNameLabel, IsOwnLord(id, gender) ? Fmt(msg::OWN_LORD_NAME, {engine::render::EscapeMarkup(PlayerName())})
                                               : ItemName(id));
    if (type == kTypeGeneralCard) {
      // A card id is the general's id plus an offset, and the remainder gives the general back for
      // the picture and the stars.
      const int32_t general = id % kGeneralCardOffset;
      CallNetwork("LoadOwnPartnerImage", {Value(general), ItemValue(texs, kIconTexture), Value(0)});
      if (icon) icon->SetDimensions(82, 82);
      SetActive(GameObjectAt(kGeneralMarkObject), false);
      // The two lords have a fixed star count; other generals take theirs from the character
      // table.
      const bool lord = general == kFirstLordId || general == kSecondLordId;
      ShowStars(lord ? kLordStars : CharInt(general, column::shengXing));
    } else if (type == kTypeGeneral) {
      CallNetwork("LoadOwnPartnerImage", {Value(id), ItemValue(texs, kIconTexture), Value(0)});
      if (icon) icon->SetDimensions(82, 82);
      SetActive(GameObjectAt(kGeneralMarkObject), true);
    } else {
      LoadItemIcon(icon, id);
      SetActive(GameObjectAt(kGeneralMarkObject), false);
    }
  }
  auto* frame = ListItem<engine::ui::UISprite>(sprites, kFrameSprite);
  auto* rechargeMark = ListItem<engine::ui::UISprite>(sprites, kRechargeSprite);
  if (!recharge) {
    SetSprite(frame, QualityFrame(quality));
  } else {
    // The mark gets its sprite in both styles but is visible only when raised. A draw without the
    // recharge style does not touch it.
    if (rechargeMark) {
      SetSprite(rechargeMark, raised ? "chongzhiUp" : "cloreff");
      SetActive(rechargeMark->gameObject(), raised);
    }
    SetSprite(frame, RechargeFrame(quality));
  }
  ColorByQuality(name, quality);
  ShowNumber(count);
  auto* countLabel = ListItem<engine::ui::UILabel>(labels, kCountLabel);
  // Mode 0 shows the count without the name, and no count for general cards; 1 shows the name
  // only; 2 shows both; 3 hides the count and leaves the name as it is. Other modes change
  // neither.
  switch (mode) {
    case 0:
      SetActive(countLabel, type != kTypeGeneralCard);
      SetActive(name, false);
      break;
    case 1:
      SetActive(countLabel, false);
      SetActive(name, true);
      break;
    case 2:
      SetActive(countLabel, true);
      SetActive(name, true);
      if (name) name->gameObject()->SetLocalPosition({0, -75, -15});
      break;
    case 3:
      SetActive(countLabel, false);
      break;
    default:
      break;
  }
}

void PanelItemShow::ShowDesc2(int32_t id) {
  const int32_t type = ItemInt(id, column::Type);
  const std::string desc2 = ItemText(id, column::desc2);
  // The box appears only for generals and general cards that have a text. It is switched in either
  // case, so a reused cell loses the box of its former item.
  const bool shown = (type == kTypeGeneral || type == kTypeGeneralCard) && !desc2.empty();
  if (shown) SetLabel(kDesc2Label, desc2);
  SetActive(GameObjectAt(kDesc2BoxObject), shown);
}

// Puts the name at -88 when the description box is shown and at -60 otherwise. A hidden name is
// left alone, so this has to run after the mode and the box are settled.
void PanelItemShow::PlaceName() {
  auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel);
  if (!name || !name->gameObject()->activeSelf()) return;
  auto* box = GameObjectAt(kDesc2BoxObject);
  const bool boxShown = box && box->activeSelf();
  name->gameObject()->SetLocalPosition({0, boxShown ? -88.0f : -60.0f, -15});
}

// The loop ends at the first index that yields no sprite, so the prefab decides how many stars
// there are.
void PanelItemShow::HideStars() {
  for (size_t i = kFirstStarSprite; auto* star = ListItem<engine::ui::UISprite>(sprites, i); ++i)
    SetActive(star->gameObject(), false);
}

// With 3 stars, sprites 2, 3 and 4 are shown and later ones hidden. A count above the available
// sprites simply shows them all.
void PanelItemShow::ShowStars(int32_t stars) {
  for (size_t i = kFirstStarSprite; auto* star = ListItem<engine::ui::UISprite>(sprites, i); ++i)
    SetActive(star->gameObject(), static_cast<int32_t>(i - kFirstStarSprite) < stars);
}

void RegisterPanelItemShow() {
  using P = PanelItemShow;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelItemShow)))
      .Method("SetData", &P::SetData)
      .Method("ShowItemInfo", &P::ShowItemInfo)
      .Method("ShowItemInfoNoEffect", &P::ShowItemInfoNoEffect)
      .Method("ShowItemWithStyle", &P::ShowItemWithStyle)
      .Defaults({Value(false), Value(false)})
      .Method("SetDataWithStyle", &P::SetDataWithStyle)
      .Defaults({Value(false), Value(false)})
      // The six-value entry (id, count, mode, mark, recharge, raised) other panels draw through.
      .Method("ShowItem",
              [](P& p, int32_t id, int32_t count, int32_t mode, bool mark, bool recharge, bool raised) {
                // The only entry here that can turn on the mark object; the others pass false for
                // it. It leaves the description box unchanged.
                p.DrawItem(id, count, mode, mark, recharge, raised);
                p.PlaceName();
              })
      .Defaults({Value(false), Value(false), Value(false)})
      .Method("ShowNumber", &P::ShowNumber)
      .Method("ShowVipTitle", &P::ShowVipTitle)
      .Method("ClearEffect", &P::ClearEffect)
      .Method("OnPanelPress", &P::OnPanelPress)
      .Method("OnPanelHide", &P::OnPanelHide);
}

}  // namespace game::items
