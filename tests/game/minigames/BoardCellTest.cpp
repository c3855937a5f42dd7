// The dice board's cells and lap chests headless on the board's template: a cell shows its block's reward, or the
// waiting reward of its kind (the landed cell's, already paid) when it has none, and a landing clears that; the
// chests read the account record the content names "_TFdr". The waiting values are set under their opaque names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/generals/PanelSupport.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/rules/BoardGameRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace bd = game::rules::board;
namespace hg = game::home::global;

class BoardCellTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelMonopoly", testfiles::InterfaceTemplate("minigames", "PanelMonopoly"));
    tables.files["ST_Monopoly"] = "id,sprite\n1,gezi1\n2,gezi2\n3,gezi3\n";
    root = engine::GameObject::Create("Root");
    board = ui::QoScirptBehaviour::NewInstance("PanelMonopoly", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(board, nullptr);
    cells = game::generals::ScriptChildren(board->gameObject()->FindChild("Cells"));
    chests = game::generals::ScriptChildren(board->gameObject()->FindChild("Chests"));
    ASSERT_EQ(cells.size(), static_cast<size_t>(bd::kCells));
    ASSERT_FALSE(chests.empty());
  }
  static Value Block(int32_t kind, int32_t item, int32_t count) {
    return Value(core::MakeRef<net::DynNetObject>(
        net::JsonCodec::Decode(R"({"blockType":)" + std::to_string(kind) + R"(,"itemId":)" + std::to_string(item) +
                               R"(,"itemNum":)" + std::to_string(count) + "}")));
  }
  // The cell's count as shown, or "" while its reward is hidden.
  std::string Shown(size_t cell) {
    auto* count = cells[cell]->gameObject()->FindChild("Count");
    if (!count || !count->activeSelf()) return "";
    auto* label = count->GetComponent<engine::ui::UILabel>();
    return label ? label->text() : "";
  }
  void Wait(int32_t kind, std::vector<int32_t> ids, std::vector<int32_t> counts) {
    auto list = [](const std::vector<int32_t>& v) {
      Value l = Value::MakeList();
      for (int32_t x : v) l.AsList().push_back(Value(x));
      return l;
    };
    // The opaque names reach the values the board's reply stores under the readable ones.
    auto& global = ui::GlobalStore();
    global.SetInt("_UL7g", kind);
    global.SetObject("_aHqf", list(ids));
    global.SetObject("_BFOj", list(counts));
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* board = nullptr;
  std::vector<ui::QoScirptBehaviour*> cells, chests;
};

TEST_F(BoardCellTest, ACellWithoutRewardShowsTheWaitingRewardOfItsKindOnce) {
  auto& global = ui::GlobalStore();
  const struct {
    const char* what;
    int32_t waitingKind, kind, item, count;
    std::string shown;
    int32_t kindAfter;
  } cases[] = {
      {"its own reward", 0, 2, 3801, 2, "2", 0},
      {"its own reward before a waiting one of its kind", 3, 3, 4109, 1, "1", 3},
      {"the waiting reward of its kind", 3, 3, 0, 0, "7", 0},
      {"another kind's waiting reward is not taken", 2, 3, 0, 0, "", 2},
      {"a cell without reward", 0, 1, 0, 0, "", 0},
  };
  for (const auto& c : cases) {
    Wait(c.waitingKind, {4112}, {7});
    cells[2]->MemberCall("SetData", std::vector<Value>{Block(c.kind, c.item, c.count)});
    EXPECT_EQ(Shown(2), c.shown) << c.what;
    EXPECT_EQ(global.GetInt(hg::monopolyPendingKind, -1), c.kindAfter) << c.what;
  }
  // Taken once: the next cell of the kind shows nothing.
  Wait(3, {4112}, {7});
  cells[4]->MemberCall("SetData", std::vector<Value>{Block(3, 0, 0)});
  cells[5]->MemberCall("SetData", std::vector<Value>{Block(3, 0, 0)});
  EXPECT_EQ(Shown(4), "7");
  EXPECT_EQ(Shown(5), "");
  // A landing clears the cell and the waiting kind.
  Wait(2, {1}, {5});
  cells[4]->MemberCall("ClearReward", {});
  EXPECT_EQ(Shown(4), "");
  EXPECT_EQ(global.GetInt("_UL7g", -1), 0);
  // An empty waiting list gives nothing.
  Wait(3, {}, {});
  cells[6]->MemberCall("SetData", std::vector<Value>{Block(3, 0, 0)});
  EXPECT_EQ(Shown(6), "");
}

TEST_F(BoardCellTest, ChestsReadTheClaimedBitsOfTheAccountRecordNamedByTheContent) {
  ASSERT_GE(chests.size(), 4u);
  auto& global = ui::GlobalStore();
  auto sprite = [&](size_t chest) {
    auto* box = chests[chest]->gameObject()->FindChild("Box");
    auto* s = box ? box->GetComponent<engine::ui::UISprite>() : nullptr;
    return s ? s->spriteName() : std::string();
  };
  const struct {
    int32_t claimedWord, laps;
    std::string sprite;
  } cases[] = {{0, 4, "bx2"}, {1 << 4, 4, "bx2_2"}, {1 << 4, 3, "bx2"}};
  for (const auto& c : cases) {
    global.SetObject("_TFdr", Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                                  R"({"values":{"66":)" + std::to_string(c.claimedWord) + "}}"))));
    chests[3]->MemberCall("SetData", std::vector<Value>{Value(3), Value(c.laps)});
    EXPECT_EQ(sprite(3), c.sprite) << c.claimedWord << " at " << c.laps;
    Value claimable;
    chests[3]->InvokeMember("claimable", {}, claimable);
    EXPECT_EQ(claimable.AsBool(), c.claimedWord == 0 && c.laps >= 4) << c.claimedWord << " at " << c.laps;
  }
}

}  // namespace
