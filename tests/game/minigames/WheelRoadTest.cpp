// From login to the lucky wheel against the local stack: the main screen's wheel entry asks the stack (4045 with 0),
// whose answer opens the wheel; the day's free spin turns the wheel to the stack's slot and shows its prize, whose
// closing brings the idle view back; ten spins on tokens, skipped, show the rest at once; the world after.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "devstack/Accounts.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/LotteryCommands.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "game/rules/LotteryRules.h"
#include "net/JsonCodec.h"
#include "tests/devstack/WirePeer.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kWheel = "PanelLuckyWheel", kPrize = "PanelGetRewardsShow";

// Both tests queue named steps, each a label with a callable, and hand the list to a player that
// works through it in order. A step that returns false is tried again, so waiting for the screen
// or the stack is written as a plain condition. Steps that compare values return true whatever
// they find and leave mismatches with the tools, whose problems become test failures after the
// run.
class WheelRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  // The starting state fixes the numbers the first test counts on: ten tokens pay for exactly one
  // run of ten, as the free spin before it takes none.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(lr::kWheelToken)}, {"count", Value(10)}}));
  }
  // Reads the count from the account held by the stack's world, under the entry's number written
  // as text, so it tells what the stack booked and not what the client shows.
  int32_t Daily(int32_t entry) { return generalsroad::Nested(WorldAccount(), "dailyCounters", std::to_string(entry)); }
};

constexpr const char* kPeerName = "wheel_peer";
constexpr const char* kPeerToken = "token-wheel-road-0123456789";
constexpr std::string_view kBroadcastRows = "Broadcasts/View/Rows";

// Another player on the same stack, over the wire: it spins the wheel on its own tokens.
class WheelPeer {
 public:
  // The order matters: the name must be admitted before the login, and the player's id can be
  // looked up only after it. The nickname and the tokens are then written straight into the
  // world's records, so the first spin already finds them.
  bool LogIn(devstack::LocalStack& stack) {
    if (!stack.accounts->Admit(kPeerName, kPeerToken)) return false;
    peer_.emplace(stack.game->port());
    if (!peer_->Connected() || !peer_->Handshake() || !peer_->Login(kPeerName, kPeerToken)) return false;
    id_ = stack.world->FindPlayer(kPeerName).value_or(0);
    // A player who is not found counts as 0, so this one test refuses both that case and id 1.
    if (id_ <= 1) return false;
    // The change is made on a deep copy and reaches the world through SaveRecord; value() relies
    // on the login having left an account record.
    Value account = stack.world->Record(id_, devstack::kind::Account).value().CloneDeep();
    // PeerLines looks for this very name in the broadcast rows, so the two texts must stay the
    // same.
    account.AsMap().Set("nickName", Value("对手"));
    if (!stack.world->SaveRecord(id_, devstack::kind::Account, account)) return false;
    // The tokens on the record the peer starts with (a new player's), else on a new one.
    for (Value item : stack.world->Records(id_, devstack::kind::Item).value_or(std::vector<Value>{}))
      if (IntOf(item, "itemId") == lr::kWheelToken) {
        // The count is set to the full amount, not added to what the record held, and the search
        // ends with the first token record.
        item = item.CloneDeep();
        item.AsMap().Set("count", Value(kTokens));
        return static_cast<bool>(stack.world->SaveRecord(id_, devstack::kind::Item, item));
      }
    return static_cast<bool>(stack.world->AddRecord(
        id_, devstack::kind::Item, devstack::Table({{"itemId", Value(lr::kWheelToken)}, {"count", Value(kTokens)}})));
  }
  // Ten spins at a time until one lands on the pool's slot (bounded by the tokens given); whether it did.
  bool SpinUntilThePool() {
    // With ten spins a run, 4000 tokens allow 400 runs; the division keeps the peer from asking
    // for a run it could not pay for.
    for (int run = 0; run < kTokens / lr::kMaxSpinRun; ++run) {
      // Each command its own request number: the stack answers a repeated one with its first answer.
      const std::string command = R"({"func":4045,"r":)" + std::to_string(run + 1) + R"(,"lotteryType":10})";
      if (!peer_->Command(net::RPCNetID(1, static_cast<uint32_t>(id_)), command)) return false;
      // The login's sync may still be on its way before the spin's answer.
      const Value* slots = nullptr;
      // Declared outside the read loop because slots points into it; the value has to live until
      // the slots below have been looked through.
      Value decoded;
      // Replies without getIds are passed over, up to 200 for one command. A connection with no
      // further reply or a negative ret gives up at once, while a run that never sees its slots
      // goes on to the next command.
      for (int read = 0; read < kRepliesRead && !slots; ++read) {
        const std::optional<std::string> reply = peer_->NextReply();
        if (!reply) return false;
        decoded = net::JsonCodec::Decode(*reply);
        if (!decoded.IsMap()) continue;
        if (const Value* ret = decoded.AsMap().Get("ret"); ret && ret->ToInt32().value_or(0) < 0) return false;
        slots = decoded.AsMap().Get("getIds");
      }
      // Slot 1 is the pool's; one hit among the run's slots is enough, so a run may hold more than
      // one win.
      if (slots && slots->IsList())
        for (const Value& slot : slots->AsList())
          if (slot.ToInt32().value_or(0) == 1) return true;
    }
    return false;
  }

 private:
  static constexpr int kTokens = 4000, kRepliesRead = 200;
  // Empty until LogIn, since the connection needs the port of the running stack; SpinUntilThePool
  // may be called only after a successful LogIn.
  std::optional<stacktest::WirePeer> peer_;
  int64_t id_ = 0;
};

// The texts of the lucky wheel's broadcast rows.
std::vector<std::string> BroadcastLines() {
  std::vector<std::string> lines;
  // A missing list gives no lines, and a row without a label is passed over, so an empty result
  // alone does not prove that the wheel is open.
  if (auto* rows = Child(kWheel, kBroadcastRows))
    for (auto* row : rows->children())
      if (auto* label = row->GetComponentInChildren<engine::ui::UILabel>(true)) lines.emplace_back(label->text());
  return lines;
}
size_t PeerLines(const std::vector<std::string>& lines) {
  size_t n = 0;
  // The comparison adds 0 or 1, so a line counts once however often it holds the name: three lines
  // of which two name the peer give 2.
  for (const std::string& line : lines) n += line.find("对手") != std::string::npos;
  return n;
}

// Without the label the result is -1, -1, -1, which matches neither position the test expects; the
// check then fails with its message instead of following a null pointer.
engine::Vector3 PriceAt() {
  auto* price = Child(kWheel, "Idle/Once/Cost/Price");
  return price ? price->localPosition() : engine::Vector3{-1, -1, -1};
}

// Presses the prize pop-up's close until it is gone (the first press may only hurry its cells).
Step ClosePrize(RoadTools& tools) {
  // A press never ends the step itself: it returns false, and only a later try that finds the
  // pop-up gone returns true. The tools are held by reference and must outlive the steps.
  return {"close the prize", [&tools] {
            if (!Shown(kPrize)) return true;
            tools.PressAt(kPrize, "CloseButton");
            return false;
          }};
}

// The numbers run through the whole test: the day's uses go from 0 to 1 with the free spin and to
// 11 with the run of ten, while the tokens stay at 10 and then drop to 0.
TEST_F(WheelRoadTest, TheFreeSpinTurnsToTheStacksSlotAndTenSpinsSkipToOnePopup) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the wheel's entry", [&] { return tools.PressAt("MainCityPanel", "LuckyWheel"); }});
  steps.push_back({"the wheel opens with the stack's answer", [] { return Shown(kWheel); }});
  steps.push_back({"the wheel settles", tools.Settle(20)});
  steps.push_back({"its slots and the free price", [&] {
                     auto* slots = Child(kWheel, "Wheel/Slots");
                     // Counts the slots that have something inside, not the slots themselves, so
                     // one left empty gives 11 and fails the check.
                     int cells = 0;
                     if (slots)
                       for (auto* slot : slots->children()) cells += slot->children().empty() ? 0 : 1;
                     check(cells == 12, std::to_string(cells) + " slot cells");
                     check(LabelText(kWheel, "Idle/Once/Cost/Price") == app::QoMain::gGlobal().GetMsg("_aWst"),
                           "price " + LabelText(kWheel, "Idle/Once/Cost/Price"));
                     check(PriceAt() == engine::Vector3{0, -11, 0} && !ObjectShown(kWheel, "Idle/Once/Cost/Token"),
                           "the free text from the line's start, no token icon");
                     // Read before anyone on this stack has spun, so the pool must still show its
                     // starting amount.
                     check(LabelText(kWheel, "Jackpot/Text") == std::to_string(devstack::kLuckyWheelPoolStart),
                           "jackpot " + LabelText(kWheel, "Jackpot/Text"));
                     return true;
                   }});
  steps.push_back({"screenshot the wheel", [&] { return tools.Shoot("lucky-wheel"); }});
  steps.push_back({"press the single spin", [&] { return tools.PressAt(kWheel, "Idle/Once"); }});
  // Waits for the stack's own count, which proves that the spin was booked there and not merely
  // played on the screen.
  steps.push_back({"the day's free spin used", OnStack([&] { return Daily(lr::entry::luckyWheelUses) == 1; })});
  steps.push_back({"the spinning view", [&] { return ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"the highlight after the turn", [&] { return ObjectShown(kWheel, "Highlight"); }});
  steps.push_back({"the wheel stands on a slot", [&] {
                     auto* wheel = Child(kWheel, "Wheel");
                     const float z = wheel ? wheel->localEulerAngles().z : 0;
                     bool onSlot = false;
                     // Half a degree of play absorbs float error: for a slot at 90 degrees, 90.3
                     // passes and 90.6 does not. The angles are compared without wrapping round,
                     // and the check tells that the wheel stands on some slot, not on which one.
                     for (int s = 1; s <= 12; ++s) onSlot = onSlot || std::abs(z - lr::WheelAngle(s)) < 0.5f;
                     check(onSlot, "the wheel stopped at " + std::to_string(z));
                     return true;
                   }});
  steps.push_back({"the prize", [] { return Shown(kPrize); }});
  steps.push_back({"the prize settles", tools.Settle(40)});
  steps.push_back({"screenshot the prize", [&] { return tools.Shoot("lucky-wheel-prize"); }});
  steps.push_back(ClosePrize(tools));
  steps.push_back(
      {"the idle view again", [&] { return ObjectShown(kWheel, "Idle") && !ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"the price of the next single spin", [&] {
                     // The same label now carries a number and has moved from x 0 to x 58 to make
                     // room for the token icon, so text, place and icon are checked together.
                     check(LabelText(kWheel, "Idle/Once/Cost/Price") == "1" &&
                               PriceAt() == engine::Vector3{58, -11, 0} && ObjectShown(kWheel, "Idle/Once/Cost/Token"),
                           "one token, right of its icon");
                     return true;
                   }});
  steps.push_back({"press ten spins", [&] { return tools.PressAt(kWheel, "Idle/Ten"); }});
  // Zero is reached only if the run took all ten tokens and the free spin took none.
  steps.push_back({"the tokens taken", OnStack([&] { return WorldItem(lr::kWheelToken) == 0; })});
  // Skip sits in the spinning view, so the press below has to wait until the run is really showing
  // its first spin.
  steps.push_back({"the run's first spin", [&] { return ObjectShown(kWheel, "Spinning/Ordinal"); }});
  steps.push_back({"press skip", [&] { return tools.PressAt(kWheel, "Spinning/Skip"); }});
  steps.push_back({"one pop-up for the rest", [] { return Shown(kPrize); }});
  steps.push_back({"the pop-up settles", tools.Settle(60)});
  steps.push_back(ClosePrize(tools));
  steps.push_back(
      {"idle after the skip", [&] { return ObjectShown(kWheel, "Idle") && !ObjectShown(kWheel, "Spinning"); }});
  steps.push_back({"the world after", [&] {
                     // One free spin and ten paid ones make 11; skipping the show must not change
                     // what was counted.
                     check(Daily(lr::entry::luckyWheelUses) == 11,
                           "uses " + std::to_string(Daily(lr::entry::luckyWheelUses)));
                     return true;
                   }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  // The steps are judged apart from the run's own result, and the message names the step where the
  // player stopped.
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// Another player's pool win, broadcast by the stack, joins the open wheel's list a moment later; the wheel opened
// again replays it from the session's log.
TEST_F(WheelRoadTest, AnotherPlayersPoolWinShowsInTheWheelsListAndAgainWhenReopened) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // Declared ahead of the steps that hold it by reference; it stays connected until the test ends.
  WheelPeer peer;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the wheel's entry", [&] { return tools.PressAt("MainCityPanel", "LuckyWheel"); }});
  steps.push_back({"the wheel opens", [] { return Shown(kWheel); }});
  steps.push_back({"the wheel settles", tools.Settle(20)});
  // Sets the baseline: with no lines now, those that appear later come from wins made while the
  // wheel was open.
  steps.push_back({"no lines yet", [&] {
                     check(BroadcastLines().empty(), std::to_string(BroadcastLines().size()) + " lines before any win");
                     return true;
                   }});
  steps.push_back({"the peer logs in", [&] { return peer.LogIn(stack()); }});
  // A miss is noted as a problem and the step still ends, since trying it again would start on
  // tokens already spent.
  steps.push_back({"the peer spins until the pool", [&] {
                     check(peer.SpinUntilThePool(), "the peer's spins never reached the pool");
                     return true;
                   }});
  // Filled while the steps run, not while they are queued, which is why the later steps capture it
  // by reference.
  size_t won = 0;
  // Assigns and tests in one go: the step waits for the first line and keeps the count. The number
  // is not fixed at 1 because a single run can hit the pool more than once.
  steps.push_back({"the peer's win in the list", [&] { return (won = PeerLines(BroadcastLines())) > 0; }});
  steps.push_back({"the list settles", tools.Settle(20)});
  steps.push_back({"screenshot the list", [&] { return tools.Shoot("lucky-wheel-broadcast"); }});
  steps.push_back({"close the wheel", [&] { return tools.PressAt(kWheel, "CloseButton"); }});
  // The close must be complete before the entry is pressed again, or the next wait could be met by
  // the old panel.
  steps.push_back({"the wheel closed", [] { return !Shown(kWheel); }});
  steps.push_back({"press the wheel's entry again", [&] { return tools.PressAt("MainCityPanel", "LuckyWheel"); }});
  steps.push_back({"the wheel again", [] { return Shown(kWheel); }});
  steps.push_back({"the lines replayed, each once", [&] { return PeerLines(BroadcastLines()) == won; }});
  steps.push_back({"nothing more comes", tools.Settle(20)});
  // The step before the pause ends as soon as the count fits; this second look catches lines that
  // arrive late, such as one win listed twice.
  steps.push_back({"still each once", [&] {
                     check(PeerLines(BroadcastLines()) == won,
                           std::to_string(PeerLines(BroadcastLines())) + " lines for " + std::to_string(won) + " wins");
                     return true;
                   }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
