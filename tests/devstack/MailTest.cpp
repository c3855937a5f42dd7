// Mail on the stack: the starter mails read, their attachments taken once with the items and the flag saved
// together, deletion of what has nothing left to take, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <string>

#include "devstack/Mail.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// The base set-up has to run first, because the mail commands are registered into the table it
// leaves ready.
class MailCommands : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterMail(table);
  }
  Value Mail(int id) { return RecordWith("Mail", "mailId", id); }
  // Sends command 4008 for a comma-separated id list. Type 0 marks the mails read and type 1 takes
  // their attachments. The ids go into the JSON unescaped, so pass plain text without quotes.
  Value Read(const std::string& ids, int type, int* ret) {
    return RunFor(R"({"func":4008,"r":1,"mailIdLst":")" + ids + R"(","mailType":)" + std::to_string(type) + "}", 4000,
                  ret);
  }
};

TEST_F(MailCommands, ANewPlayerFindsTheStarterMailsUnread) {
  for (int id : {1, 2, 3}) {
    const Value mail = Mail(id);
    ASSERT_TRUE(mail.IsMap()) << id;
    EXPECT_EQ(Int(mail, "read"), 0);
    EXPECT_EQ(Int(mail, "claimed"), 0);
  }
  EXPECT_TRUE(Mail(1).AsMap().Get("attachment")->AsString().empty());
  EXPECT_FALSE(Mail(2).AsMap().Get("attachment")->AsString().empty());
}

TEST_F(MailCommands, AttachmentsAreGivenOnceAndReadingLeavesThemWaiting) {
  int ret = 0;
  const Value read = Read("3", 0, &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(Ints(read, "mailIdLst"), std::vector<int>{3});
  EXPECT_EQ(Int(Mail(3), "read"), 1);
  EXPECT_EQ(Int(Mail(3), "claimed"), 0) << "read is not taken";

  // Both amounts are noted before the claim, so the checks below measure what it added and do not
  // depend on what a new player starts with.
  const int coins = Int(Stored(), "money"), bread = Held(2001);
  // Mail 1 has nothing attached: only mail 2 is taken.
  const Value taken = Read("1,2", 1, &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(Int(taken, "subFunc"), 4009);
  EXPECT_EQ(Ints(taken, "mailIdLst"), std::vector<int>{2});
  // The two numbers match the two gains checked next: 5000 money and 2 of item 2001.
  EXPECT_EQ(Ints(taken, "reward_nums"), (std::vector<int>{5000, 2}));
  EXPECT_EQ(Int(Stored(), "money"), coins + 5000);
  EXPECT_EQ(Held(2001), bread + 2);
  EXPECT_EQ(Int(Mail(2), "claimed"), 1);
  // Mail 2 was never sent with type 0, so this shows that taking an attachment also marks the mail
  // read.
  EXPECT_EQ(Int(Mail(2), "read"), 1);

  const std::string before = Snapshot({"Mail"});
  Read("2", 1, &ret);
  EXPECT_EQ(ret, devstack::kRetMailNothingToTake);
  EXPECT_EQ(Snapshot({"Mail"}), before) << "a second claim gives nothing";
}

TEST_F(MailCommands, RefusedRequestsChangeNothing) {
  // One bad id refuses the whole list: in "1,2" mail 1 has nothing to take, yet mail 2 still does,
  // so neither is deleted. Likewise "1,99" fails on the id that is not owned, and "1,x" on the one
  // that is not a number.
  struct Case {
    const char* json;
    int ret;
  } cases[] = {
      {R"({"func":4035,"r":1,"mailIds":"2"})", devstack::kRetMailNotTaken},
      {R"({"func":4035,"r":1,"mailIds":"1,2"})", devstack::kRetMailNotTaken},
      {R"({"func":4035,"r":1,"mailIds":"99"})", devstack::kRetMailNotOwned},
      {R"({"func":4035,"r":1,"mailIds":"1,x"})", devstack::kRetMailBadRequest},
      {R"({"func":4035,"r":1,"mailIds":""})", devstack::kRetMailBadRequest},
      {R"({"func":4008,"r":1,"mailIdLst":"2","mailType":7})", devstack::kRetMailBadRequest},
      {R"({"func":4008,"r":1,"mailIdLst":"1,99","mailType":1})", devstack::kRetMailNotOwned},
      {R"({"func":4008,"r":1,"mailIdLst":"-2","mailType":1})", devstack::kRetMailBadRequest},
  };
  const std::string before = Snapshot({"Mail"});
  for (const Case& c : cases) {
    int ret = 0;
    RunFor(c.json, 4000, &ret);
    EXPECT_EQ(ret, c.ret) << c.json;
    EXPECT_EQ(Snapshot({"Mail"}), before) << c.json;
  }
}

TEST_F(MailCommands, MailsWithNothingLeftToTakeAreDeleted) {
  int ret = 0;
  // Mail 2 must be emptied first, or the delete below is refused with kRetMailNotTaken. Mail 1 has
  // no attachment and can go unclaimed.
  Read("2", 1, &ret);
  const Value deleted = RunFor(R"({"func":4035,"r":1,"mailIds":"1,2"})", 4000, &ret);
  EXPECT_EQ(ret, 0);
  EXPECT_EQ(Int(deleted, "subFunc"), 4036);
  EXPECT_EQ(Ints(deleted, "mailIds"), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Mail(1).IsNull());
  EXPECT_TRUE(Mail(2).IsNull());
  EXPECT_TRUE(Mail(3).IsMap());
}

}  // namespace
