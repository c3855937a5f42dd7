// Global: typed stores with key maps, the thread store, table getters, constants, localisation, the name-map
// asset, the per-RPC numbers, and the time, number and formula helpers in UTC+8 and another zone.
#include <thread>

#include "AppTestSupport.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "net/DynObject.h"
#include "net/PacketBuff.h"

namespace app::test {
namespace {

// Checks Global against tables written as CSV text in memory and a fake host. Key maps and the
// clock offset are static and outlive any single Global, so GlobalFixture clears them before and
// after each test. Most tests then create their own Global, load tables into it and read them back
// through the typed getters, while the time and formatting helpers are called statically.
// TimeInZones repeats one test for several device clocks, and SceneGlobalFixture adds an engine
// for the helpers that work on scene objects.
struct GlobalFixture : ::testing::Test {
  FakeHost host;
  Tables tables;
  GlobalFixture() {
    // Has to come before a test creates its Global, because a new Global asks the host for a
    // connection.
    AppHost::Install(&host);
    Global::ClearKeyMaps();
    Global::gClockOffsetTicks = 0;
  }
  ~GlobalFixture() override {
    Global::ClearKeyMaps();
    Global::gClockOffsetTicks = 0;
    AppHost::Install(nullptr);
  }
};

TEST_F(GlobalFixture, StoresResolveKeysThroughTheirOwnMapOnlyForward) {
  Global global;
  global.SetInt("A", 5);
  // The entry makes B an alias of A, so reading B returns the 5 stored under A.
  Global::AddKeyMapEntry(KeyMapKind::Int, "B", "A");
  EXPECT_EQ(global.GetInt("B", 0), 5);
  // Writes go through the map as well: the 7 lands under A and no separate B entry appears.
  global.SetInt("B", 7);
  EXPECT_EQ(global.GetInt("A", 0), 7);
  // The maps are never read backwards, and each store has its own.
  Global::AddKeyMapEntry(KeyMapKind::String, "X", "Y");
  global.SetString("Y", "text");
  EXPECT_EQ(global.GetString("X", "none"), "text");
  EXPECT_EQ(global.GetString("A", "none"), "none");
  // The same key name in the string store leaves the 7 in the int store untouched.
  global.SetString("A", "same name, other store");
  EXPECT_EQ(global.GetInt("A", 0), 7);
  global.SetString("A", "replaced");
  EXPECT_EQ(global.GetString("A", ""), "replaced");
  // Value bags share the int map.
  auto bag = net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL);
  // B resolves to A through the int map here too, so the 3 is read back under A.
  bag->SetInt("B", 3);
  EXPECT_EQ(bag->GetInt("A", 0), 3);
}

TEST_F(GlobalFixture, ResetEmptiesTheTypedStoresButKeepsTheThreadStoreAndFields) {
  Global global;
  EXPECT_EQ(global.gServerPort, 10000);
  EXPECT_TRUE(global.gServerList.empty());
  EXPECT_EQ(global.gLocalization, nullptr);
  // Constructing a Global requests exactly one connection.
  ASSERT_EQ(host.connections.size(), 1u);
  global.SetInt("i", 1);
  global.SetFloat("f", 2);
  global.SetString("s", "3");
  global.SetObject("o", core::Value(4));
  global.SetThreadObject("t", core::Value("kept"));
  global.gServerHost = "10.0.0.1";
  global.ResetGlobals();
  // Each fallback differs from the value stored above, so getting it back proves that the entry is
  // gone.
  EXPECT_EQ(global.GetInt("i", -1), -1);
  EXPECT_EQ(global.GetFloat("f", -1), -1);
  EXPECT_EQ(global.GetString("s", "-"), "-");
  EXPECT_TRUE(global.GetObject("o", core::Value()).IsNull());
  EXPECT_EQ(global.GetThreadObject("t"), core::Value("kept"));
  EXPECT_TRUE(global.GetThreadObject("unknown").IsNull());
  EXPECT_EQ(global.gServerHost, "10.0.0.1");
}

// Every packet header carries the Global's call context: all zero in a new Global.
TEST_F(GlobalFixture, PacketHeadersCarryTheGlobalsCallContext) {
  Global global;
  // Builds a new packet on every call, so each result shows the context at that moment. The 14
  // context bytes start at offset 8 of the packet and end before offset 22.
  auto contextBytes = [] {
    net::PacketBuff packet;
    packet.WritePackHeader(2306);
    auto bytes = packet.Bytes();
    return std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 22);
  };
  EXPECT_EQ(contextBytes(), std::vector<uint8_t>(14, 0));
  EXPECT_EQ(global.gContext.sessionId.ticketId, 0u);
  // The header reads the context the Global holds, not a copy of its own.
  global.gContext.sessionId.serviceId = 7;
  // The service id comes first in the context, so the change shows in the first of the 14 bytes.
  EXPECT_EQ(contextBytes()[0], 7);
  global.gContext.sessionId.serviceId = 0;
}

TEST_F(GlobalFixture, ThreadStoreHandsValuesOverWholeBetweenThreads) {
  Global global;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&global, t] {
      // Each thread writes only its own key, so the last value per key is certain to be 499 even
      // though the threads share one store.
      for (int i = 0; i < 500; ++i) global.SetThreadObject("k" + std::to_string(t), core::Value(i));
    });
  // All writers are joined before the reads, so no write can still be pending when the values are
  // compared.
  for (auto& writer : writers) writer.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(global.GetThreadObject("k" + std::to_string(t)), core::Value(499));
}

TEST_F(GlobalFixture, TableGettersParseBarListsColonPointsAndRects) {
  // Row 1 holds a filled cell for every getter, including a three-part rectangle and a text where
  // a number belongs. Row 2 is nearly empty, and row 3 has a point with only two coordinates and a
  // negative flag.
  tables.files["ST_Test"] =
      "id,rect,rect3,ints,strs,floats,v2,v3,flag,num,bad\n"
      "1,1|2|3|4,1|2|3,4|-5|6,a||c,0.5|2,1:2|3:4,1:2:3|4:5:6,1,2.5,x\n"
      "2,,,,,,,,0,,\n"
      "3,,,,,,,1:2,-3,,\n";
  Global global;
  EXPECT_EQ(global.GetCsvInt("ST_Test", "1", "flag").value(), 0);  // not loaded yet: nothing is loaded by a getter
  EXPECT_EQ(global.GetCsvString("ST_Test", "1", "strs"), "");
  global.loadCsv("ST_Test", "id");
  EXPECT_EQ(global.GetCsvRect("ST_Test", "1", "rect").value(), (Rectf{1, 2, 3, 4}));
  // A rectangle needs four parts: three of them give the same default of 0, 0, 1, 1 as the empty
  // cell below.
  EXPECT_EQ(global.GetCsvRect("ST_Test", "1", "rect3").value(), (Rectf{0, 0, 1, 1}));
  EXPECT_EQ(global.GetCsvRect("ST_Test", "2", "rect").value(), (Rectf{0, 0, 1, 1}));
  EXPECT_EQ(global.GetCsvIntList("ST_Test", "1", "ints").value(), (std::vector<int32_t>{4, -5, 6}));
  // An empty cell is an empty list and no error.
  EXPECT_TRUE(global.GetCsvIntList("ST_Test", "2", "ints").value().empty());
  // The empty part between two bars is kept, so positions in the list match positions in the cell.
  EXPECT_EQ(global.GetCsvStringList("ST_Test", "1", "strs"), (std::vector<std::string>{"a", "", "c"}));
  // Letters in an int list fail the whole call instead of being skipped.
  EXPECT_FALSE(global.GetCsvIntList("ST_Test", "1", "strs").ok());
  EXPECT_EQ(global.GetCsvFloatList("ST_Test", "1", "floats").value(), (std::vector<float>{0.5f, 2}));
  auto v2 = global.GetCsvVector2List("ST_Test", "1", "v2").value();
  EXPECT_EQ(v2, (std::vector<Vector2f>{{1, 2}, {3, 4}}));
  auto v3 = global.GetCsvVector3List("ST_Test", "1", "v3").value();
  ASSERT_EQ(v3.size(), 2u);
  EXPECT_EQ(v3[1].z, 6);
  EXPECT_FALSE(global.GetCsvVector3List("ST_Test", "3", "v3").ok());  // a point with too few coordinates
  EXPECT_FLOAT_EQ(global.GetCsvFloat("ST_Test", "1", "num").value(), 2.5f);
  // An empty number cell reads as 0, whereas the x in the next check is an error.
  EXPECT_FLOAT_EQ(global.GetCsvFloat("ST_Test", "2", "num").value(), 0);
  EXPECT_FALSE(global.GetCsvFloat("ST_Test", "1", "bad").ok());
  struct BoolCase {
    const char* row;
    bool expected;
  };
  // Only a number above zero counts as true in these rows: 1 does, while 0 and -3 do not.
  for (auto [row, expected] : {BoolCase{"1", true}, BoolCase{"2", false}, BoolCase{"3", false}})
    EXPECT_EQ(global.GetCsvBool("ST_Test", row, "flag").value(), expected) << row;
  EXPECT_FALSE(global.GetCsvBool("ST_Test", "1", "bad").ok());
  EXPECT_EQ(global.GetCsvKeys("ST_Test").value(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(GlobalFixture, ALaterLoadReplacesTheTableAndTwoKeyColumnsJoinWithUnderscore) {
  tables.files["ST_Lv"] = "lv,Type,value\n5,1,50\n5,2,52\n";
  Global global;
  global.loadCsv("ST_Lv", "lv");
  // Both rows have the key 5 here, and the first one wins with 50.
  EXPECT_EQ(global.GetCsvInt("ST_Lv", "5", "value").value(), 50);
  global.loadCsv("ST_Lv", "lv", "Type");
  // With Type as second key column the rows become 5_1 and 5_2, so both can be reached, and the
  // plain key 5 no longer finds anything.
  EXPECT_EQ(global.GetCsvInt("ST_Lv", "5_2", "value").value(), 52);
  EXPECT_EQ(global.GetCsvInt("ST_Lv", "5", "value").value(), 0);
  // A table that was never loaded gives an empty map as a successful result.
  EXPECT_EQ(global.GetCsvIntMap("ST_Missing").value().size(), 0u);
  tables.files.erase("ST_Lv");
  global.loadCsv("ST_Lv", "lv");  // a missing file gives an empty table that still replaces the old one
  EXPECT_EQ(global.GetCsvInt("ST_Lv", "5", "value").value(), 0);
  // The empty table really exists after the failed load, so callers get a pointer and not null.
  ASSERT_NE(global.GetCsvTable("ST_Lv"), nullptr);
}

TEST_F(GlobalFixture, ConstantsAndMessagesWithKeyMapping) {
  tables.files["ST_ValueConst"] = "name,value\nMaxLevel,80\n";
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_HELLO,你好\nMSG_EMPTY,\n";
  Global global;
  EXPECT_EQ(global.GetConstInt("MaxLevel").value(), 0);  // no constants table yet
  EXPECT_EQ(global.GetMsg("MSG_HELLO"), "你好");         // GetMsg initialises the tables itself
  EXPECT_EQ(global.GetConstInt("MaxLevel").value(), 80);
  EXPECT_EQ(global.GetConstString("MaxLevel"), "80");
  // A row with empty content falls back to the key, so a label shows the key and not a blank.
  EXPECT_EQ(global.GetMsg("MSG_EMPTY"), "MSG_EMPTY");
  Global::AddKeyMapEntry(KeyMapKind::Msg, "X", "MSG_HELLO");
  Global::AddKeyMapEntry(KeyMapKind::Msg, "Z", "Y");
  EXPECT_EQ(global.GetMsg("X"), "你好");
  // Z maps to Y, which has no row, so the fallback is the mapped key Y and not the Z that was
  // asked for.
  EXPECT_EQ(global.GetMsg("Z"), "Y");
  // The views read the same.
  EXPECT_EQ(global.GetMsgView("X"), "你好");
  EXPECT_EQ(global.GetMsgView("Z"), "Y");
  EXPECT_EQ(global.GetMsgView("MSG_EMPTY"), "MSG_EMPTY");
}

TEST_F(GlobalFixture, NameMapAssetFillsEachMapFromItsOwnSectionWithOurStepMask) {
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_A,alpha\n";
  // The asset is built with the same mask that the loader uses, as the sections could not be read
  // back otherwise.
  const uint32_t mask = Global::NameMapStepMask();
  // Each string is one section, and a line puts the real name left of the sign and the alias right
  // of it. The first section adds a repeated alias, a line without a sign and one with two signs.
  // The third section is left empty.
  host.packageTexts[std::string(kNameMapAsset)] = BuildNameMapAsset(
      {"MSG_A=m1\nMSG_B=m1\nbroken line\na=b=c", "HP=i1", "", "Name=s1", "Flag=b1", "Rate=f1", "Map=mi1", "Time=mt1"},
      mask);
  Global global;
  Global::AddKeyMapEntry(KeyMapKind::Int, "stale", "entry");
  global.LoadLocalization("ST_Localization");
  EXPECT_EQ(Global::MapIntKey("stale"), "stale");  // the maps are emptied first
  EXPECT_EQ(global.GetMsg("m1"), "alpha");         // the first line for a key wins
  // Of the four message lines only the first is taken: the repeated alias and both malformed lines
  // add nothing.
  EXPECT_EQ(Global::KeyMapSize(KeyMapKind::Msg), 1u);
  EXPECT_EQ(Global::MapIntKey("i1"), "HP");
  // The alias i1 exists in the int map alone, so the object map returns the key unchanged.
  EXPECT_EQ(Global::MapObjectKey("i1"), "i1");
  EXPECT_EQ(Global::MapStringKey("s1"), "Name");
  EXPECT_EQ(Global::MapBoolKey("b1"), "Flag");
  EXPECT_EQ(Global::MapFloatKey("f1"), "Rate");
  EXPECT_EQ(Global::MapMapIntKey("mi1"), "Map");
  EXPECT_EQ(Global::MapMapTimeKey("mt1"), "Time");
}

TEST_F(GlobalFixture, ShortOrOverlongNameMapAssetsAreSafe) {
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_A,alpha\n";
  Global global;
  for (size_t size : {size_t{31}, size_t{32}}) {
    // The text changes with each size, so the check below proves that this pass loaded the table
    // and did not read the previous one.
    tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_A,v" + std::to_string(size) + "\n";
    host.packageTexts[std::string(kNameMapAsset)] = std::string(size, '\0');
    global.LoadLocalization("ST_Localization");
    EXPECT_EQ(Global::KeyMapSize(KeyMapKind::Msg), 0u);
    EXPECT_EQ(global.GetMsg("MSG_A"), "v" + std::to_string(size));  // the table is replaced all the same
  }
  // Section 2 claims more bytes than there are: section 1 stays applied, the rest is refused and logged.
  std::string asset = BuildNameMapAsset({"MSG_A=m1", "HP=i1"}, Global::NameMapStepMask());
  asset[4] = static_cast<char>(0x7F);
  asset[7] = static_cast<char>(0x7F);
  host.packageTexts[std::string(kNameMapAsset)] = asset;
  // The capture starts just before the damaged asset is loaded, so the message found below comes
  // from that load.
  core::LogSink::Capture log;
  global.LoadLocalization("ST_Localization");
  EXPECT_EQ(Global::MapMsgKey("m1"), "MSG_A");
  // An unmapped key comes back as itself, which shows that nothing from section 2 was applied.
  EXPECT_EQ(Global::MapIntKey("i1"), "i1");
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "runs past the end"));
}

TEST_F(GlobalFixture, RpcSecretsAreLookedUpByIdWithZeroForNone) {
  Global global;
  // Set directly, so the result does not depend on a value the host may have registered under the
  // same id.
  global.gSecretMap[35037] = 99;
  EXPECT_EQ(global.GetRpcSecret(35037), 99u);
  EXPECT_EQ(global.GetRpcSecret(2001), 0u);
}

// Time helpers in two zones: the same real instants must give the same differences.
struct Zone {
  const char* name;
  int64_t offsetHours;
  // Positive when the device clock runs ahead of the server, negative when it lags behind.
  int64_t clockErrorSeconds;
};

// Deriving from GlobalFixture as well gives every zone run the same clearing of the static clock
// offset.
class TimeInZones : public GlobalFixture, public ::testing::WithParamInterface<Zone> {};

TEST_P(TimeInZones, GetNowAndServerDatesShareOneFrame) {
  const Zone zone = GetParam();
  const uint32_t serverNow = 1767000000;  // a real server stamp
  // The device clock shows the server's instant plus its own error, and the zone changes only its
  // local reading.
  core::ManualWallClock wall(core::Ticks::FromUnixSeconds(serverNow + zone.clockErrorSeconds),
                             zone.offsetHours * kHour);
  core::WallClock::ScopedDefault scope(wall);
  // Stored before MeasureClockOffset, which is handed nothing but the server's stamp.
  Global::gLoginClientTime = wall.NowLocalTicks();
  Global::MeasureClockOffset(serverNow);
  // A correct device clock in UTC+8 already agrees with the server's display time, so no
  // correction is left.
  if (zone.offsetHours == 8 && zone.clockErrorSeconds == 0) {
    EXPECT_EQ(Global::gClockOffsetTicks, 0);
  }
  // Ten minutes pass after the measurement, so the checks show that the offset still holds later
  // and not just at login.
  wall.AdvanceSeconds(600);
  // A stamp 100 s before the server's now is 100 s before GetNow, whatever the zone or the clock error.
  const uint32_t earlier = serverNow + 600 - 100;
  EXPECT_EQ(Global::SecondsBetweenDates(Global::GetNow(), Global::ServerTimeToDate(earlier).value()), 100);
  EXPECT_EQ(Global::SecondsBetween(Global::GetNow(), earlier).value(), 100);
  // The result is the first argument minus the second, so swapping them flips the sign.
  EXPECT_EQ(Global::SecondsBetween(earlier, Global::GetNow()).value(), -100);
  // The display clock is the server's UTC+8 time.
  EXPECT_EQ(core::FormatDateTime(Global::GetDisplayNow()),
            core::FormatDateTime(core::Ticks::FromUnixSeconds(serverNow + 600 + 28800)));
}

// Covers the display zone with a correct clock and with one 90 seconds fast, a zone behind UTC,
// and a zone ahead of it with a clock 300 seconds slow. The lambda turns each name into a test
// name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Zones, TimeInZones,
                         ::testing::Values(Zone{"Utc8", 8, 0}, Zone{"Utc8Fast", 8, 90}, Zone{"UtcMinus5", -5, 0},
                                           Zone{"Utc1Slow", 1, -300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlobalFixture, ServerDatesInTheFixedDisplayZone) {
  // Stamp 0 is midnight UTC, which the fixed display zone shows as eight in the morning.
  EXPECT_EQ(core::FormatDateTime(Global::ServerTimeToDate(0).value()), "1970-01-01 08:00:00");
  // 2000-02-29 23:00 UTC is 2000-03-01 07:00 in the display zone.
  const int32_t t = static_cast<int32_t>(core::Ticks::ToUnixSeconds(core::FromCivil(2000, 2, 29, 23)));
  // Months count from zero, so 2 is March, while the day in the next check counts from one.
  EXPECT_EQ(Global::GetMonthIndex(t).value(), 2);
  EXPECT_EQ(Global::GetDayOfMonth(t).value(), 1);
  EXPECT_EQ(Global::GetYear(t).value(), 2000);
  // Holds February 1970 despite its name. The year 1900 itself is checked further down through the
  // calendar function, which takes a year and needs no stamp.
  const int32_t feb1900 = static_cast<int32_t>(core::Ticks::ToUnixSeconds(core::FromCivil(1970, 2, 10)));
  EXPECT_EQ(Global::DaysInMonth(feb1900).value(), 28);
  const int32_t feb2000 = static_cast<int32_t>(core::Ticks::ToUnixSeconds(core::FromCivil(2000, 2, 10)));
  EXPECT_EQ(Global::DaysInMonth(feb2000).value(), 29);
  // 1900 is divisible by 100 but not by 400, so it is no leap year, whereas 2000 is one.
  EXPECT_EQ(core::DaysInMonth(1900, 2), 28);
}

TEST_F(GlobalFixture, FormattingListsAndFormulas) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
  EXPECT_EQ(Global::FormatHms(3725), "01:02:05");
  // Hours are not cut at a day: 360000 / 3600 gives 100.
  EXPECT_EQ(Global::FormatHms(360000), "100:00:00");
  // The full hour in 3725 is dropped, which leaves only minutes and seconds.
  EXPECT_EQ(Global::FormatMs(3725), "02:05");
  // This one wraps like a clock: 90000 seconds are 25 hours and show as one o'clock.
  EXPECT_EQ(Global::FormatClockHms(90000), "01:00:00");
  // Channels are cut and not rounded: 0.5 * 255 is 127.5, which becomes 127, or 7F.
  EXPECT_EQ(Global::ColorCode({1, 0.5f, 0}), "[FF7F00]");
  EXPECT_EQ(Global::JoinComma(std::vector<int32_t>{7}), "7");
  EXPECT_EQ(Global::JoinComma(std::vector<int32_t>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(Global::JoinComma(std::vector<int32_t>{}), "");
  EXPECT_EQ(Global::ParseIntList("1,-2,3").value(), (std::vector<int32_t>{1, -2, 3}));
  // An empty text is an error here, unlike an empty int list cell in a table, and so is an empty
  // or non-numeric part.
  for (const char* bad : {"", "1,,2", "1,x"}) EXPECT_FALSE(Global::ParseIntList(bad).ok()) << bad;
  EXPECT_EQ(Global::ParseIntPairs("1,10 2,20").value(), (std::map<int32_t, int32_t>{{1, 10}, {2, 20}}));
  // A repeated key fails the parse, so neither value silently wins.
  EXPECT_FALSE(Global::ParseIntPairs("1,10 1,20").ok());
  EXPECT_FALSE(Global::ParseIntPairs("1").ok());
  // The average is cut to an integer, so 3 / 2 gives 1, and an empty list gives 0 instead of
  // dividing by zero.
  EXPECT_EQ(Global::AverageList({1, 2}), 1);
  EXPECT_EQ(Global::AverageList({}), 0);
  EXPECT_EQ(Global::CalcPromotionValue(3, 10), 120);
  EXPECT_EQ(Global::CalcAwakeningValue(2, 10), 150);
  EXPECT_EQ(Global::CalcAwakeningValue(0, 10), 0);
  // Level 0 returns the base value 7 and not 0, while level 3 returns 3 * 7.
  EXPECT_EQ(Global::CalcLevelValue(0, 7), 7);
  EXPECT_EQ(Global::CalcLevelValue(3, 7), 21);
  // Each Chinese character counts as two columns, so the width is 2 + 2 * 2.
  EXPECT_EQ(Global::DisplayWidth("ab三国"), 6);
  // The shift count wraps at 32, so 33 acts as 1. A plain C++ shift by 33 would be undefined for
  // this type.
  EXPECT_EQ(Global::ShiftLeft(int32_t{1}, 33), 2);
  EXPECT_EQ(Global::ShiftRight(int32_t{-8}, 1), -4);
  // The unsigned overload shifts in a zero: -8 becomes 4294967288, and half of that is the
  // expected value. The signed overload above keeps the sign.
  EXPECT_EQ(Global::ShiftRight(static_cast<uint32_t>(-8), 1), 2147483644u);
  EXPECT_EQ(Global::BitAnd(int32_t{6}, Global::ShiftLeft(int32_t{1}, 1)), 2);
  // Starting at index 1, exactly four bytes remain, which is just enough; the next check has only
  // three and fails.
  EXPECT_EQ(Global::byte2int({1, 0, 0, 0, 2}, 1).ok(), true);
  EXPECT_FALSE(Global::byte2int({1, 0, 0}, 0).ok());
  EXPECT_EQ(Global::NewStringArray(3).size(), 3u);
}

TEST_F(GlobalFixture, BigNumbersUseTheLocalisedUnit) {
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_CN_NUM100000000,亿\n";
  Global global;
  // One below the unit of 100000000, so the number stays in plain digits.
  EXPECT_EQ(global.FormatBigNumber(99999999), "99999999");
  // The fraction is dropped: 2.5 units show as 2.
  EXPECT_EQ(global.FormatBigNumber(250000000), "2亿");
}

// The base fixture is built first and destroyed last, so the host is installed for the engine's
// whole life. The clock stands before the engine that uses it.
struct SceneGlobalFixture : GlobalFixture {
  engine::ManualClock clock;
  engine::Engine engine{clock};
};

TEST_F(SceneGlobalFixture, ShowDigitSpritesNamesShowsHidesAndShifts) {
  auto* root = engine::GameObject::Create("Digits");
  for (int i = 0; i < 5; ++i)
    engine::GameObject::Create("d" + std::to_string(i), root)->AddComponent<engine::ui::UISprite>();
  // 305 fills three of the five sprites with its digits from left to right and hides the other
  // two. The root ends at x 20, twice the step of 10.
  Global::ShowDigitSprites(root, 305, 10);
  // The flag has to include inactive objects, or the hidden sprites would be absent and index 3
  // would not exist.
  auto sprites = root->GetComponentsInChildren<engine::ui::UISprite>(true);
  EXPECT_EQ(sprites[0]->spriteName(), "3");
  EXPECT_EQ(sprites[1]->spriteName(), "0");
  EXPECT_EQ(sprites[2]->spriteName(), "5");
  EXPECT_FALSE(sprites[3]->gameObject()->activeSelf());
  EXPECT_TRUE(sprites[2]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(root->localPosition().x, 20);
}

TEST_F(SceneGlobalFixture, LocalizeLabelsPrefersTheObjectName) {
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_NAME,by name\nMSG_TEXT,by text\n";
  Global global;
  auto* root = engine::GameObject::Create("Root");
  auto* byName = engine::GameObject::Create("MSG_NAME", root)->AddComponent<engine::ui::UILabel>();
  // The text is a valid key as well, so the result shows that the object name is tried first.
  byName->SetText("MSG_TEXT");
  auto* byText = engine::GameObject::Create("plain", root)->AddComponent<engine::ui::UILabel>();
  byText->SetText("MSG_TEXT");
  auto* hidden = engine::GameObject::Create("hidden", root);
  hidden->SetActive(false);
  auto* hiddenLabel = hidden->AddComponent<engine::ui::UILabel>();
  hiddenLabel->SetText("MSG_TEXT");
  // With false, labels on inactive objects are left alone; the second pass with true reaches them.
  global.LocalizeLabels(root, false);
  EXPECT_EQ(byName->text(), "by name");
  EXPECT_EQ(byText->text(), "by text");
  EXPECT_EQ(hiddenLabel->text(), "MSG_TEXT");
  global.LocalizeLabels(root, true);
  EXPECT_EQ(hiddenLabel->text(), "by text");
}

}  // namespace
}  // namespace app::test

#include "engine/assets/Package.h"
#include "engine/assets/PackageWriter.h"

namespace app::test {
namespace {

TEST(GlobalPackages, LoadBundleTextAssetsTakesEveryTextAsset) {
  using engine::assets::AssetType;
  engine::assets::PackageWriter writer(engine::assets::ContentPackageKind::Cs, 1, 1);
  ASSERT_TRUE(writer.Add("a", AssetType::Text, "first").ok());
  // The one binary asset among three, so the count of 2 below shows that it was passed over.
  ASSERT_TRUE(writer.Add("b", AssetType::Binary, "\x01\x02").ok());
  ASSERT_TRUE(writer.Add("c", AssetType::Text, "second").ok());
  // The package is opened straight from the writer's bytes, so no file is involved.
  auto package = engine::assets::Package::Open(writer.Finish(), "test").value();
  auto texts = Global::LoadBundleTextAssets(package.get());
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->size(), 2u);
  // No package gives nullopt, which a caller can tell apart from a result that merely holds no
  // texts.
  EXPECT_EQ(Global::LoadBundleTextAssets(nullptr), std::nullopt);
}

}  // namespace
}  // namespace app::test
