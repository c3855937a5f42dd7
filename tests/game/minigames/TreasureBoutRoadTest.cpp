// From login to a treasure position's bout against the local stack: the treasure seize's chapter page offers its
// next position, a rock-paper-scissors game, which opens the bout panel with the position's rewards; a hand is
// picked and the free try sent; the stack's answer (its hands from the stream the test gives it: the free try lost,
// the paid one won) shows the picked hand beside the house's, and 2 s later the result; the second challenge asks for
// the paid try at its price, which the stack takes; the won position's rewards come up, and a third challenge is only
// told the position is won; the world after each.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/rules/StoneChapterRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kLine = "PanelStoneBattle", kPage = "PanelStoneChapter", kBout = "PanelYongDuoQiBao",
                           kPrize = "PanelGetRewardsShow";
// The limit of 1800 frames is handed to the player below.
constexpr int kFramesPerStep = 30 * 60;
namespace sc = game::rules::stonechapter;
// The house's hands, one per bout: cloth beats the player's stone, then shears lose to it.
constexpr int32_t kHouseHands[] = {sc::kCloth, sc::kShear};
// Must equal the gold in the starter account below, as the gold checks count from it.
constexpr int kGold = 1000;

class TreasureBoutRoadTest : public RoadFixture {
 protected:
  // Chapter 1 done and its chest taken; chapter 2's first position won, so its second (a hands game) is next.
  void Arrange(devstack::LocalStackOptions& options) override {
    // In entry 116, 2048 is 1 << 11, the first position's won flag. The steps below read bit 12
    // for the second position's win and bit 2 for its free try, and both start clear. Entry 127,
    // which counts the paid tries, is left out and so reads as 0.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"vip":5,"gmoney":1000,"gmoneyFree":0,"values":{"12":200,"114":6,"91":6,"115":2160640,)"
        R"("116":2048},"guideStep":99})");
    // The hands sit behind a shared pointer so that copies of this callback draw from one queue;
    // the mutex in the struct also rules out copying it into the callback.
    options.stoneDraw = [hands = std::make_shared<HouseHands>()] { return hands->Next(); };
  }
  // The house's hand is 1 + draw % 3: the hands above, then stones.
  struct HouseHands {
    std::mutex mutex;
    // One entry is used up per bout, so the order decides the story: the first challenge is lost
    // and the second won.
    std::deque<int32_t> left{std::begin(kHouseHands), std::end(kHouseHands)};
    uint64_t Next() {
      // The lock keeps looking at the front and removing it one step, should draws come from
      // different threads.
      std::lock_guard lock(mutex);
      // With the queue empty, further bouts get a stone, which would tie with the player's.
      const int32_t hand = left.empty() ? sc::kStone : left.front();
      if (!left.empty()) left.pop_front();
      // The inverse of 1 + draw % 3: a hand numbered 3 is returned as 2, and 1 + 2 % 3 is 3 again.
      return static_cast<uint64_t>(hand - 1);
    }
  };
  // Gold is the sum of the two balances, a negative free one counting as 0. A missing account
  // gives -999, which matches none of the amounts expected below.
  int WorldGold() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account) return -999;
    return IntOf(account.value(), "gmoney") + std::max(0, IntOf(account.value(), "gmoneyFree"));
  }
  std::string ShotsFolder() const override { return "minigames"; }
  // An entry that is absent reads as 0, meaning no flag set and nothing counted yet, while a
  // missing account or a value that is no number gives -999.
  int WorldValue(std::string_view entry) {
    auto account = stack().world->Record(1, devstack::kind::Account);
    if (!account) return -999;
    const Value* values = account.value().AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(v->ToInt64().value_or(-999)) : 0;
  }
};

// Looks at the whole chain of parents, so a child that is switched on inside a hidden view counts
// as hidden.
bool ObjectShown(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}
// The house's hand effect shown, by its name.
bool TheirHand(std::string_view effect) {
  // The holder must be visible as well, because the effect is found by its name alone.
  auto* holder = Child(kBout, "Hands/Answer/Theirs");
  if (!holder || !holder->activeInHierarchy()) return false;
  for (auto* child : holder->children())
    if (child->name() == effect) return true;
  return false;
}

// The steps run in order, and each one that returns false is tried again, so a plain condition
// serves as a wait. Checks made inside a step are collected and reported at the end. The bouts
// depend on one another: the free try has to be lost for the paid one to be offered, and the paid
// one won for the last refusal.
TEST_F(TreasureBoutRoadTest, AHandsPositionsFreeTryShowsThePickedHandTheHousesAndTheResult) {
  RoadRun run;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  const std::string node2 = "Line/Nodes/OneStoneChapter302000";
  const std::string level1 = "Page/PanelStoneChapterMap/Anchors/A2/OneStoneLevel1";
  // Set by the step that reads the result text and compared in a later one, so it lives outside
  // both.
  int result = 0;
  std::vector<Step> steps;
  steps.push_back({"main screen", OnStack([] { return Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", settle(20)});
  steps.push_back({"press the treasure seize", [&] { return tools.PressAt("PanelChallengeHub", "SeizeButton"); }});
  steps.push_back({"the chapter line", OnStack([&] { return Child(kLine, node2) != nullptr; })});
  steps.push_back({"the line settles", settle(20)});
  steps.push_back({"open chapter 2", [&] { return tools.PressAt(kLine, node2); }});
  // The page alone is not enough, since the next press needs the position's object on its map.
  steps.push_back({"its page", [&] { return Shown(kPage) && Child(kPage, level1) != nullptr; }});
  steps.push_back({"the page settles", settle(30)});
  steps.push_back({"press the game position", [&] { return tools.PressAt(kPage, level1); }});
  steps.push_back({"the bout", [] { return Shown(kBout) && ObjectShown(kBout, "Hands/Choices"); }});
  steps.push_back({"the bout settles", settle(20)});
  steps.push_back({"the position's rewards and the hands view", [&] {
                     auto* rewards = Child(kBout, "Rewards");
                     // The loop below accepts any number of cells, even none, so the count is
                     // checked first.
                     check(rewards && rewards->children().size() == 2,
                           "reward cells " + std::to_string(rewards ? rewards->children().size() : 0));
                     // One row from the holder's (6, 7), a cell step apart, in front of the panel.
                     for (size_t k = 0; rewards && k < rewards->childCount(); ++k) {
                       // Cells stand 100 apart from x 6, so the second is at 106. The negative z
                       // puts them in front of the panel.
                       const auto at = rewards->GetChild(k)->localPosition();
                       check(at.x == 6 + 100.0f * static_cast<float>(k) && at.y == 7 && at.z == -10,
                             "reward cell " + std::to_string(k) + " at x " + std::to_string(at.x));
                     }
                     // Both views belong to the same panel, so the one that is not played must be
                     // hidden.
                     check(!ObjectShown(kBout, "Dice"), "the dice view on a hands game");
                     check(LabelText(kBout, "Hands/Prompt") == app::QoMain::gGlobal().GetMsg("MSG_TREASURE_PICK_HAND"),
                           LabelText(kBout, "Hands/Prompt"));
                     return true;
                   }});
  steps.push_back({"pick stone", [&] { return tools.PressAt(kBout, "Hands/Choices/Stone"); }});
  steps.push_back({"screenshot the choice", [&] { return tools.Shoot("treasure-hands"); }});
  steps.push_back({"challenge", [&] { return tools.PressAt(kBout, "Challenge"); }});
  // Bit 2 of entry 116 marks the free try as used. The starter value has it clear, 2048 >> 2 being
  // 512, which is even, so the wait cannot pass before the challenge is recorded.
  steps.push_back({"the free try used in the world", OnStack([&] { return (WorldValue("116") >> 2 & 1) == 1; })});
  steps.push_back({"both hands shown", [&] { return ObjectShown(kBout, "Hands/Answer"); }});
  steps.push_back({"the hand picked on the panel", [&] {
                     auto* mine = Child(kBout, "Hands/Answer/Mine");
                     auto* sprite = mine ? mine->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == "stone", "the hand shown");
                     // The prompt must be hidden while the hands are shown, because the next step
                     // takes its return as the sign that the result is up.
                     check(!ObjectShown(kBout, "Hands/Prompt"), "the prompt during the answer");
                     return true;
                   }});
  steps.push_back(
      {"the result 2 s later", [&] {
         const std::string text = LabelText(kBout, "Hands/Prompt");
         for (int r = 1; r <= 3; ++r) {
           // The index is the result code, 1 won, 2 lost and 3 tie, so slot 0 is a filler. It lets
           // the loop's r be stored and compared with sc::kLost later.
           const char* keys[] = {"", "MSG_TREASURE_RESULT_WON", "MSG_TREASURE_RESULT_LOST", "MSG_TREASURE_RESULT_TIE"};
           // The text counts only while the prompt is visible, as a hidden label can still be
           // read.
           if (ObjectShown(kBout, "Hands/Prompt") && text == app::QoMain::gGlobal().GetMsg(keys[r])) result = r;
         }
         // No known result text yet, so wait. A tie or a win would also end the wait, and the
         // check after the screenshot then tells which one came.
         if (result == 0) return false;
         // Both views' prompts are checked for the same place, though only the hands view is on
         // screen.
         for (auto p : {"Hands/Prompt", "Dice/Prompt"}) {
           auto* label = Child(kBout, p);
           const auto at = label ? label->localPosition() : engine::Vector3{};
           check(label && at.x == -5 && at.y == 50 && at.z == -30, std::string("the result text's place in ") + p);
         }
         return true;
       }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("treasure-result"); }});
  steps.push_back({"the free try lost in the world", [&] {
                     // The house's cloth beats the stone. The position must stay unwon, and the
                     // free try must leave all 1000 gold in place.
                     check(result == sc::kLost, "the free try's result " + std::to_string(result));
                     check((WorldValue("116") >> 12 & 1) == 0, "won in the world");
                     check(WorldGold() == kGold, "gold after the free try " + std::to_string(WorldGold()));
                     return true;
                   }});
  // Checked before the next challenge, which brings up another hand.
  steps.push_back({"the stack's hand shown", [&] { return TheirHand("YongDuoQiBao_hand3"); }});
  steps.push_back({"challenge again", [&] { return tools.PressAt(kBout, "Challenge"); }});
  steps.push_back({"the paid try asked for at its price", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     // The box may take some frames to appear, and an inactive one may exist
                     // already, so both cases wait.
                     if (!box || !box->activeInHierarchy()) return false;
                     std::string text = app::QoMain::gGlobal().GetMsg("MSG_TREASURE_PAID_TRY");
                     // The expected text is built from the same message and price rule that the
                     // game uses, with {0} replaced by the price for no paid tries so far. A
                     // change of either needs no change here.
                     text.replace(text.find("{0}"), 3, std::to_string(sc::RetryPrice(0)));
                     auto* msg = box->FindChild("Content/Msg");
                     auto* label = msg ? msg->GetComponent<engine::ui::UILabel>() : nullptr;
                     check(label && label->text() == text,
                           "the box says " + (label ? std::string(label->text()) : std::string("nothing")));
                     // Asking must cost nothing; the price falls due after the confirm.
                     check(WorldGold() == kGold, "gold taken before the confirm");
                     return true;
                   }});
  steps.push_back({"the confirm settles", settle(10)});
  steps.push_back({"screenshot the paid confirm", [&] { return tools.Shoot("treasure-paid-confirm"); }});
  steps.push_back({"confirm the paid try", [&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     // A box that has gone is passed on as a null object, which leaves the outcome
                     // to the press helper.
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "MessageBox2/BtnOk");
                   }});
  steps.push_back({"the stack takes its price and counts it", OnStack([&] {
                     const int tries = sc::PaidTries(WorldValue("127"), 1);
                     // Both must hold at once: the price gone from the gold and one paid try
                     // counted. Either alone would be a half-recorded try.
                     return WorldGold() == kGold - sc::RetryPrice(0) && tries == 1;
                   })});
  // No new hand is picked between the bouts, so the stone from the first challenge is played
  // again, and the second queued hand, the shears, loses to it.
  steps.push_back({"the stack's hand lost to the stone", [&] { return TheirHand("YongDuoQiBao_hand2"); }});
  steps.push_back({"the won result 2 s later", [&] {
                     // The earlier result said lost, so its text cannot satisfy this wait.
                     return ObjectShown(kBout, "Hands/Prompt") &&
                            LabelText(kBout, "Hands/Prompt") ==
                                app::QoMain::gGlobal().GetMsg("MSG_TREASURE_RESULT_WON");
                   }});
  steps.push_back({"the position's rewards come up", [] { return Shown(kPrize); }});
  steps.push_back({"the rewards settle", settle(40)});
  steps.push_back({"screenshot the won try", [&] { return tools.Shoot("treasure-won"); }});
  // Bit 12 is the win that was still clear after the free try. With the free try's bit 2 the word
  // is 2048 + 4 + 4096 = 6148, and 6148 >> 12 is 1.
  steps.push_back({"won in the world", OnStack([&] { return (WorldValue("116") >> 12 & 1) == 1; })});
  steps.push_back({"close the prize", [&] {
                     // Done once the prize is no longer shown. Until then each try presses close
                     // again and returns false, so a press that came too early is repeated.
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  steps.push_back({"challenge the won position", [&] { return tools.PressAt(kBout, "Challenge"); }});
  steps.push_back({"told it is won",
                   [] { return campaigntest::TipShown(app::QoMain::gGlobal().GetMsg("MSG_TREASURE_WON_ALREADY")); }});
  // Gives a wrongly opened box or a wrongly sent try time to show before the world is looked at.
  steps.push_back({"nothing asked or sent", settle(30)});
  steps.push_back({"the world unchanged", OnStack([&] {
                     auto* box = engine::GameObject::Find("MessageBox2");
                     // The box was used for the paid try and may still exist, so it is its being
                     // active that counts as a new question.
                     check(!box || !box->activeInHierarchy(), "a paid try asked on a won position");
                     // Gold and paid tries must stand where the second challenge left them: one
                     // price taken, one try counted.
                     check(WorldGold() == kGold - sc::RetryPrice(0), "gold after the won tip");
                     check(sc::PaidTries(WorldValue("127"), 1) == 1, "paid tries after the won tip");
                     return true;
                   })});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  // The problems noted on the way become failures here, even when the road reached its end.
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
