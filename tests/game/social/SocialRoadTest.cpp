// The mailbox, the rankings, the hall of fame and another player's detail from login against the local stack: the
// starter mails in their order, a claim given once and kept on the stack, an opened unread mail left unclaimed, a
// deleted mail gone on both sides; the rankings' first page and its load-more; the hall of fame's figures; the
// detail of a second player. Screenshots of each.
#include <string>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "devstack/CountryWar.h"
#include "devstack/GameWorld.h"
#include "devstack/LocalStack.h"
#include "devstack/PvpCommands.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace roadtest;

constexpr std::string_view kMail = "PanelMail", kRanking = "PanelRanking", kGlory = "PanelGloryThrone";

// Gives the tests the stack's side of a comparison: what the client shows is held against what the
// stack has stored for the same player. The player is found by login name, and the id is 0 when
// the stack does not know them.
class SocialRoadTest : public RoadFixture {
 protected:
  std::string ShotsFolder() const override { return "social"; }
  int64_t Own() { return stack().world->FindPlayer(boot::PlatformSdkBridge::loginName).value_or(0); }
  // A null value means either that the mail is gone or that the records could not be read, so a
  // test for a deleted mail should also see that another one is still there.
  core::Value StackMail(int id) {
    auto mails = stack().world->Records(Own(), "Mail");
    if (mails)
      for (const core::Value& m : mails.value())
        if (IntOf(m, "mailId") == id) return m;
    return core::Value();
  }
};

// Inactive and destroyed rows are left out, and a panel whose grid is not found gives an empty
// list. Rows come in child order, which need not be their order on screen. The rankings' load-more
// row counts as a row.
std::vector<engine::GameObject*> Rows(std::string_view panel) {
  std::vector<engine::GameObject*> out;
  if (auto* grid = Child(panel, "Rows/Grid"))
    for (auto* row : grid->children())
      if (!engine::IsDestroyed(row) && row->activeSelf()) out.push_back(row);
  return out;
}
// The mailbox's row of a mail.
engine::GameObject* MailRow(int id) {
  // The mail behind a row is read from the row's script, through its "record" value. Rows without
  // a script or a record are passed over, and the default 0 matches none of the mail ids used
  // here, 1 to 3.
  for (auto* row : Rows(kMail)) {
    auto* b = row->GetComponent<ui::QoScirptBehaviour>();
    auto value = b && b->instanceHelper() ? b->instanceHelper()->instance()->Call("record", {}, ui::ArgKind::Object)
                                          : core::Result<core::Value>(core::Value());
    auto* r = value ? net::AsRecord(value.value()) : nullptr;
    if (r && r->GetInt("mailId", 0) == id) return row;
  }
  return nullptr;
}
std::vector<int> MailOrder() {
  // Sorted by height with the highest first, as y grows upwards, which gives the order the player
  // sees. The ids are then found by comparing each row with MailRow(1) to MailRow(3), so a mail
  // with another id would not appear in the result.
  auto rows = Rows(kMail);
  std::stable_sort(rows.begin(), rows.end(),
                   [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; });
  std::vector<int> ids;
  for (auto* row : rows)
    for (int id = 1; id <= 3; ++id)
      if (MailRow(id) == row) ids.push_back(id);
  return ids;
}
net::DynNetObject* ClientMail(int id) {
  // The map is keyed by 64-bit integers. The returned pointer does not own the record, so the
  // steps look it up anew and do not keep it while a reply may replace or delete the mail.
  core::Value map = app::QoMain::gGlobal().GetObject("MailMap", core::Value());
  const core::Value* entry = map.IsMap() ? map.AsMap().Get(int64_t{id}) : nullptr;
  return entry ? net::AsRecord(*entry) : nullptr;
}

TEST_F(SocialRoadTest, MailRankingsHallOfFameAndAnotherPlayersDetail) {
  RoadRun run;
  run.frames = 30 * 1200;
  run.timeoutSeconds = 400;
  RoadTools tools(run, shots_);
  // The steps use two kinds of result. A step that returns false has not met its condition yet; a
  // step that looks at a finished state reports through check and returns true, so one wrong
  // detail does not hold up the rest of the road.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // The steps run after all of them have been built, and they capture these variables by
  // reference. One step sets a value and a later one reads it, so the variables must outlive
  // run.Run.
  int64_t other = 0;
  int coins = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"a second player", OnStack([&] {
                     // A failed lookup gives 0, which keeps the step from passing, so the later
                     // steps can rely on a real id.
                     other = stack().world->PlayerFor("social_other").value_or(0);
                     return other > 0;
                   })});
  // Mail: the welcome (2) and the supplies (3) wait with attachments, the notice (1) has none.
  steps.push_back({"open the mailbox", [&] { return tools.PressAt("PanelMainLeft", "MailButton"); }});
  steps.push_back({"three rows", [] { return Shown(kMail) && Rows(kMail).size() == 3; }});
  steps.push_back({"the mailbox settles", tools.Settle(20)});
  steps.push_back({"the order", [&] {
                     check(MailOrder() == std::vector<int>({3, 2, 1}), "mail order");
                     check(ObjectShown(kMail, "ClaimAllButton"), "claim-all hidden");
                     check(LabelText(kMail, "Counter").find("3/50") != std::string::npos, LabelText(kMail, "Counter"));
                     return true;
                   }});
  steps.push_back({"screenshot the mailbox", [&] { return tools.Shoot("mailbox"); }});
  steps.push_back({"claim the welcome", [&] {
                     // The balance is read just before the press, as the step that follows expects
                     // it to have grown by exactly 5000.
                     coins = ClientAccount() ? ClientAccount()->GetInt("money", 0) : 0;
                     auto* row = MailRow(2);
                     return row && tools.PressObjectAt(row->FindChild("ClaimButton"), "welcome claim");
                   }});
  steps.push_back({"claimed on both sides", OnStack([&] {
                     // The client's copy and the stack's record must both say claimed, and the
                     // money must be the old balance plus 5000. A reward given twice would leave
                     // this condition unmet.
                     auto* mail = ClientMail(2);
                     return mail && mail->GetInt("claimed", 0) == 1 && IntOf(StackMail(2), "claimed") == 1 &&
                            ClientAccount() && ClientAccount()->GetInt("money", 0) == coins + 5000;
                   })});
  steps.push_back({"the reward shows", tools.Settle(30)});
  steps.push_back({"screenshot the reward", [&] { return tools.Shoot("mail-claimed"); }});
  steps.push_back({"the reward closes", [] {
                     // The reward can appear in either popup, so whichever is open is closed. With
                     // neither open the step passes too.
                     for (const char* popup : {"PanelGetRewardsShow", "PanelGetItems"})
                       if (Shown(popup)) ui::QoScirptBehaviour::CloseHotUpdatePanel(popup, false);
                     return true;
                   }});
  steps.push_back({"the rows settle", tools.Settle(20)});
  steps.push_back({"open the supplies", [&] {
                     auto* row = MailRow(3);
                     return row && tools.PressObjectAt(row->FindChild("Tap"), "supplies row");
                   }});
  steps.push_back({"the opened mail", OnStack([&] {
                     // Waiting for read to become 1 gives the claimed checks that follow their
                     // meaning: before the mail is opened on the client they would pass in any
                     // case.
                     return Shown("PanelMailDetail") && ClientMail(3) && ClientMail(3)->GetInt("read", 0) == 1;
                   })});
  steps.push_back({"the opened mail settles", tools.Settle(20)});
  steps.push_back({"read, not taken", [&] {
                     check(ClientMail(3)->GetInt("claimed", 0) == 0, "an opened mail was claimed");
                     check(IntOf(StackMail(3), "claimed") == 0, "the stack took an opened mail's attachments");
                     check(ObjectShown("PanelMailDetail", "ClaimButton"), "the opened mail's claim button");
                     return true;
                   }});
  steps.push_back({"screenshot the opened mail", [&] { return tools.Shoot("mail-detail"); }});
  steps.push_back({"close the opened mail", [&] { return tools.PressAt("PanelMailDetail", "CloseButton"); }});
  // Delete mode: select-all takes the claimed welcome only.
  steps.push_back({"delete mode", [&] { return tools.PressAt(kMail, "DeleteButton"); }});
  steps.push_back({"select all", [&] { return ObjectShown(kMail, "SelectAll") && tools.PressAt(kMail, "SelectAll"); }});
  steps.push_back({"the boxes settle", tools.Settle(5)});
  // The same button has two uses: the first press turned delete mode on, this one deletes the
  // ticked mails.
  steps.push_back({"delete", [&] { return tools.PressAt(kMail, "DeleteButton"); }});
  steps.push_back({"the welcome is gone", OnStack([&] {
                     // Mail 3 has to be still readable on the stack, because StackMail also
                     // answers null when reading fails. The two rows left are the supplies, whose
                     // attachments are unclaimed, and the notice.
                     return Rows(kMail).size() == 2 && !MailRow(2) && StackMail(2).IsNull() && StackMail(3).IsMap();
                   })});
  steps.push_back({"close the mailbox", [&] { return tools.PressAt(kMail, "CloseButton"); }});
  // Rankings: the first page, then the next behind the load-more row.
  steps.push_back(
      {"open the rankings", [&] { return !Shown(kMail) && tools.PressAt("PanelMainLeft", "RankingButton"); }});
  // A page holds 50 entries, and the load-more row makes 51.
  steps.push_back({"the first page", [] { return Shown(kRanking) && Rows(kRanking).size() == 51; }});
  steps.push_back({"the rankings settle", tools.Settle(20)});
  steps.push_back({"the own row", [&] {
                     auto* holder = Child(kRanking, "OwnRow");
                     // The own row is taken as the last child of its holder, and an empty holder
                     // is reported by the check below.
                     auto* row = holder && !holder->children().empty() ? holder->children().back() : nullptr;
                     auto* name = row ? row->FindChild("Content/Name") : nullptr;
                     auto* label = name ? name->GetComponent<engine::ui::UILabel>() : nullptr;
                     const std::string own = ClientAccount() ? ClientAccount()->GetString("nickName", "?") : "?";
                     check(label && label->text().find(own) != std::string::npos,
                           "own row " + (label ? label->text() : std::string("<none>")));
                     return true;
                   }});
  steps.push_back({"screenshot the rankings", [&] { return tools.Shoot("ranking"); }});
  steps.push_back({"load more", [&] {
                     for (auto* row : Rows(kRanking))
                       if (row->FindChild("LoadMore")->activeSelf()) {
                         // The row's handler is called directly, so the list need not be scrolled
                         // down to the row first.
                         row->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
                         return true;
                       }
                     return false;
                   }});
  // Two pages of 50 and one load-more row; had the old one stayed beside the new, there would be
  // 102.
  steps.push_back({"the second page", [] { return Rows(kRanking).size() == 101; }});
  steps.push_back({"the level tab", [&] { return tools.PressAt(kRanking, "Tabs/T2"); }});
  steps.push_back({"a new list", [] {
                     auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kRanking);
                     auto type = panel ? panel->instanceHelper()->instance()->Call("type", {}, ui::ArgKind::Object)
                                       : core::Result<core::Value>(core::Value());
                     // The list held 101 rows before the tab was pressed, so type 2 with 51 rows
                     // shows that the new page replaced them and was not added.
                     return type && net::DynNetObject::ToInt(type.value()).value_or(0) == 2 &&
                            Rows(kRanking).size() == 51;
                   }});
  steps.push_back({"close the rankings", [&] { return tools.PressAt(kRanking, "CloseButton"); }});
  // Closed, the panel stays cached: opening it again shows it with a new first page.
  steps.push_back(
      {"open the rankings again", [&] { return !Shown(kRanking) && tools.PressAt("PanelMainLeft", "RankingButton"); }});
  steps.push_back({"shown again", [] { return Shown(kRanking) && Rows(kRanking).size() == 51; }});
  steps.push_back({"close them again", [&] { return tools.PressAt(kRanking, "CloseButton"); }});
  // The hall of fame: the two players on their seats.
  steps.push_back({"open the hall of fame", [&] { return tools.PressAt("PanelMainLeft", "GloryButton"); }});
  steps.push_back({"the hall", [] { return Shown(kGlory); }});
  steps.push_back({"its seats", [] { return Child(kGlory, "Seats/Seat1") != nullptr; }});
  steps.push_back({"two figures", [] {
                     auto* seats = Child(kGlory, "Seats");
                     // Figures are counted by their script component, so a seat's plain children
                     // do not count. Destroyed ones are left out as well.
                     auto figures = [](engine::GameObject* seat) {
                       size_t n = 0;
                       for (auto* c : seat->children())
                         n += !engine::IsDestroyed(c) && c->GetComponent<ui::QoScirptBehaviour>() ? 1 : 0;
                       return n;
                     };
                     return seats && figures(seats->FindChild("Seat0")) == 1 && figures(seats->FindChild("Seat1")) == 1;
                   }});
  steps.push_back({"the hall settles", tools.Settle(20)});
  steps.push_back({"screenshot the hall of fame", [&] { return tools.Shoot("hall-of-fame"); }});
  steps.push_back({"close the hall of fame", [&] { return tools.PressAt(kGlory, "CloseButton"); }});
  // Another player's detail, as a chat bubble's tap asks for it.
  steps.push_back({"ask for the detail", [&] {
                     // The request waits until the hall has closed. The id is read when this step
                     // runs, by which time the earlier step has stored it in other.
                     if (Shown(kGlory)) return false;
                     game::home::HomeServices::Instance().callNetwork("RequestPlayerDetail", {core::Value(other)});
                     return true;
                   }});
  steps.push_back({"the detail", [] { return Shown("PanelPlayerDetail"); }});
  steps.push_back({"the detail settles", tools.Settle(30)});
  steps.push_back({"its buttons", [&] {
                     // This is neither the player nor a friend of theirs, so both buttons must
                     // show. The title is expected to give the level of a newly made player, 1.
                     check(ObjectShown("PanelPlayerDetail", "AddFriendButton"), "add-friend hidden");
                     check(ObjectShown("PanelPlayerDetail", "ChatButton"), "chat hidden");
                     check(LabelText("PanelPlayerDetail", "Title").find("Lv.1") != std::string::npos,
                           LabelText("PanelPlayerDetail", "Title"));
                     return true;
                   }});
  steps.push_back({"screenshot the detail", [&] { return tools.Shoot("player-detail"); }});

  // The steps are moved into the Player, so all of them have to be added before this line. The log
  // capture below has to exist before run.Run starts, since it collects what is logged while the
  // steps run.
  Player road(std::move(steps), 30 * 60);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools,
                     {kMail, "PanelMailList", "PanelMailDetail", kRanking, "OneRankInfo", kGlory, "OneThroneFigure",
                      "PanelPlayerDetail"});
}

// The cards from the rankings and the detail: the general and alliance tabs answered by the stack, a ranked
// player's card with its line-up from a row's tap, and another player's general from a team head of the detail.
TEST_F(SocialRoadTest, RankingTabsTheCardAndAnotherPlayersGeneral) {
  RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int64_t other = 0;
  // Reads the ranking's type from the panel's script. 0 means no panel or no readable value, and
  // no tab used here has type 0. The steps need the type beside the row count, as lists of
  // different types can have equally many rows.
  auto type = [] {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kRanking);
    auto value = panel ? panel->instanceHelper()->instance()->Call("type", {}, ui::ArgKind::Object)
                       : core::Result<core::Value>(core::Value());
    return value ? net::DynNetObject::ToInt(value.value()).value_or(0) : 0;
  };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  // A second player whose general leads every ranking of power.
  steps.push_back({"a strong second player", OnStack([&] {
                     other = stack().world->PlayerFor("social_card").value_or(0);
                     if (other <= 0) return false;
                     auto account = stack().world->Record(other, "Account").value();
                     // The name holds a square bracket on purpose: the client doubles an opening
                     // bracket in a player's name so that a label does not take it as markup.
                     // "Rival[b]" is later expected as "Rival[[b]".
                     account.AsMap().Set("nickName", core::Value("Rival[b]"));
                     auto general = stack().world->Record(other, "Partner").value();
                     // The number is used twice: it puts the general at the top of the rankings,
                     // and the general's own panel must later print the same 990000.
                     general.AsMap().Set("power", core::Value(990000));
                     core::Value souls = core::Value::MakeMap();
                     souls.AsMap().Set("10", core::Value(5001));  // its first martial-soul slot holds a book
                     general.AsMap().Set("extraValues", souls);
                     // Both records have to be saved. Should the first save fail, the second is
                     // not tried and the step does not pass.
                     return stack().world->SaveRecord(other, "Account", account).ok() &&
                            stack().world->SaveRecord(other, "Partner", general).ok();
                   })});
  steps.push_back({"open the rankings", [&] { return tools.PressAt("PanelMainLeft", "RankingButton"); }});
  steps.push_back({"the first page", [] { return Shown(kRanking) && Rows(kRanking).size() == 51; }});
  steps.push_back({"the generals tab", [&] { return tools.PressAt(kRanking, "Tabs/T4"); }});
  // Rows are placed over several frames. 20 of them are enough for the checks on the first row, so
  // the step does not wait for a full page.
  steps.push_back({"the generals' list", [&] { return type() == 4 && Rows(kRanking).size() >= 20; }});
  steps.push_back({"the generals settle", tools.Settle(20)});
  steps.push_back({"the strongest general first", [&] {
                     auto rows = Rows(kRanking);
                     auto* general = rows.empty() ? nullptr : rows.front()->FindChild("Content/General");
                     check(general && general->activeSelf() && !general->children().empty(),
                           "no general cell on the first row");
                     check(LabelText(kRanking, "First/Name").find("Rival") != std::string::npos,
                           "first " + LabelText(kRanking, "First/Name"));
                     return true;
                   }});
  steps.push_back({"screenshot the generals' ranking", [&] { return tools.Shoot("ranking-generals"); }});
  steps.push_back({"the alliances tab", [&] { return tools.PressAt(kRanking, "Tabs/T5"); }});
  // An empty list alone would also fit a closed panel or a list not filled yet, so the type must
  // be 5 as well.
  steps.push_back({"no alliance yet", [&] { return type() == 5 && Rows(kRanking).empty(); }});
  steps.push_back({"the power tab", [&] { return tools.PressAt(kRanking, "Tabs/T1"); }});
  steps.push_back({"the power list", [&] { return type() == 1 && Rows(kRanking).size() == 51; }});
  steps.push_back({"the list settles", tools.Settle(20)});
  steps.push_back({"tap the strongest player", [&] {
                     // After several lists the first child need not be the top row, so the rows
                     // are sorted by height before the first is tapped.
                     auto rows = Rows(kRanking);
                     std::stable_sort(rows.begin(), rows.end(),
                                      [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; });
                     return !rows.empty() && tools.PressObjectAt(rows.front(), "the first row");
                   }});
  steps.push_back({"the card with the line-up", [] {
                     // The holder of the line-up can exist before its heads do, so the step waits
                     // for a first child.
                     return Shown("PopupInfoCard") && Child("PopupInfoCard", "LineupView/LineupBar/Lineup") &&
                            !Child("PopupInfoCard", "LineupView/LineupBar/Lineup")->children().empty();
                   }});
  steps.push_back({"the card settles", tools.Settle(20)});
  steps.push_back({"the card's lines", [&] {
                     // The server prefix keeps its single bracket, as the client writes it; the
                     // bracket in the player's name is doubled.
                     check(LabelText("PopupInfoCard", "Name") == "[1服]Rival[[b]", LabelText("PopupInfoCard", "Name"));
                     check(LabelText("PopupInfoCard", "Rank") == "第1名", LabelText("PopupInfoCard", "Rank"));
                     check(ObjectShown("PopupInfoCard", "LineupView/AddFriendButton"), "add-friend hidden");
                     return true;
                   }});
  steps.push_back({"screenshot the card", [&] { return tools.Shoot("info-card"); }});
  steps.push_back({"close the card", [&] { return tools.PressAt("PopupInfoCard", "CloseButton"); }});
  steps.push_back(
      {"close the rankings", [&] { return !Shown("PopupInfoCard") && tools.PressAt(kRanking, "CloseButton"); }});
  // The detail, as a chat bubble's tap asks for it; a team head opens the general.
  steps.push_back({"ask for the detail", [&] {
                     if (Shown(kRanking)) return false;
                     game::home::HomeServices::Instance().callNetwork("RequestPlayerDetail", {core::Value(other)});
                     return true;
                   }});
  steps.push_back({"the detail's team", [] {
                     auto* teams = Child("PanelPlayerDetail", "Teams");
                     return Shown("PanelPlayerDetail") && teams && !teams->children().empty();
                   }});
  steps.push_back({"the detail settles", tools.Settle(30)});
  steps.push_back({"screenshot the detail's team", [&] { return tools.Shoot("player-detail-team"); }});
  steps.push_back({"tap the team head", [&] {
                     // Teams is used without a null check because the step that waited for the
                     // team has already seen it with a child.
                     return tools.PressObjectAt(Child("PanelPlayerDetail", "Teams")->children().front(), "the head");
                   }});
  steps.push_back({"the other player's general", [] { return Shown("PanelOtherPartnerDetail"); }});
  steps.push_back({"the general settles", tools.Settle(40)});
  steps.push_back(
      {"its model", [&] {
         auto* holder = Child("PanelOtherPartnerDetail", "ModelHolder");
         // Finding the skeleton is not enough: it must be valid, and its object active together
         // with all its parents, or the holder would look empty on screen.
         auto* skeleton = holder ? holder->GetComponentInChildren<engine::anim::SkeletonAnimation>(true) : nullptr;
         check(skeleton && skeleton->valid() && skeleton->gameObject()->activeInHierarchy(), "no model in the holder");
         return true;
       }});
  steps.push_back({"its name and power", [&] {
                     const std::string name = LabelText("PanelOtherPartnerDetail", "Name");
                     check(name.find("Rival[[b]") != std::string::npos, "leader named " + name);
                     check(LabelText("PanelOtherPartnerDetail", "PowerLabel") == "990000",
                           LabelText("PanelOtherPartnerDetail", "PowerLabel"));
                     // Opening the general has to close the detail it came from.
                     check(!Shown("PanelPlayerDetail"), "the detail stays open");
                     return true;
                   }});
  steps.push_back({"screenshot the general", [&] { return tools.Shoot("other-general"); }});
  // Its two pop-ups open over it and close from their own buttons.
  steps.push_back({"its relations", [&] { return tools.PressAt("PanelOtherPartnerDetail", "RelationsButton"); }});
  steps.push_back({"the relations", [] { return Shown("PanelPartnerRelations"); }});
  steps.push_back({"the relations settle", tools.Settle(10)});
  steps.push_back({"screenshot the relations", [&] { return tools.Shoot("other-general-relations"); }});
  steps.push_back({"close the relations", [&] { return tools.PressAt("PanelPartnerRelations", "CloseButton"); }});
  // The relations must be gone before the help is asked for, so that HelpButton is pressed with no
  // pop-up over it.
  steps.push_back({"the relations closed", [] { return !Shown("PanelPartnerRelations"); }});
  steps.push_back({"its help", [&] { return tools.PressAt("PanelOtherPartnerDetail", "HelpButton"); }});
  steps.push_back({"the help", [] { return Shown("PanelTitleTextPopup"); }});
  steps.push_back({"the help settles", tools.Settle(10)});
  steps.push_back({"screenshot the help", [&] { return tools.Shoot("other-general-help"); }});
  steps.push_back({"close the help", [&] { return tools.PressAt("PanelTitleTextPopup", "CloseButton"); }});
  steps.push_back(
      {"the help closed", [] { return !Shown("PanelTitleTextPopup") && Shown("PanelOtherPartnerDetail"); }});

  Player road(std::move(steps), 30 * 60);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools,
                     {kRanking, "OneRankInfo", "PopupInfoCard", "PanelPlayerDetail", "PanelOtherPartnerDetail"});
}

// The challenge rankings: the tiers' rank button opens the rankings on the tier's type with the challenge tabs, each
// tab answered by the stack with the stage cleared and its share.
class SocialChallengeRoadTest : public SocialRoadTest {
 protected:
  // Changes the starter account for this class alone, so the road tests above keep the default
  // one. The rest of the fixture, with Own and StackMail, is inherited and works on the changed
  // account.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"values":{"11":2},"guideStep":99})");
  }
};

TEST_F(SocialChallengeRoadTest, TheTiersRankButtonOpensTheChallengeTabs) {
  RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 240;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto type = [] {
    auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kRanking);
    auto value = panel ? panel->instanceHelper()->instance()->Call("type", {}, ui::ArgKind::Object)
                       : core::Result<core::Value>(core::Value());
    return value ? net::DynNetObject::ToInt(value.value()).value_or(0) : 0;
  };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  steps.push_back({"the hub", [] { return Shown("PanelChallengeHub"); }});
  steps.push_back({"the hub settles", tools.Settle(20)});
  steps.push_back(
      {"press the tier card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry0"); }});
  steps.push_back({"the tiers", [] { return Shown("PanelChallengeTiers"); }});
  steps.push_back({"the tiers settle", tools.Settle(20)});
  steps.push_back({"press tier 1", [&] { return tools.PressAt("PanelChallengeTiers", "Tiers/Tier1"); }});
  steps.push_back({"tier 1 chosen", tools.Settle(10)});
  // Tier 1 leads to ranking type 8; the loop further down goes through the other tabs, types 9 to
  // 11.
  steps.push_back({"press its ranking", [&] { return tools.PressAt("PanelChallengeTiers", "RankButton"); }});
  steps.push_back(
      {"the first tier's list", [&] { return Shown(kRanking) && type() == 8 && Rows(kRanking).size() == 51; }});
  steps.push_back({"the list settles", tools.Settle(20)});
  steps.push_back({"the challenge tabs", [&] {
                     check(ObjectShown(kRanking, "ChallengeTabs"), "challenge tabs hidden");
                     check(!ObjectShown(kRanking, "Tabs"), "main tabs shown");
                     // A row's name joins its type and rank as type x 100000 + rank: 800001 is the
                     // first row of type 8, and 1500001 further down the first of type 15.
                     const std::string stage = LabelText(kRanking, "Rows/Grid/OneRankInfo800001/Content/Col3");
                     // A "MSG_" left in the text would be a message key shown in place of its
                     // localized text.
                     check(!stage.empty() && stage.find("MSG_") == std::string::npos, "stage text " + stage);
                     check(LabelText(kRanking, "Rows/Grid/OneRankInfo800001/Content/Col4") == "100%",
                           LabelText(kRanking, "Rows/Grid/OneRankInfo800001/Content/Col4"));
                     return true;
                   }});
  steps.push_back({"screenshot the challenge ranking", [&] { return tools.Shoot("ranking-challenge"); }});
  for (int tab : {9, 10, 11}) {
    // The tab is captured by value because the loop's variable is gone when the step runs; what is
    // declared outside the loop is captured by reference.
    steps.push_back({"tab " + std::to_string(tab),
                     [&, tab] { return tools.PressAt(kRanking, "ChallengeTabs/T" + std::to_string(tab)); }});
    // Each of these lists has 51 rows, like the one before it, so the row count would already
    // match before the reply. The type tells them apart.
    steps.push_back(
        {"its list", [&, tab] { return type() == tab && Rows(kRanking).size() == 51 && !Rows(kRanking).empty(); }});
    steps.push_back({"it settles", tools.Settle(10)});
  }
  steps.push_back({"close the rankings", [&] { return tools.PressAt(kRanking, "CloseButton"); }});
  steps.push_back({"the tiers again", [] { return !Shown(kRanking) && Shown("PanelChallengeTiers"); }});
  // The country war's camps: the player's east actor of a stored war, asked for as the field's end asks.
  steps.push_back({"a war with the player's actor", OnStack([&] {
                     auto& world = *stack().world;
                     // The one actor has camp 0, the east, which the rankings list as type 15. The
                     // west, type 16, is left without anybody.
                     const std::string actors =
                         R"([{"uid":)" + std::to_string(Own()) + R"(,"net":"war_a1","camp":0,"damage":500}])";
                     auto stored = world.Record(devstack::kWorldOwner, devstack::kCountryWarKind);
                     // A failed read is not the same as no war: the first makes the step return
                     // false, the second gives a value that is no map and leads to a new record.
                     if (!stored) return false;
                     // The war of the schedule's hour when the stack keeps one already, else one long over.
                     core::Value war = stored.value().IsMap()
                                           ? stored.value()
                                           : net::JsonCodec::Decode(R"({"start":1,"stepped":0,"east":750,"west":500})");
                     // The war is marked closed and its actors are replaced in both cases, so a
                     // war the stack already keeps serves as well as the one made up here. Its
                     // other members stay as they are.
                     war.AsMap().Set("closed", core::Value(1));
                     war.AsMap().Set("actors", net::JsonCodec::Decode(actors));
                     // An existing war is saved over and a missing one is added, so the stack does
                     // not get a second record of this kind.
                     return stored.value().IsMap()
                                ? world.SaveRecord(devstack::kWorldOwner, devstack::kCountryWarKind, war).ok()
                                : world.AddRecord(devstack::kWorldOwner, devstack::kCountryWarKind, war).ok();
                   })});
  steps.push_back(
      {"ask for the east camp", [] {
         // The arguments are type 15 and 1 for a new list, the same request that a tab of the
         // panel sends.
         game::home::HomeServices::Instance().callNetwork("SendRankListRequest", {core::Value(15), core::Value(1)});
         return true;
       }});
  // One actor gives one row, and with the end of the list reached there is no load-more row to
  // count.
  steps.push_back(
      {"the east camp's list", [&] { return Shown(kRanking) && type() == 15 && Rows(kRanking).size() == 1; }});
  steps.push_back({"the list settles", tools.Settle(10)});
  steps.push_back({"the camp tabs and the player's row", [&] {
                     // The panel goes from the challenge tabs to the camps' tabs, so the old set
                     // has to be hidden as well.
                     check(ObjectShown(kRanking, "SideTabs") && !ObjectShown(kRanking, "ChallengeTabs"),
                           "not the camps' tabs");
                     const std::string own = ClientAccount() ? ClientAccount()->GetString("nickName", "?") : "?";
                     check(LabelText(kRanking, "Rows/Grid/OneRankInfo1500001/Content/Col3") == own,
                           LabelText(kRanking, "Rows/Grid/OneRankInfo1500001/Content/Col3"));
                     // The actor has 500 damage, but the share needs a base from an open
                     // PanelCountryWarField. None is open here, so it stays 0.
                     check(LabelText(kRanking, "Rows/Grid/OneRankInfo1500001/Content/Col4") == "0",
                           "a share without the field open");
                     return true;
                   }});
  steps.push_back({"screenshot the camp ranking", [&] { return tools.Shoot("ranking-camps"); }});
  steps.push_back({"the west camp's tab", [&] { return tools.PressAt(kRanking, "SideTabs/T16"); }});
  // The type is asked for as well, since an empty list alone would also fit a panel that is still
  // changing lists.
  steps.push_back({"nobody in the west", [&] { return type() == 16 && Rows(kRanking).empty(); }});
  steps.push_back({"close the camps' rankings", [&] { return tools.PressAt(kRanking, "CloseButton"); }});

  Player road(std::move(steps), 30 * 60);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kRanking, "OneRankInfo", "PanelChallengeTiers"});
}

}  // namespace
