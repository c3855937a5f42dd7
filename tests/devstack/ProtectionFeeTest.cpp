// The stack's protection fee (4111, 4113, 4115): the chapters' records, a station of owned free generals on an
// open chapter with the tier their power reaches, the income paid once the guard time is over (doubled by the
// featured general), and the refusals that leave the world as it was.
#include <initializer_list>
#include <string>
#include <vector>

#include "devstack/ProtectionFee.h"
#include "devstack/StageFights.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using namespace devstacktest;

constexpr int kFamily = 4110;
constexpr int64_t kNow = 1767225600;

class ProtectionFeeTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    devstack::RegisterProtectionFeeCommands(table, tables, [this] { return now; });
    Account(R"({"LV":35,"money":0})");
    for (int id : {1001, 1002, 1003}) {
      if (!RecordWith(devstack::kind::Partner, "partnerId", id).IsNull()) continue;
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, devstack::NewGeneralRecord(id)));
    }
  }
  // The generals' powers as the stack works them out.
  int Power(std::initializer_list<int> ids) {
    int sum = 0;
    for (int id : ids) {
      Value record = RecordWith(devstack::kind::Partner, "partnerId", id);
      devstack::RefreshGeneralStats(record);
      sum += Int(record, "power");
    }
    return sum;
  }
  // The reached tier's count of a chapter's income for a power, 0 below the first tier.
  int Income(int chapter, int power) {
    const std::string row = std::to_string(chapter);
    int tier = 0;
    for (int m = 0; m < 5; ++m)
      if (power >= tables->GetInt("ST_BaoHuFei", row, "power" + std::to_string(m))) tier = m + 1;
    return tier < 1 ? 0 : static_cast<int>(tables->GetInt("ST_BaoHuFei", row, "count" + std::to_string(tier - 1)));
  }
  Value Station(int chapter, const std::string& ids, int* ret = nullptr) {
    return RunFor(R"({"func":4113,"chapterId":)" + std::to_string(chapter) + R"(,"partnerIds":")" + ids + R"("})",
                  kFamily, ret);
  }
  Value Collect(int chapter, int* ret = nullptr) {
    return RunFor(R"({"func":4115,"chapterId":)" + std::to_string(chapter) + "}", kFamily, ret);
  }
  std::shared_ptr<devstack::CsvFolderTables> tables;
  int64_t now = kNow;
};

TEST_F(ProtectionFeeTest, StationsAreJudgedAndTheTierIsFixedByThePowerStationed) {
  Value list = RunFor(R"({"func":4111})", kFamily);
  ASSERT_FALSE(list.IsNull());
  ASSERT_EQ(list.AsMap().Get("baoHuFeis")->AsList().size(), 5u);
  const struct {
    const char* what;
    int chapter;
    const char* ids;
    int ret;
  } refused[] = {
      {"no such chapter", 6, "1001", devstack::kRetFeeBadChapter},
      {"a chapter above the level", 5, "1001", devstack::kRetFeeLocked},
      {"nobody", 1, "", devstack::kRetFeeBadGuards},
      {"an unowned general", 1, "1001,1999", devstack::kRetFeeBadGuards},
      {"a general twice", 1, "1001,1001", devstack::kRetFeeBadGuards},
      {"eight generals", 1, "1001,1002,1003,1004,1005,1006,1007,1008", devstack::kRetFeeBadGuards},
      {"below the first tier", 4, "1003", devstack::kRetFeeTooWeak},
  };
  for (const auto& r : refused) {
    const std::string before = Snapshot();
    int ret = 0;
    EXPECT_TRUE(Station(r.chapter, r.ids, &ret).IsNull()) << r.what;
    EXPECT_EQ(ret, r.ret) << r.what;
    EXPECT_EQ(Snapshot(), before) << r.what;
  }
  int ret = 0;
  Value posted = Station(1, "1001,1003", &ret);
  ASSERT_FALSE(posted.IsNull()) << ret;
  const Value& record = *posted.AsMap().Get("baoHuFei");
  EXPECT_EQ(Ints(record, devstack::feefield::guards), (std::vector<int>{1001, 1003}));
  EXPECT_EQ(Int(record, devstack::feefield::start), kNow);
  EXPECT_TRUE(Station(1, "1002", &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFeeGuarded);
  EXPECT_TRUE(Station(2, "1001,1002", &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFeeBadGuards);  // 1001 guards chapter 1
  // An early collect; then the fixed tier's income doubled by chapter 1's featured 1001.
  const int first = Income(1, Power({1001, 1003}));
  ASSERT_GT(first, 0);
  now = kNow + 60 * 60 - 1;
  EXPECT_TRUE(Collect(1, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFeeTooEarly);
  now = kNow + 60 * 60;
  Value paid = Collect(1, &ret);
  ASSERT_FALSE(paid.IsNull()) << ret;
  EXPECT_EQ(Int(paid, "isDouble"), 1);
  EXPECT_EQ(Ints(paid, "itemIds"), (std::vector<int>{1}));
  EXPECT_EQ(Ints(paid, "itemCounts"), (std::vector<int>{2 * first}));
  EXPECT_EQ(Int(Stored(), "money"), 2 * first);
  EXPECT_TRUE(Ints(*paid.AsMap().Get("baoHuFei"), devstack::feefield::guards).empty());
  EXPECT_TRUE(Collect(1, &ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetFeeNotGuarded);
  // The guards are free again; chapter 2's income, doubled by its featured 1002.
  const int second = Income(2, Power({1001, 1002, 1003}));
  ASSERT_GT(second, 0);
  ASSERT_FALSE(Station(2, "1001,1003,1002", &ret).IsNull()) << ret;
  now += 120 * 60;
  Value again = Collect(2, &ret);
  ASSERT_FALSE(again.IsNull()) << ret;
  EXPECT_EQ(Int(again, "isDouble"), 1);
  EXPECT_EQ(Ints(again, "itemCounts"), (std::vector<int>{2 * second}));
}

}  // namespace
