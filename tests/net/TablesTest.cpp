// Data tables (CsvTable) and the typed value bag (DynObject).
#include <gtest/gtest.h>

#include "core/Log.h"
#include "net/CsvTable.h"
#include "net/DynObject.h"
#include "net/ProtocolConstants.h"

namespace {

using net::CsvTable;

// A failed parse is recorded as a test failure and an empty table comes back, so the rest of the
// test still runs instead of dereferencing an error.
CsvTable Table(std::string_view text, std::string_view key, std::string_view key2 = {}) {
  auto table = CsvTable::FromText("ST_Test", text, key, key2);
  EXPECT_TRUE(table) << table.error();
  return table ? *table : CsvTable();
}

TEST(CsvTable, ReadsRowsByKey) {
  // The text mixes three line endings, \r\n, \n and a lone \r, and each must end a row. Row 8 has
  // an empty last cell and row 9 has only its key.
  CsvTable t = Table("id,name,value\r\n7,\"Sword\",3\n8,Shield,\r9\n", "id");
  EXPECT_EQ(t.GetString("7", "name"), "Sword");
  EXPECT_EQ(*t.GetInt("7", "value"), 3);
  EXPECT_EQ(*t.GetInt("8", "value"), 0);    // empty cell
  EXPECT_EQ(t.GetString("9", "name"), "");  // short row
  EXPECT_EQ(*t.GetInt("9", "value"), 0);
  EXPECT_EQ(t.GetString("10", "name"), "");   // missing row
  EXPECT_EQ(t.GetString("7", "colour"), "");  // missing column
  EXPECT_FALSE(t.GetInt("8", "name"));        // not a decimal integer
  EXPECT_EQ(*t.GetKeysAsInts(), (std::vector<int32_t>{7, 8, 9}));
}

TEST(CsvTable, QuotesAreStrippedAndEveryCommaSplits) {
  // Quotes do not protect a comma: the body line splits into x, "1, 2" and 3, and the quotes are
  // stripped afterwards. So a gets 1, b gets 2, and the 3 lies past the last header column.
  CsvTable t = Table("k,a,b\nx,\"1,2\",3\n", "k");
  EXPECT_EQ(t.GetString("x", "a"), "1");
  EXPECT_EQ(t.GetString("x", "b"), "2");
}

TEST(CsvTable, KeyColumns) {
  CsvTable missing = Table("a,b\n1,2\n", "nope");
  EXPECT_EQ(missing.GetString("1", "b"), "2");  // an unknown key column keys by the first field
  // Two key columns are joined with an underscore, so the first row is found under "10_2". Such
  // keys are not integers, which is why GetKeysAsInts fails below while the pair map still works.
  CsvTable two = Table("a,b,c\n10,2,x\n11,3,y\n", "a", "b");
  EXPECT_EQ(two.GetString("10_2", "c"), "x");
  EXPECT_EQ(*two.GetKeyPairMap(), (std::map<int32_t, int32_t>{{10, 2}, {11, 3}}));
  EXPECT_FALSE(two.GetKeysAsInts());
  // Naming the same column twice keys by it once: the row is found under "5", not "5_5".
  CsvTable same = Table("a,b\n5,6\n", "a", "a");
  EXPECT_EQ(same.GetString("5", "b"), "6");
  // The row keys 1_2 and 1_3 differ, but the pair map would need two values for key 1, so it
  // fails.
  CsvTable clash = Table("a,b,c\n1,2,x\n1,3,y\n", "a", "b");
  EXPECT_FALSE(clash.GetKeyPairMap());
}

TEST(CsvTable, DuplicatesAndEmptyInput) {
  // The capture must exist before the tables are parsed, because the warnings are logged during
  // parsing.
  core::LogSink::Capture log;
  CsvTable t = Table("id,name\n7,first\n7,second\n", "id");
  EXPECT_EQ(t.GetString("7", "name"), "first");
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "dulpucate key=7"));
  CsvTable empty = Table("", "id");
  EXPECT_EQ(empty.RowCount(), 0u);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "loadST_Testfaild for first line empty"));
  // A repeated header name refuses the whole table, whereas a repeated row key above only costs
  // the later row and a warning.
  EXPECT_FALSE(CsvTable::FromText("ST_Bad", "a,b,a\n1,2,3\n", "a"));
  CsvTable blank = Table("k,v\n\n", "k");
  EXPECT_TRUE(blank.HasRow(""));  // an empty body line is a row under the empty key
}

TEST(CsvTable, SettersAndSources) {
  CsvTable t = Table("k,a,b,c,d,e,f,g,h,i\nr,1,2,3,4,5,6,7,8,9\n", "k");
  // With no column named, the setter writes the first column after the key: a changes and b keeps
  // its 2.
  t.SetString("r", "x");
  EXPECT_EQ(t.GetString("r", "a"), "x");
  EXPECT_EQ(t.GetString("r", "b"), "2");
  // Setting a value under an unknown key adds the row.
  t.SetInt("new", 12);
  EXPECT_EQ(*t.GetInt("new", "a"), 12);
  // The first source finds nothing, so Load falls through to the second, which is asked for the
  // table name with "CSV/" in front.
  CsvTable::SetSources([](std::string_view) { return std::nullopt; },
                       [](std::string_view name) -> std::optional<std::string> {
                         if (name == "CSV/ST_Item") return std::string("id,name\n1,Cup\n");
                         return std::nullopt;
                       });
  auto item = CsvTable::Load("ST_Item", "id");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetString("1", "name"), "Cup");
  // A table that neither source has still loads successfully, with no rows.
  EXPECT_EQ(CsvTable::Load("ST_None", "id")->RowCount(), 0u);
  // The sources are static, so they are cleared here to keep later tests from loading through
  // these lambdas.
  CsvTable::SetSources(nullptr, nullptr);
}

TEST(ProtocolConstants, TheSharedFilesLoad) {
  auto loaded = net::ProtocolConstants::LoadDirectory(net::ProtocolConstants::DefaultDirectory());
  ASSERT_TRUE(loaded) << loaded.error();
  for (uint16_t id :
       {2880, 2328, 2802, 2566, 2571, 2450, 2862, 2306, 2214, 35595, 39461, 35037, 38995, 39867, 39256, 40953, 40959}) {
    EXPECT_NE(loaded->GetRpcSecret(id), 0u) << id;
  }
  for (uint16_t id : {2902, 2991, 2365, 2199, 65535, 1}) EXPECT_EQ(loaded->GetRpcSecret(id), 0u) << id;
  EXPECT_EQ(loaded->DefaultRoundKey(), net::AesTables::ExpandKey(loaded->DefaultKey()));
  EXPECT_NE(loaded->NameMapStep(), 0u);
  // The step field zz is not a number, so the whole text is refused.
  EXPECT_FALSE(net::ProtocolConstants::FromTexts("rpc,name,step\n2880,x,zz\n", ""));
}

TEST(DynObject, MapsChosenAtCreation) {
  auto all = net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL);
  all->SetInt("hp", 4);
  all->SetInt("hp", 5);
  all->SetString("name", "Guan");
  all->SetFloat("speed", 1.5f);
  all->SetObject("list", core::Value::MakeList());
  EXPECT_EQ(all->GetInt("hp", 0), 5);
  EXPECT_EQ(all->GetString("name", ""), "Guan");
  EXPECT_EQ(all->GetFloat("speed", 0), 1.5f);
  EXPECT_EQ(all->GetInt("missing", -1), -1);
  // The dump groups entries by kind, not by the order of the calls: speed was set before list but
  // comes after it.
  EXPECT_EQ(all->DumpText(), "[hp=5][name=Guan][list=[]][speed=1.5]");

  // 9 is 8 + 1, so two kind bits are set.
  auto some = net::DynObject::NewInstance(9);  // ints and floats only
  EXPECT_TRUE(some->Has(net::DynObjectDataType::DT_INT));
  EXPECT_TRUE(some->Has(net::DynObjectDataType::DT_FLOAT));
  EXPECT_FALSE(some->Has(net::DynObjectDataType::DT_STRING));
  core::LogSink::Capture log;
  // Writing a kind the bag was not created with logs an error and stores nothing, so the read
  // below gives the caller's default.
  some->SetString("name", "x");
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "SetString"));
  EXPECT_EQ(some->GetString("name", "default"), "default");
  EXPECT_EQ(some->Clone()->DataTypes(), 9u);
  EXPECT_EQ(net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL)->DumpText(), "");
}

TEST(DynObject, MaskAndCloneKeepKeys) {
  auto bag = net::DynObject::NewInstance(net::DynObjectDataType::DT_ALL);
  bag->SetInt("flags", 4);
  bag->SetInt("one", 1);
  // One shared bit is enough: 4 & 6 is 4, though not all of 6 is set, while 1 & 6 is 0.
  EXPECT_TRUE(bag->getMask("flags", 6));
  EXPECT_FALSE(bag->getMask("one", 6));
  EXPECT_FALSE(bag->getMask("absent", 6));
  // With a key map "a" -> "b" and "b" -> "c", a clone must not move the entry stored under "b".
  net::DynObject::SetKeyMapper(net::DynObject::KeyKind::Int, [](std::string_view key) {
    return key == "a" ? std::string("b") : key == "b" ? std::string("c") : std::string(key);
  });
  auto mapped = net::DynObject::NewInstance(net::DynObjectDataType::DT_INT);
  // The mapper stores this under b. A clone that mapped its keys again would move it to c, and the
  // lookup of a, which maps to b, would miss it.
  mapped->SetInt("a", 7);
  auto copy = mapped->Clone();
  EXPECT_EQ(copy->GetInt("a", 0), 7);
  EXPECT_EQ(copy->DumpText(), "[b=7]");
  // The mapper is static too; left in place, it would rename int keys in later tests.
  net::DynObject::SetKeyMapper(net::DynObject::KeyKind::Int, nullptr);
}

}  // namespace
