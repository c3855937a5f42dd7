// The buy dialogs: PanelBuyCount picks how many of a shop slot to buy (buttons, typed digits and a held repeat, every
// count kept within 1..min(room, affordable)); PanelBuyConfirm confirms one slot at its fixed quantity.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/rules/ItemRules.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;
namespace rules = game::rules;

namespace {

// Both dialogs follow one path: SetData stores the slot and draws it, the buttons act on the
// stored values, and the final button either sends a network request or explains why it cannot.
// Item texts, the currency prompt and the jump to the coin or charge panels are shared helpers
// that take the dialog's text prefix. What the player can pay is handed in by SetData and kept as
// it was then, so SetData must run again to refresh it. RegisterBuyDialogs binds the methods by
// name, which is how scripts, prompts and delayed steps reach them.
const engine::ui::Color kPriceColor = engine::ui::Color::FromBytes(255, 225, 201);
const engine::ui::Color kShortColor = engine::ui::Color::FromBytes(230, 40, 30);

std::string Key(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(suffix);
}

// Name and description of the slot's item; the own lord's take the player's name.
void DrawNameAndDesc(ui::PanelBase& p, int32_t itemId, std::string_view prefix, size_t nameLabel, size_t descLabel) {
  // A lord takes the player's name only when its id matches the player's gender: the first for 0,
  // the second for 1. The other lord, and a player whose name is still empty, fall through to the
  // item table's texts.
  const int32_t gender = Gender();
  const bool named = (itemId == kFirstLordId && gender == 0) || (itemId == kSecondLordId && gender == 1);
  // The name is player-chosen text going into a label that reads markup, so it is escaped before
  // it is formatted in.
  const std::string player = engine::render::EscapeMarkup(PlayerName());
  if (named && !player.empty()) {
    p.SetLabel(nameLabel, Fmt(Key(prefix, msg::NAMED_ITEM), {player}));
    p.SetLabel(descLabel, Fmt(Key(prefix, msg::NAMED_ITEM_DESC), {player, player}));
  } else {
    p.SetLabel(nameLabel, ItemText(itemId, column::name));
    p.SetLabel(descLabel, ItemText(itemId, column::desc1));
  }
  ColorByQuality(p.ListItem<engine::ui::UILabel>(p.labels, nameLabel), ItemInt(itemId, column::quality));
}

// A purchase the player cannot pay: coins and diamonds ask whether to get more, other currencies only say so. The
// dialog's `prefix` picks its texts.
void AskForCurrency(std::string_view prefix, int32_t costType, engine::Component* dsb) {
  // "GoBuyCoins" and "GoCharge" are names bound by both dialogs in RegisterBuyDialogs, and `dsb`
  // is the dialog that receives the answer. Renaming either method means changing these strings
  // and both bindings.
  if (costType == rules::cost::kCoins)
    app::QoMain::ShowConfirmBoxForScript("GoBuyCoins", "", Msg(Key(prefix, msg::NO_COINS)),
                                         Msg(Key(prefix, msg::GO_COINS)), "", dsb);
  else if (costType == rules::cost::kDiamonds)
    app::QoMain::ShowConfirmBoxForScript("GoCharge", "", Msg(Key(prefix, msg::NO_DIAMONDS)),
                                         Msg(Key(prefix, msg::GO_CHARGE)), "", dsb);
  else
    ShowTip(Msg(Key(prefix, msg::NOT_ENOUGH)));
}

void OpenBuyCoins() {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PopupBuyCoins, ui::PopLayer(), engine::Vector3{0, 0, -550});
}

void OpenChargeShop() {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelChargeShop, ui::MainLayer(), engine::Vector3{0, 0, -1700});
  // The main city panel is told which panel is now in front; when it is not found, the shop still
  // opens without that step.
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
    Value key(panel::PanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

}  // namespace

class PanelBuyCount : public ui::PanelBase {
  static constexpr size_t kCountLabel = 0, kNameLabel = 1, kHeldLabel = 2, kDescLabel = 3, kPriceLabel = 5;
  static constexpr size_t kFrameSprite = 0, kGeneralSprite = 1, kCurrencySprite = 2;
  static constexpr size_t kIconTexture = 0, kInputObject = 0;
  // A hold repeat runs only for small ranges: at most this many steps are scheduled.
  static constexpr int32_t kMaxHoldRange = 998;

 public:
  // Runs before any slot is known, so the label shows the initial count of 1. The validator lets
  // through only the digits 0 to 9, returning 0 to drop any other character; that keeps signs and
  // spaces out of the text OnPanelTick converts.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    SetLabel(kCountLabel, std::to_string(count_));
    if (auto* input = Input())
      input->validator = [](const std::string&, char32_t c) -> char32_t { return c >= U'0' && c <= U'9' ? c : 0; };
  }

  void SetData(int32_t shopId, int32_t itemCode, int32_t givenMax, int32_t costType, int32_t unitCost,
               int32_t slotIndex, int32_t affordable) {
    // Steps still pending from an earlier slot would change the new slot's count, so they are
    // stopped before any field is replaced.
    StopRepeat();
    shopId_ = shopId;
    // An item code packs a shop prefix above the plain item id. The remainder is the id used for
    // table lookups and the held count, the quotient is the prefix, and OnBuy joins them again for
    // the request.
    itemId_ = itemCode % rules::kShopPrefixFactor;
    prefix_ = itemCode / rules::kShopPrefixFactor;
    costType_ = costType;
    unitCost_ = std::max(0, unitCost);
    slotIndex_ = slotIndex;
    affordable_ = std::max(0, affordable);
    const int32_t held = HeldCount(itemId_);
    SetLabel(kHeldLabel, Fmt(Key(msg::BuyPrefix, msg::HELD), {std::to_string(held)}));
    const int32_t maxStack = ItemInt(itemId_, column::maxStack);
    // The diamond shop takes its limit from the caller alone. Elsewhere the limit is the room left
    // in the stack, or 9999 when the item has no stack limit, and a positive givenMax then lowers
    // it. With maxStack 100, 30 held and givenMax 50, the room of 70 becomes 50.
    if (shopId == rules::shop::kDiamond)
      maxCount_ = givenMax;
    else
      maxCount_ = maxStack < 1 ? 9999 : maxStack - held;
    // Never more than the slot has left.
    if (givenMax > 0) maxCount_ = std::min(maxCount_, givenMax);
    // Holding more than a full stack gives negative room, such as 100 - 120 = -20, which counts as
    // no room.
    maxCount_ = std::max(0, maxCount_);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    const bool general = ItemInt(itemId_, column::Type) == kTypeGeneral;
    if (general)
      LoadCharHead(icon, itemId_);
    else
      LoadItemIcon(icon, itemId_);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kGeneralSprite)) SetActive(mark->gameObject(), general);
    DrawNameAndDesc(*this, itemId_, msg::BuyPrefix, kNameLabel, kDescLabel);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(ItemInt(itemId_, column::quality)));
    if (auto* price = ListItem<engine::ui::UILabel>(labels, kPriceLabel))
      price->SetColor(affordable_ < 1 ? kShortColor : kPriceColor);
    if (auto* currency = ListItem<engine::ui::UISprite>(sprites, kCurrencySprite)) {
      const auto sprite = CurrencySprite();
      // An empty sprite name means no currency is known for this shop and cost, so the sprite
      // already on the panel stays.
      if (!sprite.empty()) currency->SetSpriteName(std::string(sprite));
      currency->SetDimensions(31, 31);
    }
    // Forgetting the last text and then setting 1 makes the reopened dialog start afresh, whatever
    // was typed for the previous slot. SetCount needs maxCount_, affordable_ and unitCost_, so it
    // comes last.
    lastInput_.clear();
    SetCount(1);
  }

  // Typed digits are picked up by comparing the field with the last text handled, so an unchanged
  // field costs nothing. An emptied field is ignored and the count stays as it was, which lets the
  // player clear it before typing a new number.
  void OnPanelTick() {
    auto* input = Input();
    if (!input) return;
    const std::string& text = input->text();
    if (text.empty() || text == lastInput_) return;
    lastInput_ = text;
    SetCount(rules::SaturatingCount(text));
  }

  // A plain press also ends a running hold, so the single step is not mixed with scheduled ones.
  void OnPlus() {
    StopRepeat();
    if (count_ < affordable_ && count_ < maxCount_) SetCount(count_ + 1);
  }
  void OnMinus() {
    StopRepeat();
    if (count_ > 1) SetCount(count_ - 1);
  }
  // The sum is made in 64 bits so that it cannot overflow. With a count of 65, room for 70 and
  // money for 200, ten more stops at 70.
  void OnPlusTen() { SetCount(std::min<int64_t>({int64_t{count_} + 10, maxCount_, affordable_})); }
  void OnMax() { SetCount(std::min(maxCount_, affordable_)); }
  void OnMaxIfBelow() {
    if (count_ < affordable_) OnMax();
  }

  // The exact number of steps is worked out up front: from 3 with a limit of 10, seven StepPlus
  // calls are scheduled. Nothing starts while another repeat is marked as running or when the
  // limit is already reached.
  void OnHoldPlus() {
    if (repeating_ || maxCount_ > kMaxHoldRange) return;
    const int32_t limit = std::min(maxCount_, affordable_);
    if (count_ >= limit) return;
    Schedule(limit - count_, "StepPlus");
  }
  // One step fewer than the count ends the repeat at 1, so a count of 8 schedules seven steps.
  void OnHoldMinus() {
    if (repeating_ || maxCount_ > kMaxHoldRange || count_ < 2) return;
    Schedule(count_ - 1, "StepMinus");
  }
  // Called by name from the schedule. SetCount clamps the result, so a late step cannot leave the
  // range.
  void StepPlus() { SetCount(int64_t{count_} + 1); }
  void StepMinus() { SetCount(int64_t{count_} - 1); }
  void OnRelease() { StopRepeat(); }

  void OnBuy() {
    // The held count is read again here because it may have changed since SetData. The sum is
    // 64-bit: with a limit of 100, 95 held and 6 wanted, 101 is refused with the stack tip, and
    // this comes before the question of money.
    const int32_t maxStack = ItemInt(itemId_, column::maxStack);
    if (maxStack >= 1 && int64_t{HeldCount(itemId_)} + count_ > maxStack) {
      ShowTip(Msg(Key(msg::BuyPrefix, msg::STACK_FULL)));
      return;
    }
    if (affordable_ < 1 || count_ < 1) {
      AskForCurrency(msg::BuyPrefix, costType_, dsb());
      return;
    }
    // The dialog stays open after the request, with its count and fields unchanged.
    CallNetwork("RequestShopBuy", {Value(shopId_), Value(itemId_ + prefix_ * rules::kShopPrefixFactor), Value(count_),
                                   Value(costType_), Value(slotIndex_)});
  }

  // The answer to the coin prompt. This dialog closes first, which also stops a running repeat,
  // and the coin panel opens after it.
  void GoBuyCoins() {
    Close();
    OpenBuyCoins();
  }
  void GoCharge() {
    Close();
    OpenChargeShop();
  }
  void Close() {
    StopRepeat();
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelBuyCount))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelBuyCount, false);
  }

  int32_t count() const { return count_; }

 private:
  // Looked up afresh on each call and null when the object or its input component is absent, so
  // each caller tests the result.
  engine::ui::UIInput* Input() const {
    auto* object = GameObjectAt(kInputObject);
    return object ? object->GetComponent<engine::ui::UIInput>() : nullptr;
  }

  std::string_view CurrencySprite() const {
    switch (shopId_) {
      case rules::shop::kShip:
        return "ship";
      case rules::shop::kTournament:
        return costType_ == rules::cost::kCoupon ? "jifenQuan"
                                                 : (costType_ == rules::cost::kTournament ? "wanzhedahui" : "");
      case rules::shop::kDiamond:
        return "gmoney";
      case rules::shop::kAllyWar:
        return costType_ == rules::cost::kCountryWar ? "countryWar"
                                                     : (costType_ == rules::cost::kAllyWar ? "allyWar" : "ally");
      default:
        return rules::CurrencyOfCost(costType_).sprite;
    }
  }

  // Every count change lands here: held within 1..min(room, affordable), or 1 when that range is empty.
  void SetCount(int64_t value) {
    // The value arrives as 64 bits so that sums and long typed numbers are clamped before they are
    // narrowed to the 32-bit count.
    count_ = rules::ClampCount(value, 1, std::min(maxCount_, affordable_));
    // The field shows the count as held, not what was typed beyond its range.
    if (auto* input = Input(); input && input->text() != std::to_string(count_)) {
      // lastInput_ is set before the field so that the next tick does not take this text for
      // typing. Typing 500 with a limit of 70 sets the count to 70 and the field to "70"; typing
      // "007" leaves "7".
      lastInput_ = std::to_string(count_);
      input->SetText(lastInput_);
    }
    SetLabel(kCountLabel, std::to_string(count_));
    // The total is a 64-bit product, since a large unit price times the count can pass the 32-bit
    // range.
    SetLabel(kPriceLabel, std::to_string(int64_t{unitCost_} * count_));
  }

  // Queues one delayed call of `member` for each time HoldSchedule gives. The flag stays set after
  // the last step has run, until StopRepeat clears it, so a new hold needs a release or another
  // stopping action first.
  void Schedule(int32_t steps, const char* member) {
    auto* behaviour = dsb();
    if (!behaviour || steps <= 0) return;
    repeating_ = true;
    for (float t : HoldSchedule(steps)) behaviour->MemberCallDelayed(member, {}, t);
  }

  void StopRepeat() {
    if (!repeating_) return;
    repeating_ = false;
    // This stops every routine of the behaviour, not just the steps; the flag check above keeps it
    // from happening when no repeat was started.
    if (auto* behaviour = dsb()) behaviour->StopAllRoutines();
  }

  int32_t shopId_ = 0, itemId_ = 0, prefix_ = 0, count_ = 1, maxCount_ = 1, unitCost_ = 0, costType_ = 0;
  int32_t slotIndex_ = 0, affordable_ = 0;
  bool repeating_ = false;
  std::string lastInput_;
};

class PanelBuyConfirm : public ui::PanelBase {
  static constexpr size_t kCountLabel = 0, kNameLabel = 1, kHeldLabel = 2, kDescLabel = 3, kPriceLabel = 5;
  static constexpr size_t kCurrencySprite = 0, kFrameSprite = 1, kGeneralSprite = 2, kIconTexture = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t shopId, int32_t itemId, int32_t count, int32_t costType, int32_t totalCost, int32_t slotIndex,
               int32_t canPay, engine::Vector3 iconScale, const std::string& iconSprite) {
    shopId_ = shopId;
    itemId_ = itemId;
    count_ = count;
    costType_ = costType;
    slotIndex_ = slotIndex;
    canPay_ = canPay;
    // Lookups use the plain id, while itemId_ keeps the full code because the shop request sends
    // it as it came.
    const int32_t plainId = itemId % rules::kShopPrefixFactor;
    const int32_t type = ItemInt(plainId, column::Type);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    int32_t held = 0;
    if (type == kTypeGeneral) {
      LoadCharHead(icon, plainId);
      held = HeldCount(plainId);
    } else if (type == kTypeGeneralCard) {
      LoadCharHead(icon, plainId - kGeneralCardOffset);
      held = OwnsGeneral(plainId - kGeneralCardOffset) ? 1 : 0;
    } else {
      LoadItemIcon(icon, plainId);
      held = HeldCount(plainId);
    }
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kGeneralSprite))
      SetActive(mark->gameObject(), type == kTypeGeneral);
    DrawNameAndDesc(*this, plainId, msg::ConfirmPrefix, kNameLabel, kDescLabel);
    SetLabel(kHeldLabel, Fmt(Key(msg::ConfirmPrefix, msg::HELD), {std::to_string(held)}));
    SetLabel(kCountLabel, Fmt(msg::CONFIRM_COUNT, {std::to_string(count)}));
    SetLabel(kPriceLabel, std::to_string(totalCost));
    if (auto* price = ListItem<engine::ui::UILabel>(labels, kPriceLabel))
      price->SetColor(canPay < 1 ? kShortColor : kPriceColor);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(ItemInt(plainId, column::quality)));
    if (auto* currency = ListItem<engine::ui::UISprite>(sprites, kCurrencySprite)) {
      if (!iconSprite.empty()) SetSprite(currency, iconSprite, true);
      // The scale goes on the currency sprite's parent, so anything else under that parent is
      // scaled too.
      if (auto* parent = currency->gameObject()->parent()) parent->SetLocalScale(iconScale);
    }
  }

  void OnConfirm() {
    // The payment check comes before the shop kinds are told apart, so it holds for activity
    // rewards and votes as well.
    if (canPay_ < 1) {
      AskForCurrency(msg::ConfirmPrefix, costType_, dsb());
      return;
    }
    // For activity rewards and votes slotIndex_ carries the entry's id, and the dialog closes as
    // soon as the request is sent. An ordinary shop purchase leaves it open.
    if (shopId_ == rules::shop::kActivityReward) {
      CallNetwork("SendActivityRewardClaim", {Value(slotIndex_), Value(0)});
      Close();
      return;
    }
    if (shopId_ == rules::shop::kVoteBuy) {
      CallNetwork("SendVoteBuy", {Value(slotIndex_), Value(itemId_ - kGeneralCardOffset)});
      Close();
      return;
    }
    CallNetwork("RequestShopBuy", {Value(shopId_), Value(itemId_), Value(count_), Value(costType_), Value(slotIndex_)});
  }

  void GoBuyCoins() {
    Close();
    OpenBuyCoins();
  }
  void GoCharge() {
    Close();
    OpenChargeShop();
  }
  void Close() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelBuyConfirm))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelBuyConfirm, false);
  }

 private:
  int32_t shopId_ = 0, itemId_ = 0, count_ = 1, costType_ = 0, slotIndex_ = 0, canPay_ = 0;
};

void RegisterBuyDialogs() {
  using engine::binding::ClassBinding;
  {
    using P = PanelBuyCount;
    // Scheduled steps and currency prompts find their methods through these names, so StepPlus,
    // StepMinus, GoBuyCoins and GoCharge must match the strings used above.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelBuyCount)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("OnPanelTick", &P::OnPanelTick)
        .Method("OnPlus", &P::OnPlus)
        .Method("OnMinus", &P::OnMinus)
        .Method("OnPlusTen", &P::OnPlusTen)
        .Method("OnMax", &P::OnMax)
        .Method("OnMaxIfBelow", &P::OnMaxIfBelow)
        .Method("OnHoldPlus", &P::OnHoldPlus)
        .Method("OnHoldMinus", &P::OnHoldMinus)
        .Method("StepPlus", &P::StepPlus)
        .Method("StepMinus", &P::StepMinus)
        .Method("OnRelease", &P::OnRelease)
        .Method("OnBuy", &P::OnBuy)
        .Method("GoBuyCoins", &P::GoBuyCoins)
        .Method("GoCharge", &P::GoCharge)
        .Method("Close", &P::Close);
  }
  {
    using P = PanelBuyConfirm;
    // The icon's scale comes as one value (a list of three numbers, or one for all three): a member call carries
    // at most ten arguments.
    auto setData = [](P& p, int32_t shopId, int32_t itemId, int32_t count, int32_t costType, int32_t totalCost,
                      int32_t slotIndex, int32_t canPay, const Value& scale, const std::string& text) {
      // A scale that gives no number leaves the icon at its natural size, and a list entry that is
      // not a number counts as 1.
      engine::Vector3 iconScale = engine::Vector3::One();
      if (scale.IsList() && scale.AsList().size() == 3) {
        auto f = [&](size_t i) { return static_cast<float>(scale.AsList()[i].ToDouble().value_or(1)); };
        iconScale = {f(0), f(1), f(2)};
      } else if (auto uniform = scale.ToDouble()) {
        const float v = static_cast<float>(*uniform);
        iconScale = {v, v, v};
      }
      p.SetData(shopId, itemId, count, costType, totalCost, slotIndex, canPay, iconScale, text);
    };
    // Only the argument order differs from setData: the context becomes the shop id, the entry id
    // the slot index, and the sprite and scale swap places. setData is captured by value because
    // the bound call outlives this block.
    auto showPurchase = [setData](P& p, int32_t context, int32_t itemId, int32_t count, int32_t costType, int32_t price,
                                  int32_t entryId, int32_t canPay, const std::string& sprite, const Value& scale) {
      setData(p, context, itemId, count, costType, price, entryId, canPay, scale, sprite);
    };
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelBuyConfirm)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", setData)
        .Defaults({Value(1.0), Value("")})
        // Other features' call: the currency sprite before the icon's scale.
        .Method("ShowPurchase", showPurchase)
        .Defaults({Value(""), Value(1.0)})
        .Method("_jUmL", showPurchase)
        .Defaults({Value(""), Value(1.0)})
        .Method("OnConfirm", &P::OnConfirm)
        .Method("GoBuyCoins", &P::GoBuyCoins)
        .Method("GoCharge", &P::GoCharge)
        .Method("Close", &P::Close);
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(panel::PanelBuyConfirmAlias),
                                            std::string(panel::PanelBuyConfirm));
  }
}

}  // namespace game::items
