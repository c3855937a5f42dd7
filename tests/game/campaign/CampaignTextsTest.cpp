// The campaign's composed tip texts over small in-memory tables.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "app/QoMain.h"
#include "game/campaign/CampaignSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

struct CampaignTextsTest : ui::test::UiFixture {
  CampaignTextsTest() {
    tables.files["ST_Battle"] = "id,name,chapter\n10012,Camp,1002\n";
    tables.files["ST_Chapter"] = "Chapter_ID,Chapter_Pos\n1002,3\n";
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT\nMSG_FUBEN_ELITE_LOCKED,Clear {0} {1} first\nMSG_FUBEN_CHAPTER_NAME_3,Chapter 3\n";
    ui::GlobalStore().loadCsv("ST_Battle", "id");
    ui::GlobalStore().loadCsv("ST_Chapter", "Chapter_ID");
    ui::GlobalStore().LoadLocalization("ST_Localization");
  }
};

// The closed elite campaign's tip names the chapter and the stage that opens it, from the pager and the cards alike.
TEST_F(CampaignTextsTest, TheEliteLockTipNamesTheStageThatOpensIt) {
  EXPECT_EQ(EliteLockText(), "Clear Chapter 3 Camp first");
}

}  // namespace
}  // namespace game::campaign
