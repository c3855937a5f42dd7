// From login to the general menu against the local stack on loopback, headless and in-process: the main screen's
// general pressed where it stands opens the menu; every tab; one-key levelling, a star step, two promotions, a
// skill level and a follower removed, each answered by the stack and kept in its world; labels and digits
// against the records sent; screenshots of the five pages under the build folder.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "boot/RenderTextureRoot.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/SkillRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace gk = game::rules::general;

// Panel names shared by the tests below as the first argument of Shown, Child, LabelText and
// PressAt. WeaponShowSteps declares its own kWeapon for another panel, so inside that function
// this one is hidden.
constexpr std::string_view kMenu = "PanelPartnerMenu", kWeapon = "PanelPartnerWeapon",
                           kTitles = "PanelHeroWeaponActivate";

// Seeds the world for the long menu test. The numbers set here come back in its checks: 40 of item
// 3801, 10 of 3901, 100 of 1003, 500000 coins and 10 diamonds. Changing one of them means changing
// the sums in the steps as well.
class GeneralMenuRoadTest : public GeneralsRoadFixture {
 protected:
  // The player's start for the menu: a level the general can grow to, coins, two more generals, the campaign past
  // the tabs' stages, experience items, materials and fragments, and the leader at three stars with a follower.
  void Arrange(devstack::LocalStackOptions& options) override {
    // LV 30 is the cap that shows up as 1/30 in the header and as the upper bound after one-key
    // levelling. The coins pay for one star step, two promotions and one skill level, and the 10
    // gmoney pay for the reset near the end.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"money":500000,"gmoney":10})");
    auto add = [&](std::string_view kind, Value record) { options.starter.records.emplace_back(kind, record); };
    // The follower in the first place is stored by id only, so 1001 also needs a record of its
    // own, added next. The follower page reads that record's stat3 for the share it shows.
    add(devstack::kind::Partner,
        net::JsonCodec::Decode(R"({"partnerId":1003,"starValue":30000,"followerIds":[1001,0,0]})"));
    add(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
    // The third general makes the menu's list three rows long. It also gives the follower picker
    // two rows, 1001 and 1002, once the leader is left out.
    add(devstack::kind::Partner, devstack::NewGeneralRecord(1002));
    add(devstack::kind::Chapter, net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
    // The first element spells out std::pair and so fixes the element type of the list; the plain
    // braces after it convert to that type. Without the explicit first one the loop would have
    // nothing to deduce from.
    for (auto [item, count] : {std::pair{3801, 40}, {3802, 10}, {3901, 10}, {3902, 10}, {1003, 100}})
      add(devstack::kind::Item, devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
  }
};

// The first promotion brings a weapon: the show puts grade 0's look beside grade 1's with the weapon's effect,
// plays the skill, and a click once it ended opens the attribute comparison.
void WeaponShowSteps(std::vector<Step>& steps, RoadTools& tools) {
  // This local name hides the file-level kWeapon. Here it means the show of the newly won weapon,
  // not the panel with the eight stages that the callers open under the same constant name.
  constexpr std::string_view kWeapon = "OnePartnerGetNewWeapon";
  // Names the first child of a holder, or gives an empty string when the panel, the holder or the
  // child is not there yet. That lets a step poll it while the show is still building its stage.
  auto modelIn = [](std::string_view holder) -> std::string {
    auto* h = Child(kWeapon, holder);
    return h && !h->children().empty() ? h->children().front()->name() : std::string();
  };
  steps.push_back({"the new-weapon show", [] { return Shown(kWeapon); }});
  // Waiting for the new look is enough for the next step to read all three holders. The lambda
  // copies modelIn, because the steps run long after this function has returned and its locals are
  // gone.
  steps.push_back({"the old look, then the new", [=] { return !modelIn("Stage/New").empty(); }});
  // The step returns true whatever it finds: a wrong look is noted through tools.Check and the
  // road goes on. Here tools is held by reference, so it has to outlive the run; both callers keep
  // it as a local of the test body.
  steps.push_back(
      {"the looks and the weapon", [=, &tools] {
         // rfind with position 0 can match only at the start, so this is a prefix test. A name
         // such as zhaoyun_1_1.P followed by a suffix still counts as the old look.
         tools.Check(modelIn("Stage/Old").rfind("zhaoyun_1_1.P", 0) == 0, "old look " + modelIn("Stage/Old"));
         tools.Check(modelIn("Stage/New").rfind("zhaoyun_1_2.P", 0) == 0, "new look " + modelIn("Stage/New"));
         tools.Check(modelIn("Stage/Weapon").rfind("wuqi-gun2-n.P", 0) == 0,
                     "weapon effect " + modelIn("Stage/Weapon"));
         return true;
       }});
  // The result of the press is dropped on purpose of the sequence: this click should have no
  // effect, so the step passes at once and the next one looks whether the show is still there. It
  // has to come before the wait for the note, since a click after the note closes the show.
  steps.push_back({"a click before the skill ended does nothing", [&tools] {
                     tools.PressObjectAt(PanelObject(kWeapon), "the new-weapon show");
                     return true;
                   }});
  steps.push_back({"still shown", [] { return Shown(kWeapon); }});
  // The note becoming visible is the sign that the skill has ended. From here on a click counts,
  // which is why the screenshot and the closing click are placed after this wait.
  steps.push_back({"the skill ends: the note", [] {
                     auto* note = Child(kWeapon, "Note");
                     return note && note->activeInHierarchy();
                   }});
  steps.push_back({"screenshot the new weapon", [&tools] { return tools.Shoot("weapon-show"); }});
  steps.push_back(
      {"click to go on", [&tools] { return tools.PressObjectAt(PanelObject(kWeapon), "the new-weapon show"); }});
  steps.push_back({"the show closed", [] { return !Shown(kWeapon); }});
  // Closing the show brings up the attribute comparison, and this function closes that too. The
  // caller gets back a menu with neither panel over it and can press its buttons straight away.
  steps.push_back({"grade 1's comparison", [] { return Shown("PopupAttributeCompare"); }});
  steps.push_back({"grade 1's comparison settles", tools.Settle(60)});
  steps.push_back(
      {"close grade 1's comparison", [&tools] { return tools.PressAt("PopupAttributeCompare", "CloseButton"); }});
  steps.push_back({"grade 1's comparison closed", [] { return !Shown("PopupAttributeCompare"); }});
}

// One long road in a fixed order, because every part builds on the state left by the parts before
// it. The level, star, promotion, skill and follower pages each change the leader 1003, the totals
// are then checked together, and the reset takes the promotions back. Steps moved or dropped in
// the middle change the sums in the later ones.
TEST_F(GeneralMenuRoadTest, TheMainScreensGeneralOpensTheMenuAndEveryPageWorksAgainstTheStack) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // Both are references into tools. The steps fill them during the run, and the end of the test
  // turns the problems into failures and counts the saved screenshots.
  auto& problems = tools.problems;
  auto& saved = tools.saved;
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Adds three steps: press the tab, wait until its page is active, let it settle. The numbers do
  // not follow the order of use: 0 is promotion, 1 level, 2 stars, 3 skills, 4 followers. The
  // number and the page name are captured by value, since both parameters are gone when the steps
  // run.
  auto tab = [&](std::vector<Step>& steps, int n, const std::string& page) {
    steps.push_back(
        {"press tab " + std::to_string(n), [&, n] { return press(kMenu, "Tabs/Tab" + std::to_string(n)); }});
    steps.push_back({page + " shown", [&, page] {
                       auto* o = Child(kMenu, page);
                       return o && o->activeInHierarchy();
                     }});
    steps.push_back({page + " settles", settle(30)});
  };
  // Filled by steps just before a press, so that later steps can compare with the values of that
  // moment. They live in the test body because the steps that write and read them are separate
  // lambdas holding references.
  Value leaderBefore, starBefore;
  int32_t coinsBeforeReset = 0;

  // This part only builds the list; nothing is pressed or read until the player runs it at the
  // bottom. A step that returns false is asked again later, so waits are written as plain
  // conditions. Steps that make several checks return true at the end and leave the verdict to the
  // noted problems.
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  // The leader's record is read before the press, and the header's power and hit points are
  // compared with it once the menu has settled. Nothing in between changes the general.
  steps.push_back({"press the displayed leader", [&] {
                     leaderBefore = WorldGeneral(1003);
                     return press("MainCityPanel", "Generals/OneMainShowPartner0");
                   }});
  steps.push_back({"the menu shown", [&] { return Shown(kMenu); }});
  // Three rows for the three generals placed in the store by Arrange. The count is exact, so a
  // step cannot go on with a half-built list.
  steps.push_back({"the list is built", [&] {
                     auto* list = Child(kMenu, "ListArea/ListPanel/List");
                     return list && list->children().size() == 3;
                   }});
  steps.push_back({"the menu settles", settle(30)});
  steps.push_back({"the list and header show the records", [&] {
                     auto* list = Child(kMenu, "ListArea/ListPanel/List");
                     // The line-up's leader first, then the others by power (equal here: store order).
                     const auto rows = list->children();
                     // The rows' names are expected to sort as text into the same order in which
                     // they are listed. Comparing them with std::is_sorted checks this without
                     // knowing the names themselves.
                     std::vector<std::string> names;
                     for (auto* r : rows) names.push_back(r->name());
                     check(std::is_sorted(names.begin(), names.end()), "rows out of order");
                     // The size is tested first and the conditions are joined by &&, so rows[0] is
                     // not touched when the list is empty.
                     check(rows.size() == 3 &&
                               rows[0]->GetComponent<ui::QoScirptBehaviour>()->GetInt("generalId") == 1003,
                           "the leader is not the first row");
                     // The leader's record names no level and appears as level 1; the 30 is the
                     // player's own level. The expected text is the label's raw string, with the
                     // bracketed code included.
                     check(LabelText(kMenu, "Header/LevelText") == "Lv:[FBC9A6]1/30",
                           "level line " + LabelText(kMenu, "Header/LevelText"));
                     check(Digits(kMenu, "Header/Power") == std::to_string(Int(leaderBefore, "power")),
                           "power digits " + Digits(kMenu, "Header/Power"));
                     check(LabelText(kMenu, "Attributes/Stat1") == std::to_string(Int(leaderBefore, "stat1")),
                           "hit points " + LabelText(kMenu, "Attributes/Stat1"));
                     auto* holder = Child(kMenu, "ModelArea/ModelHolder");
                     check(holder && !holder->children().empty(), "no model in the header");
                     return true;
                   }});
  steps.push_back({"screenshot promotion page", [&] { return shoot("promotion"); }});

  // Level page: one key spends the held items up to the player's level.
  tab(steps, 1, "LevelPage");
  steps.push_back({"screenshot level page", [&] { return shoot("level"); }});
  steps.push_back({"press one-key level-up", [&] { return press(kMenu, "LevelPage/AutoLevelButton"); }});
  // Waits for the client's copy of the general. The world is compared with it only after the
  // pop-up and the settling, when the two should have the same final level.
  steps.push_back({"the general levels", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && g->GetInt("level", 0) > 1;
                   }});
  steps.push_back({"the bar and power pop-up", [&] { return Shown("PopupPowerChange"); }});
  steps.push_back({"levelling settles", settle(90)});
  steps.push_back({"the world and the header agree", [&] {
                     const Value g = WorldGeneral(1003);
                     // The level must have risen, yet may not pass the player's level 30. The
                     // exact level is left open, as it depends on the experience the items give.
                     check(Int(g, "level") > 1 && Int(g, "level") <= 30,
                           "world level " + std::to_string(Int(g, "level")));
                     // The client's general is used without a null test, because the step that
                     // waited for the level has already found it.
                     check(ClientGeneral(1003)->GetInt("level", 0) == Int(g, "level"), "client level differs");
                     check(Digits(kMenu, "Header/Level") == std::to_string(Int(g, "level")),
                           "level digits " + Digits(kMenu, "Header/Level"));
                     // Any amount below the starting 40 is accepted here, for the same reason that
                     // the level is only bounded. Item 3802 is not looked at.
                     check(WorldItem(3801) < 40, "no experience item spent");
                     return true;
                   }});

  // Star page: one step of fragments and coins.
  tab(steps, 2, "StarPage");
  // The left number is the 100 fragments held, the right one the price of the next step. Index 2
  // of the price table belongs to the leader's starting value of 30000 and is used again in the
  // final sums.
  steps.push_back({"fragments line", [&] {
                     check(LabelText(kMenu, "StarPage/StarBlock/Fragments") ==
                               "100/" + std::to_string(gk::kStarStepFragments[2]),
                           "fragments " + LabelText(kMenu, "StarPage/StarBlock/Fragments"));
                     return true;
                   }});
  // A new snapshot is needed here: levelling has changed the attributes since leaderBefore was
  // taken. The result panel's value before the step is compared with this one.
  steps.push_back({"press star up", [&] {
                     starBefore = WorldGeneral(1003);
                     return press(kMenu, "StarPage/StarUpButton");
                   }});
  // The star value grows by the number of fragments paid. From 30000 the step therefore ends at
  // 30000 plus the table's price, and the wait is for exactly that number.
  steps.push_back({"the star step arrives", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && g->GetInt("starValue", 0) == 30000 + gk::kStarStepFragments[2];
                   }});
  // A short settling, so the picture of the star page is taken during the animation and before the
  // road turns to the result panel.
  steps.push_back({"the constellation animates", settle(20)});
  steps.push_back({"screenshot star page", [&] { return shoot("stars"); }});
  steps.push_back({"the star-up result", [&] { return Shown("PopupStarUpResult"); }});
  // The new value is compared with the world's record after the step and the old one with the
  // snapshot from before the press. A panel that showed the same record twice would fail one of
  // the two as soon as the step changes stat1.
  steps.push_back({"the result shows the stack's values", [&] {
                     const Value g = WorldGeneral(1003);
                     check(LabelText("PopupStarUpResult", "After0") == std::to_string(Int(g, "stat1")),
                           "hit points after " + LabelText("PopupStarUpResult", "After0"));
                     check(LabelText("PopupStarUpResult", "Before0") == std::to_string(Int(starBefore, "stat1")),
                           "hit points before " + LabelText("PopupStarUpResult", "Before0"));
                     return true;
                   }});
  steps.push_back({"screenshot star-up result", [&] { return shoot("star-result"); }});
  steps.push_back({"close the result", [&] { return press("PopupStarUpResult", "CloseButton"); }});
  steps.push_back({"star-up settles", settle(30)});

  // Promotion page: grade 1 (the new-weapon step), then grade 2 with the attribute comparison.
  tab(steps, 0, "PromotionPage");
  // The loop runs while the steps are being built, not while they are played. Both rounds press
  // the same button; only the awaited grade and the extra steps after the first promotion differ.
  for (int grade = 1; grade <= 2; ++grade) {
    steps.push_back({"press promote " + std::to_string(grade), [&] {
                       // The pop-up of the previous change may still be open, so it is closed
                       // before the next press. The same call stands before several later presses,
                       // and it also means that a pop-up seen afterwards belongs to the newer
                       // change.
                       ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                       return press(kMenu, "PromotionPage/PromoteButton");
                     }});
    // The flying materials exist only for a while, so this wait follows the press directly with no
    // settling in between. A pause here could let the effect pass unseen, and the step would then
    // wait in vain.
    steps.push_back({"the materials fly into the model", [&] {
                       auto* holder = Child(kMenu, "ModelArea/ModelHolder");
                       if (!holder) return false;
                       for (auto* child : holder->children())
                         if (child->name().rfind("UIEffect_PromoteItem", 0) == 0) return true;
                       return false;
                     }});
    // The grade is captured by value; the loop variable is gone by the time the step runs. The
    // rest stays captured by reference because it belongs to the test body.
    steps.push_back({"grade " + std::to_string(grade), [&, grade] {
                       auto* g = ClientGeneral(1003);
                       return g && g->GetInt("shengPin", 0) == grade;
                     }});
    steps.push_back({"promotion settles", settle(60)});
    // Only the first promotion shows a new weapon. Its steps also close grade 1's comparison, so
    // the second round starts on a clear menu, while grade 2's comparison stays open for the steps
    // after the loop.
    if (grade == 1) WeaponShowSteps(steps, tools);
  }
  steps.push_back({"the attribute comparison", [&] { return Shown("PopupAttributeCompare"); }});
  steps.push_back({"comparison settles", settle(100)});
  // Grade 2's own comparison, since grade 1's was closed inside the loop. The hit points come from
  // the world's record and the grade must read +2.
  steps.push_back({"the comparison shows the stack's values", [&] {
                     const Value g = WorldGeneral(1003);
                     check(LabelText("PopupAttributeCompare", "After0") == std::to_string(Int(g, "stat1")),
                           "hit points after " + LabelText("PopupAttributeCompare", "After0"));
                     check(LabelText("PopupAttributeCompare", "GradeAfter") == "+2",
                           "grade after " + LabelText("PopupAttributeCompare", "GradeAfter"));
                     return true;
                   }});
  steps.push_back({"close the comparison", [&] { return press("PopupAttributeCompare", "CloseButton"); }});
  steps.push_back({"comparison closed", [&] { return !Shown("PopupAttributeCompare"); }});

  // Skill page: one point raises the first skill that can rise.
  tab(steps, 3, "SkillPage");
  steps.push_back({"skill rows", [&] {
                     auto* rows = Child(kMenu, "SkillPage/SkillArea/SkillRows");
                     return rows && rows->children().size() == 9;  // nine rows; kinds without a skill hidden
                   }});
  steps.push_back({"skill rows settle", settle(10)});
  steps.push_back({"screenshot skill page", [&] { return shoot("skills"); }});
  steps.push_back({"press skill up", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return press(kMenu, "SkillPage/SkillUpButton");
                   }});
  // The level list counts from 0, so entry 2 is the third skill, the one drawn by the row
  // OnePartnerSkill2. The size is tested before the entry is read, and an entry that is not a
  // number counts as 0 and keeps the step waiting.
  steps.push_back({"the skill rises", [&] {
                     auto* g = ClientGeneral(1003);
                     if (!g) return false;
                     Value levels = g->GetObject("skillLevels", Value());
                     return levels.IsList() && levels.AsList().size() > 2 &&
                            net::DynNetObject::ToInt(levels.AsList()[2]).value_or(0) == 2;
                   }});
  steps.push_back(
      {"the row shows the new level with its effect", [&] {
         // Until the row reads Lv.2 the step returns false and checks nothing. On the turn where
         // it does, the picture, the render texture and the floating text are checked at once,
         // because they last only as long as the effect. A settling step before this one could
         // miss them.
         auto* row = Child(kMenu, "SkillPage/SkillArea/SkillRows/OnePartnerSkill2");
         if (!row || LabelText(kMenu, "SkillPage/SkillArea/SkillRows/OnePartnerSkill2/Level") != "Lv.2") return false;
         // The effect plays on the particle render texture, seen through the row's picture, and the
         // skill's effect text rises from the row.
         auto* picture = row->FindChild("EffectPicture");
         check(picture && picture->activeSelf(), "the effect picture is not shown");
         check(boot::RenderTextureRoot::showingParticle, "the effect is not on the render texture");
         // The skill's id is looked up in the same tables the client has loaded: the third entry
         // of the general's skills, matching entry 2 of the level list. A missing or short list
         // gives an empty text, which the check below refuses, so a missing table row cannot pass
         // by matching an empty label.
         const std::vector<int32_t> skills =
             app::QoMain::gGlobal().GetCsvIntList("ST_Char", "1003", "skills").value_or(std::vector<int32_t>{});
         const std::string desc =
             skills.size() > 2 ? app::QoMain::gGlobal().GetCsvString("ST_Skill", std::to_string(skills[2]), "desc3")
                               : std::string();
         auto* text = row->FindChild("OneSkillFloatText/Text");
         check(!desc.empty() && text && text->GetComponent<engine::ui::UILabel>()->text() == desc,
               "the floating text is not the skill's desc3");
         return true;
       }});
  // Both signs are awaited: the row's picture is hidden and the shared render texture is marked
  // free. The picture alone would not show that the next effect can use the texture.
  steps.push_back({"the effect ends: the picture hidden, the render texture free", [&] {
                     auto* picture = Child(kMenu, "SkillPage/SkillArea/SkillRows/OnePartnerSkill2/EffectPicture");
                     return picture && !picture->activeSelf() && !boot::RenderTextureRoot::showingParticle;
                   }});
  steps.push_back({"skill settles", settle(30)});

  // Follower page: the leader's follower in slot 1, removed.
  tab(steps, 4, "FollowerPage");
  steps.push_back(
      {"the follower is shown", [&] {
         auto* holder = Child(kMenu, "FollowerPage/Slot0/Filled0/Holder0");
         check(holder && holder->children().size() == 1, "no follower cell");
         // The destined follower: named in its block, adding the whole of its attribute.
         check(LabelText(kMenu, "FollowerPage/Slot0/DestinedHolder0/Destined0/DestinedName0") == "关羽",
               "destined name " + LabelText(kMenu, "FollowerPage/Slot0/DestinedHolder0/Destined0/DestinedName0"));
         // The share is expected from the follower's own record, not from the leader's. With a
         // stat3 of, say, 50 the line would read +50, the whole value without a reduction.
         const Value follower = WorldGeneral(1001);
         check(LabelText(kMenu, "FollowerPage/Slot0/AddValue0") == "+" + std::to_string(Int(follower, "stat3")),
               "follower share " + LabelText(kMenu, "FollowerPage/Slot0/AddValue0"));
         return true;
       }});
  steps.push_back({"screenshot follower page", [&] { return shoot("followers"); }});
  steps.push_back({"press remove", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return press(kMenu, "FollowerPage/Slot0/Filled0/Remove0");
                   }});
  // An unreadable entry becomes -1 here, so it cannot be taken for the 0 that means an empty
  // place. The wait further down for the returning follower uses 0 as its fallback, because there
  // the wanted value is 1001.
  steps.push_back({"the follower leaves", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && g->GetObject("followerIds", Value()).IsList() &&
                            net::DynNetObject::ToInt(g->GetObject("followerIds", Value()).AsList()[0]).value_or(-1) ==
                                0;
                   }});
  steps.push_back({"follower settles", settle(30)});
  // The slot again: the picker offers the generals outside the line-up, and the one pressed follows.
  steps.push_back({"press the empty slot", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return press(kMenu, "FollowerPage/Slot0");
                   }});
  // Two of the three generals: the leader is in the line-up and is not offered, and 1001 is
  // offered again because it was just removed.
  steps.push_back({"the picker lists the others", [&] {
                     auto* list = Child("PanelMainPartnerMenuFollower", "ListArea/ListPanel/List");
                     return Shown("PanelMainPartnerMenuFollower") && list && list->children().size() == 2;
                   }});
  steps.push_back({"the picker settles", settle(20)});
  steps.push_back({"screenshot follower picker", [&] { return shoot("follower-picker"); }});
  // The row is found by its name label, since its place in the list is not fixed by this test. The
  // name may be only a part of the label, hence find rather than a comparison. If two rows
  // matched, the later one would be pressed.
  steps.push_back({"press the first general's row", [&] {
                     engine::GameObject* row = nullptr;
                     for (auto* r : Child("PanelMainPartnerMenuFollower", "ListArea/ListPanel/List")->children())
                       if (auto* name = r->FindChild("Name");
                           name && name->GetComponent<engine::ui::UILabel>() &&
                           name->GetComponent<engine::ui::UILabel>()->text().find("关羽") != std::string::npos)
                         row = r;
                     // The screen and the interface are taken from run inside the step, not while
                     // the list is being built. The press reports into the same problem list as
                     // the other checks.
                     PressObject(*run.screen, *run.ui, row, "the row of 1001", problems);
                     return true;
                   }});
  steps.push_back({"the follower is back and the picker closed", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && !Shown("PanelMainPartnerMenuFollower") &&
                            net::DynNetObject::ToInt(g->GetObject("followerIds", Value()).AsList()[0]).value_or(0) ==
                                1001;
                   }});
  // The caption and the type image tell this pop-up from the ones raised by levelling or
  // promoting. The earlier pop-up was closed before the slot was pressed, so what is seen here
  // comes from the new follower.
  steps.push_back({"the power pop-up under the follower caption", [&] {
                     auto* image = Child("PopupPowerChange", "TypeImage");
                     auto* sprite = image ? image->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == "lineup_mark", "the follower's type image");
                     check(LabelText("PopupPowerChange", "Caption") == "副将战力",
                           "caption " + LabelText("PopupPowerChange", "Caption"));
                     return Shown("PopupPowerChange");
                   }});
  steps.push_back({"the new follower settles", settle(30)});
  // The sum of the whole road so far, read from the world and not from the client. It must come
  // before the reset, which returns the promotions' materials and coins and sets the grade back.
  steps.push_back({"the world after", [&] {
                     const Value g = WorldGeneral(1003);
                     check(Int(g, "shengPin") == 2, "world grade " + std::to_string(Int(g, "shengPin")));
                     check(Int(g, "starValue") == 30000 + gk::kStarStepFragments[2], "world stars");
                     check(Ints(g, "skillLevels").size() > 2 && Ints(g, "skillLevels")[2] == 2, "world skill level");
                     check(Ints(g, "followerIds") == (std::vector<int32_t>{1001, 0, 0}), "world followers");
                     check(WorldItem(1003) == 100 - gk::kStarStepFragments[2], "fragments spent");
                     // The first promotion takes one piece and the second two, so 10 - 1 - 2
                     // leaves 7. After the reset the count is expected to be 10 again.
                     check(WorldItem(3901) == 10 - 1 - 2, "promotion materials spent");
                     auto account = stack().world->Record(1, devstack::kind::Account);
                     // Without an account record the coins become -1. The check then fails with
                     // that number in its message.
                     const int32_t coins = account ? Int(account.value(), "money") : -1;
                     // Everything on this road that costs coins: the star step, the promotions to
                     // grades 1 and 2, and the skill's rise to level 2. Levelling and the follower
                     // changes are not in the sum, so a charge for them would show up here as a
                     // difference.
                     const int32_t spent = gk::kStarStepCoins[2] + gk::kPromotionCoins[0] + gk::kPromotionCoins[1] +
                                           gk::SkillLevelCoins(2);
                     check(coins == 500000 - spent, "coins " + std::to_string(coins));
                     return true;
                   }});
  // The reset: its refund shown, the word typed, the grades' materials and coins back for a diamond.
  tab(steps, 0, "PromotionPage");
  steps.push_back({"press reset", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return press(kMenu, "PromotionPage/ResetButton");
                   }});
  steps.push_back({"the confirmation with its refund", [&] {
                     auto* items = Child("PanelResetConfirm", "Refund/Cells/Items");
                     return Shown("PanelResetConfirm") && items && items->children().size() == 2;  // 3901, coins
                   }});
  steps.push_back({"the confirmation settles", settle(10)});
  // The price may be only a part of the label, so the number is searched for inside the text. The
  // same rule function gives the diamonds expected to be missing from the account afterwards.
  steps.push_back({"screenshot reset confirmation", [&] {
                     check(LabelText("PanelResetConfirm", "Price").find(std::to_string(gk::ResetDiamonds(3))) !=
                               std::string::npos,
                           "price " + LabelText("PanelResetConfirm", "Price"));
                     return shoot("reset");
                   }});
  // The balance is read just before the confirmation so that the refund can be measured as a
  // difference. The word has to be in the input before the button is pressed.
  steps.push_back({"type the word and confirm", [&] {
                     coinsBeforeReset = Int(stack().world->Record(1, devstack::kind::Account).value(), "money");
                     Child("PanelResetConfirm", "WordInput")->GetComponent<engine::ui::UIInput>()->SetText("OK");
                     return press("PanelResetConfirm", "ConfirmButton");
                   }});
  // Three things are awaited together: the client's grade is back at 0, the confirmation is closed
  // and the rewards are shown. The fallback of -1 keeps a missing grade from looking like grade 0.
  steps.push_back({"the reset arrives", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && g->GetInt("shengPin", -1) == 0 && !Shown("PanelResetConfirm") &&
                            Shown("PanelGetRewardsShow");
                   }});
  // The refund covers the two promotions only: the three pieces of 3901 and the coins of both
  // grades. The coins for the star step and the skill level are not part of the expected sum. Of
  // the 10 diamonds, which nothing before has touched, the price of the reset is gone.
  steps.push_back({"the world after the reset", [&] {
                     const Value account = stack().world->Record(1, devstack::kind::Account).value();
                     check(Int(WorldGeneral(1003), "shengPin") == 0, "world grade after the reset");
                     check(WorldItem(3901) == 10, "materials back " + std::to_string(WorldItem(3901)));
                     check(Int(account, "money") == coinsBeforeReset + gk::kPromotionCoins[0] + gk::kPromotionCoins[1],
                           "coins back " + std::to_string(Int(account, "money")));
                     check(Int(account, "gmoney") == 10 - gk::ResetDiamonds(3), "diamonds paid");
                     return true;
                   }});
  steps.push_back({"the refund shown", settle(40)});
  steps.push_back({"screenshot refund", [&] { return shoot("refund"); }});
  steps.push_back({"close the rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"close the menu", [&] { return press(kMenu, "CloseButton"); }});
  steps.push_back({"menu closed", [&] { return !Shown(kMenu); }});
  steps.push_back({"the main screen back", settle(10)});
  // The last look is at the main screen: its coin label has to follow the changes made in the
  // menu, the refund among them, without a new login.
  steps.push_back({"the main screen's coins", [&] {
                     auto account = stack().world->Record(1, devstack::kind::Account);
                     const std::string coins = account ? std::to_string(Int(account.value(), "money")) : "";
                     check(LabelText("MainCityPanel", "ResourceBar/Coins") == coins,
                           "coins label " + LabelText("MainCityPanel", "ResourceBar/Coins"));
                     return true;
                   }});
  // The player takes the list over by move, so steps must not be used after this line. The
  // variables the steps refer to stay alive until the end of the test, which is after the run.
  Player player(std::move(steps));

  // This road is the longest in the file and sets its own time limit; the other tests keep the
  // default one.
  run.timeoutSeconds = 120;
  // The capture has to exist before the run starts, since the check at the end goes through the
  // lines logged during it.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  // The problems noted by the steps become test failures only here. One run can therefore report
  // several wrong labels, not just the first.
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  // One for each Shoot of the road: promotion, level, stars, star-result, weapon-show, skills,
  // followers, follower-picker, reset and refund. The weapon show counts once, because its steps
  // are added for grade 1 only. A new screenshot step means raising this number.
  EXPECT_EQ(saved.size(), 10u);
  for (const auto& file : saved) std::cout << "screenshot " << file << "\n";
  // No template of the menu fails; the panels it asks for by name that later features bring are not counted.
  const std::string_view later[] = {"OneItemCell", "TutorialGuide", "BattleServer",
                                    "BattleField", "PanelChat",     "PanelMainChatBar"};
  // Only error lines that speak of a template are looked at, and a line that contains one of the
  // names listed above is passed over. The names are matched anywhere in the text.
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && line.text.find("template") != std::string::npos &&
        std::none_of(std::begin(later), std::end(later),
                     [&](std::string_view name) { return line.text.find(name) != std::string::npos; }))
      ADD_FAILURE() << line.text;
}

}  // namespace

// The skill page on the manual clock: points short of full count down, refill alone and open the skill check,
// whose marks follow without a reply; a point spent starts the stack's wait.
class GeneralMenuClockRoadTest : public GeneralsRoadFixture {
 protected:
  // Start of the manual clock in Unix seconds. The times in the account and in the expected world
  // are written relative to it, so the countdowns come out the same on every run.
  static constexpr int64_t kStart = 1'800'000'000;
  void Arrange(devstack::LocalStackOptions& options) override {
    // Entry 14 of values holds the skill points and entry 15 of times the moment the next one
    // comes. With 19 points and a moment 75 seconds after the start, the page has to read 19 and
    // 01:15.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":30,"money":500000,"values":{"14":19},"times":{"15":)" + std::to_string(kStart + 75) + "}}");
    options.starter.records.emplace_back(devstack::kind::Partner,
                                         net::JsonCodec::Decode(R"({"partnerId":1003,"level":10})"));
    options.starter.records.emplace_back(devstack::kind::Chapter,
                                         net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
    // The stack gets the same clock object that the test advances, so its idea of the time moves
    // with the steps. The member has its value by now, because it is set when the fixture is
    // constructed.
    options.clock = clock_;
  }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
};

TEST_F(GeneralMenuClockRoadTest, SkillPointsRefillAloneAndTheMenuFollows) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto line = [] { return LabelText(kMenu, "SkillPage/SkillPoints"); };
  // Asks for the object's own switch, not whether it is visible on screen. A mark under a hidden
  // parent would still count as shown.
  auto shown = [](std::string_view path) {
    auto* o = Child(kMenu, path);
    return o && o->activeSelf();
  };
  // Start of the line when the points are full. What follows the bracketed code is not compared,
  // but the step that uses this also requires that no countdown in parentheses is left.
  const std::string full = "20[FBC9A6]";

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  steps.push_back({"press the skill tab", [&] { return tools.PressAt(kMenu, "Tabs/Tab3"); }});
  steps.push_back({"the skill page settles", tools.Settle(20)});
  // One point short of 20: the wait is shown and the skill tab carries no mark. This is the state
  // against which the later appearance of the mark means something.
  steps.push_back({"19 points and the wait", [&] {
                     check(line() == "19[FBC9A6](01:15)", "points line " + line());
                     check(!shown("Tabs/Tab3/TabHint3"), "a skill mark with points short of full");
                     return true;
                   }});
  // 60 of the 75 seconds pass, so the next step expects 00:15 and still 19 points. The label must
  // follow the clock alone, as nothing is pressed in between.
  steps.push_back({"a minute on", [&] {
                     clock_->AdvanceSeconds(60);
                     return true;
                   }});
  steps.push_back({"the wait counts down", [&] { return line() == "19[FBC9A6](00:15)"; }});
  // The remaining 15 seconds bring the clock to the start plus 75, exactly the moment stored in
  // the account. It stays there for the rest of the test.
  steps.push_back({"the point comes", [&] {
                     clock_->AdvanceSeconds(15);
                     return true;
                   }});
  steps.push_back({"full", [&] { return line().rfind(full, 0) == 0 && line().find('(') == std::string::npos; }});
  // Both marks are awaited, on the tab and on the first row, which is the leader's. An empty list
  // gives no dot and keeps the step waiting instead of reading a row that is not there.
  steps.push_back({"the skill mark and the row's dot follow", [&] {
                     auto* list = Child(kMenu, "ListArea/ListPanel/List");
                     auto* dot = list && !list->children().empty() ? list->children()[0]->FindChild("Hint") : nullptr;
                     return shown("Tabs/Tab3/TabHint3") && dot && dot->activeSelf();
                   }});
  steps.push_back({"screenshot skill points", [&] { return tools.Shoot("skill-points"); }});
  steps.push_back({"press skill up", [&] { return tools.PressAt(kMenu, "SkillPage/SkillUpButton"); }});
  // Spending a point from the full 20 leaves 19 and starts a fresh wait of 300 seconds. The manual
  // clock stands still, so the line keeps reading exactly 05:00 however long the reply takes.
  steps.push_back({"a point spent and the stack's wait", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return line() == "19[FBC9A6](05:00)";
                   }});
  // The world must hold the same numbers the page shows. The next point is due at the present
  // moment, the start plus 75, plus the 300 seconds of the wait, and the third skill has risen to
  // level 2.
  steps.push_back({"the world after", OnStack([&] {
                     return Nested(WorldAccount(), "values", "14") == 19 &&
                            Nested(WorldAccount(), "times", "15") == kStart + 75 + 300 &&
                            Ints(WorldGeneral(1003), "skillLevels").size() > 2 &&
                            Ints(WorldGeneral(1003), "skillLevels")[2] == 2;
                   })});
  // Held, the row's rise goes on every half second; let go, it stops (the tap of the release adds one more).
  auto worldLevel = [&] {
    // The third skill's level in the world, or -1 when the list is too short. With -1 the wait for
    // level 4 goes on, so a missing list is not taken for a rise.
    const auto levels = Ints(WorldGeneral(1003), "skillLevels");
    return levels.size() > 2 ? levels[2] : -1;
  };
  // Measures real time with the steady clock, because the manual clock does not move by itself.
  // The start is taken on the first call of the step and not when the list is built; otherwise the
  // time spent on earlier steps would count and the wait could be over at once.
  auto waitSeconds = [](double seconds) {
    return [seconds, start = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
      if (!start) start = std::chrono::steady_clock::now();
      return std::chrono::steady_clock::now() - *start >= std::chrono::duration<double>(seconds);
    };
  };
  // Written twice: on letting go, and again after the last replies have come in. The later value
  // is the one the final comparison uses.
  int32_t released = 0;
  // The press is left down, so the button counts as held through the following steps until
  // tools.Release is called.
  steps.push_back({"hold the row's rise", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return tools.PressObjectAt(
                         Child(kMenu, "SkillPage/SkillArea/SkillRows/OnePartnerSkill2/UpgradeBlock/UpgradeButton"),
                         "the row's rise", /*release=*/false);
                   }});
  // The skill stands at 2 when the hold begins, and a single rise would bring it only to 3.
  // Reaching 4 shows that holding the button repeats the rise.
  steps.push_back({"it goes on rising while held", OnStack([&] { return worldLevel() >= 4; })});
  steps.push_back({"let go", [&] {
                     tools.Release();
                     released = worldLevel();
                     return true;
                   }});
  // Replies still on their way and the extra rise from the tap of the release may arrive after
  // letting go. Reading the final level before this pause would make the last comparison fail for
  // a rise that is expected.
  steps.push_back({"the last replies come", waitSeconds(1.5)});
  steps.push_back({"the level after the release", [&] {
                     released = worldLevel();
                     return true;
                   }});
  // A rise that went on would come every half second, so 1.5 seconds leave room for about three of
  // them. The level must not have changed at the end.
  steps.push_back({"a while on", waitSeconds(1.5)});
  steps.push_back({"no more rises", [&] {
                     check(worldLevel() == released, "the rise went on after the release: " + std::to_string(released) +
                                                         " then " + std::to_string(worldLevel()));
                     return true;
                   }});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  // The road is played while the arguments are being evaluated, so the helper starts its checks
  // with a finished run. It takes the place of the list of checks written out at the end of the
  // first test.
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kMenu});
}

// The star cap: the three star skills' tabs in place of the star-up button, one level and then as far as paid.
class GeneralMenuStarSkillRoadTest : public GeneralsRoadFixture {
 protected:
  // A star value of 70000 puts the leader at the cap, where the star skills appear. The 100 pieces
  // of item 1003, which paid for a star step in the first test, are the shards for the star skills
  // here.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":40,"money":200000})");
    auto add = [&](std::string_view kind, Value record) { options.starter.records.emplace_back(kind, record); };
    add(devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":1003,"starValue":70000})"));
    add(devstack::kind::Chapter, net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
    add(devstack::kind::Item, devstack::Table({{"itemId", Value(1003)}, {"count", Value(100)}}));
  }
};

TEST_F(GeneralMenuStarSkillRoadTest, TheStarSkillTabsRaiseTheChosenSkillOnTheStack) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // The whole text of a star skill's tab: the skill's name, a line break and its level, as in the
  // comparisons below. The tabs count from 0.
  auto tabName = [](int k) { return LabelText(kMenu, "StarPage/StarSkills/Tabs/Tab" + std::to_string(k) + "/Name"); };
  // The star skills are the last three of the general's skills (the tables are read once the client has them).
  auto skillName = [](size_t k) {
    // With six skills the start is 6 - 3, so k of 0, 1 and 2 picks entries 3, 4 and 5. A list
    // shorter than three is answered with a fixed text first, because the unsigned subtraction
    // would otherwise wrap round to a huge index.
    const std::vector<int32_t> skills =
        app::QoMain::gGlobal().GetCsvIntList("ST_Char", "1003", "skills").value_or(std::vector<int32_t>{});
    if (skills.size() < 3) return std::string("<no star skills>");
    return app::QoMain::gGlobal().GetCsvString("ST_Skill", std::to_string(skills[skills.size() - 3 + k]), "name");
  };
  // The second star skill: the fifth of the general's six levels.
  auto level = [](const std::vector<int32_t>& levels) { return levels.size() == 6 ? levels[4] : -1; };
  int32_t coinsBefore = 0;

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  steps.push_back({"press the star tab", [&] { return tools.PressAt(kMenu, "Tabs/Tab2"); }});
  steps.push_back({"the star page settles", tools.Settle(30)});
  // At the cap the block of star skills is visible and the star-up button is switched off. All
  // three tabs must start at level 1, which is also the base of the cost sums later on.
  steps.push_back({"the star skills in place of the star-up button", [&] {
                     auto* block = Child(kMenu, "StarPage/StarSkills");
                     auto* starUp = Child(kMenu, "StarPage/StarUpButton");
                     check(block && block->activeInHierarchy(), "no star skills at the cap");
                     check(starUp && !starUp->activeSelf(), "the star-up button at the cap");
                     for (int k = 0; k < 3; ++k)
                       check(tabName(k) == skillName(static_cast<size_t>(k)) + "\nLv.1", "tab " + tabName(k));
                     return true;
                   }});
  steps.push_back({"screenshot star skills", [&] { return tools.Shoot("star-skills"); }});
  steps.push_back({"choose the second", [&] { return tools.PressAt(kMenu, "StarPage/StarSkills/Tabs/Tab1"); }});
  steps.push_back({"chosen", tools.Settle(5)});
  // The info is shown only while the mark is held, so the press leaves the pointer down. The
  // release comes after the screenshot, and the info must then go away by itself.
  steps.push_back({"hold the second's mark", [&] {
                     return tools.PressObjectAt(Child(kMenu, "StarPage/StarSkills/Tabs/Tab1/Info"), "the info mark",
                                                /*release=*/false);
                   }});
  steps.push_back({"its info while held", [&] { return Shown("PopupStarSkillInfo"); }});
  steps.push_back({"screenshot star skill info", [&] { return tools.Shoot("star-skill-info"); }});
  steps.push_back({"let go", [&] { return tools.Release(); }});
  steps.push_back({"the info gone", [&] { return !Shown("PopupStarSkillInfo"); }});
  // The balance is read in the same step as the press, so the difference afterwards is the price
  // of this one level.
  steps.push_back({"press one level", [&] {
                     coinsBefore = WorldAccount("money");
                     return tools.PressAt(kMenu, "StarPage/StarSkills/StarSkillUp");
                   }});
  steps.push_back({"the level arrives", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && level(Ints(g->GetObject("skillLevels", Value()))) == 2;
                   }});
  steps.push_back({"the tab shows it", [&] { return tabName(1) == skillName(1) + "\nLv.2"; }});
  // The rule functions take the level the skill rises from: the step from 1 to 2 costs
  // StarSkillCoins(1) and StarSkillShards(1). The tab chosen earlier decides which skill pays off
  // here, the second of the three.
  steps.push_back({"the world after one level", [&] {
                     check(level(Ints(WorldGeneral(1003), "skillLevels")) == 2, "world level");
                     check(WorldAccount("money") == coinsBefore - game::rules::StarSkillCoins(1), "coins");
                     check(WorldItem(1003) == 100 - game::rules::StarSkillShards(1), "shards");
                     return true;
                   }});
  steps.push_back({"press as far as paid", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return tools.PressAt(kMenu, "StarPage/StarSkills/StarSkillUpAll");
                   }});
  // How far the skill gets depends on the coins and shards left, so any level above 2 is accepted
  // here.
  steps.push_back({"more levels arrive", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && level(Ints(g->GetObject("skillLevels", Value()))) > 2;
                   }});
  // The shards are added up from level 1, since the 100 at the start also paid for the single
  // step. Reaching level 4, for example, means 100 less the prices from 1, 2 and 3. The client is
  // compared as well, so the step waits until its copy has caught up with the world.
  steps.push_back({"the world and the client agree", OnStack([&] {
                     const int32_t reached = level(Ints(WorldGeneral(1003), "skillLevels"));
                     int32_t shards = 0;
                     for (int32_t from = 1; from < reached; ++from) shards += game::rules::StarSkillShards(from);
                     return reached == level(Ints(ClientGeneral(1003)->GetObject("skillLevels", Value()))) &&
                            WorldItem(1003) == 100 - shards;
                   })});
  steps.push_back({"the end settles", tools.Settle(20)});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kMenu});
}

// The menu's side panels from its buttons: the general's details with its card and skill rows, its skills and its
// look by mode, and from level 60 the heads of every owned general over the hidden main city.
class GeneralMenuSidePanelsRoadTest : public GeneralsRoadFixture {
 protected:
  // Adds one general, 1001. The leader 1003 is read by the steps without being added here, and the
  // two together are the heads counted on the high-level panel.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":60})");
    options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
  }
};

TEST_F(GeneralMenuSidePanelsRoadTest, TheSideButtonsOpenTheDetailsTheSkillsTheLookAndTheHighLevelHeads) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto charName = [](int32_t id) { return app::QoMain::gGlobal().GetCsvString("ST_Char", std::to_string(id), "name"); };
  // The shown children of a grid of cells.
  auto shownCells = [](std::string_view panel, std::string_view grid) {
    // Counts only the children that are switched on, as a grid may hold cells that are not in use.
    // A missing panel or grid gives 0, so the function can also be polled before the panel is
    // open.
    int count = 0;
    if (auto* g = Child(panel, grid))
      for (auto* c : g->children()) count += c->activeSelf() ? 1 : 0;
    return count;
  };
  constexpr std::string_view kExtra = "PanelPartnerExtraView", kSub = "PanelPartnerSubMenu",
                             kHigh = "PanelPartnerHighLevel";

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  steps.push_back({"press details", [&] { return tools.PressAt(kMenu, "SideButtons/ExtraViewButton"); }});
  steps.push_back({"the details shown", [&] { return Shown(kExtra); }});
  steps.push_back({"the details settle", tools.Settle(20)});
  // The card holder must have exactly one child, which would catch a second card built on top of
  // the first. The name is compared with the character table and the hit points with the world's
  // record.
  steps.push_back({"the card, attributes and skills of the leader", [&] {
                     auto* card = Child(kExtra, "CardArea/Card");
                     check(card && card->children().size() == 1, "no card");
                     check(LabelText(kExtra, "CardArea/Card/OneGeneralCard/Name") == charName(1003),
                           "card name " + LabelText(kExtra, "CardArea/Card/OneGeneralCard/Name"));
                     check(LabelText(kExtra, "Stats/Stat1") == std::to_string(Int(WorldGeneral(1003), "stat1")),
                           "hit points " + LabelText(kExtra, "Stats/Stat1"));
                     check(shownCells(kExtra, "SkillArea/Skills") >= 2, "skill rows");
                     return true;
                   }});
  steps.push_back({"screenshot details", [&] { return tools.Shoot("side-details"); }});
  steps.push_back({"close the details", [&] { return tools.PressAt(kExtra, "CloseButton"); }});
  // The press is tried only once the details are gone, because && stops at the first false. The
  // same form joins closing and pressing in the later side panel steps.
  steps.push_back(
      {"press skills", [&] { return !Shown(kExtra) && tools.PressAt(kMenu, "SideButtons/SubMenuButton0"); }});
  // The skills and the look use one and the same panel in two modes. The title is what tells them
  // apart, so being shown is not enough for either step.
  steps.push_back({"the skills", [&] {
                     return Shown(kSub) &&
                            LabelText(kSub, "Title") == app::QoMain::gGlobal().GetMsg("MSG_PARTNER_SUBMENU_0");
                   }});
  steps.push_back({"the skills settle", tools.Settle(20)});
  steps.push_back({"the head and the skill rows", [&] {
                     // The leader goes by the player's name, in its grade's colour.
                     const std::string head = LabelText(kSub, "CellArea/Head/OneGeneralHead/Name");
                     // The name is searched for inside the label, which may hold more than the
                     // name. If the account has no nickName the search is for a question mark.
                     check(head.find(ClientAccount()->GetString("nickName", "?")) != std::string::npos,
                           "head name " + head);
                     check(shownCells(kSub, "CellArea/Skills") >= 2, "skill rows");
                     return true;
                   }});
  steps.push_back({"screenshot skills", [&] { return tools.Shoot("side-skills"); }});
  steps.push_back({"close the skills", [&] { return tools.PressAt(kSub, "CloseButton"); }});
  steps.push_back({"press look", [&] { return !Shown(kSub) && tools.PressAt(kMenu, "SideButtons/SubMenuButton1"); }});
  steps.push_back({"the look with the model", [&] {
                     auto* slot = Child(kSub, "ModelArea/Slot/OneGeneralSlot/ModelHolder");
                     return Shown(kSub) && slot && !slot->children().empty() &&
                            LabelText(kSub, "Title") == app::QoMain::gGlobal().GetMsg("MSG_PARTNER_SUBMENU_1");
                   }});
  steps.push_back({"the look settles", tools.Settle(20)});
  steps.push_back({"screenshot look", [&] { return tools.Shoot("side-look"); }});
  steps.push_back({"close the look", [&] { return tools.PressAt(kSub, "CloseButton"); }});
  steps.push_back(
      {"press high level", [&] { return !Shown(kSub) && tools.PressAt(kMenu, "SideButtons/HighLevelButton"); }});
  // The heads of the leader and of 1001. The number is tested together with the panel being shown,
  // so the step waits for the cells and not just for the panel.
  steps.push_back(
      {"the heads of both generals", [&] { return Shown(kHigh) && shownCells(kHigh, "HeadArea/Heads") == 2; }});
  steps.push_back({"the heads settle", tools.Settle(20)});
  steps.push_back({"screenshot high level", [&] { return tools.Shoot("side-high-level"); }});
  steps.push_back({"close high level", [&] { return tools.PressAt(kHigh, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kHigh); }});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kMenu, kExtra, kSub, kHigh});
}

// The weapon looks of the leader, who carries a weapon: its eight stages from the menu's weapon button, the current
// one marked and the chosen one on the model; the leader's title weapons from there.
class GeneralMenuWeaponRoadTest : public GeneralsRoadFixture {
 protected:
  // The leader starts at grade 2, so the weapon exists from the start and no activation has to be
  // played before the stages can be read.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30})");
    options.starter.records.emplace_back(devstack::kind::Partner,
                                         net::JsonCodec::Decode(R"({"partnerId":1003,"shengPin":2})"));
  }
};

TEST_F(GeneralMenuWeaponRoadTest, TheWeaponButtonShowsTheStagesAndTheTitleWeapons) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // The labels are compared with the message table by key, so a change of wording in the table
  // does not touch the test.
  auto msg = [](const std::string& key) { return app::QoMain::gGlobal().GetMsg(key); };
  auto stage = [](int i) { return LabelText(kWeapon, "Stages/Stage" + std::to_string(i) + "/Label"); };
  // An effect placed under an object, by the start of its name.
  auto under = [](std::string_view panel, std::string_view path, std::string_view effect) {
    // Compares the start of the name only. This is exact enough for the numbered looks and
    // pedestals: there are eight, so no number is the beginning of another, as 1 would be of 10.
    if (auto* o = Child(panel, path))
      for (auto* c : o->children())
        if (c->name().rfind(effect, 0) == 0) return true;
    return false;
  };

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  steps.push_back({"his weapon button", [&] {
                     auto* button = Child(kMenu, "ModelArea/WeaponButtonHolder");
                     return button && button->activeSelf();
                   }});
  steps.push_back(
      {"press the weapon", [&] { return tools.PressAt(kMenu, "ModelArea/WeaponButtonHolder/WeaponButton"); }});
  steps.push_back({"the stages shown", [&] { return Shown(kWeapon); }});
  steps.push_back({"the stages settle", tools.Settle(30)});
  // The slot's number is not the grade: grade 2 marks slot 1 here, and the activation test ends on
  // slot 1 already at grade 1. Slots before the current one read as reached, and those after it
  // show the text for their own number.
  steps.push_back({"grade 2 is the second stage", [&] {
                     check(stage(0) == msg("MSG_PARTNER_WEAPON_REACHED"), "stage 0 " + stage(0));
                     check(stage(1) == msg("MSG_PARTNER_WEAPON_CURRENT"), "stage 1 " + stage(1));
                     check(stage(2) == msg("MSG_PARTNER_WEAPON_ACTIVE_2"), "stage 2 " + stage(2));
                     // The slots count from 0 and the effects from 1, so Stage4 carries wuqi-gun5
                     // and weapon_pedestal5. Each slot needs both its look and its pedestal.
                     for (int i = 0; i < 8; ++i) {
                       const std::string slot = "Stages/Stage" + std::to_string(i);
                       check(under(kWeapon, slot, "wuqi-gun" + std::to_string(i + 1)), "no look on " + slot);
                       check(under(kWeapon, slot, "weapon_pedestal" + std::to_string(i + 1)), "no pedestal on " + slot);
                     }
                     check(under(kWeapon, "Stages/Stage1", "xuanzhongkuang"), "the current stage is not chosen");
                     auto* holder = Child(kWeapon, "ModelArea/ModelHolder");
                     check(holder && holder->children().size() == 1, "no model");
                     return true;
                   }});
  steps.push_back({"screenshot weapon stages", [&] { return tools.Shoot("weapon-stages"); }});
  steps.push_back({"the close opens after a second", tools.Settle(60)});
  // Stage4 lies beyond the current slot 1. It can still be chosen for a look, without being owned.
  steps.push_back({"choose a stage not reached", [&] { return tools.PressAt(kWeapon, "Stages/Stage4"); }});
  // The frame must have moved to the chosen slot, and the holder must still have exactly one
  // child. A look that was added instead of replacing the one before would leave two.
  steps.push_back({"its look on the model", [&] {
                     auto* holder = Child(kWeapon, "ModelArea/ModelHolder");
                     return under(kWeapon, "Stages/Stage4", "xuanzhongkuang") && holder &&
                            holder->children().size() == 1;
                   }});
  steps.push_back({"press the title weapons", [&] { return tools.PressAt(kWeapon, "TitleButton"); }});
  steps.push_back({"the title weapons", [&] { return Shown(kTitles); }});
  steps.push_back({"the title weapons settle", tools.Settle(20)});
  // The three slots count from 0 and their messages from 1. A leader without a title still stands
  // there as a model.
  steps.push_back({"three slots and the leader without a title", [&] {
                     for (int i = 0; i < 3; ++i)
                       check(LabelText(kTitles, "Slots/Slot" + std::to_string(i) + "/Label") ==
                                 msg("MSG_PARTNER_WANZHE_WEAPON_ACTIVE_" + std::to_string(i + 1)),
                             "slot " + std::to_string(i));
                     auto* holder = Child(kTitles, "ModelArea/ModelHolder");
                     check(holder && holder->children().size() == 1, "no leader model");
                     return true;
                   }});
  steps.push_back({"screenshot title weapons", [&] { return tools.Shoot("title-weapons"); }});
  steps.push_back({"close the title weapons", [&] { return tools.PressAt(kTitles, "CloseButton"); }});
  // The title weapons were opened from the stages, so they are closed first. The stages' button is
  // pressed only when the upper panel is gone.
  steps.push_back({"close the stages", [&] { return !Shown(kTitles) && tools.PressAt(kWeapon, "CloseButton"); }});
  steps.push_back({"both closed", [&] { return !Shown(kWeapon); }});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kMenu, kWeapon, kTitles});
}

// A promotion that opens the next weapon stage: the weapon button then plays that stage's activation once, the
// marker sliding from the stage before to the new one, the landing and the burst, and the new stage current.
class GeneralMenuWeaponActivationRoadTest : public GeneralsRoadFixture {
 protected:
  // The leader's record names no grade, so the promotion in this test is the step to grade 1,
  // which brings the weapon. Coins, materials and the campaign stage allow the promotion, and 1001
  // is there to be seen as a newly gained general.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"money":500000})");
    options.starter.records.emplace_back(devstack::kind::Partner, net::JsonCodec::Decode(R"({"partnerId":1003})"));
    options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(1001));
    options.starter.records.emplace_back(devstack::kind::Chapter,
                                         net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
    for (auto [item, count] : {std::pair{3901, 10}, {3902, 10}})
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
  }
};

TEST_F(GeneralMenuWeaponActivationRoadTest, APromotionToANewStagePlaysItsActivationOnce) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto msg = [](const std::string& key) { return app::QoMain::gGlobal().GetMsg(key); };
  auto stage = [](int i) { return LabelText(kWeapon, "Stages/Stage" + std::to_string(i) + "/Label"); };
  // The grade whose weapon stage has still to be shown. 0 means nothing is waiting, and -1 stands
  // for a value that was never set, so the two can be told apart in a failure message.
  auto pending = [] { return app::QoMain::gGlobal().GetInt("pendingWeaponGrade", -1); };
  // Tells under which slot the marker hangs in the object tree. That is not its place on the
  // screen: it already belongs to the new slot while it is still sliding there.
  auto markerUnder = [](int i) {
    auto* slot = Child(kWeapon, "Stages/Stage" + std::to_string(i));
    return slot && slot->FindChild("fx_bone_light") != nullptr;
  };

  auto newMark = [] {
    auto* mark = Child(kMenu, "ModelArea/NewMark");
    return mark && mark->activeInHierarchy();
  };
  // Finds a row by the general's id, independent of the order of the list. Null means the row is
  // not there, which the first step below uses to wait for the list.
  auto row = [](int32_t id) -> engine::GameObject* {
    if (auto* list = Child(kMenu, "ListArea/ListPanel/List"))
      for (auto* r : list->children())
        if (auto* b = r->GetComponent<ui::QoScirptBehaviour>(); b && b->GetInt("generalId") == id) return r;
    return nullptr;
  };

  std::vector<Step> steps;
  OpenMenuFromMainScreen(steps, tools);
  // The server switches the new marks on; the first leader is seen from the start, a general gained later is not.
  steps.push_back({"the leader is no news", [&] {
                     check(!newMark(), "the leader carries the new mark");
                     return row(1001) != nullptr;
                   }});
  steps.push_back({"press the general gained later", [&] { return tools.PressObjectAt(row(1001), "his row"); }});
  steps.push_back({"he is news", [&] { return newMark(); }});
  steps.push_back({"screenshot the new mark", [&] { return tools.Shoot("menu-new-mark"); }});
  // The promotion page works on the general being displayed, so the leader has to be chosen again
  // before promoting. The mark disappearing shows that the choice has taken effect.
  steps.push_back({"back to the leader", [&] { return tools.PressObjectAt(row(1003), "the leader's row"); }});
  steps.push_back({"the leader shown again", [&] { return !newMark(); }});
  steps.push_back({"the leader settles", tools.Settle(20)});
  steps.push_back({"press the promotion tab", [&] { return tools.PressAt(kMenu, "Tabs/Tab0"); }});
  steps.push_back({"the promotion page settles", tools.Settle(30)});
  steps.push_back({"press promote", [&] { return tools.PressAt(kMenu, "PromotionPage/PromoteButton"); }});
  steps.push_back({"grade 1 arrives", [&] {
                     auto* g = ClientGeneral(1003);
                     return g && g->GetInt("shengPin", 0) == 1;
                   }});
  // The promotion only notes the grade. The activation itself is played when the stages are
  // opened, so the value must still be 1 at this point.
  steps.push_back({"grade 1 waits for its weapon stage", [&] {
                     check(pending() == 1, "pending weapon grade " + std::to_string(pending()));
                     return true;
                   }});
  steps.push_back({"promotion settles", tools.Settle(60)});
  WeaponShowSteps(steps, tools);
  steps.push_back(
      {"press the weapon", [&] { return tools.PressAt(kMenu, "ModelArea/WeaponButtonHolder/WeaponButton"); }});
  steps.push_back({"the stages shown", [&] { return Shown(kWeapon); }});
  // For a moment the panel shows the state before the promotion: slot 0 current and slot 1 not yet
  // active, although the grade is already 1. These checks belong right after the panel appears,
  // before the marker lands and the labels change.
  steps.push_back({"it opens on the stage before, the marker leaving for the new one", [&] {
                     check(stage(0) == msg("MSG_PARTNER_WEAPON_CURRENT"), "stage 0 " + stage(0));
                     check(stage(1) == msg("MSG_PARTNER_WEAPON_ACTIVE_1"), "stage 1 " + stage(1));
                     check(markerUnder(1), "the marker is not on its way to stage 1");
                     return true;
                   }});
  // The landing effect is polled for directly after the start, with no settling before it, and the
  // picture is taken while it is there.
  steps.push_back({"the landing on the new stage", [&] {
                     auto* slot = Child(kWeapon, "Stages/Stage1");
                     return slot && slot->FindChild("fx_rise") != nullptr;
                   }});
  steps.push_back({"screenshot the activation", [&] { return tools.Shoot("weapon-activation"); }});
  steps.push_back(
      {"the burst, then the new stage current", [&] { return stage(1) == msg("MSG_PARTNER_WEAPON_CURRENT"); }});
  // The burst hangs under the panel itself, not under a slot. The waiting grade is back at 0, and
  // this is what keeps the next opening from playing the activation again.
  steps.push_back({"once", [&] {
                     check(PanelObject(kWeapon)->FindChild("fx_burst") != nullptr, "no burst");
                     check(stage(0) == msg("MSG_PARTNER_WEAPON_REACHED"), "stage 0 " + stage(0));
                     check(markerUnder(1), "the marker is not on stage 1");
                     check(pending() == 0, "pending weapon grade " + std::to_string(pending()));
                     return true;
                   }});
  // The wait is longer than the 70 frames of the second opening, since the activation has to run
  // out before the close button works.
  steps.push_back({"the close opens", tools.Settle(150)});
  steps.push_back({"close the stages", [&] { return tools.PressAt(kWeapon, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kWeapon); }});
  steps.push_back(
      {"press the weapon again", [&] { return tools.PressAt(kMenu, "ModelArea/WeaponButtonHolder/WeaponButton"); }});
  // Returns false until the panel is shown and then checks at once. Slot 1 must be current from
  // the beginning and have no landing effect, which is the difference from the first opening.
  steps.push_back({"no second activation", [&] {
                     if (!Shown(kWeapon)) return false;
                     check(stage(1) == msg("MSG_PARTNER_WEAPON_CURRENT"), "stage 1 " + stage(1));
                     check(Child(kWeapon, "Stages/Stage1") && !Child(kWeapon, "Stages/Stage1")->FindChild("fx_rise"),
                           "a second landing");
                     return true;
                   }});
  steps.push_back({"the close opens again", tools.Settle(70)});
  steps.push_back({"close once more", [&] { return tools.PressAt(kWeapon, "CloseButton"); }});
  steps.push_back({"closed again", [&] { return !Shown(kWeapon); }});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, player), player, log, tools, {kMenu, kWeapon});
}
