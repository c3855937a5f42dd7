// PanelDrawLotsEvent: the draw panel of one kind (coins, gold, the limited general): prices by the one price rule,
// tokens, the free draw's countdown, the guarantee and the luck meter; it asks the draw check, sends the draw and
// opens the result panel in front of itself when the reply comes.
#include <ctime>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace lr = rules::lottery;

namespace {

namespace path {
// Paths are relative to the panel's own object. Price and Token under a draw button are
// alternatives: the displays below show one and hide the other, so a new caption belongs under the
// one it goes with.
constexpr std::string_view background = "Bg", backdrop = "Backdrop", title = "Title", titleText = "Title/Text",
                           info = "Info", infoText = "InfoText", limitMark = "LimitMark", onceButton = "Once",
                           tenButton = "Ten", onceMark = "Once/Mark", tenMark = "Ten/Mark", oncePrice = "Once/Price",
                           oncePriceIcon = "Once/Price/Icon", oncePriceText = "Once/Price/Text",
                           onceToken = "Once/Token", onceTokenIcon = "Once/Token/Icon",
                           onceTokenText = "Once/Token/Text", tenPrice = "Ten/Price", tenPriceIcon = "Ten/Price/Icon",
                           tenPriceText = "Ten/Price/Text", tenToken = "Ten/Token", tenTokenIcon = "Ten/Token/Icon",
                           tenTokenText = "Ten/Token/Text", infoBox = "Ten/InfoBox", infoText10 = "Ten/InfoBox/Text",
                           countdown = "Countdown", countdownText = "Countdown/Text", guarantee = "Guarantee",
                           luck = "Luck", luckBar = "Luck/Bar", luckText = "Luck/Text", listPrice = "ListPrice",
                           halfHint = "HalfHint", limitEnd = "Limit/End", limit = "Limit", art = "Limit/Art",
                           featured = "Limit/Art/Featured", namePicture = "Limit/Art/NamePicture",
                           picture1 = "Limit/Art/Picture1", picture2 = "Limit/Art/Picture2",
                           featuredName = "Limit/Name", normal = "Normal", pool = "Pool";
}

// Image groups given to LoadPicture: the first holds the panel backgrounds, the second the limited
// general's name and side pictures.
constexpr std::string_view kPictureGroup = "JingBiao", kEventGroup = "HuoDong";

// The sprites and places of a kind's look.
struct KindLook {
  // Sprite names for SetSprite, except infoAt, which is the local position of the info plate.
  std::string_view backdrop, title, info, once, ten;
  engine::Vector3 infoAt;
};
// There are two full looks for three kinds: the limited draw borrows the gold title and buttons,
// and the limit members then replace its background size and move its art, luck meter and
// guarantee.
const struct {
  KindLook coin{"bg1", "qiuqian1", "info1", "qiuqian_once", "qiuqian_ten", {362, -158, -5}};
  KindLook gold{"bg2", "qiuqian2", "info2", "quayKC_once", "quayKC_the", {350, -158, -5}};
  std::string_view coinPicture = "jingbibg2.png";
  std::string_view firstGeneralInfo = "info4";  // gold kinds before the account's featured flag
  std::string_view limitMark = "infoLimit";
  int limitBackgroundSize[2] = {788, 492};
  engine::Vector3 limitArtAt{0, -25, 0}, limitLuckAt{210, 25, 0}, limitGuaranteeAt{-325.2f, -280, -15};
} kLook;
// Subtracted from this panel's z, since a smaller z lies nearer the viewer: a panel at -500 puts
// its result at -700.
constexpr float kResultInFront = 200;
// Eight hours in seconds, 8 * 3600. Added before a UTC conversion, it gives the same calendar day
// whatever time zone the device is set to.
constexpr int64_t kDisplayZone = 28800;  // the end date is shown in UTC+8

}  // namespace

// SetData must come first: it fixes the kind, from which the token, the free-draw entry and the
// look follow. Until then kind_ is 0 and ticks, refreshes and draws do nothing. A draw passes from
// DrawOnce or DrawTen through Draw to SendDraw, and the answer comes back separately through
// OnDrawResult, called by name. Counters are read from the session's records at each display, so
// the panel keeps no copy of them apart from tenPrice_.
class PanelDrawLotsEvent : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    if (auto* b = dsb()) b->StopAllRoutines();
    generals::CallProcessNetwork("RefreshTutorialStep", {});
  }
  // Runs the whole single-draw display, not just the clock, so the button turns to its free text
  // on the tick the countdown runs out.
  void OnPanelTick() {
    if (kind_ != 0) SingleDisplay();
  }

  // An unknown kind is logged and changes nothing, so a panel already set up keeps its kind.
  void SetData(int32_t kind) {
    if (kind < lr::kCoinDraw || kind > lr::kLimitedDraw) {
      core::Logger::LogError("PanelDrawLotsEvent: no draw kind " + std::to_string(kind));
      return;
    }
    kind_ = kind;
    // The limited draw gets the gold token and gold free time as well, but its price displays and
    // marks test the kind first and use neither.
    token_ = kind == lr::kCoinDraw ? lr::kCoinToken : lr::kGoldToken;
    freeEntry_ = kind == lr::kCoinDraw ? lr::entry::coinFreeTime : lr::entry::goldFreeTime;
    // The look comes before the counters: for an account without the featured flag, GoldCounters
    // replaces the info sprite that ApplyLook has just set. The other way round the normal gold
    // plate would win.
    ApplyLook();
    Refresh();
    RefreshMarks();
  }

  void Refresh() {
    if (kind_ == 0) return;
    // The coin draw has no guarantee, luck or list price; ApplyLook hides those widgets, so they
    // need no values.
    if (kind_ != lr::kCoinDraw) GoldCounters();
    SingleDisplay();
    TenDisplay();
    // The hint stands while today's first ten-draw is unused. A missing daily counter reads as 0
    // and shows it too.
    w().Show(path::halfHint, kind_ == lr::kGoldDraw && DailyEntry(lr::entry::firstTenUsed) == 0);
  }

  void DrawOnce() {
    if (kind_ == 0) return;
    // While the guide runs, a press sends one gold draw whatever kind the panel shows, and does
    // not go through the draw check in Draw. The guide's current step is hidden first.
    if (ui::GlobalStore().GetInt(generals::menustore::guideActive, 0) != 0) {
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide)) guide->MemberCall("HideStep");
      SendDraw(lr::kGoldDraw, 1);
      return;
    }
    Draw(1);
  }
  void DrawTen() {
    if (kind_ != 0) Draw(10);
  }

  // The draw reply: the result panel opens 200 in front of this one with the results.
  void OnDrawResult(int32_t kind, int32_t count, int32_t position, const Value& results) {
    app::QoMain::PlaySoundSingle(kDrawSound);
    // Silences the background music under the draw clip. ResumeMusic is the counterpart that
    // brings it back.
    StopMusic();
    // Without an object of its own the panel counts as standing at z 0, which puts the result at
    // -200.
    const float z = gameObject() ? gameObject()->localPosition().z - kResultInFront : -kResultInFront;
    auto* result = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelRecruit, home::MainLayer(), {0, 0, z});
    if (!result) return;
    // The reply is handed on unchanged, in the order the result panel's SetData takes: kind,
    // count, position, results.
    std::vector<Value> args{Value(kind), Value(count), Value(position), results};
    result->MemberCall("SetData", args);
  }

  // Back to the normal music on the music source the draw stopped (no effect behaviour is attached to reset).
  void ResumeMusic() {
    // The normal track is chosen before the silenced source starts again.
    PlayNormalMusic();
    RestartMusic();
  }

  void OpenCatalogue() {
    auto* catalogue =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelTreasureCatalog, home::MainLayer(), {0, 0, -1500});
    if (!catalogue) return;
    // The span refers to this local value, which outlives the call, so a single argument needs no
    // vector.
    Value kind(kind_);
    catalogue->MemberCall("SetData", std::span<const Value>(&kind, 1));
  }

  void Close() {
    // The panel is closed before the city is told, because the city answers by showing its main
    // layer again.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelDrawLotsEvent, false);
    TellCityClosed(panel::PanelDrawLotsEvent);
  }

  int32_t kind() const { return kind_; }
  // The price TenDisplay worked out last. It is kept up to date even while tokens cover the price
  // label.
  int32_t tenPrice() const { return tenPrice_; }

 private:
  PathWidgets w() const { return {gameObject()}; }

  void Draw(int32_t count) {
    // The check takes the count as well as the kind, so one draw may pass where ten are refused. A
    // refusal ends in a tip and nothing is sent.
    if (!DrawAllowed(kind_, count)) {
      generals::Tip(Msg(kind_ == lr::kCoinDraw ? msg::coinRefused : msg::goldRefused));
      return;
    }
    SendDraw(kind_, count);
  }

  std::string TokenText() const {
    return Msg(msg::tokenText, {ItemName(token_), std::to_string(generals::ItemCount(token_))});
  }

  // The single draw's price, token or free text, and the countdown to the next free draw (every tick).
  void SingleDisplay() {
    // A time that cannot be worked out comes back as 1, not 0, so missing data shows the paid
    // price instead of offering a free draw.
    const int32_t seconds = SecondsUntilEntry(freeEntry_);
    const int32_t held = generals::ItemCount(token_);
    const bool freeKind = kind_ != lr::kLimitedDraw;
    // A free draw goes before tokens: even with tokens held, the token cell is hidden and the
    // price label carries the free text without its currency icon.
    if (freeKind && seconds < 1) {
      // The coin text also names the free draws left today. Without an entry in the account the
      // full daily number is shown.
      const std::string text =
          kind_ == lr::kCoinDraw
              ? Msg(msg::coinFree, {std::to_string(AccountEntry(lr::entry::coinFreeLeft, lr::kCoinFreePerDay))})
              : Msg(msg::goldFree);
      w().Show(path::onceToken, false);
      w().Show(path::oncePrice, true);
      w().Show(path::oncePriceIcon, false);
      w().Text(path::oncePriceText, text);
      w().Show(path::countdown, false);
      return;
    }
    // One token is enough for a single draw; the ten-draw asks for ten.
    const bool tokens = kind_ != lr::kLimitedDraw && held > 0;
    w().Show(path::onceToken, tokens);
    w().Show(path::oncePrice, !tokens);
    // Undoes the free branch, which hides this icon. Without it the price would stay without an
    // icon once the free draw is used.
    w().Show(path::oncePriceIcon, true);
    if (tokens) w().Text(path::onceTokenText, TokenText());
    w().Text(path::oncePriceText, std::to_string(kind_ == lr::kCoinDraw ? lr::kCoinSingle : lr::kGoldSingle));
    w().Show(path::countdown, freeKind);
    if (freeKind) w().Text(path::countdownText, ClockText(seconds));
  }

  void GoldCounters() {
    // The list price is the plain price of ten, so a discount shown on the button can be compared
    // with it.
    w().Text(path::listPrice, std::to_string(lr::kGoldTen));
    // Gold and limited draws are counted apart, as is their luck below, so progress on one does
    // not show on the other.
    const int32_t made = AccountEntry(kind_ == lr::kGoldDraw ? lr::entry::goldDraws : lr::entry::limitedDraws);
    const int32_t left = lr::DrawsToGuarantee(made);
    // Zero left means the very next draw is the guaranteed one, which has its own message instead
    // of a count of 0.
    w().Text(path::guarantee, left == 0 ? Msg(msg::guaranteeNext) : Msg(msg::guaranteeLeft, {std::to_string(left)}));
    const int32_t luck = AccountEntry(kind_ == lr::kGoldDraw ? lr::entry::goldLuck : lr::entry::limitedLuck);
    w().Text(path::luckText, std::to_string(luck));
    // The luck is clamped first, so the fill stays between 0 and 1, while the text above shows the
    // unclamped number. The cast to float matters: half of kLuckFull gives 0.5, where whole-number
    // division would give 0.
    if (auto* bar = w().Get<engine::ui::UISprite>(path::luckBar))
      bar->SetFillAmount(static_cast<float>(std::clamp(luck, 0, lr::kLuckFull)) / lr::kLuckFull);
    w().Show(path::guarantee, true);
    w().Show(path::luck, true);
    if (!AccountMaskBitSet()) SetSprite(path::info, kLook.firstGeneralInfo);
    // From here on come the limited draw's own arrangements: no pool, its mark, and the luck and
    // guarantee moved to their places around the art.
    if (kind_ != lr::kLimitedDraw) return;
    w().Show(path::pool, false);
    SetSprite(path::limitMark, kLook.limitMark);
    w().Show(path::limitMark, true);
    Place(path::luck, kLook.limitLuckAt);
    Place(path::guarantee, kLook.limitGuaranteeAt);
  }

  // The ten-draw: tokens when ten are held (not for kind 3), else the price of the one rule and its captions.
  void TenDisplay() {
    const int32_t held = generals::ItemCount(token_);
    const bool tokens = kind_ != lr::kLimitedDraw && held >= 10;
    w().Show(path::tenToken, tokens);
    w().Show(path::tenPrice, !tokens);
    w().Show(path::infoBox, false);
    const lr::TenPriceInputs in = PriceInputs();
    // Worked out before the token branch returns, so the tenPrice property is right in both cases.
    tenPrice_ = lr::DrawPrice(kind_, 10, in);
    if (tokens) {
      w().Text(path::tenTokenText, Msg(msg::tokenText, {ItemName(token_), std::to_string(held)}));
      return;
    }
    if (kind_ != lr::kGoldDraw) {
      w().Text(path::tenPriceText, std::to_string(tenPrice_));
      return;
    }
    // Half-price tens allowed by the VIP level. With an allowance of 3 and 1 used, the box says 2
    // are left. This case returns early, so the discount caption below never appears together with
    // it.
    const int32_t allowance = lr::VipHalfAllowance(in.vipLevel);
    if (in.vipHalfUsed < allowance) {
      w().Text(path::tenPriceText, std::to_string(tenPrice_));
      w().Text(path::infoText10, Msg(msg::vipHalfLeft, {std::to_string(allowance - in.vipHalfUsed)}));
      w().Show(path::infoBox, true);
      return;
    }
    // The discount's whole caption stands in the price label; the box behind it marks the offer.
    std::string text = std::to_string(tenPrice_);
    // The discount is captioned once today's first ten-draw has been used and a discount price is
    // set; until then the label holds the bare price.
    if (in.firstTenUsed != 0 && in.discountPrice > 0) {
      text += Msg(msg::discountOff) + Msg(msg::discountLeft, {std::to_string(in.discountLeft)});
      w().Text(path::infoText10, "");
      w().Show(path::infoBox, true);
    }
    w().Text(path::tenPriceText, text);
  }

  void RefreshMarks() {
    const int32_t held = generals::ItemCount(token_);
    const bool marked = kind_ != lr::kLimitedDraw;
    // The two marks split the token count: 1 to 9 tokens mark the single draw, 10 or more the
    // ten-draw. A free draw marks the single button too, so 12 tokens and a free draw light both.
    w().Show(path::onceMark, marked && ((held >= 1 && held <= 9) || SecondsUntilEntry(freeEntry_) < 1));
    w().Show(path::tenMark, marked && held >= 10);
  }

  // The kind's look: its background, plates, tags and draw buttons; kind 3 the featured general's pictures instead.
  void ApplyLook() {
    auto* root = gameObject();
    const bool coin = kind_ == lr::kCoinDraw, limited = kind_ == lr::kLimitedDraw;
    const KindLook& look = coin ? kLook.coin : kLook.gold;
    // The coin picture has a fixed name; for the others the kind number is part of the file name,
    // so kind 3 loads jingbibg3.png.
    LoadPicture(root, path::background, kPictureGroup,
                coin ? std::string(kLook.coinPicture) : "jingbibg" + std::to_string(kind_) + ".png");
    if (limited)
      if (auto* bg = w().Get<engine::ui::UITexture>(path::background))
        bg->SetDimensions(kLook.limitBackgroundSize[0], kLook.limitBackgroundSize[1]);
    SetSprite(path::oncePriceIcon, coin ? "money" : "gmoney");
    SetSprite(path::tenPriceIcon, coin ? "money" : "gmoney");
    SetSprite(path::title, look.title);
    SetSprite(path::onceButton, look.once);
    SetSprite(path::tenButton, look.ten);
    // The limited draw skips this block because its backdrop and info plate are hidden further
    // down.
    if (!limited) {
      SetSprite(path::backdrop, look.backdrop);
      if (auto* info = w().Get<engine::ui::UISprite>(path::info)) {
        info->SetSpriteName(std::string(look.info));
        // Must follow the sprite name, since the size is taken from the sprite now set.
        info->MakePixelPerfect();
      }
      Place(path::info, look.infoAt);
    }
    w().Text(path::titleText, Msg(coin ? msg::titleCoin : (limited ? msg::titleLimit : msg::titleGold)));
    // Gold draws before the account's featured flag show the first-general caption with its tag.
    w().Text(path::infoText, Msg(coin ? msg::infoCoin : (AccountMaskBitSet() ? msg::infoGold : msg::infoFirst)));
    // Both directions are set, shown and hidden, so the result does not depend on the widgets'
    // earlier state.
    for (std::string_view p : {path::backdrop, path::title, path::info, path::infoText, path::normal, path::pool})
      w().Show(p, !limited);
    w().Show(path::limit, limited);
    w().Show(path::limitMark, limited);
    w().Show(path::guarantee, !coin);
    w().Show(path::luck, !coin);
    w().Show(path::listPrice, !coin);
    LoadPicture(root, path::onceTokenIcon, "Item", ItemIcon(token_));
    LoadPicture(root, path::tenTokenIcon, "Item", ItemIcon(token_));
    if (!limited) return;
    Place(path::art, kLook.limitArtAt);
    // The event record may not have arrived yet; row and general then fall back to 0 instead of
    // stopping the setup.
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    const int32_t row = event ? event->GetInt(lr::limitedDrawRow, 0) : 0;
    const int32_t general = ui::GlobalStore()
                                .GetCsvInt(rules::activity::ST_HuoDongSystemReward, std::to_string(row),
                                           rules::activity::column::showMainIcon)
                                .value_or(0);
    // The general's number builds the picture names: 1203 loads LimitName_1203.png, 1203_1.png and
    // 1203_2.png.
    const std::string g = std::to_string(general);
    LoadPicture(root, path::featured, "CharFull", CharText(general, "bodyicon"));
    LoadPicture(root, path::namePicture, kEventGroup, "LimitName_" + g + ".png");
    LoadPicture(root, path::picture1, kEventGroup, g + "_1.png");
    LoadPicture(root, path::picture2, kEventGroup, g + "_2.png");
    w().Text(path::featuredName, GeneralName(general));
    // Entry "1" of the period is its end, in seconds.
    const int64_t end = event ? event->GetMapInt64(lr::limitedDrawPeriod, "1", 0) : 0;
    const std::time_t shown = static_cast<std::time_t>(end + kDisplayZone);
    std::tm date{};
    gmtime_r(&shown, &date);
    // The calendar struct counts years from 1900 and months from 0, so 124 and 0 are shown as 2024
    // and 1.
    w().Text(path::limitEnd, Msg(msg::limitEnd, {std::to_string(date.tm_year + 1900), std::to_string(date.tm_mon + 1),
                                                 std::to_string(date.tm_mday)}));
  }

  // A widget missing from the layout is skipped silently, so a wrong path shows up as an unchanged
  // picture and not as an error.
  void SetSprite(std::string_view p, std::string_view name) const {
    if (auto* s = w().Get<engine::ui::UISprite>(p)) s->SetSpriteName(std::string(name));
  }
  void Place(std::string_view p, const engine::Vector3& at) const {
    if (auto* o = w().At(p)) o->SetLocalPosition(at);
  }

  static bool AccountMaskBitSet() {
    auto account = generals::Account();
    const int32_t mask = account ? account->GetInt(rules::account::Mask, 0) : 0;
    // The mask is read as unsigned so that its sign bit plays no part in the shift. Were the flag
    // bit 3, a mask of 8 would give 1 and a mask of 7 would give 0. Without an account the flag
    // counts as not set.
    return (static_cast<uint32_t>(mask) >> lr::kFeaturedMaskBit) & 1u;
  }

  // kind_ 0 means SetData has not run. The other defaults are those of the gold draw.
  int32_t kind_ = 0, token_ = lr::kGoldToken, freeEntry_ = lr::entry::goldFreeTime, tenPrice_ = lr::kGoldTen;
};

void RegisterDrawLotsEvent() {
  using P = PanelDrawLotsEvent;
  // Callers reach these members by string, and several have a second key beside the readable one.
  // Both keys of a pair must stay on the same method, and renaming a C++ method must leave the
  // strings alone.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelDrawLotsEvent)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("DrawOnce", &P::DrawOnce)
      .Method("_Yl0g", &P::DrawOnce)
      .Method("DrawTen", &P::DrawTen)
      .Method("_UNOC", &P::DrawTen)
      .Method("OnDrawResult", &P::OnDrawResult)
      .Method("_eBTx", &P::OnDrawResult)
      .Method("ResumeMusic", &P::ResumeMusic)
      .Method("_7LCM", &P::ResumeMusic)
      .Method("OpenCatalogue", &P::OpenCatalogue)
      .Method("_Rk6u", &P::OpenCatalogue)
      .Method("Close", &P::Close)
      .Property("kind", &P::kind)
      .Property("tenPrice", &P::tenPrice);
}

}  // namespace game::minigames
