// The daily login's entry on the activity bar, and the server-opening event's own pages from login against the local
// stack on loopback, headless and in-process: the daily gift with its rewards and contents bought through the host, the
// rebate claimed from its page (the rollers, the rewards, the broadcast row, the next tier), a level gift bought and
// then claimed, and the board game's entry opening the board and closing the event; the world after each.
#include "devstack/Accounts.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/rules/BoardGameRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/EventRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;
namespace ev = game::rules::event;
namespace bd = game::rules::board;

constexpr std::string_view kPanel = "PanelServerOpenEvent";

struct ServerOpenPagesRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "serveropen-pages"; }
  void Arrange(devstack::LocalStackOptions& options) override { options.clock = clock_; }
  // The stack runs on this clock instead of the machine's. It starts at 08:00 UTC, and nothing in
  // this test moves it, so the daily counters are read on the day they were written.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// A missing object counts as 0 children, so a step waiting for a count above zero cannot pass
// before its page is built.
size_t Children(std::string_view path) {
  auto* object = roadtest::Child(kPanel, path);
  return object ? object->children().size() : 0;
}
// A record that is not a map, or one without the named map, reads as 0. Steps can therefore ask
// for a counter the server has not written yet.
int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}
// Only the red channel is read, which is enough to tell the darkened button from the normal one. A
// missing object or sprite gives false, so a "not black" test needs another condition beside it
// that proves the page is there.
bool Black(std::string_view path) {
  auto* object = roadtest::Child(kPanel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite && sprite->color().r == 0.0f;
}
// Returns false until the rewards panel is up, so as a step it both waits for the panel and closes
// it.
bool CloseRewards() {
  if (!Shown("PanelGetRewardsShow")) return false;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
  return true;
}

// The steps form one story and depend on their order: each purchase or claim changes the world the
// later steps read. Most actions come in threes: a press, a check of the stack's record, then a
// check of what the panel shows.
TEST_F(ServerOpenPagesRoadTest, GiftsRebateLevelGiftsAndTheBoardThroughTheStack) {
  roadtest::RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 240;
  roadtest::RoadTools tools(run, shots_);
  // Both readers fetch the record anew at each call, so a step sees the world as it is when it
  // runs, not as it was when the list was built. The steps hold them by reference, which works
  // because the run takes place inside this body.
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // The key is the number at the end of the tab's object name: 4 is the rebate, 9010 the level 10
  // gifts and 8 the board.
  auto tab = [](int key) { return "TabView/Tabs/OneServerOpenTab" + std::to_string(key) + "/Plate"; };
  const std::string gift = "LevelGiftPage/Gifts/OneTouZhiJiHuaHuoDong001000";

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  // The daily login's entry on the activity bar.
  steps.push_back({"the daily login entry", [&] { return tools.PressAt("ActivityBarPanel", "DayLogin"); }});
  steps.push_back({"its list of days", [] {
                     auto* days = roadtest::Child("PanelDayLoginList", "Days");
                     return Shown("PanelDayLoginList") && days && days->children().size() == 14;
                   }});
  steps.push_back({"close it", [&] { return tools.PressAt("PanelDayLoginList", "Close"); }});
  steps.push_back({"closed", [] { return !Shown("PanelDayLoginList"); }});
  // The event is opened through the host call and not by a press. This step is done at once; the
  // next one waits for the panel.
  steps.push_back({"open the event", [] {
                     game::home::HomeServices::Instance().callNetwork("OpenServerOpenEvent", {});
                     return true;
                   }});
  // The daily gift: the type's first pack, its two rewards and what the chest in it holds.
  steps.push_back({"the daily gift's page", [&] {
                     return Shown(kPanel) && roadtest::ObjectShown(kPanel, "DailyGiftPage") &&
                            Children("DailyGiftPage/Rewards") == 2 && Children("DailyGiftPage/Contents") == 3 &&
                            !roadtest::LabelText(kPanel, "DailyGiftPage/Text1").empty() && !Black("DailyGiftPage/Buy");
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the daily gift", [&] { return tools.Shoot("serveropen-dailygift"); }});
  steps.push_back({"buy it", [&] { return tools.PressAt(kPanel, "DailyGiftPage/Buy"); }});
  // The purchase is counted in daily counter entry 1 + 68 = 69, the same entry the last step reads
  // again.
  steps.push_back({"the stack counts it bought", roadtest::OnStack([&] {
                     return EntryOf(account(), "dailyCounters", std::to_string(1 + 68)) == 1;
                   })});
  steps.push_back({"its button turns black", roadtest::OnStack([] { return Black("DailyGiftPage/Buy"); })});
  // The rebate: tier 1 on show, claimed from the page; the stack draws the amount, the rollers roll to it.
  steps.push_back({"the rebate tab", [&] { return tools.PressAt(kPanel, tab(4)); }});
  // The Spend label tells the tiers apart: 100 is tier 1 and 300 is tier 2.
  steps.push_back({"tier 1 on show", [&] {
                     return roadtest::ObjectShown(kPanel, "RebatePage") &&
                            roadtest::LabelText(kPanel, "RebatePage/Spend") == "100" &&
                            roadtest::ObjectShown(kPanel, "RebatePage/Claim") &&
                            !roadtest::ObjectShown(kPanel, "RebatePage/AllUsed");
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the rebate", [&] { return tools.Shoot("serveropen-rebate-page"); }});
  steps.push_back({"claim the rebate", [&] { return tools.PressAt(kPanel, "RebatePage/Claim"); }});
  // Progress entry 3 holds the number of tiers used, so it becomes 1 here and the page moves on to
  // tier 2.
  steps.push_back(
      {"the stack used tier 1", roadtest::OnStack([&] { return EntryOf(activity(), "progress", "3") == 1; })});
  steps.push_back({"the drawn diamonds", roadtest::OnStack(CloseRewards)});
  steps.push_back({"tier 2 on show and the broadcast listed", [&] {
                     return roadtest::LabelText(kPanel, "RebatePage/Spend") == "300" &&
                            Children("RebatePage/Messages/Rows") >= 1;
                   }});
  // The rollers need longer to come to rest than a plain page, hence 60 here against 10 elsewhere.
  steps.push_back({"rollers settle", tools.Settle(60)});
  steps.push_back({"screenshot the rolled rebate", [&] { return tools.Shoot("serveropen-rebate-rolled"); }});
  steps.push_back({"tier 2 wants VIP 2", [&] { return tools.PressAt(kPanel, "RebatePage/Claim"); }});
  steps.push_back({"settles", tools.Settle(10)});
  // This already holds before the press, so it proves something only because the settling step
  // before it leaves time for a reply.
  steps.push_back({"the world keeps tier 1", [&] { return EntryOf(activity(), "progress", "3") == 1; }});
  // A level group's gifts: bought through the host, then claimed.
  steps.push_back({"the level 10 gifts", [&] { return tools.PressAt(kPanel, tab(9010)); }});
  steps.push_back({"its three gifts", [&] {
                     return roadtest::ObjectShown(kPanel, "LevelGiftPage") && Children("LevelGiftPage/Gifts") == 3 &&
                            !roadtest::LabelText(kPanel, "LevelGiftPage/Countdown").empty() &&
                            roadtest::ObjectShown(kPanel, gift);
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the level gifts", [&] { return tools.Shoot("serveropen-levelgifts"); }});
  steps.push_back({"buy the first gift", [&] { return tools.PressAt(kPanel, gift + "/Button"); }});
  // The shift is done before the mask. The first gift's purchase is bit 1, so an entry of 2 gives
  // 2 >> 1 & 1 = 1; its claim is bit 4, so 18 passes both this check and the later one.
  steps.push_back({"the stack marks it bought", roadtest::OnStack([&] {
                     return (EntryOf(activity(), "progress", std::to_string(ev::kLevelGroupBits)) >> 1 & 1) == 1;
                   })});
  // The same button buys and then claims. Waiting for its claim text keeps the second press from
  // landing while the row still offers the purchase.
  steps.push_back({"the row offers the claim", roadtest::OnStack([&] {
                     return roadtest::LabelText(kPanel, gift + "/Button/ButtonText") ==
                            ui::GlobalStore().GetMsg("_2vZl");
                   })});
  steps.push_back({"claim it", [&] { return tools.PressAt(kPanel, gift + "/Button"); }});
  steps.push_back({"the stack marks it claimed", roadtest::OnStack([&] {
                     return (EntryOf(activity(), "progress", std::to_string(ev::kLevelGroupBits)) >> 4 & 1) == 1;
                   })});
  steps.push_back({"its rewards", roadtest::OnStack(CloseRewards)});
  steps.push_back({"the row claimed", roadtest::OnStack([&] { return Black(gift + "/Button"); })});
  // The board game's entry: the board opens, the event closes.
  steps.push_back({"the board tab", [&] { return tools.PressAt(kPanel, tab(8)); }});
  steps.push_back({"its entry", [&] {
                     return roadtest::ObjectShown(kPanel, "BoardPage/Enter") &&
                            !roadtest::LabelText(kPanel, "BoardPage/Countdown").empty();
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the board entry", [&] { return tools.Shoot("serveropen-board"); }});
  steps.push_back({"enter", [&] { return tools.PressAt(kPanel, "BoardPage/Enter"); }});
  // The board's reply (4038) opens it on the stack's cells and closes the event; the wait ends with it.
  steps.push_back(
      {"the board over the city", roadtest::OnStack([] { return Shown("PanelMonopoly") && !Shown(kPanel); })});
  // The count of one shows that a single press sent a single request, and the waiting flag must be
  // down again once the board is built.
  steps.push_back({"on the stack's cells, asked once", [&] {
                     auto* cells = roadtest::Child("PanelMonopoly", "Cells");
                     return cells && cells->children().size() == static_cast<size_t>(bd::kCells) &&
                            roadtest::Child("PanelMonopoly", "Cells/Cell1") && !app::QoMain::waitingActive &&
                            stack().game->CommandsReceived(game::rules::Func::kSendLuckyDogRequest) == 1;
                   }});
  steps.push_back({"settles", tools.Settle(10)});
  steps.push_back({"screenshot the board from the event", [&] { return tools.Shoot("serveropen-board-opened"); }});
  // The step returns true whatever the checks find, so both are made. They confirm that the later
  // purchases and the board left the first two results as they were.
  steps.push_back({"the world after", [&] {
                     tools.Check(EntryOf(account(), "dailyCounters", "69") == 1, "the daily gift bought once");
                     tools.Check(EntryOf(activity(), "progress", "3") == 1, "one rebate tier");
                     return true;
                   }});
  // The list is moved into the player, so every step has to be added before this line.
  Player player(std::move(steps), 30 * 240);

  // The capture starts before the run, so it covers the log lines of the whole road, which are
  // then handed to the final check.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools,
                               {"OneServerOpenTab", "PanelKaiFuReward", "OneKaiFuRankRow", "OneRebateMessage",
                                "PanelInvestPlan", "PanelDailyGiftPack", "PanelOpeningDiamondRebate"});
}

}  // namespace
