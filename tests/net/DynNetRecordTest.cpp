// Synchronised records and groups: conversions, present-null vs absent, flag words, change lists, the registry.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using net::DynNetGroup;
using net::DynNetObject;

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { DynNetObject::ClearAll(); }
  void TearDown() override {
    DynNetObject::ClearAll();
    DynNetObject::SetNowProvider(nullptr);
    DynNetObject::SetKeyMapper(DynNetObject::KeyKind::Int, nullptr);
  }
  static Value Json(std::string_view text) { return net::JsonCodec::Decode(text); }
};

TEST_F(RecordTest, IntConversionsRoundHalfToEvenAndRejectBadValues) {
  struct Case {
    const char* json;
    int32_t expected;
  };
  const Case cases[] = {
      {"2.5", 2},     {"3.5", 4},    {"7.5", 8},      {"6.5", 6},         {"-2.5", -2},
      {"-3.5", -4},   {"2.4999", 2}, {"2.5001", 3},   {"null", 0},        {"\"42\"", 42},
      {"\"-7\"", -7}, {"\"x\"", -1}, {"\"4.5\"", -1}, {"3000000000", -1}, {"true", 1},
  };
  for (const auto& c : cases) {
    DynNetObject record(Json(std::string("{\"v\":") + c.json + "}"));
    core::LogSink::Capture capture;
    EXPECT_EQ(record.GetInt("v", -1), c.expected) << c.json;
    // A bad value is reported, never silently 0.
    EXPECT_EQ(capture.Count(core::LogLevel::Error) > 0, c.expected == -1) << c.json;
  }
}

TEST_F(RecordTest, PresentNullDiffersFromAbsent) {
  DynNetObject record(Json(R"({"n":null,"s":null,"t":"text","num":5})"));
  EXPECT_EQ(record.GetInt("n", 9), 0);
  EXPECT_EQ(record.GetInt("absent", 9), 9);
  EXPECT_EQ(record.GetFloat("n", 9.0f), 0.0f);
  EXPECT_EQ(record.GetFloat("absent", 9.0f), 9.0f);
  EXPECT_TRUE(record.GetObject("n", Value(1)).IsNull());
  EXPECT_EQ(record.GetObject("absent", Value(1)), Value(1));
  EXPECT_EQ(record.GetString("s", "def"), "");
  EXPECT_EQ(record.GetString("absent", "def"), "def");
  EXPECT_EQ(record.GetString("t", "def"), "text");
  core::LogSink::Capture capture;
  EXPECT_EQ(record.GetString("num", "def"), "def");  // not a text: a type error, logged
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "num"));
  EXPECT_FALSE(record.Has("absent"));  // getters never add members
}

TEST_F(RecordTest, FlagWords) {
  DynNetObject record;
  record.SetFlag64("f", 3, false);
  EXPECT_FALSE(record.Has("f"));  // clearing an absent word stores nothing
  EXPECT_TRUE(record.GetFlag64("f", 3, true));
  record.SetFlag64("f", 67, true);  // bit mod 64
  EXPECT_TRUE(record.GetFlag64("f", 3, false));
  EXPECT_EQ(record.GetObject("f", Value()), Value(uint64_t{8}));
  record.SetFlag64("f", 63, true);
  EXPECT_EQ(record.GetObject("f", Value()), Value((uint64_t{1} << 63) | 8u));
  record.SetFlag64("f", 3, false);
  EXPECT_EQ(record.GetObject("f", Value()), Value(uint64_t{1} << 63));

  record.SetFlag32("g", 33, true);  // bit mod 32
  EXPECT_TRUE(record.GetFlag32("g", 1, false));
  EXPECT_EQ(record.GetObject("g", Value()), Value(uint32_t{2}));

  // Multi-word sets: 63 flags per word, bit 63 of a word unused.
  record.SetFlagInWords("Mask", 63, true);
  EXPECT_TRUE(record.GetFlagInWords("Mask", 63, false));
  EXPECT_EQ(record.GetObject("Mask2", Value()), Value(uint64_t{1}));
  EXPECT_FALSE(record.Has("Mask1"));
  record.SetFlagInWords("Mask", 62, true);
  EXPECT_EQ(record.GetObject("Mask1", Value()), Value(uint64_t{1} << 62));
  record.SetFlagInWords("Mask", 126, true);
  EXPECT_EQ(record.GetObject("Mask3", Value()), Value(uint64_t{1}));

  // Words from JSON are doubles; a negative one is a conversion error and gives the default.
  DynNetObject fromServer(Json(R"({"Mask1":5,"bad":-1})"));
  EXPECT_TRUE(fromServer.GetFlagInWords("Mask", 0, false));
  EXPECT_FALSE(fromServer.GetFlagInWords("Mask", 1, false));
  EXPECT_TRUE(fromServer.GetFlagInWords("Mask", 2, false));
  core::LogSink::Capture capture;
  EXPECT_TRUE(fromServer.GetFlag64("bad", 0, true));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "bad"));
}

TEST_F(RecordTest, ChangeList) {
  DynNetObject record(Json(R"({"PRCMask":"3,8,24,8"})"));
  EXPECT_EQ(record.GetMaskList(), (std::vector<int32_t>{3, 8, 24, 8}));
  EXPECT_TRUE(record.HasMask(24));
  EXPECT_FALSE(record.HasMask(2));
  DynNetObject parts(Json(R"({"PRCMask":"15,25"})"));
  EXPECT_FALSE(parts.HasMask(5));  // whole parts only
  DynNetObject none;
  EXPECT_TRUE(none.GetMaskList().empty());
  EXPECT_FALSE(none.HasMask(0));
  DynNetObject bad(Json(R"({"PRCMask":"4,x,9"})"));
  core::LogSink::Capture capture;
  EXPECT_EQ(bad.GetMaskList(), (std::vector<int32_t>{4, 9}));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "PRCMask"));
}

TEST_F(RecordTest, NestedMapsAndTimes) {
  DynNetObject::SetNowProvider([] { return int64_t{1000}; });
  DynNetObject record(
      Json(R"({"soulLevels":{"56":3,"57":null},"scalar":4,"nullmap":null,"end":1060,"times":{"a":0,"b":1100}})"));
  EXPECT_EQ(record.GetMapInt("soulLevels", "56", -1), 3);
  EXPECT_EQ(record.GetMapInt("soulLevels", "57", -1), -1);  // null gives the default here
  EXPECT_EQ(record.GetMapInt("soulLevels", "99", -1), -1);
  EXPECT_EQ(record.GetMapString("soulLevels", "56", "d"), "3");
  {
    core::LogSink::Capture capture;
    EXPECT_EQ(record.GetMapInt("scalar", "1", -1), -1);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "scalar"));
    record.SetMap("scalar", "1", Value(2));  // not a table: refused, unchanged
    EXPECT_EQ(record.GetInt("scalar", 0), 4);
  }
  record.SetMapInt("nullmap", "k", 7);
  EXPECT_EQ(record.GetMapInt("nullmap", "k", 0), 7);
  record.SetMapInt("fresh", "k", 8);
  EXPECT_EQ(record.GetMapInt("fresh", "k", 0), 8);
  EXPECT_EQ(record.GetTimeLeft("end", -5), 60);
  EXPECT_EQ(record.GetTimeLeft("absent", -5), -5);
  EXPECT_EQ(record.GetMapTimeLeft("times", "a", -5), -5);  // a time of 0 gives the default
  EXPECT_EQ(record.GetMapTimeLeft("times", "b", -5), 100);
}

TEST_F(RecordTest, KeyMapsApplyToMappedAccessorsOnly) {
  DynNetObject::SetKeyMapper(DynNetObject::KeyKind::Int, [](std::string_view key) {
    return key == "lv" ? std::string("level") : std::string(key);
  });
  DynNetObject record(Json(R"({"level":12,"lv":3})"));
  EXPECT_EQ(record.GetInt("lv", 0), 12);
  EXPECT_EQ(record.GetObject("lv", Value()), Value(3.0));
}

TEST_F(RecordTest, RegistryMergesByIdentityAndClass) {
  auto first = DynNetObject::MergeOrCreate(Json(R"({"RPCNetID":"1,7","ClassID":3,"a":1,"b":2})"));
  ASSERT_TRUE(first);
  auto second = DynNetObject::MergeOrCreate(Json(R"({"RPCNetID":"1,7","ClassID":3,"b":5,"c":null})"));
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->GetInt("a", 0), 1);
  EXPECT_EQ(first->GetInt("b", 0), 5);
  EXPECT_TRUE(first->Has("c"));
  EXPECT_EQ(first->ClassID, 3);

  auto replaced = DynNetObject::MergeOrCreate(Json(R"({"RPCNetID":"1,7","ClassID":4,"a":9})"));
  EXPECT_NE(replaced.get(), first.get());
  EXPECT_EQ(DynNetObject::FindRegistered("1,7").get(), replaced.get());
  EXPECT_EQ(first->GetInt("a", 0), 1);  // the old holder keeps its object

  for (const char* bad : {R"({"ClassID":1})", R"({"RPCNetID":""})", R"({"RPCNetID":null})", R"({"RPCNetID":5})"}) {
    core::LogSink::Capture capture;
    EXPECT_FALSE(DynNetObject::MergeOrCreate(Json(bad))) << bad;
  }
  EXPECT_EQ(DynNetObject::RegistryCount(), 1u);

  auto clone = replaced->Clone();
  EXPECT_EQ(clone->RPCNetID, "clone");
  EXPECT_EQ(clone->ClassID, 4);
  clone->SetInt("a", 2);
  EXPECT_EQ(replaced->GetInt("a", 0), 9);  // the table is copied
  DynNetObject::Delete(clone.get());
  EXPECT_EQ(DynNetObject::RegistryCount(), 1u);
  DynNetObject::Delete(replaced.get());
  EXPECT_EQ(DynNetObject::RegistryCount(), 0u);
}

TEST_F(RecordTest, SortByName) {
  std::vector<core::Ref<DynNetObject>> list;
  for (const char* name : {"b", "c", "a"}) {
    auto record = core::MakeRef<DynNetObject>();
    record->SetString("SortName", name);
    list.push_back(record);
  }
  DynNetObject::SortListByNameASC(list);
  EXPECT_EQ(list[0]->GetString("SortName", ""), "a");
  EXPECT_EQ(list[2]->GetString("SortName", ""), "c");
  DynNetObject::SortListByNameDESC(list);
  EXPECT_EQ(list[0]->GetString("SortName", ""), "c");
}

TEST_F(RecordTest, GroupsFromReplies) {
  Value reply = Json(
      R"({"NetGroup":[{"RPCNetID":"1,1","ClassID":2,"x":1},{"RPCNetID":"","x":2},null,{"RPCNetID":"1,3","ClassID":2,"x":3},{"RPCNetID":"1,1","ClassID":2,"y":4}]})");
  DynNetGroup group(reply, "NetGroup");
  ASSERT_EQ(group.Count(), 3);
  EXPECT_EQ(group.GetChild(0).get(), group.GetChild(2).get());  // the same record twice, members of both
  EXPECT_EQ(group.GetChild(0)->GetInt("x", 0), 1);
  EXPECT_EQ(group.GetChild(0)->GetInt("y", 0), 4);
  EXPECT_FALSE(group.GetChild(3));
  {
    core::LogSink::Capture capture;
    EXPECT_FALSE(group.GetChild(-1));
  }

  EXPECT_EQ(DynNetGroup(Value(), "NetGroup").Count(), 0);
  EXPECT_EQ(DynNetGroup(Json("{}"), "NetGroup").Count(), 0);
  {
    core::LogSink::Capture capture;
    EXPECT_EQ(DynNetGroup(Json(R"({"NetGroup":5})"), "NetGroup").Count(), 0);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "NetGroup"));
  }
  {
    core::LogSink::Capture capture;
    DynNetGroup broken(Json(R"({"NetGroup":[{"RPCNetID":"9,9"},"text"]})"), "NetGroup");
    EXPECT_EQ(broken.Count(), 0);
    EXPECT_TRUE(DynNetObject::FindRegistered("9,9"));  // merged before the bad element: stays merged
  }

  auto clone = group.Clone();
  EXPECT_EQ(clone->Count(), 3);
  group.Remove(clone->GetChild(1).get());  // a clone is not the record
  EXPECT_EQ(group.Count(), 3);
  group.Remove(group.GetChild(0).get());  // the first position only
  EXPECT_EQ(group.Count(), 2);
  EXPECT_EQ(group.GetChild(1)->RPCNetID, "1,1");

  auto held = group.GetChild(1);
  group.Clear(true);
  EXPECT_EQ(group.Count(), 0);
  EXPECT_FALSE(DynNetObject::FindRegistered("1,1"));
  EXPECT_FALSE(DynNetObject::FindRegistered("1,3"));
  auto fresh = DynNetObject::MergeOrCreate(Json(R"({"RPCNetID":"1,1","ClassID":2})"));
  EXPECT_NE(fresh.get(), held.get());
}

}  // namespace
