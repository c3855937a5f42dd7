// The result panel's single-draw display as a table of what reaches ShowDrawResult: an item on the record card
// (its name, count and frame by quality), a general and pieces handed to the new-general show with the reply's
// position, an item the tables lack logged and named by its id, and results without a record or of no known kind
// logged with nothing shown. Then the record card's own bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemCells.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace store = game::protocol::store;

// The Value keeps the decoded object by reference, so a record handed through the panel can later
// be compared by identity and not just by content.
Value Record(const std::string& json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// The new-general show stood in for: what ShowRecord was given.
struct ShowStandIn : ui::PanelBase {
  // One list lives for the whole process and outlasts each test's fixture, so calls left by an
  // earlier test or table row stay in it until cleared. SetUp and the table loop both clear it.
  static std::vector<std::vector<Value>>& Calls() {
    static std::vector<std::vector<Value>> calls;
    return calls;
  }
};

using testfiles::ReadFile;

class DrawResultCardTest : public ui::test::UiFixture {
 protected:
  // Panels, templates and tables all go in before NewInstance at the end, because the panel is
  // built from its template and looks up its texts and rows in the global store.
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::home::RegisterHomePanels();
    game::items::RegisterItemCellFamily();
    auto& show = ui::RegisterNativePanel<ShowStandIn>("PanelNewHeroShow");
    // The arguments are copied out of the span, which is only a view of the caller's values, so
    // they can still be read after the call returns.
    show.AddMember<ShowStandIn>("ShowRecord", [](ShowStandIn&, std::span<const Value> args) {
      ShowStandIn::Calls().emplace_back(args.begin(), args.end());
      return Value();
    });
    ShowStandIn::Calls().clear();
    AddTemplate("PanelNewHeroShow", PanelJson("PanelNewHeroShow", "PanelNewHeroShow"));
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelRecruit", ReadFile(std::string(QO_SOURCE_DIR) +
                                         "/content/packages/Interface/minigames/PanelRecruit.prefab.json"));
    // Appended with +=, so the localization text the fixture already holds stays. The first
    // message takes the general's name and the piece count: "Zhang" and 30 give "Zhang owned: 30
    // pieces".
    tables.files["ST_Localization"] += "_KA8f,{0} owned: {1} pieces\nMSG_DRAW_ITEM_UNKNOWN,Item {0}\n";
    ui::GlobalStore().LoadLocalization("ST_Localization");
    // Item 2201 has quality 3, which the card turns into the frame "kuang3". There is no row for
    // 9999, which the table's second case relies on.
    tables.files["ST_Item"] = "id,name,icon,quality,Type\n2201,Stamina pill,item2201.png,3,2\n";
    ui::GlobalStore().loadCsv("ST_Item", "id");
    tables.files["ST_Char"] = "id,name\n1002,Zhang\n";
    ui::GlobalStore().loadCsv("ST_Char", "id");
    ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"leaderKind":0,"nickName":"Me"})"));
    ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
    root = engine::GameObject::Create("Root");
    panel = ui::QoScirptBehaviour::NewInstance("PanelRecruit", root, engine::Vector3{0, 0, 0});
    // A fatal failure in SetUp keeps the test body from running, so the tests and the helpers
    // below use the panel without a null check.
    ASSERT_NE(panel, nullptr);
  }

  std::string Text(std::string_view path) const {
    auto* o = panel->gameObject()->FindChild(path);
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? std::string(label->text()) : std::string("<none>");
  }
  std::string SpriteName(std::string_view path) const {
    auto* o = panel->gameObject()->FindChild(path);
    auto* sprite = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? std::string(sprite->spriteName()) : std::string("<none>");
  }
  // Reads the object's own active flag; a hidden parent does not make this false.
  bool Shown(std::string_view path) const {
    auto* o = panel->gameObject()->FindChild(path);
    return o && o->activeSelf();
  }
  // Without a record the result is an empty group, not a null Value, so the panel gets a valid
  // group that has nothing in it.
  static Value Group(std::optional<Value> record) {
    auto group = core::MakeRef<net::DynNetGroup>();
    if (record)
      if (auto* r = net::AsRecord(*record)) group->Add(core::Ref<net::DynNetObject>(r));
    return Value(group);
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* panel = nullptr;
};

TEST_F(DrawResultCardTest, EachSingleResultReachesItsDisplay) {
  // Minus one cannot serve here, as it is a real argument: a result with no marked position must
  // pass -1 on to the show.
  constexpr int kNoShow = -2;  // the new-general show not called
  const struct {
    const char* what;
    int resultKind, position;
    const char* record;  // null: an empty result group
    bool item, general;
    std::string name, count, frame, pieces;
    int showPosition;
    std::string error;  // a logged error containing this, empty when none
  } cases[] = {
      {"an item on the card", 1, -1, R"({"kind":1,"id":2201,"value1":0,"value2":0,"count":20})", true, false,
       "Stamina pill", "20", "kuang3", "", kNoShow, ""},
      {"an item the tables lack, named by its id", 1, -1, R"({"kind":1,"id":9999,"count":2})", true, false, "Item 9999",
       "2", "kuang1", "", kNoShow, "9999 has no ST_Item row"},
      {"a general, no position marked", 2, -1, R"({"kind":2,"id":1002,"partnerId":1002,"count":1})", false, true, "",
       "", "", "", -1, ""},
      {"a general at the marked position", 2, 0, R"({"kind":2,"id":1002,"partnerId":1002,"count":1})", false, true, "",
       "", "", "", 0, ""},
      {"pieces of an owned general", 3, -1, R"({"kind":3,"id":1002,"partnerId":1002,"count":30})", false, true, "", "",
       "", "Zhang owned: 30 pieces", -1, ""},
      {"no record", 1, -1, nullptr, false, false, "", "", "", "", kNoShow, "without its record"},
      {"a kind of no display", 7, -1, R"({"kind":7,"id":2201,"count":1})", false, false, "", "", "", "", kNoShow,
       "no result kind 7"},
  };
  // All rows run on the one panel made in SetUp, so each starts by clearing the recorded calls and
  // ends by hiding both displays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowStandIn::Calls().clear();
    // A new capture for each row, so an error logged by one case cannot satisfy or spoil the next.
    core::LogSink::Capture log(/*forward_to_output=*/false);
    const Value record = c.record ? Record(c.record) : Value();
    panel->MemberCall("ShowDrawResult",
                      std::vector<Value>{Value(c.resultKind), Value(c.position),
                                         Group(c.record ? std::optional<Value>(record) : std::nullopt), Value(false)});
    EXPECT_EQ(Shown("ItemResult"), c.item);
    EXPECT_EQ(Shown("GeneralResult"), c.general);
    if (c.item) {
      EXPECT_EQ(Text("ItemResult/Icon/Name"), c.name);
      EXPECT_EQ(Text("ItemResult/Icon/Count"), c.count);
      EXPECT_EQ(SpriteName("ItemResult/Icon/Frame"), c.frame);
    }
    if (c.general) {
      EXPECT_EQ(Text("GeneralResult/Pieces"), c.pieces);
    }
    // For items and failed results, silence is part of the expectation: a stray call to the show
    // fails the row even when the card is right.
    if (c.showPosition == kNoShow) {
      EXPECT_TRUE(ShowStandIn::Calls().empty());
    } else {
      // Fatal, because the lines below index the first call and its two arguments.
      ASSERT_EQ(ShowStandIn::Calls().size(), 1u);
      const auto& args = ShowStandIn::Calls()[0];
      ASSERT_EQ(args.size(), 2u);
      // Compares the record pointers, so a copy with equal members would fail.
      EXPECT_EQ(net::AsRecord(args[0]), net::AsRecord(record)) << "the record itself";
      // The fallback of -99 equals no expected position, so an argument that isn't an integer
      // fails instead of passing as -1 or 0.
      EXPECT_EQ(args[1].ToInt64().value_or(-99), c.showPosition);
    }
    // Only lines of error level count; a warning or a note leaves a row with no expected error
    // passing.
    std::string errors;
    for (const auto& line : log.Lines())
      if (line.level == core::LogLevel::Error) errors += line.text + "\n";
    if (c.error.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
    // Hidden again so that the next row sees only what its own call shows. Without this, the "no
    // record" row would find the general's display still up from the row before it.
    for (std::string_view p : {"ItemResult", "GeneralResult"}) panel->gameObject()->FindChild(p)->SetActive(false);
  }
}

// The card answers its opaque member too; without a record, or without the reward icon it hands the record to, it
// logs and leaves what it shows.
TEST_F(DrawResultCardTest, TheRecordCardLogsWhatItCannotShow) {
  auto* cardObject = panel->gameObject()->FindChild("ItemResult");
  ASSERT_NE(cardObject, nullptr);
  // The card is called directly here, without ShowDrawResult to turn its object on, so the test
  // does it.
  cardObject->SetActive(true);
  auto* card = cardObject->GetComponent<ui::QoScirptBehaviour>();
  ASSERT_NE(card, nullptr);
  const Value record = Record(R"({"kind":1,"id":2201,"count":5})");
  card->MemberCall("_3h3H", std::span<const Value>(&record, 1));
  EXPECT_EQ(Text("ItemResult/Icon/Name"), "Stamina pill");
  EXPECT_EQ(Text("ItemResult/Icon/Count"), "5");

  core::LogSink::Capture log(/*forward_to_output=*/false);
  // A plain integer is no record. The count must still read 5 from the call above, which shows
  // that the card gives up before it touches its labels.
  const Value notARecord(7);
  card->MemberCall("SetRecord", std::span<const Value>(&notARecord, 1));
  EXPECT_EQ(Text("ItemResult/Icon/Count"), "5");
  // Destroyed at once and not at the end of the frame, so the very next call already finds the
  // icon gone.
  engine::DestroyImmediate(cardObject->FindChild("Icon"));
  card->MemberCall("SetRecord", std::span<const Value>(&record, 1));
  std::vector<std::string> errors;
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error) errors.push_back(line.text);
  // One error for each bad call and in call order: first the value that is no record, then the
  // missing icon. The count is fatal because both entries are indexed below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[0].starts_with("OneRecordForward: SetRecord without a record")) << errors[0];
  EXPECT_TRUE(errors[1].starts_with("OneRecordForward: no reward icon on its object 0")) << errors[1];
}

}  // namespace
