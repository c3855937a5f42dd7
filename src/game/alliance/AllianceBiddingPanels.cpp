// The weekly bidding's screens: PanelJingBiao (three lot rows, the mail badge, the activity mark, the window rule),
// its lots page PanelJingBiaoLots (the chosen lot, its bidders, the countdown to the bidding and the three bid
// buttons), the lot row OneJingBiaoLot and the bidder row OneJingBiaoBidder.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/ui/Widget.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AllianceWarRules.h"

namespace game::alliance {

using namespace parts;
namespace aw = rules::allywar;

namespace {

// Three lot rows sit on the main panel and eight bidder rows are made on the lots page. Refresh
// fills the rows that exist, so bidders past the last row are not drawn.
constexpr int32_t kLotRows = 3, kBidderRows = 8;
const engine::render::Color kBidLabel{0.8509804f, 0.64705884f, 0.3254902f, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}
// The server's opening time (the Global record's), the bidding window's base.
int64_t ServerOpenTime() {
  auto* g = Stored(protocol::store::GlobalRecord);
  return g ? g->GetInt64(protocol::reddot::serverOpenTime, 0) : 0;
}
// Without a stored Global record the base is 0, and the rule is asked with that.
bool InWindow() {
  return aw::InBiddingWindow(Now(), ServerOpenTime());
}
// Seconds left until a record's time (negative once past, 0 when absent).
int64_t Left(const DynNetObject* r, std::string_view key) {
  // An absent key gives 0, not a negative number. Callers that test for less than 0 therefore
  // treat a lot with no end time as not yet ended.
  return r && r->Has(key) ? r->GetTimeLeft(key, 0) : 0;
}
// The index is zero based. A value that is no group, or an index outside the list, gives null, and
// the pointer is borrowed from the group.
DynNetObject* LotAt(const Value& group, int32_t index) {
  auto* g = net::AsGroup(group);
  if (!g || index < 0 || index >= static_cast<int32_t>(g->mDatas.size())) return nullptr;
  return g->mDatas[static_cast<size_t>(index)].get();
}
ui::QoScirptBehaviour* BehaviourAt(engine::GameObject* panel, std::string_view path) {
  auto* o = Root(panel, path);
  return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
std::string Formatted(std::string_view key, std::string value) {
  return protocol::FormatMsg(Msg(key), std::vector<std::string>{std::move(value)});
}

}  // namespace

// ---- a lot row ----

class OneJingBiaoLot : public ui::PanelBase {
 public:
  // The same row class serves two places: the main panel, with three of them, and the top of the
  // lots page. The mainPage argument of SetData tells them apart.
  static constexpr std::string_view kClassName = war::OneJingBiaoLot;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    window_ = InWindow();
    if (!window_) Show(gameObject(), "Event", false);
    MakeParts();
  }
  // Takes a lot record and the shared state value. Parts are made and window_ is read before
  // anything is drawn, because DrawItem chooses the marker from window_. A missing record or
  // object ends the call early, and the last drawn picture stays.
  void SetData(Value lot, int32_t state, bool mainPage) {
    MakeParts();
    window_ = InWindow();
    lot_ = lot;
    auto* r = net::AsRecord(lot_);
    auto* o = gameObject();
    if (!r || !o) return;
    const int32_t kind = r->GetInt(war::lotType, 0);
    if (kind != kind_) {
      kind_ = kind;
      newKind_ = true;
    }
    // A kind with no bit has no open or closed look, so the marks and counting_ keep their last
    // values.
    if (aw::LotBit(kind) != 0) {
      const bool open = aw::LotOpen(state, kind);
      Show(o, "Closed", !open);
      Show(o, "Open", open);
      if (!open) Show(o, "Timer", false);
      counting_ = open;
    }
    // The icon, buff text, marker, item and price are redrawn when the kind changes, not on each
    // update. newKind_ starts true, so the first record is drawn even if its kind is 0. Kind 2,
    // for example, gives MainBuffIcon3 and MSG_MAIN_BUFF_3.
    if (newKind_) {
      if (aw::LotBit(kind) != 0) {
        if (auto* icon = SpriteOf(o, "BuffIcon")) icon->SetSpriteName("MainBuffIcon" + std::to_string(kind + 1));
        buffText_ = Msg("MSG_MAIN_BUFF_" + std::to_string(kind + 1));
      }
      DrawItem(*r);
      newKind_ = false;
    }
    // On the lots page the end time alone decides between Ended and Timer, and this overrides the
    // Timer setting made above for a closed lot.
    if (!mainPage) {
      Show(o, "Ended", Left(r, war::eTime) < 0);
      Show(o, "Timer", Left(r, war::eTime) >= 0);
    }
    // The picture and status text change when the state value does. lastState_ starts at -1 so
    // that a first state of 0 still counts as a change. With the start 120 seconds ahead the row
    // waits; with the start past and the end 300 seconds ahead it runs; with both past it is
    // marked Ended.
    if (mainPage && state != lastState_) {
      lastState_ = state;
      if (Left(r, war::sTime) >= 1) {
        background_ = std::string(war::kLotWaitingPicture);
        Text(o, "Timer", Formatted(war::MSG_JINGBIAO_OPENS_AT, std::string(aw::kLotClosingTime)));
      } else if (Left(r, war::eTime) >= 0) {
        background_ = std::string(war::kLotRunningPicture);
        Text(o, "Running", Msg(war::MSG_JINGBIAO_RUNNING));
      } else {
        background_ = std::string(war::kLotWaitingPicture);
        Show(o, "Ended", true);
        Show(o, "Timer", false);
      }
    }
    // loaded_ is set after a texture was found and given the picture, so a row without its texture
    // tries again on the next data, while an unchanged picture is not loaded twice. A row on the
    // lots page never picks a picture above and keeps the running one.
    if (auto* bg = background(); bg && (background_ != loaded_))
      if (auto* texture = bg->GetComponent<engine::ui::UITexture>()) {
        boot::QoResourceManager::LoadImage(war::JingBiaoFolder, background_, texture);
        loaded_ = background_;
      }
    // A buyer id of 0, or none, means no one holds the top bid, and the whole bidder block is
    // hidden.
    const bool bidder = r->GetInt64(war::buyerId, 0) > 0;
    Show(o, "Bidder", bidder);
    if (bidder) {
      Literal(o, "Bidder/Name", r->GetString(field::name, ""));
      Literal(o, "Bidder/Ally", "(" + r->GetString(war::buyerAlly, "") + ")");
      Text(o, "Bidder/Price", Formatted(war::MSG_JINGBIAO_BIDDER_PRICE, std::to_string(r->GetInt(war::buyerPrice, 0))));
      if (auto* vip = Root(o, "Bidder/Vip")) {
        vip->SetLocalPosition({0, -52, 0});
        app::Global::ShowDigitSprites(vip, r->GetInt(war::buyerVip, 0), 12);
      }
      if (auto* head = Root(o, "Bidder/Head"))
        CallNetwork("LoadPartnerImage", {Value(r->GetInt(war::buyerHead, 0)),
                                         Value::Weak(head->GetComponent<engine::ui::UITexture>()), Value(0)});
    }
    // Brings the hold text up to date at once instead of waiting for the next tick.
    OnPanelTick(0);
  }
  // The hold of the top bid counts down while the lot is open.
  void OnPanelTick(float) {
    auto* r = net::AsRecord(lot_);
    const int64_t left = Left(r, war::buyerTime);
    // The text turns empty when the lot is closed, when no hold is recorded or when the hold has
    // run out. An empty text differs from the last one shown just once, so the label is cleared
    // one time and then left alone.
    const std::string text = counting_ && left > 0 ? Formatted(war::MSG_JINGBIAO_HOLD, aw::MinutesSeconds(left)) : "";
    // The label is written when the text changes, about once a second, not on each tick.
    if (text != shown_) {
      shown_ = text;
      Text(gameObject(), "Timer", text);
    }
  }
  // Passes the lot's type to the main panel, which opens the lots page and asks the server for
  // that lot. It is also bound as OnPanelClick, so a tap on the row comes here. Without a panel or
  // a record it does nothing.
  void SelectLot() {
    auto* r = net::AsRecord(lot_);
    if (auto* page = Panel(war::PanelJingBiao); page && r)
      page->MemberCall("PanelJingBiao.RequestBiddingState", std::vector<Value>{Value(r->GetInt(war::lotType, 0))});
  }
  // buffText_ is filled by SetData when a kind is first drawn, so it is empty before the first
  // data.
  void ShowBuffText() {
    if (auto* page = Panel(war::PanelJingBiao))
      page->MemberCall("PanelJingBiao.ShowNoticeText", std::vector<Value>{Value(buffText_)});
  }
  void HideBuffText() {
    if (auto* page = Panel(war::PanelJingBiao)) page->MemberCall("PanelJingBiao.HideNoticeText");
  }
  Value lot() const { return lot_; }

 private:
  // The card's picture, kept before the first load (a loaded picture renames its object).
  engine::GameObject* background() {
    if (!bg_.Get()) bg_ = engine::Handle<engine::GameObject>(Root(gameObject(), "Bg"));
    return bg_.Get();
  }
  // The item cell, made once (the first data may come before the row's set-up).
  void MakeParts() {
    // Called for its side effect: the handle must be taken while the object can still be found as
    // Bg, before SetData loads a picture into it.
    background();
    if (auto* at = Root(gameObject(), "ItemCell"))
      if (!at->GetComponentInChildren<ui::QoScirptBehaviour>(true))
        ui::QoScirptBehaviour::NewInstance(panel::OneShowItemCell, at);
  }
  // Draws the parts that depend on the kind. For kind 2 the marker is xing2 inside the bidding
  // window and paimai2 outside it.
  void DrawItem(const DynNetObject& r) {
    auto* o = gameObject();
    const int32_t kind = r.GetInt(war::lotType, 0);
    if (auto* marker = SpriteOf(o, "Marker")) {
      marker->SetSpriteName((window_ ? "xing" : "paimai") + std::to_string(kind));
      marker->MakePixelPerfect();
    }
    const int32_t item = r.GetInt(war::itemId, 0);
    Text(o, "ItemName", ui::GlobalStore().GetCsvString(table::ST_Item, std::to_string(item), "name"));
    Text(o, "Price", Formatted(war::MSG_JINGBIAO_PRICE, std::to_string(r.GetInt(war::basePrice, 0))));
    // The cell is looked up by its panel's name under ItemCell, where MakeParts put it.
    if (auto* cell = BehaviourAt(o, "ItemCell/" + std::string(panel::OneShowItemCell))) {
      Value args[] = {Value(item), Value(r.GetInt(war::itemCount, 0)), Value(0)};
      cell->MemberCall("SetData", args);
    }
  }

  Value lot_;
  // kind_ and lastState_ hold what was last drawn, so that SetData can skip work that would change
  // nothing.
  int32_t kind_ = 0, lastState_ = -1;
  bool newKind_ = true, counting_ = false, window_ = true;
  // background_ is the wanted picture and loaded_ the one in place; shown_ is the last hold text
  // written to Timer.
  std::string background_ = std::string(war::kLotRunningPicture), loaded_, buffText_, shown_;
  engine::Handle<engine::GameObject> bg_;
};

// ---- a bidder ----

class OneJingBiaoBidder : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneJingBiaoBidder;
  // The rank comes from the row's place in the list, starting at 1. Refresh also passes the slot,
  // which has no use here but must be accepted, as the call carries three arguments.
  void SetData(Value bidder, int32_t rank, int32_t) {
    auto* r = net::AsRecord(bidder);
    auto* o = gameObject();
    if (!r || !o) return;
    Text(o, "Rank", std::to_string(rank));
    Literal(o, "Name", r->GetString(field::name, ""));
    Literal(o, "Ally", r->GetString(war::allyName, ""));
    Text(o, "Price", std::to_string(r->GetInt(war::price, 0)));
    // The player's own row stands out in green. Rows are reused for other bidders, so the plain
    // colour has to be set again too.
    Tint(o, "Name",
         r->GetInt64(protocol::field::playerId, 0) == AccountNumber(protocol::field::playerId) ? kOwnGreen : kRowText);
  }
};

// ---- the lots page ----

class PanelJingBiaoLots : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelJingBiaoLots;

  // Sets up the fixed parts; the lot, bidders and prices come later through Refresh.
  void OnPanelInit() {
    auto* o = gameObject();
    ui::GlobalStore().LocalizeLabels(o, true);
    LoadPicture(o, "Bg", war::JingBiaoFolder, std::string(war::kLotsPagePicture));
    if (!InWindow()) Text(o, "WindowText", Msg(war::MSG_JINGBIAO_OUT_OF_WINDOW));
    MakeParts();
  }
  // Called by the main panel's CallRefresh, with arguments in the same order. pos counts from 1
  // and serves both as the place in the lot list and as the kind given to LotBit and LotOpen, so
  // the list must be ordered by kind. For pos 2 the record is at index 1; pos 0 finds none and
  // leaves lot_ empty.
  void Refresh(int32_t pos, Value lots, Value bidders, int32_t, int32_t topPrice, int32_t state, int64_t nextTime) {
    MakeParts();
    slot_ = pos;
    lot_ = Value();
    if (auto* r = LotAt(lots, pos - 1)) lot_ = Value(core::Ref<DynNetObject>(r));
    top_ = topPrice;
    state_ = state;
    nextTime_ = nextTime;
    // Lets Countdown run its one-time step again, so that new prices reach the buttons even if the
    // countdown had already ended.
    done_ = false;
    auto* o = gameObject();
    open_ = aw::LotBit(slot_) != 0 && aw::LotOpen(state_, slot_);
    if (!open_) SetBidLook(false);
    if (auto* row = BehaviourAt(o, "LotRow/" + std::string(war::OneJingBiaoLot))) {
      // The last argument, false, tells the row that it stands on the lots page.
      Value args[] = {lot_, Value(state_), Value(false)};
      row->MemberCall("SetData", args);
    }
    if (open_) {
      Text(o, "TopPrice", std::to_string(top_));
      if (auto* group = net::AsGroup(bidders))
        if (auto* grid = GridAt(o, "Bidders")) {
          int32_t i = 0;
          // With five bidders, rows one to five are shown with ranks 1 to 5 and the other three
          // are hidden.
          for (auto* child : grid->gameObject()->children()) {
            const bool shown = i < static_cast<int32_t>(group->mDatas.size());
            child->SetActive(shown);
            if (shown)
              if (auto* b = child->GetComponent<ui::QoScirptBehaviour>()) {
                Value args[] = {Value(group->mDatas[static_cast<size_t>(i)]), Value(i + 1), Value(slot_)};
                b->MemberCall("SetData", args);
              }
            ++i;
          }
          // The set of visible rows has changed, so the grid has to lay them out again.
          grid->repositionNow = true;
        }
    }
    Countdown();
  }
  void OnPanelTick(float) { Countdown(); }
  // Uses countdown_ as Countdown last left it, so the answer is as fresh as the last tick.
  bool CanBid() const { return aw::CanBid(state_, slot_, countdown_); }
  // The step is zero based here, while the bid buttons count from 1. The result is 0 when there is
  // no lot, the step is out of range or the record's price list is too short.
  int32_t GetBidPrice(int32_t i) const {
    auto* r = net::AsRecord(lot_);
    if (!r || i < 0 || i >= aw::kBidStepCount) return 0;
    const auto prices = Int64List(r->GetObject(war::bidPrices, Value()));
    return static_cast<size_t>(i) < prices.size() ? static_cast<int32_t>(prices[static_cast<size_t>(i)]) : 0;
  }
  // Sets look and touch together. Enabled gives coloured labels on white widgets; disabled gives
  // white labels on black widgets and switches the colliders off, so taps no longer land. Inactive
  // children are included, so they look right when shown later.
  void SetBidLook(bool enabled) {
    auto* area = Root(gameObject(), "BidArea");
    if (!area) return;
    // Labels are widgets too, so the cast is what separates the text from the pictures.
    for (auto* w : area->GetComponentsInChildren<engine::ui::Widget>(true))
      w->SetColor(dynamic_cast<engine::ui::UILabel*>(w) ? (enabled ? kBidLabel : kWhite) : (enabled ? kWhite : kBlack));
    for (auto* collider : area->GetComponentsInChildren<engine::ui::BoxCollider>(true)) collider->SetEnabled(enabled);
  }
  // One method without arguments for each button, since a button is bound by method name.
  void BidWithPrice1() { Bid(1); }
  void BidWithPrice2() { Bid(2); }
  void BidWithPrice3() { Bid(3); }
  // Hides the page but keeps it. The main panel skips a hidden page when data arrives, and makes
  // it active again when a lot is chosen.
  void Close() {
    if (auto* o = gameObject()) o->SetActive(false);
  }
  int64_t countdown() const { return countdown_; }

 private:
  // The lot row and the bidder rows, made once (the first data may come before the page's set-up).
  void MakeParts() {
    // Starting from the current child count makes repeated calls harmless: once eight rows exist,
    // the loop adds none. New rows stay hidden until Refresh has a bidder for them.
    auto* o = gameObject();
    if (auto* at = Root(o, "LotRow"); at && !at->GetComponentInChildren<ui::QoScirptBehaviour>(true))
      ui::QoScirptBehaviour::NewInstance(war::OneJingBiaoLot, at);
    if (auto* grid = GridAt(o, "Bidders"))
      for (int32_t i = static_cast<int32_t>(grid->gameObject()->childCount()); i < kBidderRows; ++i)
        if (auto* row = ui::QoScirptBehaviour::NewInstance(war::OneJingBiaoBidder, grid->gameObject()))
          row->gameObject()->SetActive(false);
  }
  // Runs on each tick and at the end of Refresh. While time is left, all three buttons show it;
  // when it runs out they show their prices and are enabled once. With nextTime_ at 1000 and the
  // clock at 910, countdown_ is 90; at 1000 it is 0 and the prices appear.
  void Countdown() {
    auto* o = gameObject();
    if (!open_) {
      if (!done_) SetBidLook(false);
      done_ = true;
      return;
    }
    // Updated before the done_ test, so CanBid sees the current value even after the buttons have
    // been switched over.
    countdown_ = nextTime_ - Now();
    if (countdown_ < 1) {
      if (done_) return;
      done_ = true;
      for (int32_t n = 1; n <= aw::kBidStepCount; ++n)
        Text(o, "BidArea/Bid" + std::to_string(n) + "/Text", std::to_string(GetBidPrice(n - 1)));
      SetBidLook(true);
      return;
    }
    // Time is left again, so the next run-out has to write the prices and enable the buttons once
    // more.
    done_ = false;
    const std::string text = aw::MinutesSeconds(countdown_);
    for (int32_t n = 1; n <= aw::kBidStepCount; ++n) Text(o, "BidArea/Bid" + std::to_string(n) + "/Text", text);
  }
  // The bid popup takes the top price and the raise that brings it to the chosen step's amount.
  void Bid(int32_t n) {
    // Tested again at the tap, whatever the buttons look like, because the bid methods can also be
    // called by name.
    if (!CanBid()) return Tip(war::MSG_JINGBIAO_NOT_OPEN);
    auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(war::PopupJingBiaoBid, home::MainLayer(),
                                                            engine::Vector3{0, 0, -1000});
    if (!popup) return;
    // With a top price of 500 and a second step of 650, the popup gets 500 and a raise of 150.
    Value args[] = {lot_, Value(top_), Value(GetBidPrice(n - 1) - top_), Value(slot_)};
    popup->MemberCall("SetData", args);
  }

  Value lot_;
  int32_t slot_ = 0, top_ = 0, state_ = 0;
  // nextTime_ is a Unix time in seconds, compared with Now; countdown_ is the difference.
  int64_t nextTime_ = 0, countdown_ = 0;
  // open_ says whether the chosen lot is open. done_ marks that the one-time step for the present
  // condition has run, so later ticks do not repeat it.
  bool open_ = false, done_ = false;
};

// ---- the bidding panel ----

class PanelJingBiao : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelJingBiao;

  // Lays out the panel before any data. Outside the bidding window both event marks are hidden and
  // the title gets another sprite.
  void OnPanelInit() {
    auto* o = gameObject();
    ui::GlobalStore().LocalizeLabels(o, true);
    LoadPicture(o, "Bg", folder::ChapterImg, "ChapterRuKouBg.png");
    LoadPicture(o, "Frame", war::JingBiaoFolder, std::string(war::kPanelPicture));
    LoadPicture(o, "Frame2", war::JingBiaoFolder, std::string(war::kPanelPicture));
    MakeParts();
    ShowChatStrip(engine::Vector3{0, 0, o->localPosition().z - 50});
    window_ = InWindow();
    if (!window_) {
      Show(o, "EventA", false);
      Show(o, "EventB", false);
      if (auto* title = SpriteOf(o, "Title")) {
        title->SetSpriteName("paimaihuiTitle");
        title->MakePixelPerfect();
      }
    }
  }
  // Asks for fresh bidding info and puts the chat strip back to its place for the main screen.
  void OnPanelHide() {
    CallNetwork("SendBiddingInfoRequest");
    // Screens narrower than 3 to 2 lift the strip by 90: 1024 by 768 is about 1.33 and is lifted,
    // 1920 by 1080 is about 1.78 and is not. The height is tested first so that the division never
    // meets 0.
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    ShowChatStrip(engine::Vector3{0, h > 0 && w / h < 1.5f ? 90.0f : 0.0f, 70});
  }
  // Keeps all values, since the lots page may be refreshed later without new data. It then fills
  // the rows, updates the lots page if it is open, and ends with the badge and activity mark.
  void SetData(Value lots, Value bidders, int32_t myRank, int32_t top, int32_t state, int64_t nextTime, int32_t pos) {
    lots_ = lots;
    bidders_ = bidders;
    myRank_ = myRank;
    top_ = top;
    state_ = state;
    nextTime_ = nextTime;
    pos_ = pos;
    MakeParts();
    if (auto* g = net::AsGroup(lots))
      for (const auto& r : g->mDatas) {
        // A row is chosen by the record's own slot, not by its place in the list. Null records and
        // slots outside 1 to 3 are skipped.
        const int32_t slot = r ? r->GetInt(war::slot, 0) : 0;
        if (slot < 1 || slot > kLotRows) continue;
        if (auto* row = BehaviourAt(gameObject(), "Lots/Lot" + std::to_string(slot))) {
          Value args[] = {Value(r), Value(state), Value(true)};
          row->MemberCall("SetData", args);
        }
      }
    // A hidden page is left alone; it gets the stored values once it is active and refreshed.
    if (auto* page = LotsPage(); page && page->gameObject()->activeSelf()) CallRefresh(page, pos);
    RefreshMailBadge();
    RefreshActivityEffect();
  }
  // Despite its name, the argument is the chosen lot's type as sent by SelectLot, not the state
  // value kept in state_. It is remembered in chosen_ so that RefreshLotsPage can show the same
  // lot.
  void RequestBiddingState(int32_t state) {
    MakeParts();
    chosen_ = state;
    // The page is made active before the request goes out, because SetData and RefreshLotsPage
    // both pass over an inactive page.
    if (auto* page = LotsPage()) page->gameObject()->SetActive(true);
    CallNetwork("SendBiddingStateRequest", {Value(state)});
  }
  // Redraws from the values of the last SetData, for the lot the player chose.
  void RefreshLotsPage() {
    if (auto* page = LotsPage(); page && page->gameObject()->activeSelf()) CallRefresh(page, chosen_);
  }
  // The text is set before the notice is shown, so an older text does not appear first.
  void ShowNoticeText(std::string text) {
    Text(gameObject(), "Notice/Text", std::move(text));
    Show(gameObject(), "Notice", true);
  }
  void HideNoticeText() { Show(gameObject(), "Notice", false); }
  void ShowOverlay() { Show(gameObject(), "Overlay", true); }
  void HideOverlay() { Show(gameObject(), "Overlay", false); }
  void OpenTimedNotice() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(war::PopupTimedNotice, home::MainLayer(), engine::Vector3{0, 0, -500});
  }
  void OpenMail() { OpenMain("PanelMail", -300); }
  void ShowHelp() {
    if (auto* help = OpenPopup(war::PopupHelpText, 100)) help->MemberCall("SetData", std::vector<Value>{Value(12)});
  }
  // An empty text from the badge rule means nothing to show, and hides the badge.
  void RefreshMailBadge() {
    const std::string text = home::MailBadgeText(home::PendingMailCount());
    Show(gameObject(), "MailButton/Badge", !text.empty());
    Text(gameObject(), "MailButton/Badge/Count", text);
  }
  void RefreshActivityEffect() {
    const int32_t a = DailyCounter(104), b = DailyCounter(105);
    // The mark needs a first counter above 0 that differs from the second: 2 and 1 show it, 2 and
    // 2 or 0 and 1 do not.
    const bool shown = a != b && a > 0;
    auto* mark = Root(gameObject(), "ActivityMark");
    if (!mark) return;
    mark->SetActive(shown);
    // The handle keeps repeated refreshes from loading a second effect while the first still
    // exists.
    if (shown && !effect_.Get()) {
      if (auto* e =
              boot::QoResourceManager::LoadEffect(war::kActivityEffect, mark->parent(), engine::Vector3{0, -13, -350}))
        effect_ = engine::Handle<engine::GameObject>(e);
    } else if (!shown) {
      // The effect hangs on the mark's parent, not on the mark, so hiding the mark would leave it
      // visible. It is destroyed, and the cleared handle lets it load again later.
      if (auto* e = effect_.Get()) engine::Destroy(e);
      effect_ = {};
    }
  }
  // Brings the main layer back after closing the panel.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PanelJingBiao, false);
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
  }
  bool window() const { return window_; }

 private:
  // The three lot rows and the lots page, made once (the first data may come before the panel's set-up).
  void MakeParts() {
    // The rows stand at x -290, 0 and 290. Their names, Lot1 to Lot3, are the paths by which
    // SetData finds them.
    auto* o = gameObject();
    if (auto* lots = Root(o, "Lots"))
      for (int32_t i = static_cast<int32_t>(lots->childCount()); i < kLotRows; ++i)
        if (auto* row = ui::QoScirptBehaviour::NewInstance(war::OneJingBiaoLot, lots,
                                                           engine::Vector3{static_cast<float>(290 * (i - 1)), 0, 0}))
          row->gameObject()->SetName("Lot" + std::to_string(i + 1));
    // The search includes inactive children. The page starts inactive, so without that it would
    // not be found and each call would make another one.
    if (auto* at = Root(o, "LotsPageRoot"); at && !at->GetComponentInChildren<ui::QoScirptBehaviour>(true))
      if (auto* page = ui::QoScirptBehaviour::NewInstance(war::PanelJingBiaoLots, at))
        page->gameObject()->SetActive(false);
  }
  ui::QoScirptBehaviour* LotsPage() const {
    auto* at = Root(gameObject(), "LotsPageRoot");
    return at ? at->GetComponentInChildren<ui::QoScirptBehaviour>(true) : nullptr;
  }
  // The order must match the parameters of Refresh; the call goes by name, so the compiler does
  // not check it.
  void CallRefresh(ui::QoScirptBehaviour* page, int32_t pos) {
    Value args[] = {Value(pos), lots_, bidders_, Value(myRank_), Value(top_), Value(state_), Value(nextTime_)};
    page->MemberCall("PanelJingBiaoLots.Refresh", args);
  }
  void ShowChatStrip(engine::Vector3 at) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(war::PanelMainChatBar, home::MainLayer(), at);
  }

  // The last data received, kept so that the lots page can be redrawn at any time.
  Value lots_, bidders_;
  int32_t myRank_ = 0, top_ = 0, state_ = 0, pos_ = 0, chosen_ = 0;
  int64_t nextTime_ = 0;
  bool window_ = true;
  engine::Handle<engine::GameObject> effect_;
};

// Binds the four classes by name. The MemberCall strings used between these panels have to match
// the names given here, so a renamed method needs both places changed.
void RegisterAllianceBiddingPanels() {
  using engine::binding::ClassBinding;
  using P = PanelJingBiao;
  // SetData is bound under a plain and a prefixed name, and both lead to the same method.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("SetData", &P::SetData)
      .Method("PanelJingBiao.SetData", &P::SetData)
      .Method("PanelJingBiao.RequestBiddingState", &P::RequestBiddingState)
      .Method("PanelJingBiao.RefreshLotsPage", &P::RefreshLotsPage)
      .Method("PanelJingBiao.ShowNoticeText", &P::ShowNoticeText)
      .Method("PanelJingBiao.HideNoticeText", &P::HideNoticeText)
      .Method("PanelJingBiao.ShowOverlay", &P::ShowOverlay)
      .Method("PanelJingBiao.HideOverlay", &P::HideOverlay)
      .Method("PanelJingBiao.OpenTimedNotice", &P::OpenTimedNotice)
      .Method("PanelJingBiao.OpenMail", &P::OpenMail)
      .Method("PanelJingBiao.RefreshMailBadge", &P::RefreshMailBadge)
      .Method("PanelJingBiao.RefreshActivityEffect", &P::RefreshActivityEffect)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("Close", &P::Close)
      .Method("window", &P::window);
  using L = PanelJingBiaoLots;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("OnPanelTick", &L::OnPanelTick)
      .Method("PanelJingBiaoLots.Refresh", &L::Refresh)
      .Method("PanelJingBiaoLots.CanBid", &L::CanBid)
      .Method("PanelJingBiaoLots.GetBidPrice", &L::GetBidPrice)
      .Method("PanelJingBiaoLots.SetBidLook", &L::SetBidLook)
      .Method("PanelJingBiaoLots.BidWithPrice1", &L::BidWithPrice1)
      .Method("PanelJingBiaoLots.BidWithPrice2", &L::BidWithPrice2)
      .Method("PanelJingBiaoLots.BidWithPrice3", &L::BidWithPrice3)
      .Method("Close", &L::Close)
      .Method("countdown", &L::countdown);
  using R = OneJingBiaoLot;
  // SelectLot is bound twice, once for calls by name and once as the click handler.
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelTick", &R::OnPanelTick)
      .Method("OneJingBiaoLot.SetData", &R::SetData)
      .Method("SetData", &R::SetData)
      .Method("OneJingBiaoLot.SelectLot", &R::SelectLot)
      .Method("OnPanelClick", &R::SelectLot)
      .Method("OneJingBiaoLot.ShowBuffText", &R::ShowBuffText)
      .Method("OneJingBiaoLot.HideBuffText", &R::HideBuffText)
      .Method("lot", &R::lot);
  using B = OneJingBiaoBidder;
  // A bidder row has neither set-up nor tick; it shows what SetData last gave it.
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(B::kClassName))).Method("SetData", &B::SetData);
}

}  // namespace game::alliance
