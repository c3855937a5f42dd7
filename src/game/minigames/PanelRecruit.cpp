// PanelRecruit: a draw's result in front of the draw panel: the opening effect (PanelRecruitResult) for 3 s, then
// one item, one general or the ten cards of the reel display (PanelSlotReels), the milestone's extra reward and
// drawing again with the same kind and count.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/HomeKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace lr = rules::lottery;

namespace {

namespace path {
// Child paths under the panel's own object. ShowItem, ShowDrawResult and RefreshPrice look widgets
// up by these strings, so a child renamed in the template must be renamed here too.
constexpr std::string_view againBar = "AgainBar", againIcon = "AgainBar/Price/Icon", againText = "AgainBar/Price/Text",
                           againToken = "AgainBar/Price/Token", itemResult = "ItemResult",
                           itemName = "ItemResult/Icon/Name", generalResult = "GeneralResult",
                           piecesText = "GeneralResult/Pieces", reels = "Reels", skipButton = "SkipButton",
                           milestone = "Milestone", milestoneIcon = "Milestone/Icon", milestoneText = "Milestone/Text",
                           effectHolder = "Effect", skipFrames = "SkipFrames";
// Looked up under the effect's object, not under the panel: only PanelRecruitResult::Play uses it.
constexpr std::string_view effectIcon = "Icon";
// The draw-again captions (the single draw's bar, the ten cards' finish buttons, the skip frames) and the draw-again
// buttons (the bar's and the finish buttons').
constexpr std::string_view againCaptions[] = {"AgainBar/Caption", "Reels/Finish/AgainCaption", "SkipFrames/Caption"};
// ShowItem gives both buttons the same sprite, so the bar and the finish buttons match for a given
// draw kind.
constexpr std::string_view againButtons[] = {"AgainBar/Again", "Reels/Finish/Again"};
}  // namespace path

constexpr float kShowItemAfter = 3.0f, kResultAfter = 0.5f, kAgainAfter = 1.0f, kSkipAfter = 1.0f, kReelsAfter = 0.1f;
// Item ids whose names go into the draw-again caption: the first for the coin draw, the second for
// the other kinds.
constexpr int32_t kCoinBonusItem = 3801, kGoldBonusItem = 3803;
// Cards in the reel display. It is also the record limit in ShowDraws, the length of generalFlags_
// and the number of Stop events registered, so these stay in step.
constexpr int32_t kRevealCards = 10;
// The price label's places: beside the currency icon, the token text of one and of ten draws, the discount text.
constexpr engine::Vector3 kPriceAtIcon{14, 0, -15}, kPriceAtOneToken{5, 7, -15}, kPriceAtTenTokens{14, 10, -15},
    kPriceAtDiscount{105, 0, -15};
// Replaces the template's font size only for the token text of a single draw; see PlacePriceText.
constexpr int kOneTokenTextSize = 18;

// Accepts null, so lookups can be chained without checking the object first; the caller still has
// to test the returned script.
ui::QoScirptBehaviour* BehaviourOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}

// Hands a record's fields to an icon script in the fixed order kind, id, value1, value2, count.
// The card showcase takes another order, so the two argument lists can't be swapped. A null icon
// is ignored.
void SetRewardOf(ui::QoScirptBehaviour* icon, const Value& record) {
  if (!icon) return;
  std::vector<Value> args{Value(ResultField(record, result::kind)), Value(ResultField(record, result::id)),
                          Value(ResultField(record, result::value1)), Value(ResultField(record, result::value2)),
                          Value(ResultField(record, result::count))};
  icon->MemberCall("SetReward", args);
}

// Packs records back into a group so that they can travel as one argument of a script call; the
// receiver unpacks them with ResultRecords. Values that aren't records are left out.
Value GroupOf(const std::vector<Value>& records) {
  auto group = core::MakeRef<net::DynNetGroup>();
  for (const Value& r : records)
    if (auto* record = net::AsRecord(r)) group->Add(core::Ref<net::DynNetObject>(record));
  return Value(group);
}

}  // namespace

// The opening effect's script: the single draw's reward icon prepared, and 3 s of real time later the result.
class PanelRecruitResult : public ui::PanelBase {
 public:
  // Called by name from PanelRecruit::SetData with five arguments. Kind, count and position are
  // taken to keep that call's shape but don't affect the effect; the icon depends on the records
  // alone.
  void Play(float z, int32_t kind, int32_t count, int32_t position, const Value& results) {
    (void)kind, (void)count, (void)position;
    // The z comes from SetData, 30 less than the panel's own: a panel at z -100 gives -130.
    if (gameObject()) gameObject()->SetLocalPosition({0, 0, z});
    const std::vector<Value> records = ResultRecords(results, lr::kMaxDrawResults);
    auto* icon = gameObject() ? gameObject()->FindChild(path::effectIcon) : nullptr;
    // One record fills the reward icon. With none or several there is no single reward to show, so
    // the icon is hidden.
    if (records.size() == 1) {
      SetRewardOf(BehaviourOf(icon), records[0]);
    } else if (icon) {
      icon->SetActive(false);
    }
    if (auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr)
      animation->Play();
    // The timer is set on the recruit panel's script and not on this one, since ShowItem belongs
    // to that panel. If the panel isn't found, nothing is scheduled.
    if (auto* result = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelRecruit))
      app::QoMain::CallLaterRealTime(result, "ShowItem", {}, kShowItemAfter);
  }
  // Called from PanelRecruit::Skip. It halts the clip only; the ShowItem call that Play scheduled
  // is not touched here, which is why the panel keeps skipped_.
  void Stop() {
    if (auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr)
      animation->Stop();
  }
};

// Holds one draw's state and walks it through its steps. SetData stores the draw and starts the
// effect, ShowItem fixes the result kind and captions, ShowDrawResult opens the matching view, and
// ShowDrawAgain offers the repeat. Skip and SkipAnimation are the shorter way to ShowDrawResult.
// The steps call each other by registered name with delays, so SetData has to reset what an
// earlier draw left.
class PanelRecruit : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Taken once before PlacePriceText changes the label, so the original size can be put back
    // later. Without the label the default of 20 stays.
    if (auto* text = w().Get<engine::ui::UILabel>(path::againText)) priceTextSize_ = text->fontSize();
  }

  // Starts a new draw on a panel that may have shown one before: state first, then the views, then
  // the effect, whose script schedules ShowItem.
  void SetData(int32_t kind, int32_t count, int32_t position, const Value& results) {
    kind_ = kind;
    count_ = count;
    position_ = position;
    records_ = ResultRecords(results, lr::kMaxDrawResults);
    // 0 means the kind isn't known yet. SkipAnimation tests for it and works the kind out from the
    // records when ShowItem hasn't run.
    resultKind_ = 0;
    skipped_ = false;
    // Delayed calls from the previous draw would otherwise act on the records just stored.
    if (auto* b = dsb()) b->StopAllRoutines();
    for (std::string_view p : {path::itemResult, path::generalResult, path::reels, path::againBar, path::skipFrames})
      w().Show(p, false);
    w().Show(path::skipButton, true);
    w().Show(path::milestone, false);
    auto* holder = w().At(path::effectHolder);
    // Clears the previous effect at once, so that two effects never stand under the holder
    // together.
    if (holder) app::Global::DestroyChildrenImmediate(holder);
    engine::GameObject* effect =
        holder ? boot::QoResourceManager::LoadEffect(panel::PanelRecruitResult, holder) : nullptr;
    // Kept as a handle and not as a pointer because ShowDrawResult destroys the holder's children
    // while effect_ still refers to one of them; Skip reads it through Get.
    effect_ = engine::Handle<engine::GameObject>(effect);
    if (auto* script = BehaviourOf(effect)) {
      const float z = (gameObject() ? gameObject()->localPosition().z : 0) - 30;
      std::vector<Value> args{Value(z), Value(kind), Value(count), Value(position), GroupOf(records_)};
      script->MemberCall("Play", args);
    } else {
      // Without the effect the result follows on the same clock.
      app::QoMain::CallLaterRealTime(dsb(), "ShowItem", {}, kShowItemAfter);
    }
    Refresh();
  }

  // Runs when the opening effect's time is up, including after a skip. It sets captions, button
  // sprites and the result kind, then queues the result itself unless a skip has taken that over.
  void ShowItem() {
    w().Show(path::skipButton, false);
    // Kinds other than the coin draw share the second bonus item, the limited draw included.
    const int32_t bonus = kind_ == lr::kCoinDraw ? kCoinBonusItem : kGoldBonusItem;
    const std::string caption = Msg(msg::againCaption, {ItemName(bonus), std::to_string(count_)});
    for (std::string_view p : path::againCaptions) {
      w().Text(p, caption);
      w().Show(p, true);
    }
    // The sprite name is "bt" and the kind's number, so kind 1 gives "bt1". The limited draw has
    // no sprite of its own here and borrows "bt2".
    const std::string picture = "bt" + std::to_string(kind_ == lr::kLimitedDraw ? 2 : kind_);
    for (std::string_view p : path::againButtons)
      if (auto* button = w().Get<engine::ui::UISprite>(p)) button->SetSpriteName(picture);
    // Ten cards go by the count, not by the records: the reel view is chosen even if fewer records
    // arrived.
    if (count_ == 10) {
      resultKind_ = result::kTen;
    } else {
      w().Show(path::reels, false);
      // Only the branch for other counts needs exactly one record, because records_[0] supplies
      // the kind. On a mismatch the kind stays as it was and no result is queued, but the price is
      // still refreshed.
      if (records_.size() != 1) {
        core::Logger::LogError("PanelRecruit: a single draw with " + std::to_string(records_.size()) + " results");
        Refresh();
        return;
      }
      resultKind_ = ResultField(records_[0], result::kind);
    }
    // A skip has shown the result already; the effect's late call only brings the captions and prices.
    if (!skipped_)
      if (auto* b = dsb())
        b->MemberCallDelayed("ShowDrawResult", {Value(resultKind_), Value(position_), GroupOf(records_), Value(false)},
                             kResultAfter);
    Refresh();
  }

  // Shows the view for resultKind. A null results value keeps the records already stored;
  // otherwise they are replaced. The reveal flag is true when called from SkipAnimation and false
  // from ShowItem, and for ten cards it means straight to the end state, the reverse of the flag
  // ShowDraws takes.
  void ShowDrawResult(int32_t resultKind, int32_t position, const Value& results, bool reveal) {
    if (!results.IsNull()) records_ = ResultRecords(results, lr::kMaxDrawResults);
    TellHall("HideButtonJump", false);
    // The opening effect has played its part.
    if (auto* holder = w().At(path::effectHolder)) app::Global::DestroyChildrenImmediate(holder);
    // Only a single record gets the draw-again bar on a timer. The ten cards have their own finish
    // buttons, shown by PanelSlotReels.
    if (records_.size() == 1) app::QoMain::CallLaterRealTime(dsb(), "ShowDrawAgain", {}, kAgainAfter);
    // The single views below read records_[0], so an empty list must leave before the switch. Ten
    // cards may pass, since ShowDraws copes with no records.
    if (records_.empty() && resultKind != result::kTen) {
      core::Logger::LogError("PanelRecruit: a result of kind " + std::to_string(resultKind) + " without its record");
      return;
    }
    switch (resultKind) {
      case result::kItem:
        w().Show(path::itemResult, true);
        RefreshMilestone();
        ShowItemCard(records_[0]);
        break;
      case result::kGeneral:
      case result::kPieces: {
        w().Show(path::generalResult, true);
        const int32_t id = ResultField(records_[0], result::id);
        const std::string name = GeneralName(id);
        // Set to an empty string for a whole general, so the pieces text of an earlier draw
        // doesn't remain.
        w().Text(path::piecesText,
                 resultKind == result::kPieces
                     ? Msg(msg::piecesText, {name, std::to_string(ResultField(records_[0], result::count))})
                     : std::string());
        if (auto* show = ShowUnder(w().At(path::generalResult), generals::key::PanelNewHeroShow)) {
          std::vector<Value> args{records_[0], Value(position)};
          show->MemberCall("ShowRecord", args);
        }
        break;
      }
      case result::kTen: {
        w().Show(path::reels, true);
        RefreshMilestone();
        auto* reels = BehaviourOf(w().At(path::reels));
        if (!reels) break;
        // The reels publish "revealing" as a script integer while their clip runs. A result
        // arriving during that time jumps to the end instead of filling the cards again.
        if (reels->GetInt("revealing", 0) != 0) {
          reels->MemberCall("SkipToEnd");
        } else {
          // The flag is inverted here: a normal draw (reveal false) passes true and plays the
          // turning clip, a skipped one passes false and plays the end clip.
          reels->MemberCallDelayed("ShowDraws", {GroupOf(records_), Value(position), Value(!reveal)}, kReelsAfter);
        }
        break;
      }
      default:
        core::Logger::LogError("PanelRecruit: no result kind " + std::to_string(resultKind));
    }
  }

  void ShowDrawAgain() {
    w().Show(path::againBar, true);
    generals::CallProcessNetwork("RefreshTutorialStep", {});
  }

  // The skip button: the effect stops and, 1 s of real time later, the result shows at once with the end frames.
  void Skip() {
    // Set now and not in SkipAnimation, because ShowItem can fall inside the 1 s wait. A skip at
    // 2.5 s gives ShowItem at 3.0, which then queues no result, and SkipAnimation at 3.5, which
    // shows it.
    skipped_ = true;
    w().Show(path::skipButton, false);
    if (auto* script = BehaviourOf(effect_.Get())) script->MemberCall("Stop");
    app::QoMain::CallLaterRealTime(dsb(), "SkipAnimation", {}, kSkipAfter);
  }
  // Second half of the skip. It drops pending routines first, so a queued ShowDrawResult can't
  // follow the one made here.
  void SkipAnimation() {
    if (auto* b = dsb()) b->StopAllRoutines();
    // After an early skip ShowItem hasn't set the kind, so the same rule is applied here: count 10
    // means ten cards, one record gives its own kind, and anything else stays 0 and shows no
    // result, only the skip frames.
    if (resultKind_ == 0)
      resultKind_ = count_ == 10 ? result::kTen : (records_.size() == 1 ? ResultField(records_[0], result::kind) : 0);
    if (resultKind_ != 0) ShowDrawResult(resultKind_, position_, GroupOf(records_), true);
    w().Show(path::skipFrames, true);
  }

  void Refresh() { RefreshPrice(); }

  // Checks the draw before sending it. A refused draw shows a tip for its currency, closes the
  // draw panel and tells the city; an allowed one is only sent.
  void DrawAgain(int32_t count) {
    if (!DrawAllowed(kind_, count)) {
      generals::Tip(Msg(kind_ == lr::kCoinDraw ? msg::againCoinRefused : msg::againGoldRefused));
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelDrawLotsEvent, false);
      TellCityDrawClosed();
      return;
    }
    SendDraw(kind_, count);
  }
  // The draw-again button: the same count again; this panel closes and the reply reopens it.
  void Again() {
    TellHall("_7LCM", false);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelRecruit, false);
    DrawAgain(count_);
  }

  // Leaves the draw altogether, unlike Again. The time scale goes back to 1 first because a
  // general's showcase opened by the reels sets it to 0, and a closing at that moment would leave
  // the game standing.
  void Close() {
    engine::Time::SetTimeScale(1);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelRecruit, false);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelDrawLotsEvent, false);
    TellCityDrawClosed();
    // While a guide is active, closing the result counts as its next step.
    if (ui::GlobalStore().GetInt(generals::menustore::guideActive, 0) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide))
        guide->MemberCall("NextTutorial");
    TellHall("_7LCM", true);
    PlayLotteryMusic();
    TellHall("RefreshFeaturedGeneral", true);
  }

  int32_t resultKind() const { return resultKind_; }

 private:
  PathWidgets w() const { return {gameObject()}; }

  // A member of the recruit hall, when it is open (or shown, with `shownOnly`).
  static void TellHall(std::string_view member, bool shownOnly) {
    if (shownOnly ? !ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelHeroShowcase)
                  : !ui::QoScirptBehaviour::HasHotUpdatePanel(panel::PanelHeroShowcase))
      return;
    if (auto* hall = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHeroShowcase)) hall->MemberCall(member);
  }

  // Reuses the first child that carries a script and makes an instance only when there is none, so
  // repeated draws don't stack displays under the holder.
  static ui::QoScirptBehaviour* ShowUnder(engine::GameObject* holder, std::string_view templateName) {
    if (!holder) return nullptr;
    for (auto* child : holder->children())
      if (auto* b = BehaviourOf(child)) return b;
    return ui::QoScirptBehaviour::NewInstance(templateName, holder, engine::Vector3{0, 0, -5});
  }

  // The item result's record card gets the record; an item the tables lack is logged and named by its id.
  void ShowItemCard(const Value& record) {
    auto* card = BehaviourOf(w().At(path::itemResult));
    if (!card) {
      core::Logger::LogError("PanelRecruit: the item result has no record card");
      return;
    }
    // The record goes to the card even when the item is unknown; the name text is written
    // afterwards so that it replaces what the card has set.
    card->MemberCall("SetRecord", std::span<const Value>(&record, 1));
    const int32_t id = ResultField(record, result::id);
    if (items::ItemKnown(id)) return;
    core::Logger::LogError("PanelRecruit: the drawn item " + std::to_string(id) + " has no ST_Item row");
    w().Text(path::itemName, Msg(msg::unknownItem, {std::to_string(id)}));
  }

  // Reads the last added item from the global store, not from the draw's records. The block shows
  // only if there is such an item and the rules give it a positive threshold.
  void RefreshMilestone() {
    const int32_t item = ui::GlobalStore().GetInt(home::global::lastDrawAddedItem, 0);
    const int32_t threshold = lr::MilestoneThreshold(item);
    const bool shown = item > 0 && threshold > 0;
    w().Show(path::milestone, shown);
    if (!shown) return;
    LoadPicture(gameObject(), path::milestoneIcon, "Item", ItemIcon(item));
    w().Text(path::milestoneText, Msg(msg::milestoneText, {std::to_string(threshold)}));
  }

  // The draw-again price: tokens when enough are held (kind 3 never), else the currency and the one price rule.
  void RefreshPrice() {
    const bool coin = kind_ == lr::kCoinDraw;
    // The limited draw gets the gold token here as well, but the test two lines below never lets
    // it pay with tokens.
    const int32_t token = coin ? lr::kCoinToken : lr::kGoldToken;
    const int32_t held = generals::ItemCount(token);
    // Tokens must cover the whole draw. With 9 held, a ten-draw shows the currency price and a
    // single draw shows the token text with the 9 held.
    const bool tokens = kind_ != lr::kLimitedDraw && held >= count_;
    w().Show(path::againToken, tokens);
    w().Show(path::againIcon, !tokens);
    if (tokens) {
      LoadPicture(gameObject(), path::againToken, "Item", ItemIcon(token));
      w().Text(path::againText, Msg(msg::againToken, {ItemName(token), std::to_string(held)}));
      PlacePriceText(count_ == 1 ? kPriceAtOneToken : kPriceAtTenTokens, count_ == 1);
      return;
    }
    if (auto* icon = w().Get<engine::ui::UISprite>(path::againIcon)) icon->SetSpriteName(coin ? "money" : "gmoney");
    const lr::TenPriceInputs in = PriceInputs();
    std::string text = std::to_string(lr::DrawPrice(kind_, count_, in));
    // The discount wording needs a gold ten-draw, a used-up VIP half-price allowance and a
    // discount price above 0. With an allowance of 2 and only 1 used it stays off.
    const bool discount = kind_ == lr::kGoldDraw && count_ == 10 &&
                          in.vipHalfUsed >= lr::VipHalfAllowance(in.vipLevel) && in.discountPrice > 0;
    if (discount) text += Msg(msg::againDiscount) + Msg(msg::againDiscountLeft, {std::to_string(in.discountLeft)});
    w().Text(path::againText, text);
    PlacePriceText(discount ? kPriceAtDiscount : kPriceAtIcon, false);
  }

  // The single-draw token text is set smaller; every other text keeps the template's size.
  void PlacePriceText(const engine::Vector3& at, bool small) {
    // Place and size are both set on each call, because one label serves the token, currency and
    // discount texts and would keep the previous layout.
    auto* text = w().Get<engine::ui::UILabel>(path::againText);
    if (!text) return;
    text->gameObject()->SetLocalPosition(at);
    text->SetFontSize(small ? kOneTokenTextSize : priceTextSize_);
  }

  // position_ is handed on to the general's display and the reels; its start value -1 matches no
  // card index.
  int32_t kind_ = 0, count_ = 1, position_ = -1, resultKind_ = 0;
  bool skipped_ = false;
  int priceTextSize_ = 20;
  std::vector<Value> records_;
  engine::Handle<engine::GameObject> effect_;
};

// The ten cards of a ten-draw: filled one a frame, then turned up by the clip "dananshi" whose events Stop1 ...
// Stop10 open a new general's showcase with the game paused; the finish buttons come with the tenth.
class PanelSlotReels : public ui::PanelBase {
 public:
  // Starts a new ten cards: classifies the records, hides the cards and the finish buttons, then
  // begins the filling. With reveal false the end clip is played instead of the turning one.
  void ShowDraws(const Value& results, int32_t position, bool reveal) {
    records_ = ResultRecords(results, kRevealCards);
    // Sized to ten whatever the number of records, so that Stop can test a card without a record
    // and finds false. The loop below relies on ResultRecords keeping to the limit it was given.
    generalFlags_.assign(kRevealCards, false);
    for (size_t i = 0; i < records_.size(); ++i) {
      const int32_t kind = ResultField(records_[i], result::kind);
      // Pieces count as a general here, so they open the showcase too.
      generalFlags_[i] = kind == result::kGeneral || kind == result::kPieces;
    }
    next_ = 0;
    position_ = position;
    reveal_ = reveal;
    for (int32_t i = 0; i < kRevealCards; ++i)
      if (auto* card = Card(i)) card->SetActive(false);
    w().Show(kFinish, false);
    FillNextCard();
  }

  // Fills one card per call and schedules itself for the next, spreading the work over frames.
  // Once next_ has reached the number of records it starts the clip; with no records that happens
  // on the first call.
  void FillNextCard() {
    if (next_ < static_cast<int32_t>(records_.size())) {
      auto* card = Card(next_);
      if (card) {
        // The card is active only while its script takes the reward, then hidden again so that
        // nothing shows before the clip.
        card->SetActive(true);
        SetRewardOf(BehaviourOf(card), records_[static_cast<size_t>(next_)]);
        card->SetActive(false);
      }
      ++next_;
      if (auto* b = dsb()) b->MemberCallDelayed("FillNextCard", {}, 0.0f);
      return;
    }
    auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr;
    if (!animation) return;
    if (reveal_) {
      // Set before the clip starts, so a skip during the turning is recognised by PanelRecruit and
      // sent to SkipToEnd.
      SetRevealing(1);
      animation->Play(kRevealClip);
    } else {
      SetRevealing(0);
      animation->Play(kEndClip);
    }
  }

  // Runs on the clip's event for card n, counted from 1: Stop3 looks at index 2. A general's card
  // queues its showcase, and only the tenth goes on to the finish buttons and ends the revealing
  // state.
  void Stop(int32_t n) {
    const int32_t index = n - 1;
    const bool general = index >= 0 && index < static_cast<int32_t>(generalFlags_.size()) && generalFlags_[index];
    if (general)
      if (auto* b = dsb()) b->MemberCallDelayed("ShowGeneralCard", {Value(index)}, 0.01f);
    if (n != kRevealCards) return;
    // When the last card is a general its showcase comes first, so the buttons wait 1 s instead of
    // appearing at once.
    if (general) {
      if (auto* b = dsb()) b->MemberCallDelayed("ShowFinishButtons", {}, 1.0f);
    } else {
      ShowFinishButtons();
    }
    SetRevealing(0);
  }

  void ShowFinishButtons() { w().Show(kFinish, true); }

  // A general turned up: the game pauses (the clip with it) until its showcase closes.
  void ShowGeneralCard(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(records_.size())) return;
    const Value& record = records_[static_cast<size_t>(index)];
    auto* showcase = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGeneralObtained, home::MainLayer(),
                                                               engine::Vector3{0, 0, -3000});
    if (!showcase) {
      core::Logger::LogError("PanelSlotReels: no showcase for card " + std::to_string(index) + "; the reveal goes on");
      return;
    }
    // Paused only after the showcase exists. If it failed to open there would be nothing to close,
    // and so nothing to start the time again.
    engine::Time::SetTimeScale(0);
    // The order is id, value1, value2, kind, count, then whether this card's index is the position
    // sent with the draw.
    std::vector<Value> args{Value(ResultField(record, result::id)),     Value(ResultField(record, result::value1)),
                            Value(ResultField(record, result::value2)), Value(ResultField(record, result::kind)),
                            Value(ResultField(record, result::count)),  Value(index == position_)};
    showcase->MemberCall("SetData", args);
  }

  // Stopping the turning clip first keeps its remaining Stop events from opening more showcases;
  // the end clip then sets the final state.
  void SkipToEnd() {
    if (auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr) {
      animation->Stop();
      animation->Play(kEndClip);
    }
    SetRevealing(0);
  }

  int32_t revealing() const { return revealing_; }
  int32_t filled() const { return next_; }

 private:
  static constexpr std::string_view kRevealClip = "dananshi", kEndClip = "dananshiStop", kFinish = "Finish";
  PathWidgets w() const { return {gameObject()}; }
  engine::GameObject* Card(int32_t i) const {
    return gameObject() ? gameObject()->FindChild("Cards/Card" + std::to_string(i + 1)) : nullptr;
  }
  // Keeps the field and the script's integers equal. PanelRecruit reads the integer through
  // GetInt, so changing revealing_ directly would leave it with an old value.
  void SetRevealing(int32_t v) {
    revealing_ = v;
    if (auto* b = dsb()) {
      b->SetInt("revealing", v);
      b->SetInt("_bcfs", v);
    }
  }

  std::vector<Value> records_;
  std::vector<bool> generalFlags_;
  int32_t next_ = 0, position_ = -1, revealing_ = 0;
  bool reveal_ = false;
};

// Binds the methods to the names used by MemberCall, the delayed calls and the clip events. Those
// calls go by string, so renaming a method here without its callers breaks them at run time, not
// at compile time. Several methods have a second name for the same function; such a name holds per
// class, as "_qqnu" does in two of them.
void RegisterRecruitPanels() {
  using engine::binding::ClassBinding;
  using R = PanelRecruit;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(panel::PanelRecruit)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("ShowItem", &R::ShowItem)
      .Method("ShowDrawResult", &R::ShowDrawResult)
      .Method("_8ljy", &R::ShowDrawResult)
      .Method("ShowDrawAgain", &R::ShowDrawAgain)
      .Method("_qqnu", &R::ShowDrawAgain)
      .Method("Skip", &R::Skip)
      .Method("_hLK2", &R::Skip)
      .Method("SkipAnimation", &R::SkipAnimation)
      .Method("_hU1w", &R::SkipAnimation)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("DrawAgain", &R::DrawAgain)
      .Method("_aAYx", &R::DrawAgain)
      .Method("Again", &R::Again)
      .Method("_UK9z", &R::Again)
      .Method("Close", &R::Close)
      .Method("_UDEP", &R::Close)
      .Property("resultKind", &R::resultKind);
  using E = PanelRecruitResult;
  ClassBinding<E>(ui::RegisterNativePanel<E>("PanelRecruitResult"))
      .Method("Play", &E::Play)
      .Method("_mqhs", &E::Play)
      .Method("Stop", &E::Stop);
  using S = PanelSlotReels;
  auto reels = ClassBinding<S>(ui::RegisterNativePanel<S>("PanelSlotReels"));
  reels.Method("ShowDraws", &S::ShowDraws)
      .Method("_pYOs", &S::ShowDraws)
      .Method("FillNextCard", &S::FillNextCard)
      .Method("_H7R5", &S::FillNextCard)
      .Method("ShowGeneralCard", &S::ShowGeneralCard)
      .Method("_ba_z", &S::ShowGeneralCard)
      .Method("ShowFinishButtons", &S::ShowFinishButtons)
      .Method("_qqnu", &S::ShowFinishButtons)
      .Method("SkipToEnd", &S::SkipToEnd)
      .Method("_Wk6q", &S::SkipToEnd)
      .Property("revealing", &S::revealing)
      .Property("filled", &S::filled);
  // The clip's events carry no argument, so each card gets its own name. The lambda copies n; a
  // reference would outlive the loop variable.
  for (int32_t n = 1; n <= kRevealCards; ++n) reels.Method("Stop" + std::to_string(n), [n](S& s) { s.Stop(n); });
}

}  // namespace game::minigames
