// The ship map's player figure headless on its template: the model file names it asks for by name, the leaders'
// variants and looks, the weapon by grade (the player's own general's grade for 255).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

class MapFigureTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterShipPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("OnePlayerMapFigure", testfiles::InterfaceTemplate("pvp", "OnePlayerMapFigure"));
    tables.files["ST_Char"] =
        "id,modle,testModle,weaponType,scale\n"
        "1001,guanyu_1.P,,1,1\n"
        "1003,zhaoyun_1.P,,3,1\n"
        "1005,general_bow,,0,1\n"
        "1006,general_spear,general_spear,5,1\n"
        "1023,sunshangxiang_1.P,,7,1\n";
    ui::GlobalStore().loadCsv("ST_Char", "id");
    root = engine::GameObject::Create("Root");
  }
  std::string Name(ui::QoScirptBehaviour* figure, std::string_view member, std::vector<Value> args) {
    Value result;
    EXPECT_TRUE(figure->InvokeMember(member, args, result)) << member;
    return result.IsString() ? result.AsString() : std::string("<none>");
  }

  engine::GameObject* root = nullptr;
};

TEST_F(MapFigureTest, ModelNamesFollowTheLeadersVariantsAndTheWeaponGrade) {
  auto* figure = ui::QoScirptBehaviour::NewInstance("OnePlayerMapFigure", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(figure, nullptr);
  Frame();
  struct Case {
    int32_t general, variant, type;
    const char* plain;
  } plain[] = {
      {1003, 2, 1, "zhaoyun_3_a.P"},  // a leader: its variant and its look
      {1023, 0, 3, "sunshangxiang_1_c.P"},
      {1001, 2, 1, "guanyu_1.P"},  // any other general as its table names it
  };
  for (const Case& c : plain)
    EXPECT_EQ(Name(figure, "GetModelName", {Value(c.general), Value(c.variant), Value(c.type)}), c.plain) << c.general;
  struct WeaponCase {
    int32_t general, variant, grade, type;
    const char* name;
  } weapons[] = {
      {1023, 2, 10, 0, "sunshangxiang_3_5.P_relex"},  // a packed figure's grade 10
      {1001, 0, 0, 0, "guanyu_1_1.P_relex"},
      {1001, 0, 2, 0, "guanyu_1_2.P_relex"},
      {1001, 0, 14, 0, "guanyu_1_7.P_relex"},
      {1001, 0, 15, 0, "guanyu_1_8.P_relex"},
      {1001, 0, 4, 2, "guanyu_1_3_b.P_relex"},  // a look ends the weapon model in its letter
      {1001, 0, 255, 0, "guanyu_1_1.P_relex"},  // the own general's grade: no such general
      {1005, 0, 10, 0, "general_bow"},          // no weapon models
      {1006, 0, 10, 0, "general_spear"},        // a test model stands for every look
  };
  for (const WeaponCase& c : weapons)
    EXPECT_EQ(
        Name(figure, "GetModelNameForWeapon", {Value(c.general), Value(c.variant), Value(c.grade), Value(c.type)}),
        c.name)
        << c.general << " grade " << c.grade << " type " << c.type;
  Value partners = Value::MakeMap();
  partners.AsMap().Set(int64_t{1001},
                       Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"shengPin":11})"))));
  ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, partners);
  EXPECT_EQ(Name(figure, "GetModelNameForWeapon", {Value(1001), Value(0), Value(255), Value(0)}), "guanyu_1_6.P_relex");
}

}  // namespace
