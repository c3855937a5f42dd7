// From login, a new player against the local stack on loopback: the role-creation panel pressed on screen, the
// account the stack keeps, the VIP badge on the left bar, and item use, sale, sweeps, resets and chapter chests
// asked for by name with their replies, tips and the world after.
#include <mutex>
#include <regex>
#include <set>

#include "boot/PlatformSdkBridge.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "game/protocol/RedDotPass.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/MessageBoxes.h"

namespace {

using namespace roadtest;
using RoleAndItemsRoadTest = RoadFixture;

// The -999 covers three cases alike: the table is no map, the name is absent, or its value does
// not convert to an int. No expected amount here is negative, so a missing entry cannot pass for a
// real 0.
int IntIn(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
}
// Gives the same -999 when the inner map itself is missing. Callers use this to tell "no entry at
// all" from an entry holding 0.
int NestedIn(const Value& table, std::string_view map, std::string_view entry) {
  const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
  return m && m->IsMap() ? IntIn(*m, entry) : -999;
}

// The texts of the tip boxes shown now (under the login root while it stays, else the main one).
void CollectTips(engine::GameObject* object, std::vector<std::string>& texts) {
  if (auto* tip = object->GetComponent<ui::OneTipsBox>(); tip && tip->labelTips())
    texts.push_back(tip->labelTips()->text());
  for (auto* child : object->children()) CollectTips(child, texts);
}
std::vector<std::string> TipTexts() {
  std::vector<std::string> texts;
  // A root that isn't found is skipped, and when both exist the tips of both are gathered.
  for (const char* root : {"LoginUIRoot", "MainMenuRoot"})
    if (auto* object = engine::GameObject::Find(root)) CollectTips(object, texts);
  return texts;
}
// Every tip text seen, for the failure report.
std::set<std::string>& SeenTips() {
  static std::set<std::string> seen;
  return seen;
}
// Matches any part of a tip's text. The loop stops at the first match, so the report's set holds
// only tips that were on screen during a poll and came no later than the match.
bool TipShown(std::string_view text) {
  for (const auto& t : TipTexts()) {
    SeenTips().insert(t);
    if (t.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(RoleAndItemsRoadTest, ANewPlayerCreatesTheRoleAndTheStackAnswersItemsAndStages) {
  ASSERT_TRUE(stack().world->SetNewPlayersCreateRole(true));
  // What the client sent for role creation, as the stack received it.
  std::mutex sentLock;
  std::vector<std::string> created;
  // Copied out before the wrapper takes the same command number, so the wrapper hands the command
  // on to the stack's own handler and not to itself.
  devstack::CommandHandler create = *stack().game->commands().Find(4003);
  stack().game->commands().Register(4003, [&, create](devstack::CommandContext& c) {
    {
      // The inner scope releases the lock before the real handler runs, so the lock covers only
      // the append.
      std::lock_guard lock(sentLock);
      created.emplace_back(c.rawText);
    }
    return create(c);
  });

  RoadRun run;
  RoadTools tools(run, shots_);
  auto& problems = tools.problems;
  auto& saved = tools.saved;
  // A failed check does not stop the road: the step still returns true, and the collected problems
  // become test failures after the run.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Tips come one a second: the next one waits out the last.
  double since = -1;
  // Polled until it returns true. The first poll only notes the time, so a gap begun at 10.0 s
  // ends at the first poll from 11.2 s on. Setting the mark back to -1 lets the second "tips
  // settle" step measure a fresh gap with the same variable.
  auto tipGap = [&since] {
    const double now = engine::Time::time();
    if (since < 0) since = now;
    if (now - since < 1.2) return false;
    since = -1;
    return true;
  };
  // Stays 0 until the step that checks the kept role looks the player up. The lambdas below read
  // it by reference, so world() and held() are of use only in steps after that one.
  int64_t player = 0;
  auto world = [&](std::string_view kind) {
    auto record = stack().world->Record(player, kind);
    return record ? record.value() : Value();
  };
  // Adds up every record with this item id, so an item split over several records is counted
  // whole. No matching record gives 0, and so does a failed read.
  auto held = [&](int itemId) {
    int total = 0;
    const auto records = stack().world->Records(player, devstack::kind::Item);
    if (records)
      for (const Value& r : records.value())
        if (IntIn(r, "itemId") == itemId) total += IntIn(r, "count");
    return total;
  };
  // The same count as the client sees it, from its own item map, where the key is an integer id.
  // Steps that compare it with held() prove that the change reached the client as well as the
  // world.
  auto clientHeld = [](int itemId) {
    Value items = app::QoMain::gGlobal().GetObject(game::protocol::store::ItemMap, Value());
    const Value* entry = items.IsMap() ? items.AsMap().Get(int64_t{itemId}) : nullptr;
    auto* record = entry ? net::AsRecord(*entry) : nullptr;
    return record ? record->GetInt("count", 0) : 0;
  };
  // The name and arguments are captured by value because the step runs long after this call has
  // returned. The step only sends and succeeds at once; the step after it waits for the effect.
  auto call = [](std::string op, std::vector<Value> args) {
    return [op, args] {
      game::home::HomeServices::Instance().callNetwork(op, args);
      return true;
    };
  };
  auto list = [](std::initializer_list<int32_t> values) {
    Value out = Value::MakeList();
    for (int32_t v : values) out.AsList().push_back(Value(v));
    return out;
  };
  // The world's state the stage commands start from: the elite stage and the chapter's hard stages cleared by
  // fights with three stars, stamina for the sweeps, the level sweeps need.
  int64_t moneyAtSeed = 0;
  // Both records are read, changed and saved back whole, so fields not named here keep their
  // values. It must run after the sale, since it notes the coins that the later checks count from.
  auto seedStages = [&] {
    Value chapter = world(devstack::kind::Chapter);
    Value stars = Value::MakeMap();
    stars.AsMap().Set("20001", Value(3));
    stars.AsMap().Set("35001", Value(3));
    stars.AsMap().Set("35002", Value(3));
    chapter.AsMap().Set("stageStars", stars);
    chapter.AsMap().Set("eliteStage", Value(20002));
    chapter.AsMap().Set("hardStage", Value(35002));
    check(static_cast<bool>(stack().world->SaveRecord(player, devstack::kind::Chapter, chapter)), "chapter not saved");
    Value account = world(devstack::kind::Account);
    // A new map replaces the old one, so entry "12" is the only one left in "values" after
    // seeding; "stageStars" above is replaced in the same way.
    Value values = Value::MakeMap();
    values.AsMap().Set("12", Value(100));
    account.AsMap().Set("values", values);
    account.AsMap().Set("LV", Value(10));
    moneyAtSeed = IntIn(account, "money");
    check(static_cast<bool>(stack().world->SaveRecord(player, devstack::kind::Account, account)), "account not saved");
    return true;
  };

  // The quote and the trailing backslash both need escaping in JSON. The name must come through
  // the request, the world's record and the label on the main screen unchanged.
  const std::string name = R"(Li"Bai\)";
  std::vector<Step> steps;
  PassOpeningStory(steps, tools);
  steps.push_back({"the role-creation panel", [&] { return Shown("RoleCreationPanel"); }});
  steps.push_back({"role creation settles", settle(15)});
  steps.push_back({"press the second leader", [&] { return press("RoleCreationPanel", "SecondLeader"); }});
  steps.push_back({"press the second area", [&] { return press("RoleCreationPanel", "SecondArea"); }});
  steps.push_back({"press the name field and type", [&] {
                     // The result of the press is not used: the text is set straight on the input
                     // component, and a missing field is reported by the check below.
                     press("RoleCreationPanel", "NameInput");
                     auto* input = Child("RoleCreationPanel", "NameInput");
                     auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
                     check(field != nullptr, "no name field");
                     if (field) field->SetText(name);
                     return true;
                   }});
  steps.push_back({"the choices stand out", [&] {
                     for (const char* path : {"SecondLeader", "SecondArea", "FirstLeader", "FirstArea"}) {
                       auto* object = Child("RoleCreationPanel", path);
                       auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
                       // True for the paths that begin with "Second", the ones pressed above. The
                       // "First" ones must carry the plain sprite, which shows that only the
                       // pressed choice of each pair stands out.
                       const bool chosen = std::string_view(path).rfind("Second", 0) == 0;
                       check(sprite && sprite->spriteName() == (chosen ? "button_blue" : "button"),
                             std::string(path) + " look");
                     }
                     return true;
                   }});
  steps.push_back({"role creation settles", settle(5)});
  steps.push_back({"screenshot role creation", [&] { return shoot("role-creation"); }});
  steps.push_back({"press create", [&] { return press("RoleCreationPanel", "CreateButton"); }});
  steps.push_back({"the main screen with the new name", [&] {
                     return !Shown("RoleCreationPanel") && Shown("PanelMainLeft") &&
                            LabelText("PanelMainLeft", "Name") == name;
                   }});
  steps.push_back({"the role as sent and kept", [&] {
                     {
                       std::lock_guard lock(sentLock);
                       // Exactly one request may have gone out; a repeated send would show here
                       // even if the role came out right.
                       check(created.size() == 1, "role creation sent " + std::to_string(created.size()) + " times");
                       if (!created.empty()) {
                         // The number after "r" is masked so that the rest of the text can be
                         // compared exactly, field order and escaping included.
                         const std::string masked = std::regex_replace(created[0], std::regex(R"("r":\d+)"), "\"r\":R");
                         check(masked == R"({"func":4003,"r":R,"nickName":"Li\"Bai\\","actorId":1023,"area":1})",
                               "role creation text " + masked);
                       }
                     }
                     auto found = stack().world->FindPlayer(boot::PlatformSdkBridge::loginName);
                     check(found.has_value(), "no player in the world");
                     // Every later step reads or writes the world under this id.
                     player = found.value_or(0);
                     Value account = world(devstack::kind::Account);
                     const Value* kept = account.IsMap() ? account.AsMap().Get("nickName") : nullptr;
                     check(kept && kept->AsString() == name, "world name " + (kept ? kept->AsString() : "<none>"));
                     // The second leader and the second area are both kept as 1. Of Mask1 only the
                     // lowest bit is tested; the others may hold anything.
                     check(IntIn(account, "leaderKind") == 1 && IntIn(account, "area") == 1 &&
                               (IntIn(account, "Mask1") & 1) == 1,
                           "world account " + account.DebugString());
                     check(ClientAccount() && ClientAccount()->GetInt("leaderKind", -1) == 1, "client leader kind");
                     // The red-dot pass ran over the new player's records.
                     check(app::QoMain::gGlobal().GetInt(game::protocol::reddot::vipRewardRedDot, -1) >= 0,
                           "the red-dot pass left the VIP reward dot unwritten");
                     return true;
                   }});
  steps.push_back(
      {"a VIP badge of 20 arrives", [&] {
         Value account = world(devstack::kind::Account);
         account.AsMap().Set("vipBadge", Value(20));
         check(static_cast<bool>(stack().world->SaveRecord(player, devstack::kind::Account, account)),
               "account not saved");
         // Set after the record is saved, for the update pushed to the client.
         account.AsMap().Set("PRCMask", Value("23"));
         Value update = devstack::Table(
             {{"ret", Value(0)}, {"func", Value(2)}, {"subFunc", Value("Account")}, {"NetObject", account}});
         check(stack().game->SendReply(player, devstack::ReplyText(update)), "update not sent");
         return true;
       }});
  // Waits for the pushed update to be drawn: the badge object must be active and its sprite name
  // must end in the value sent, 20.
  steps.push_back({"the left bar shows vip20", [&] {
                     auto* badge = Child("PanelMainLeft", "VipBadge");
                     auto* sprite = badge ? badge->GetComponent<engine::ui::UISprite>() : nullptr;
                     return sprite && badge->activeSelf() && sprite->spriteName() == "vip20";
                   }});
  steps.push_back({"main screen settles", settle(10)});
  steps.push_back({"screenshot the badge", [&] { return shoot("vip-badge"); }});

  // Use two coin pouches: the reward notice follows, the world and the client's bag change.
  steps.push_back({"use two pouches", call("SendUseItem", {Value(2001), Value(2)})});
  // Waits for both sides. One pouch left after using two means the new player began with three.
  steps.push_back({"the pouches are used", [&] { return held(2001) == 1 && clientHeld(2001) == 1; }});
  // The account's update comes after the items' one, possibly a frame later.
  steps.push_back({"the coins arrive", [&] {
                     return IntIn(world(devstack::kind::Account), "money") == 3000 && ClientAccount() &&
                            ClientAccount()->GetInt("money", 0) == 3000;
                   }});
  // Sell four ore: the tip and the world.
  steps.push_back({"tips settle", tipGap});
  steps.push_back({"sell four ore", [&] {
                     // The two lists run in parallel, item ids and then counts: here 4 pieces of
                     // item 3001.
                     game::home::HomeServices::Instance().callNetwork("SendSellItems", {list({3001}), list({4})});
                     return true;
                   }});
  steps.push_back({"the sale's tip", [&] { return TipShown("出售成功"); }});
  // Checked once and not waited for, since the tip has already shown that the sale was answered.
  // Six ore left means ten before, and the coins go from 3000 to 3400, 100 for each piece.
  steps.push_back({"the ore is sold", [&] {
                     check(held(3001) == 6 && clientHeld(3001) == 6, "ore after the sale");
                     check(IntIn(world(devstack::kind::Account), "money") == 3400, "coins after the sale");
                     return true;
                   }});
  // Sweep an elite stage three times, reset its attacks, claim the hard chest.
  steps.push_back({"clear two stages", seedStages});
  steps.push_back({"sweep three times", call("SendStageBattle", {Value(20001), Value(3)})});
  steps.push_back(
      {"the sweep is done", [&] { return NestedIn(world(devstack::kind::Chapter), "stageAttacks", "20001") == 3; }});
  steps.push_back({"what the sweep took and gave", [&] {
                     // Seeding set this value to 100, so 36 were spent, 12 for each of the three
                     // battles.
                     check(NestedIn(world(devstack::kind::Account), "values", "12") == 64, "stamina after the sweep");
                     // Three battles of 200 coins each (the elite stage's team); its drops come by chance.
                     check(IntIn(world(devstack::kind::Account), "money") == moneyAtSeed + 600,
                           "coins after the sweep");
                     return true;
                   }});
  steps.push_back({"reset the stage", call("SendResetStage", {Value(20001)})});
  // The attack count must be present and 0; a removed entry would read as -999 and keep the step
  // waiting.
  steps.push_back({"the reset is done", [&] {
                     Value chapter = world(devstack::kind::Chapter);
                     return NestedIn(chapter, "stageResets", "20001") == 1 &&
                            NestedIn(chapter, "stageAttacks", "20001") == 0;
                   }});
  steps.push_back({"the reset's price", [&] {
                     check(IntIn(world(devstack::kind::Account), "gmoney") == 80, "diamonds after the reset");
                     return true;
                   }});
  steps.push_back({"claim the hard chest", call("SendChapterChestClaim", {Value(1000), Value(3)})});
  steps.push_back({"the chest is claimed", [&] {
                     return NestedIn(world(devstack::kind::Chapter), "chestsClaimed", "3") == 1 &&
                            clientHeld(2201) == 3;
                   }});
  steps.push_back({"tips settle again", tipGap});
  // A stage that was never cleared: refused, and the player is told.
  steps.push_back({"sweep an uncleared stage", call("SendStageBattle", {Value(20002), Value(1)})});
  steps.push_back({"the refusal's tip", [&] { return TipShown("通关后才能扫荡"); }});
  steps.push_back({"screenshot the refusal", [&] { return shoot("sweep-refused"); }});
  steps.push_back({"the world after", [&] {
                     // Here -999 is the wanted answer: the refused sweep must not leave even a
                     // zero entry for the stage.
                     check(NestedIn(world(devstack::kind::Chapter), "stageAttacks", "20002") == -999,
                           "the refused sweep changed the stage");
                     // The sweep's 600 and the chest's 6000 on top of the seeded coins, so 3400
                     // becomes 10000. The refused sweep must have added nothing.
                     check(IntIn(world(devstack::kind::Account), "money") == moneyAtSeed + 600 + 3 * 2000,
                           "coins after the chest");
                     return true;
                   }});
  // The steps hold references to the locals above, so the road has to be run within this scope.
  Player road(std::move(steps));

  // Begun before the run so that the login's lines are caught too. They are kept off the output
  // and printed only if the road does not finish.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, road);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  for (const auto& file : saved) std::cout << "screenshot " << file << "\n";
  if (!road.finished()) {
    for (const auto& line : log.Lines()) std::cout << "log: " << line.text << "\n";
    for (const auto& tip : SeenTips()) std::cout << "tip: " << tip << "\n";
  }
  // The rewards pop-up (the items feature's) opens by name from the reward notice.
  EXPECT_TRUE(log.Contains("CB_ShowReward") || log.Contains("func=6"));
  EXPECT_TRUE(log.Contains("LogAccount") || log.Contains("createrole"));
}

}  // namespace
