// The protection fee's collect result headless on its templates: a card per guard the dictionary holds, the extra
// block after them for items other than the main one, the grid raised once it holds five, the title by the double,
// and the main item's count only once a tier is reached.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/items/ItemPanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/ProtectionFeeRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace pf = game::rules::protectionfee;

// Wraps plain integers in the list value that SetData takes, keeping their order, since the ids
// and counts passed to it are read as parallel lists.
Value Ints(const std::vector<int32_t>& v) {
  Value list = Value::MakeList();
  for (int32_t x : v) list.AsList().push_back(Value(x));
  return list;
}

class FeeResultPanelTest : public ui::test::UiFixture {
 protected:
  // The order matters: the panel types, atlases, templates and tables have to be in place before
  // NewInstance builds the panel. A fatal assertion here makes gtest skip the test body, so the
  // body can use result without a null check.
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const auto& [folder, name] :
         {std::pair{"minigames", "PanelProtectionFeeResult"}, std::pair{"minigames", "OneProtectionFeeGeneral"},
          std::pair{"items", "PanelItemShow"}}) {
      AddTemplate(name, testfiles::InterfaceTemplate(folder, name));
    }
    // Chapter 1: coins (item 1) by five tiers.
    tables.files[std::string(pf::ST_BaoHuFei)] =
        "id,itemCountByPower,itemIds,power0,power1,power2,power3,power4,count0,count1,count2,count3,count4\n"
        "1,5,1,1000,2000,3000,4000,5000,10,20,30,40,50\n";
    tables.files["ST_Item"] = "id,name,icon\n1,Coins,coin.png\n4001,Chest,chest.png\n";
    // loadCsv finds each table by name among the files filled in above and keys its rows by the id
    // column.
    for (const char* t : {"ST_BaoHuFei", "ST_Item"}) ui::GlobalStore().loadCsv(t, "id");
    Value generals = Value::MakeMap();
    // Only these four guards exist, so 1999 in the third case has no entry in the dictionary.
    for (int32_t id : {1001, 1002, 1003, 1004})
      generals.AsMap().Set(
          int64_t{id},
          Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
              R"({"partnerId":)" + std::to_string(id) + R"(,"power":600,"level":7,"starValue":30000,"shengPin":1})"))));
    ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, generals);
    root = engine::GameObject::Create("Root");
    result = ui::QoScirptBehaviour::NewInstance("PanelProtectionFeeResult", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(result, nullptr);
    Frame();
  }
  // The global store outlives the fixture, so the guards are cleared to keep them out of later
  // tests.
  void TearDown() override { ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, Value()); }
  engine::GameObject* Child(std::string_view path) { return result->gameObject()->FindChild(path); }
  std::string Text(std::string_view path) {
    auto* o = Child(path);
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* result = nullptr;
};

// The children expected are the known guards plus one for the extra block: 3 + 1 = 4 stays at 34,
// while 4 + 1 = 5 lifts the grid to 84. In the second case the main item comes second in the list,
// so its 80 must be found by id and not by position. In the third, 1001 alone brings 600, below
// the first tier of 1000; "10" appears only if the passed powers are summed, 600 + 600 = 1200,
// with the unknown guard's included.
TEST_F(FeeResultPanelTest, TheGuardsCardsTheExtraBlockAndTheTitleFollowTheCollect) {
  const struct {
    const char* what;
    std::vector<int32_t> guards, powers, ids, counts;
    int32_t isDouble;
    size_t children;  // in the guards' grid, the extra block among them
    float gridY;
    const char* title;
    const char* mainCount;  // "" when left as it was
  } cases[] = {
      {"three guards and a chest's item",
       {1001, 1002, 1003},
       {600, 600, 600},
       {1, 4001},
       {20, 2},
       0,
       4,
       34,
       "success",
       "20"},
      {"four guards and a chest's item, doubled",
       {1001, 1002, 1003, 1004},
       {600, 600, 600, 600},
       {4001, 1},
       {1, 80},
       1,
       5,
       84,
       "BigSuccess",
       "80"},
      {"a guard the dictionary lacks, no extra", {1001, 1999}, {600, 600}, {1}, {10}, 0, 1, 34, "success", "10"},
  };
  // One panel serves all the cases, so each SetData must also undo the one before: going from the
  // second case to the third, five children shrink to one and the grid drops from 84 back to 34.
  for (const auto& c : cases) {
    result->MemberCall("SetData", std::vector<Value>{Value(1), Ints(c.powers), Ints(c.guards), Ints(c.ids),
                                                     Ints(c.counts), Value(c.isDouble)});
    Frame();
    auto* grid = Child("Guards");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->children().size(), c.children) << c.what;
    EXPECT_EQ(grid->localPosition().y, c.gridY) << c.what;
    EXPECT_EQ(grid->FindChild("Extra") != nullptr, c.ids.size() > 1) << c.what;
    auto* title = Child("Title") ? Child("Title")->GetComponent<engine::ui::UISprite>() : nullptr;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->spriteName(), c.title) << c.what;
    EXPECT_EQ(Text("MainCount"), c.mainCount) << c.what;
  }
  // Below the first tier the main item's count stays as the last collect left it.
  result->MemberCall("SetData",
                     std::vector<Value>{Value(1), Ints({300}), Ints({1001}), Ints({1}), Ints({3}), Value(0)});
  // A power of 300 is under the first tier of 1000, so the 3 passed in is not shown and the third
  // case's "10" remains.
  EXPECT_EQ(Text("MainCount"), "10");
}

}  // namespace
