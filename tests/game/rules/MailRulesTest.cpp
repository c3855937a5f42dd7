// The mails' shared rules: the sort key's order, the attachment text, the id lists and the shown date.
#include <gtest/gtest.h>

#include "game/rules/MailRules.h"

namespace {

namespace ml = game::rules::mail;

TEST(MailRules, SortKeysOrderUnreadThenWaitingThenTheLargerNumberWhenSortedDescending) {
  struct Case {
    int read, claimed;
    long long orderNo;
    const char* key;
  } cases[] = {{0, 0, 5,
                "11"
                "0000000005"},
               {1, 0, 3,
                "01"
                "0000000003"},
               {1, 1, 9,
                "00"
                "0000000009"},
               {0, 1, 2147483647,
                "10"
                "2147483647"},
               {1, 1, -4,
                "00"
                "0000000000"}};
  for (const Case& c : cases) EXPECT_EQ(ml::SortKey(c.read, c.claimed, c.orderNo), c.key);
  // Numbers of different lengths still compare in their numeric order.
  EXPECT_GT(ml::SortKey(0, 0, 1000000), ml::SortKey(0, 0, 999999));
  EXPECT_GT(ml::SortKey(0, 0, 1), ml::SortKey(1, 0, 2000000000));
}

TEST(MailRules, AttachmentsAreIdCountPairsInTheirOrder) {
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(ml::ParseAttachment(""), Pairs{});
  EXPECT_EQ(ml::ParseAttachment("1,5000 2001,2 1,3"), (Pairs{{1, 5000}, {2001, 2}, {1, 3}}));
  EXPECT_EQ(ml::ParseAttachment("  7,1  "), (Pairs{{7, 1}}));
  for (const char* bad : {"7", "7,", ",1", "7,0", "0,3", "7,-1", "a,b", "7,1,2", "99999999999,1"})
    EXPECT_FALSE(ml::ParseAttachment(bad)) << bad;
}

TEST(MailRules, IdListsAndDates) {
  EXPECT_EQ(ml::JoinIds({12, 15}), "12,15");
  EXPECT_EQ(ml::JoinIds({}), "");
  EXPECT_EQ(ml::SplitIds("12,15"), (std::vector<int64_t>{12, 15}));
  EXPECT_EQ(ml::SplitIds(""), std::vector<int64_t>{});
  for (const char* bad : {"1,", ",1", "1,,2", "x", "-1", "1 2"}) EXPECT_FALSE(ml::SplitIds(bad)) << bad;
  // 2017-03-04 16:00 UTC is already the 5th in the display zone.
  EXPECT_EQ(ml::DateText(1488643200), "2017/03/05");
  EXPECT_EQ(ml::DateText(1488643199), "2017/03/04");
}

}  // namespace
