// The stack's alliances: founding with its name rule and price, joining with and without approval, the rights each
// command reads from the tables (refusals leave the world as it was), paging of the member list, leaving and
// dissolving, skills, boss rewards and the quest refresh's price.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "devstack/AllianceCommands.h"
#include "game/rules/AllianceRules.h"
#include "tests/devstack/AllianceFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;

// Runs alliance commands as two or more players and checks the replies, the pushes and what the
// world has stored. The fixture's player becomes the leader and a second login becomes the peer,
// both outside any alliance until a test calls Found and then sends Join. Refusals go through
// ExpectRefused, which compares the whole of World() before and after the command, so a refused
// command that still wrote something fails. Steps within a test build on each other, because each
// command acts on the records the previous one left.
class AllianceCommandsTest : public devstacktest::AllianceFixture {
 protected:
  // The base SetUp has to come first, since it registers the commands that As looks up. The
  // leader's 600 diamonds cover one founding at 500 and leave 100, and the 100,000 coins are what
  // the training and quest refresh tests count down from.
  void SetUp() override {
    AllianceFixture::SetUp();
    Account(R"({"LV":30,"gmoney":600,"gmoneyFree":0,"money":100000})");
    leader = player;
    As(leader, R"({"func":5013})");
    peer = Second("peer");
  }
  // The new player is raised to level 25 but given no diamonds, so it can join an alliance yet
  // cannot pay to found one until a test sets gmoney.
  int64_t Second(std::string_view login) {
    const int64_t id = world->PlayerFor(login).value();
    Raise(id, {{"LV", 25}});
    As(id, R"({"func":5013})");  // the day's counters start
    return id;
  }
  // Everything the alliances keep: the world's alliance records and the tables, as text.
  std::string World() {
    // Records covers only the leader and the peer; other players show up here only through the
    // table rows. Logs are compared by their count, so an added line is noticed but a changed text
    // is not.
    return Snapshot({devstack::kind::Ally, devstack::kind::AllyMember}) +
           Records({leader, peer}, {devstack::kind::Account, devstack::kind::Ally, devstack::kind::AllyMember}) +
           Rows({"SELECT * FROM alliances", "SELECT * FROM alliance_members", "SELECT * FROM alliance_applications",
                 "SELECT count(*) FROM alliance_logs"});
  }
  // As reports the last negative ret among the replies and 0 when there is none, so a command that
  // wrongly succeeds shows up as 0 against the expected code.
  void ExpectRefused(int64_t who, std::string_view json, int ret) {
    const std::string before = World();
    int got = 0;
    As(who, json, &got);
    EXPECT_EQ(got, ret) << json;
    EXPECT_EQ(World(), before) << json;
  }
  // Returns the new alliance's id, or 0 when the page carries no Ally. The check inside is an
  // EXPECT because gtest's ASSERT macros need a function returning void, so a failed founding does
  // not stop the calling test here.
  int64_t Found(std::string_view name = "Tigers") {
    int ret = 0;
    auto replies =
        As(leader, R"({"func":5022,"r":1,"strName":")" + std::string(name) + R"(","strNotice":"","flag":3})", &ret);
    EXPECT_EQ(ret, 0);
    const Value page = Find(replies, 5000, 5002);
    const Value* ally = page.AsMap().Get("Ally");
    return ally ? Int(*ally, "allyUID") : 0;
  }
  std::string Join(int64_t allyId) { return R"({"func":5007,"r":2,"allyUID":)" + std::to_string(allyId) + "}"; }

  int64_t leader = 0, peer = 0;
};

TEST_F(AllianceCommandsTest, FoundingChecksTheNameAndTakesFiveHundredDiamonds) {
  // One character is too short and thirteen are too many; the accepted names below, of two and
  // twelve characters, mark the other side of both limits.
  ExpectRefused(leader, R"({"func":5022,"strName":"A","strNotice":"","flag":3})", devstack::kRetAllyNameLength);
  ExpectRefused(leader, R"({"func":5022,"strName":"ABCDEFGHIJKLM","strNotice":"","flag":3})",
                devstack::kRetAllyNameLength);
  ExpectRefused(leader, R"({"func":5022,"strName":"AB","strNotice":"","flag":13})", devstack::kRetAllyBadFlag);
  // Name and flag are valid here, so the missing diamonds are the only reason left to refuse.
  ExpectRefused(peer, R"({"func":5022,"strName":"AB","strNotice":"","flag":1})", devstack::kRetAllyNoDiamonds);
  const int64_t id = Found("ABCDEFGHIJKL");
  EXPECT_GT(id, 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 100);
  EXPECT_EQ(Int(Stored(), "allyId"), id);
  // The leader now holds 100 diamonds, less than the price, and still gets the member code:
  // membership is judged before payment.
  ExpectRefused(leader, R"({"func":5022,"strName":"Other","strNotice":"","flag":1})", devstack::kRetAllyMember);
  // A second player of twelve characters of another script is one name of twelve characters.
  Value account = world->Record(peer, devstack::kind::Account).value();
  // Exactly the price. The refusal for the taken name must leave it untouched, or the founding
  // after it could not be paid.
  account.AsMap().Set("gmoney", Value(500));
  ASSERT_TRUE(world->SaveRecord(peer, devstack::kind::Account, account));
  ExpectRefused(peer, R"({"func":5022,"strName":"ABCDEFGHIJKL","strNotice":"","flag":1})", devstack::kRetAllyNameTaken);
  int ret = 0;
  // Twelve characters here take 36 bytes in UTF-8, so this passes only if the length is counted in
  // characters.
  As(peer, R"({"func":5022,"strName":"十二个字的联盟名字十二个","strNotice":"","flag":1})", &ret);
  EXPECT_EQ(ret, 0);
}

TEST_F(AllianceCommandsTest, ApprovalMakesAnApplicationTheLeaderAnswers) {
  const int64_t id = Found();
  int ret = 0;
  // A newly founded alliance admits players at once, as the other tests rely on; bAuto 0 turns
  // approval on.
  As(leader, R"({"func":5017,"bAuto":0})", &ret);
  ASSERT_EQ(ret, 0);
  auto replies = As(peer, Join(id), &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(Find(replies, 5000, 5002), Value()) << "an application, not a membership";
  ExpectRefused(peer, Join(id), devstack::kRetAllyApplied);
  // Having applied gives no membership, so the applicant is still answered as a player without an
  // alliance.
  ExpectRefused(peer, R"({"func":5009})", devstack::kRetAllyNone);
  // The leader sees the waiting flag and the applicant.
  const Value ally = world->Record(leader, devstack::kind::Ally).value();
  EXPECT_EQ(Int(ally, "allyFlags") & 1, 1);
  const Value list = Find(As(leader, R"({"func":5009})"), 5000, 5010);
  ASSERT_EQ(list.AsMap().Get("AllyApplicants")->AsList().size(), 1u);
  replies = As(leader, R"({"func":5015,"UID":)" + std::to_string(peer) + R"(,"accept":1,"clearList":0})", &ret);
  EXPECT_EQ(ret, 0);
  const Value answer = Find(replies, 5000, 5016);
  EXPECT_EQ(Int(*answer.AsMap().Get("AllyMember"), "memberPlayerId"), peer);
  EXPECT_EQ(Int(*answer.AsMap().Get("Ally"), "memberCount"), 2);
  bool peerUpdated = false;
  // The fixture replaces pushes on every As call, so they must be read before the next command.
  // The closing quote in the searched text keeps "AllyMember" from matching.
  for (const auto& [to, text] : pushes) peerUpdated |= to == peer && text.find("\"Ally\"") != std::string::npos;
  EXPECT_TRUE(peerUpdated) << "the new member gets the alliance record";
  // Accepting used up the application, so the same answer a second time finds none.
  ExpectRefused(leader, R"({"func":5015,"UID":)" + std::to_string(peer) + R"(,"accept":1,"clearList":0})",
                devstack::kRetAllyNoApplication);
}

TEST_F(AllianceCommandsTest, RightsComeFromTheTablesNotTheRequest) {
  const int64_t id = Found();
  // Outside the alliance: kicking, renaming and the settings are refused.
  const std::string kick = R"({"func":5019,"memberUID":)" + std::to_string(leader) + "}";
  ExpectRefused(peer, kick, devstack::kRetAllyNone);
  ExpectRefused(peer, R"({"func":5017,"Name":"Mine"})", devstack::kRetAllyNone);
  int ret = 0;
  // Approval is off, so this makes the peer a member directly, and the kick refused above for want
  // of an alliance is next refused for want of a right.
  As(peer, Join(id), &ret);
  ASSERT_EQ(ret, 0);
  // A rank-5 member: no settings, no kick of the leader, no positions.
  ExpectRefused(peer, R"({"func":5017,"Notice":"mine now"})", devstack::kRetAllyNoRight);
  ExpectRefused(peer, kick, devstack::kRetAllyNoRight);
  ExpectRefused(peer, R"({"func":5011,"memberUID":)" + std::to_string(peer) + R"(,"newPosition":0})",
                devstack::kRetAllyNoRight);
  // Position 2 still edits nothing.
  As(leader, R"({"func":5011,"memberUID":)" + std::to_string(peer) + R"(,"newPosition":2})", &ret);
  ASSERT_EQ(ret, 0);
  ExpectRefused(peer, R"({"func":5017,"QQ":"1","WX":"2","NoticeInside":"3"})", devstack::kRetAllyNoRight);
  // A member of another alliance is not the leader's to kick.
  const int64_t third = Second("third");
  ExpectRefused(leader, R"({"func":5019,"memberUID":)" + std::to_string(third) + "}", devstack::kRetAllyNotMember);
  // The leader may not leave while a member remains; the kick then works and names the member.
  ExpectRefused(leader, R"({"func":5023})", devstack::kRetAllyLeaderStays);
  auto replies = As(leader, R"({"func":5019,"memberUID":)" + std::to_string(peer) + "}", &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(Int(Find(replies, 5000, 5020), "memberUID"), peer);
  // Being kicked also removes the member's own alliance record, not just the row in the member
  // list.
  EXPECT_TRUE(world->Records(peer, devstack::kind::Ally).value().empty());
}

TEST_F(AllianceCommandsTest, SettingsTextsAndTheLogAreKept) {
  Found();
  int ret = 0;
  auto replies = As(leader, R"({"func":5017,"QQ":"12345","WX":"tiger","NoticeInside":"戌时集合"})", &ret);
  ASSERT_EQ(ret, 0);
  const Value* ally = Find(replies, 5000, 5018).AsMap().Get("Ally");
  ASSERT_NE(ally, nullptr);
  EXPECT_EQ(ally->AsMap().Get("innerNotice")->AsString(), "戌时集合");
  EXPECT_EQ(ally->AsMap().Get("qqGroup")->AsString(), "12345");
  ExpectRefused(leader, R"({"func":5017,"Notice":")" + std::string(61, 'x') + R"("})", devstack::kRetAllyTextTooLong);
  As(leader, R"({"func":5017,"Name":"Lions"})", &ret);
  const Value logs = Find(As(leader, R"({"func":5005})"), 5000, 5006);
  ASSERT_GE(logs.AsMap().Get("AllyLogs")->AsList().size(), 2u);
  // The rename was the latest action and stands at index 0, so the log is listed newest first.
  EXPECT_NE(logs.AsMap().Get("AllyLogs")->AsList()[0].AsMap().Get("logText")->AsString().find("Lions"),
            std::string::npos);
}

TEST_F(AllianceCommandsTest, MembersArriveTwentyAPageWithTheAllianceOnTheLast) {
  const int64_t id = Found();
  // With the leader these make 25 members, which gives one full page of 20 and a last page of 5.
  // The peer stays outside for the check at the end.
  for (int i = 0; i < 24; ++i) {
    const int64_t member = Second("member" + std::to_string(i));
    int ret = 0;
    As(member, Join(id), &ret);
    ASSERT_EQ(ret, 0);
  }
  const auto replies = As(leader, R"({"func":5001})");
  std::vector<int> sizes, waits;
  for (const Value& r : replies)
    if (Int(r, "subFunc") == 5002) {
      sizes.push_back(static_cast<int>(r.AsMap().Get("AllyMembers")->AsList().size()));
      waits.push_back(Int(r, "needWait"));
      // The alliance record must come with the page that has needWait 0 and with no earlier one.
      EXPECT_EQ(r.AsMap().Contains("Ally"), Int(r, "needWait") == 0);
    }
  EXPECT_EQ(sizes, (std::vector<int>{20, 5}));
  EXPECT_EQ(waits, (std::vector<int>{1, 0}));
  // Every member record says where its member is posted in the alliance war: nowhere yet.
  for (const Value& r : replies) {
    if (Int(r, "subFunc") != 5002) continue;
    for (const Value& m : r.AsMap().Get("AllyMembers")->AsList()) EXPECT_EQ(Int(m, "cityArea"), 0);
  }
  // Without an alliance: one empty last page.
  const auto none = As(peer, R"({"func":5001})");
  const Value page = Find(none, 5000, 5002);
  EXPECT_TRUE(page.AsMap().Get("AllyMembers")->AsList().empty());
  EXPECT_FALSE(page.AsMap().Contains("Ally"));
}

TEST_F(AllianceCommandsTest, TheLastMemberLeavingDissolves) {
  const int64_t id = Found();
  int ret = 0;
  As(peer, Join(id), &ret);
  // The peer goes first because a leader may not leave while another member remains.
  As(peer, R"({"func":5023})", &ret);
  EXPECT_EQ(ret, 0);
  auto replies = As(leader, R"({"func":5023})", &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_NE(Find(replies, 5000, 5024), Value());
  // The list is asked for by a player outside the alliance, so its being empty shows the alliance
  // itself is gone and not only the leader's membership.
  const Value list = Find(As(peer, R"({"func":5013})"), 5000, 5014);
  EXPECT_TRUE(list.AsMap().Get("Allys")->AsList().empty());
  EXPECT_EQ(Int(Stored(), "allyId"), 0);
}

TEST_F(AllianceCommandsTest, TrainingSpendsContributionOrCoinsAtOneRate) {
  Found();
  // Level 0 of skill 801 needs 20 experience: 10 coin units of 10,000 give 10.
  int ret = 0;
  auto replies = As(leader, R"({"func":5003,"skillId":801,"useMoney":10})", &ret);
  ASSERT_EQ(ret, 0);
  // Ten units at 10,000 take all 100,000 coins, which is why a single further unit is refused
  // below.
  EXPECT_EQ(Int(Stored(), "money"), 0);
  const Value* member = Find(replies, 5000, 5004).AsMap().Get("AllyMember");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(Ints(*member, "allySkills")[2], 10);
  ExpectRefused(leader, R"({"func":5003,"skillId":801,"useMoney":1})", devstack::kRetAllyCannotTrain);
  ExpectRefused(leader, R"({"func":5003,"skillId":809,"useMoney":0})", devstack::kRetAllyBadSkill);
}

TEST_F(AllianceCommandsTest, QuestRefreshIsPaidAndCounted) {
  Found();
  int ret = 0;
  auto replies = As(leader, R"({"func":1409})", &ret);
  ASSERT_EQ(ret, 0);
  // The first refresh costs 1,000 coins (100,000 to 99,000) and the second 1,500 (99,000 to
  // 97,500), so the price depends on how many were already made.
  EXPECT_EQ(Int(Stored(), "money"), 99000);
  EXPECT_EQ(Ints(Find(replies, 1400, 1410), "newIdLst").size(), 5u);
  As(leader, R"({"func":1409})", &ret);
  EXPECT_EQ(Int(Stored(), "money"), 97500);
}

}  // namespace
