// The recruit hall's model file names, as a table: a test model first, the base name of a general without weapon
// looks by its model kind, else the base name with the suffix of the model kind or of the look (255: the player's
// own general's, none held giving the first look).
#include <gtest/gtest.h>

#include <string>

#include "game/generals/DevelopPanels.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

class HallModelNamesTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    tables.files["ST_Char"] =
        "id,name,weaponType,modle,testModle\n"
        "9001,Armed,1,guan_1.P,\n"
        "9002,Plain,0,zhang_1.P,\n"
        "9003,Tested,1,guan_1.P,test_x.P\n";
    ui::GlobalStore().loadCsv("ST_Char", "id");
  }
};

TEST_F(HallModelNamesTest, ByTestModelWeaponTypeModelKindAndLook) {
  const struct {
    int general, look, kind;
    const char* name;
  } cases[] = {
      {9003, 3, 1, "test_x.P"},    {9002, 0, 0, "zhang_1.P"},   {9002, 6, 2, "zhang_1_b.P"},
      {9001, 0, 0, "guan_1_1.P"},  {9001, 2, 0, "guan_1_2.P"},  {9001, 5, 0, "guan_1_3.P"},
      {9001, 9, 0, "guan_1_4.P"},  {9001, 10, 0, "guan_1_5.P"}, {9001, 11, 0, "guan_1_6.P"},
      {9001, 13, 0, "guan_1_7.P"}, {9001, 15, 0, "guan_1_8.P"}, {9001, 255, 0, "guan_1_1.P"},
      {9001, 0, 1, "guan_1_a.P"},  {9001, 7, 3, "guan_1_c.P"},  {9001, 0, 4, "guan_1.P"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::generals::ShowcaseModelName(c.general, c.look, c.kind), c.name)
        << c.general << " look " << c.look << " kind " << c.kind;
}

}  // namespace
