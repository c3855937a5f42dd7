// The vote panel's pack rows headless on their own templates: the gift phase's packs from the activity record, one
// claimed by its bit, and the result phase's winners for sale, one bought by the account's word; a pack row's buy
// marks its item on every row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Global.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemPanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"

namespace game::minigames {
namespace {

using core::Value;

Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

struct HeroVotePacksTest : ui::test::UiFixture {
  HeroVotePacksTest() {
    items::RegisterItemPanels();
    activities::RegisterActivityPanels();
    RegisterLotteryPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelHeroVote", testfiles::InterfaceTemplate("minigames", "PanelHeroVote"));
    AddTemplate("OneEventDiscountRow", testfiles::InterfaceTemplate("activities", "OneEventDiscountRow"));
    tables.files["ST_HuoDongSystemReward"] =
        "id,Type,rank,name,icon,desc,bg_icon,finishValue,maskFlag,discounts,oldPrices,rewardItemIds,rewardItemNums\n"
        "4201,42,0,,,,,300,1,,600,12201,10\n"
        "4202,42,0,,,,,500,2,,900,12202,20\n";
    tables.files["ST_TouPiao"] =
        "id,type,item_id,mask,maxid,gmoney,oldGmoney,count\n"
        "1,1,2201,1,2,800,1000,1\n"
        "2,2,2202,2,,1500,2000,1\n";
    tables.files["ST_Item"] = "id,name,Type,icon\n12201,Guan Pieces,7,item1.png\n12202,Zhang Pieces,7,item2.png\n";
    tables.files["ST_Char"] = "id,name,Type,CharHead,shengXing\n2201,Guan,1,head1.png,3\n2202,Zhang,2,head2.png,4\n";
    for (const char* table : {"ST_HuoDongSystemReward", "ST_TouPiao", "ST_Item", "ST_Char"})
      ui::GlobalStore().loadCsv(table, "id");
    root = engine::GameObject::Create("MainMenuRoot");
  }
  ~HeroVotePacksTest() override {
    for (auto key : {protocol::store::AccountRecord, protocol::store::HuoDongRecord})
      ui::GlobalStore().SetObject(key, Value());
  }
  ui::QoScirptBehaviour* Open() {
    auto* panel = ui::QoScirptBehaviour::NewInstance("PanelHeroVote", root);
    Frame();
    return panel;
  }
  static int64_t Packs(ui::QoScirptBehaviour* panel) {
    Value count;
    panel->InvokeMember("packs", {}, count);
    return count.ToInt64().value_or(-1);
  }
  static engine::GameObject* Row(ui::QoScirptBehaviour* panel, std::string_view grid, size_t i) {
    auto* rows = panel->gameObject()->FindChild(grid);
    return rows && i < rows->children().size() ? rows->children()[i] : nullptr;
  }
  static bool Masked(engine::GameObject* row) {
    auto* mask = row ? row->FindChild("Sprite_mask") : nullptr;
    return mask && mask->activeSelf();
  }
  static float Highlight(engine::GameObject* row) {
    auto* h = row ? row->FindChild("Highlight") : nullptr;
    auto* sprite = h ? h->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? sprite->color().a : -1.0f;
  }
  engine::GameObject* root = nullptr;
};

TEST_F(HeroVotePacksTest, GiftPacksThenWinnersEachMarkedByItsWord) {
  ui::GlobalStore().SetObject(protocol::store::HuoDongRecord,
                              Record(R"({"voteGiftIds":[4201,4202,0],"voteGiftClaimed":{"1":4}})"));
  ui::GlobalStore().SetObject(protocol::store::AccountRecord, Record(R"({"UID":1,"values":{"97":2}})"));
  auto* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->MemberCall("ShowGiftTab");
  Frame();
  EXPECT_EQ(Packs(panel), 2);
  EXPECT_TRUE(panel->gameObject()->FindChild("Gifts")->activeSelf());
  // Gift 4202's bit 2 is set in the claimed word: its row is masked, 4201's is not.
  EXPECT_FALSE(Masked(Row(panel, "Gifts/Rows", 0)));
  EXPECT_TRUE(Masked(Row(panel, "Gifts/Rows", 1)));
  // A row's buy marks its item on every row.
  const Value item(12202);
  panel->MemberCall("SelectTab", std::span<const Value>(&item, 1));
  EXPECT_EQ(Highlight(Row(panel, "Gifts/Rows", 0)), 0.0f);
  EXPECT_EQ(Highlight(Row(panel, "Gifts/Rows", 1)), 1.0f);

  // The results: the winners for sale replace the gifts; row 1's bit (its "mask") is set in entry 97.
  const Value args[] = {Value(2), Value(core::ValueList{Value(2), Value(1)}), Value(core::ValueList{})};
  panel->MemberCall("SetVoteData", args);
  Frame();
  EXPECT_EQ(Packs(panel), 2);
  auto* gifts = panel->gameObject()->FindChild("Gifts/Rows");
  EXPECT_EQ(gifts ? gifts->children().size() : 99u, 0u);
  EXPECT_FALSE(Masked(Row(panel, "Results/Rows", 0)));  // row 2: mask bit 2 clear
  EXPECT_TRUE(Masked(Row(panel, "Results/Rows", 1)));   // row 1: mask bit 1 set
}

}  // namespace
}  // namespace game::minigames
