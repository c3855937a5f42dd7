// The target race from login against the local stack on loopback, headless and in-process, the device and the stack
// on one manual clock: the ranking the stack sends in chunks opens the race panel (the description, the player on
// the podium with the general's figure, the own block's generals from both general chunks), the full ranking lists
// its row, a tier claim is decided by the stack's words, and the race's end brings the next race's ranking, asked
// once. The world is checked after each; screenshots of the race and its ranking.
#include "devstack/Accounts.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/rules/EventRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;
namespace ev = game::rules::event;

constexpr std::string_view kRace = "PanelDaBiao", kDetail = "PanelDaBiaoDetailRank";
constexpr int64_t kStart = 1'800'000'000;
constexpr int kGenerals = 4;  // the leader and three more: more than one general chunk

struct TargetRaceRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "target-race"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    for (int id : {1001, 1002, 1004})
      options.starter.records.emplace_back(
          devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":)" + std::to_string(id) + R"(,"level":)" +
                                                          std::to_string(id - 980) + "}"));
  }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
  core::WallClock::ScopedDefault device_{*clock_};
};

int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, entry) : 0;
}
size_t Children(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  return object ? object->children().size() : 0;
}
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
bool CloseRewards() {
  if (!Shown("PanelGetRewardsShow")) return false;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
  return true;
}
std::string RaceDesc(int race) {
  return ui::GlobalStore().GetCsvString(ev::ST_DaBiaoReward, std::to_string(race), "desc");
}
// The first place's figure: a loaded skeleton under the model's parent, drawn above the view's plate.
bool FigureShown() {
  auto* holder = roadtest::Child(kRace, "Place1/Body/Model");
  auto* plate = roadtest::Child(kRace, "Place1/Plate");
  auto* plateSprite = plate ? plate->GetComponent<engine::ui::UISprite>() : nullptr;
  if (!holder || !plateSprite || !holder->activeInHierarchy()) return false;
  const auto skeletons = holder->GetComponentsInChildren<engine::anim::SkeletonAnimation>(false);
  return !skeletons.empty() && std::all_of(skeletons.begin(), skeletons.end(),
                                           [&](auto* s) { return s->valid() && s->depth() > plateSprite->depth(); });
}

TEST_F(TargetRaceRoadTest, RankingInChunksDetailATierAndTheNextRaceAskedOnce) {
  roadtest::RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 240;
  roadtest::RoadTools tools(run, shots_);
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  auto raceNumber = [&] { return EntryOf(activity(), "targetRace", "29"); };
  auto asked = [&] { return stack().game->CommandsReceived(ev::command::kRaceRanking); };
  int race = 0, tier = 0, claimedBefore = 0, askedBefore = 0;

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"ask for the ranking", [&] {
                     Send("RequestTargetRaceRanking");
                     return true;
                   }});
  steps.push_back({"the race panel with the race's description and the player first", roadtest::OnStack([&] {
                     race = raceNumber();
                     return Shown(kRace) && race == 1 && roadtest::LabelText(kRace, "Desc") == RaceDesc(1) &&
                            !roadtest::LabelText(kRace, "Place1/Body/Name").empty() &&
                            roadtest::LabelText(kRace, "Own/Rank") == "1" &&
                            roadtest::LabelText(kRace, "Place4/Caption") == "第4-20名" &&
                            roadtest::LabelText(kRace, "Place4/Name").empty();
                   })});
  // The generals come in the second and third chunks: the own block shows every one of them.
  steps.push_back({"the generals of both chunks", [&] { return Children(kRace, "Own/Cells") == kGenerals; }});
  steps.push_back({"the first place's figure", [] { return FigureShown(); }});
  steps.push_back({"the countdown runs", [&] { return !roadtest::LabelText(kRace, "Countdown").empty(); }});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot the race", [&] { return tools.Shoot("target-race"); }});
  steps.push_back({"a band nobody reached keeps the ranking closed", [&] { return tools.PressAt(kRace, "Place4"); }});
  steps.push_back({"settles", tools.Settle(5)});
  steps.push_back({"no detailed ranking", [] { return !Shown(kDetail); }});
  steps.push_back({"the full ranking", [&] { return tools.PressAt(kRace, "TopRanks"); }});
  steps.push_back({"its row and first place", [&] {
                     return Shown(kDetail) && Children(kDetail, "RowView/Rows") == 1 &&
                            roadtest::Child(kDetail, "RowView/Rows/OneDaBiaoDetailRank1") &&
                            roadtest::LabelText(kDetail, "First/Name") ==
                                roadtest::LabelText(kRace, "Place1/Body/Name");
                   }});
  steps.push_back({"the band's tip fades", tools.TipsFaded()});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot the full ranking", [&] { return tools.Shoot("target-race-ranking"); }});
  steps.push_back({"close it", [&] { return tools.PressAt(kDetail, "Close"); }});
  // The first tier not yet claimed; the stack pays it when reached and refuses it otherwise.
  steps.push_back({"claim a tier", [&] {
                     const int reached = EntryOf(activity(), "targetRace", std::to_string(2 * race - 1));
                     claimedBefore = EntryOf(activity(), "targetRace", std::to_string(2 * race));
                     tier = ev::FindTier(1, reached, claimedBefore);
                     Send("SendTargetRaceTierClaim", {Value(race), Value(tier)});
                     return true;
                   }});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"the world after the claim", [&] {
                     const int reached = EntryOf(activity(), "targetRace", std::to_string(2 * race - 1));
                     const int claimed = EntryOf(activity(), "targetRace", std::to_string(2 * race));
                     const bool wasReached = ((reached >> ev::RaceTierBit(tier)) & 1) != 0;
                     tools.Check(
                         claimed == (wasReached ? (claimedBefore | (1 << ev::RaceTierBit(tier))) : claimedBefore),
                         "the tier claimed only when reached");
                     CloseRewards();
                     return true;
                   }});
  // The race's end on the clock: the stack runs the next race, and the panel asks for its ranking once.
  steps.push_back({"past the race's end", [&] {
                     askedBefore = asked();
                     const int end = EntryOf(activity(), "targetRace", std::to_string(ev::kTargetRaceEnd));
                     tools.Check(end > kStart, "the race ends after the start");
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(end + 1));
                     stack().game->RollOnlinePlayers();
                     return true;
                   }});
  steps.push_back({"the next race's ranking", roadtest::OnStack([&] {
                     return raceNumber() == 2 && roadtest::LabelText(kRace, "Desc") == RaceDesc(2) &&
                            !roadtest::LabelText(kRace, "Countdown").empty() &&
                            roadtest::ObjectShown(kRace, "Countdown");
                   })});
  steps.push_back({"settles", tools.Settle(60)});
  steps.push_back({"the world after: asked once", [&] {
                     tools.Check(asked() == askedBefore + 1,
                                 "the next race's ranking asked " + std::to_string(asked() - askedBefore) + " times");
                     return true;
                   }});
  steps.push_back({"close the race", [&] { return tools.PressAt(kRace, "Close"); }});
  steps.push_back({"closed", [&] { return !Shown(kRace); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {kRace, kDetail});
}

}  // namespace
