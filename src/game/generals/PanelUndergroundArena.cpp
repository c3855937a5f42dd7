// PanelUndergroundArena: the tower of 100 floors: the leader's model, the current floor in digits and on the track
// with its floor rows, the progress, the sweep state, the day's resets and their price, and the buttons that call
// the arena's requests by name. Every number comes from the account record.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/PvpProtocol.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/TowerCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/TowerRules.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// The arena's counters in the account's values map.
constexpr float kFadeSeconds = 0.3f;
// Entry keys of the account's values map. 26 is the current floor, read as 1 when missing. 27 is
// the second a sweep started, with 0 meaning that none runs. 28 is the number shown as Counter,
// and 33 is the best floor reached. The day's resets are kept apart, in the buyToday map.
constexpr std::string_view kFloorEntry = "26", kSweepStartEntry = "27", kCounterEntry = "28", kBestEntry = "33";
constexpr std::string_view kPoints = rules::tower::points;
constexpr std::string_view kResetsLeft = "MSG_UNDERGROUND_RESETS_LEFT", kResetPrice = "MSG_UNDERGROUND_RESET_PRICE",
                           kNoResets = "MSG_UNDERGROUND_NO_RESETS", kResetLimit = "MSG_UNDERGROUND_RESET_LIMIT";
// The tower's own pop-ups under their owners' keys: the sweep timer, the rank reward, the score rewards and the
// recommended line-up card; the reset confirmation is the hall's.
constexpr std::string_view kFloorRow = "PanelUndergroundTowerFloor", kResetConfirm = "PanelUndergroundResetConfirm",
                           kSweepTimer = protocol::towerpanels::SweepTimer,
                           kRankReward = protocol::generalpanel::OneTowerRankReward,
                           kScoreRewards = protocol::towerpanels::ScoreRewards,
                           kRecommend = protocol::towerpanels::PlayerCard;
constexpr std::string_view kNeedVip = "MSG_UNDERGROUND_RESET_NEED_VIP",
                           kNoDiamonds = "MSG_UNDERGROUND_RESET_NO_DIAMONDS",
                           kConfirmReset = "MSG_UNDERGROUND_RESET_CONFIRM", kToCharge = "MSG_UNDERGROUND_TO_CHARGE",
                           kResetAction = "MSG_UNDERGROUND_RESET";
// The confirmation's modes: a higher VIP level needed, too few diamonds, or the price to confirm.
constexpr int32_t kModeNeedVip = 2, kModeNoDiamonds = 3, kModeConfirm = 4;
// A sweep takes 30 seconds for each floor of the best result, so a best floor of 40 needs 1200
// seconds. The sweep widgets stay hidden until the best floor is at least 10.
constexpr int32_t kTopFloor = 100, kSweepFloorSeconds = 30, kSweepFromFloor = 10;
// What the formation screen reads for the floor's fight.
constexpr std::string_view kTeamBattleFlag = "pendingTeamBattleFlag", kTeamBattleType = "pendingTeamBattleType",
                           kTowerBattleFloor = "towerBattleFloor";
constexpr int32_t kTowerBattleType = 3;
// The distance between two floor rows in the track's local units. Row placement and track
// scrolling both use it and must agree, or the current floor drifts away from its fixed spot.
constexpr float kFloorSpacing = 320;
constexpr int kModelDepth = 60;

}  // namespace

// A floor of the tower's track: its number and the current floor's marker.
class PanelUndergroundTowerFloor : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelUndergroundTowerFloor";
  // Stores the floor before looking for the label, so a tap is still compared correctly when the
  // row has no Floor widget. The hall queues this call, and until it runs floor_ is 0.
  void SetData(int32_t floor) {
    floor_ = floor;
    if (auto* l = gameObject() ? gameObject()->FindChild("Floor") : nullptr)
      if (auto* label = l->GetComponent<engine::ui::UILabel>()) label->SetText(std::to_string(floor));
  }
  void MarkCurrent() {
    if (auto* o = gameObject() ? gameObject()->FindChild("Marker") : nullptr) o->SetActive(true);
  }
  // A tap on the current floor: the sweep after a reset over floors already reached, else the floor's fight through
  // the formation screen.
  void OnPanelClick() {
    auto account = Account();
    if (!account) return;
    // Both floors default to 1 here, so an account without these entries counts as standing on
    // floor 1 with floor 1 as its best.
    const int32_t current = account->GetMapInt(rules::account::values, kFloorEntry, 1);
    const int32_t highest = account->GetMapInt(rules::account::values, kBestEntry, 1);
    const int32_t resets = account->GetMapInt(rules::account::buyToday, rules::tower::resetsEntry, 0);
    // Taps on rows above or below the current floor do nothing. A row whose SetData has not run
    // yet holds 0 and does not match floor 1 or higher either.
    if (current != floor_) return;
    // After a reset, floors up to the best one are swept, not fought. With a best floor of 40 and
    // the current floor at 12, a tap leads to the sweep; at floor 41, or with no reset used today,
    // it leads to the fight.
    if (resets != 0 && current <= highest) {
      // A start time of 0 means no sweep runs yet, so the tap asks for one. Any other value means
      // one is under way, and the tap opens its timer, placed relative to the hall's depth.
      if (account->GetMapInt(rules::account::values, kSweepStartEntry, 0) == 0) {
        CallProcessNetwork("SendUndergroundArenaFinish", {Value(0)});
      } else if (auto* hall = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelUndergroundArena");
                 hall && hall->gameObject()) {
        ShowOn(home::PopLayer(), kSweepTimer, {0, 0, hall->gameObject()->localPosition().z - 150});
      }
      // Leaves even when the hall was not found, so a floor that is due for sweeping does not fall
      // through to the fight.
      return;
    }
    auto& global = ui::GlobalStore();
    // These three values are written before the formation screen opens, because that screen reads
    // them to know which fight it prepares.
    global.SetInt(kTeamBattleFlag, 1);
    global.SetInt(kTeamBattleType, kTowerBattleType);
    global.SetInt(kTowerBattleFloor, current);
    ShowOn(home::MainLayer(), key::PanelFormation, {0, 0, -350});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::pvp::MainCityPanel))
      city->MemberCall("SetData", std::vector<Value>{Value(std::string(key::PanelFormation))});
  }
  int32_t floor() const { return floor_; }

 private:
  int32_t floor_ = 0;
};

// The reset confirmation: why no reset can be bought, or its price with the button that buys it (3301).
class PanelUndergroundResetConfirm : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelUndergroundResetConfirm";
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The hall queues this shortly after opening the panel. The message takes the price as its
  // argument only in confirm mode; the other two modes show fixed texts, hide the price and turn
  // the button into the way to the charge shop.
  void RefreshView(int32_t mode, int32_t price) {
    const PathWidgets w{gameObject()};
    mode_ = mode;
    const bool confirm = mode == kModeConfirm;
    w.Text("Message", mode == kModeNeedVip ? ui::GlobalStore().GetMsg(kNeedVip)
                      : mode == kModeNoDiamonds
                          ? ui::GlobalStore().GetMsg(kNoDiamonds)
                          : Format(ui::GlobalStore().GetMsg(kConfirmReset), {std::to_string(price)}));
    w.Show("Price", confirm);
    w.Text("Price/Amount", std::to_string(price));
    w.Text("OkButton/OkButtonText", ui::GlobalStore().GetMsg(confirm ? kResetAction : kToCharge));
  }
  void OnOk() {
    Close();
    // Only mode 4 buys the reset. Modes 2 and 3, and the initial 0, go on to the charge shop.
    if (mode_ == kModeConfirm) {
      CallProcessNetwork("RequestUndergroundArenaReset", {});
      return;
    }
    ShowOn(home::MainLayer(), home::kPanelChargeShop, {0, 0, -1350});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t mode() const { return mode_; }

 private:
  // Stays 0, which is none of the three modes, until RefreshView has run.
  int32_t mode_ = 0;
};

// The hall itself. OnPanelInit spawns the leader and queues PlaceTrack, which sets the track's
// first position and queues Refresh; Refresh then fills the widgets, moves the track, rebuilds the
// rows, updates the red dot and checks the sweep. Later shows go straight to Refresh. Nothing is
// cached but the floor rows, so each refresh reads the account again.
class PanelUndergroundArena : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelUndergroundArena";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    int32_t leader = AccountInt(rules::account::headIcon);
    // Long head icon ids carry the leader id in front of their last four digits. 10230001 / 10000
    // gives 1023, % 100 gives 23, and + 1000 gives 1023 again. Ids of 10000 or less are kept, and
    // what is still under 1000 becomes the first leader.
    if (leader > 10000) leader = (leader / 10000) % 10000 % 100 + 1000;
    if (leader < 1000) leader = rules::kFirstLeader;
    auto* record = General(leader);
    // Without a record for the leader the model is still spawned, with 0 for grade, skin level,
    // skin and costume.
    const int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
    const int32_t skinLevel = record ? record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0) : 0;
    const int32_t skin = record ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
    const int32_t costume = record ? record->GetMapInt(gk::extraValues, gk::lookGradeEntry, 0) : 0;
    if (auto* holder = At("Leader")) {
      CallProcessNetwork("SpawnPartnerModel",
                         {Value::Weak(holder), Value(leader), Value(grade), Value(skinLevel), Value(skin),
                          Value(costume), Value(0.0), Value(0.0), Value(-10.0), Value(1.0), Value(1.0), Value(1.0)});
      // The leader fades in.
      if (!holder->children().empty())
        if (auto* fade = ui::TweenActorAlpha::Begin(holder->children().back(), kFadeSeconds, 1)) {
          // The start alpha has to be set before ResetToBeginning, which puts the tween back to
          // its start. The model then begins invisible and reaches full alpha in 0.3 seconds. The
          // fade acts on the holder's last child, so it needs the spawn call above to have added
          // the model already.
          fade->from = 0;
          fade->method = engine::ui::UITweener::Method::EaseInOut;
          fade->tweenGroup = 1;
          fade->ResetToBeginning();
          fade->PlayForward();
        }
    }
    // Queued by name, so PlaceTrack must stay registered under this exact string in
    // RegisterUndergroundArena.
    if (auto* b = dsb()) b->MemberCallDelayed("PlaceTrack", {}, 0);
    initialised_ = true;
  }
  void OnPanelShow() {
    // A show that comes before OnPanelInit has finished is ignored; the first refresh then comes
    // through PlaceTrack.
    if (initialised_) Refresh();
  }
  void OnPanelTick() {
    // The depth is set on every tick and not once after spawning, so a skeleton that joins the
    // holder later gets it as well.
    if (auto* holder = At("Leader"))
      for (auto* skeleton : holder->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
        skeleton->SetDepth(kModelDepth);
  }

  void PlaceTrack() {
    // Starts the track one floor below the current one, and AnimateTrack then moves it up. Floor 5
    // gives f = 4 and y = -760, followed by -1080. The clamp keeps floor 1 at 1 and holds a stored
    // value beyond the top at 100.
    const int32_t f = std::clamp(Value26() - 1, 1, kTopFloor);
    if (auto* track = At("Track/Rows")) track->SetLocalPosition({0, -(f - 1) * kFloorSpacing + 200, 0});
    if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0);
  }

  void Refresh() {
    // While the rewards pop-up is shown, nothing is updated and the call queues itself again every
    // 0.2 seconds, so the new floor appears only after the pop-up has gone.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelGetRewardsShow")) {
      if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0.2f);
      return;
    }
    RefreshView();
    AnimateTrack();
    RefreshFloorRows();
    RefreshRedDot();
    CheckSweep();
  }

  void RefreshView() {
    auto account = Account();
    if (!account) return;
    // The stored floor can pass the top once floor 100 is beaten, so it is capped for display.
    const int32_t shown = std::min(Value26(), kTopFloor);
    const int32_t best = Values(kBestEntry, 0);
    Text("Floor", std::to_string(shown));
    Text("Counter", std::to_string(Values(kCounterEntry, 0)));
    Text("Points", std::to_string(account->GetInt(kPoints, 0)));
    // The label shows resets left and the limit: with a limit of 5 and 2 used, the arguments are 3
    // and 5.
    const int32_t limit = GetResetLimit(), used = Used();
    Text("Resets",
         Format(ui::GlobalStore().GetMsg(kResetsLeft), {std::to_string(limit - used), std::to_string(limit)}));
    Text("PriceCaption", ui::GlobalStore().GetMsg(kResetPrice));
    // The first reset of the day carries no price tag. From 1 to 4 used, the price of the next one
    // is shown.
    const bool priced = used >= 1 && used <= 4;
    Show("Free", !priced);
    Show("Price", priced);
    if (priced) Text("Price/Amount", std::to_string(ArenaResetPrice(used)));
    // Must come after the caption was set above, since it replaces that text once more than 4
    // resets are used.
    if (used > 4) Text("PriceCaption", ui::GlobalStore().GetMsg(kNoResets));
    const bool sweeping = Values(kSweepStartEntry, 0) >= 1;
    if (best < kSweepFromFloor) {
      for (auto p : {"SweepRunning", "SweepButton", "SweepDone"}) Show(p, false);
    } else if (shown < best) {
      // Below the best floor there is something to sweep. The button is offered only while no
      // start time is recorded, so a running sweep cannot be started again from here.
      Show("SweepButton", !sweeping);
      Show("SweepRunning", false);
      Show("SweepDone", false);
    } else {
      Show("SweepButton", false);
      Show("SweepRunning", true);
      Show("SweepDone", true);
    }
    if (auto* bar = At("Progress/Fill"))
      bar->SetLocalScale(
          {best < 1 ? 0.0f : std::clamp(static_cast<float>(shown) / kTopFloor, 0.0f, 1.0f) * 300, 18, 1});
  }

  void AnimateTrack() {
    const int32_t m = std::min(Value26(), kTopFloor);
    // Row k sits at (k - 1) * 320 inside the track, and the track moves down by (m - 1) * 320, so
    // the current row ends up at 200. Floor 3 gives -640 + 200 = -440, and its row at 640 lands on
    // 200.
    if (auto* track = At("Track/Rows")) track->SetLocalPosition({0, -(m - 1) * kFloorSpacing + 200, 0});
  }

  void RefreshFloorRows() {
    const int32_t m = std::min(Value26(), kTopFloor);
    const std::vector<int32_t> wanted = ArenaFloorsShown(m);
    auto* rows = At("Track/Rows");
    if (!rows) return;
    for (int32_t k : wanted) {
      // A row is reused only while its handle still resolves. When its object was destroyed
      // elsewhere, a new row is made and replaces the dead entry.
      if (rows_.count(k) && rows_[k].Get()) continue;
      if (auto* row =
              ui::QoScirptBehaviour::NewInstance(kFloorRow, rows, engine::Vector3{0, (k - 1) * kFloorSpacing, 0})) {
        row->MemberCallDelayed("SetData", {Value(k)}, 0);
        rows_[k] = engine::Handle<ui::QoScirptBehaviour>(row);
      }
    }
    if (auto* current = rows_.count(m) ? rows_[m].Get() : nullptr) current->MemberCall("MarkCurrent");
    // Drops the rows that left the wanted range. The loop continues from the iterator that erase
    // returns, because the erased one is no longer valid.
    for (auto it = rows_.begin(); it != rows_.end();) {
      if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end()) {
        if (auto* row = it->second.Get()) app::QoMain::DestoryDelay(row->gameObject(), 0);
        it = rows_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void RefreshRedDot() {
    // The check runs first, as it writes the flag that the next line reads back from the store.
    CallProcessNetwork("RefreshUndergroundArenaRedDot", {});
    Show("RedDot", ui::GlobalStore().GetInt(protocol::reddot::undergroundArenaRedDot, 0) > 0);
  }
  void CheckSweep() {
    if (!Account()) return;
    const int32_t start = Values(kSweepStartEntry, 0);
    if (start < 1) return;
    // Start and duration are added in 64 bits and clamped to the unsigned 32-bit range that
    // SecondsBetween takes. A start at 1000 with best floor 20 ends at 1000 + 600 = 1600.
    const int64_t end = int64_t{start} + int64_t{Values(kBestEntry, 0)} * kSweepFloorSeconds;
    const auto left = app::Global::SecondsBetween(static_cast<uint32_t>(std::clamp<int64_t>(end, 0, UINT32_MAX)),
                                                  app::Global::GetNow());
    // With less than a second left the finished sweep is reported with 1, whereas StartSweep sends
    // 0. When no difference could be computed, the timer pop-up is opened as for a running sweep.
    if (left && *left < 1) {
      CallProcessNetwork("SendUndergroundArenaFinish", {Value(1)});
      return;
    }
    ShowOn(home::PopLayer(), kSweepTimer, {0, 0, Depth() - 150});
  }
  int32_t GetResetLimit() const { return ArenaResetLimit(AccountInt(rules::account::vip)); }

  // ---- buttons ----
  void BuyReset() {
    const int32_t used = Used(), limit = GetResetLimit(), vip = AccountInt(rules::account::vip);
    // At VIP 15 and above a used-up limit ends in a tip. Below that, the same state opens the
    // confirmation in mode 2, which points to a higher VIP level.
    if (vip > 14 && used == limit) {
      Tip(ui::GlobalStore().GetMsg(kResetLimit));
      return;
    }
    const int32_t price = ArenaResetPrice(used);
    // Both diamond balances count towards the price: 30 and 40 cover a price of 70 and give mode
    // 4, while a price of 71 gives mode 3.
    const int32_t diamonds = AccountInt(rules::account::gmoney) + AccountInt(rules::account::gmoneyFree);
    const int32_t mode = vip < 15 && used == limit ? kModeNeedVip : (diamonds < price ? kModeNoDiamonds : kModeConfirm);
    // The values are passed by a delayed call shortly after opening. If the panel cannot be made,
    // the tap has no effect.
    if (auto* confirm = ShowOn(home::MainLayer(), kResetConfirm, {0, 0, Depth() - 150}))
      confirm->MemberCallDelayed("RefreshView", {Value(mode), Value(price)}, 0.02f);
  }
  void StartSweep() { CallProcessNetwork("SendUndergroundArenaFinish", {Value(0)}); }
  void OpenRanking() { CallProcessNetwork("SendRankListRequest", {Value(7), Value(1)}); }
  void OpenRankRewards() {
    ShowOn(home::MainLayer(), kRankReward, {0, 0, Depth() - 150});
    CallProcessNetwork("SendMyRankRequest", {Value(7)});
  }
  void OpenShop() {
    // Written before the shop opens, so the shop finds its kind in the store.
    ui::GlobalStore().SetInt("shopKind", 2);
    ShowOn(home::MainLayer(), protocol::shops::PanelShop, {0, 0, Depth() - 150});
    PointTopBar(protocol::shops::PanelShop);
  }
  void OpenScoreRewards() {
    ShowOn(home::MainLayer(), kScoreRewards, {0, 0, Depth() - 150});
    PointTopBar(kScoreRewards);
  }
  void OpenRecommend() { ShowOn(home::MainLayer(), kRecommend, {0, 0, Depth() - 150}); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  // The top bar, found or opened on the main layer, told which panel is current.
  static void PointTopBar(std::string_view panel) {
    auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar);
    // An existing top bar is reused, and one is opened only when none is found. If that fails too,
    // the bar is left out and the panel just opened stays usable.
    if (!top) top = ShowOn(home::MainLayer(), protocol::generalpanel::PanelTopBar, {0, 0, 0});
    if (!top) return;
    const Value name{std::string(panel)};
    top->MemberCall("SetData", std::span<const Value>(&name, 1));
  }
  // Without an account the fallback is returned, the same as for a missing entry, so callers
  // cannot tell the two apart.
  int32_t Values(std::string_view entry, int32_t fallback) const {
    auto account = Account();
    return account ? account->GetMapInt(rules::account::values, entry, fallback) : fallback;
  }
  // The floor as stored, without a cap; callers limit it to the top floor themselves.
  int32_t Value26() const { return Values(kFloorEntry, 1); }
  int32_t Used() const {
    auto account = Account();
    // The day's resets: the account's day counters, which the stack starts again at the game day's midnight.
    return account ? account->GetMapInt(rules::account::buyToday, rules::tower::resetsEntry, 0) : 0;
  }
  // The panel's own z, from which pop-ups are placed 150 lower. Without an object, -500 stands in.
  float Depth() const { return gameObject() ? gameObject()->localPosition().z : -500; }
  engine::GameObject* At(std::string_view p) const { return gameObject() ? gameObject()->FindChild(p) : nullptr; }
  void Show(std::string_view p, bool shown) const {
    if (auto* o = At(p)) o->SetActive(shown);
  }
  // A missing widget or label is skipped silently, so a template may leave out any of these paths.
  void Text(std::string_view p, std::string text) const {
    if (auto* l = At(p) ? At(p)->GetComponent<engine::ui::UILabel>() : nullptr) l->SetText(std::move(text));
  }

  bool initialised_ = false;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;  // floor -> its row
};

void RegisterUndergroundArena() {
  using P = PanelUndergroundArena;
  // These strings are the names used by delayed calls, such as PlaceTrack and Refresh. Renaming a
  // method means changing its string here and at each such call.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("PlaceTrack", &P::PlaceTrack)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshView", &P::RefreshView)
      .Method("AnimateTrack", &P::AnimateTrack)
      .Method("RefreshFloorRows", &P::RefreshFloorRows)
      .Method("RefreshRedDot", &P::RefreshRedDot)
      .Method("CheckSweep", &P::CheckSweep)
      .Method("GetResetLimit", &P::GetResetLimit)
      .Method("BuyReset", &P::BuyReset)
      .Method("StartSweep", &P::StartSweep)
      .Method("OpenRanking", &P::OpenRanking)
      .Method("OpenRankRewards", &P::OpenRankRewards)
      .Method("OpenShop", &P::OpenShop)
      .Method("OpenScoreRewards", &P::OpenScoreRewards)
      .Method("OpenRecommend", &P::OpenRecommend)
      .Method("Close", &P::Close);
  using C = PanelUndergroundResetConfirm;
  engine::binding::ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("RefreshView", &C::RefreshView)
      .Method("OnOk", &C::OnOk)
      .Method("Close", &C::Close)
      .Property("mode", &C::mode);
  using F = PanelUndergroundTowerFloor;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("SetData", &F::SetData)
      .Method("MarkCurrent", &F::MarkCurrent)
      .Method("OnPanelClick", &F::OnPanelClick)
      .Property("floor", &F::floor);
}

}  // namespace game::generals
