// From login to universal shards and the catalogue against the local stack on loopback, headless and in-process:
// the bag's universal shard routes to the general menu's star page at the general of its aptitude, whose star
// button, short of fragments, lists their sources; the sources' shard button opens the shard panel, which turns one
// and then ten shards into that general's fragments (1515, the world checked); the main screen's catalogue entry
// opens the catalogue, which builds its star groups a cell a pass and shows its items tab.
#include "devstack/Accounts.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/GeneralProtocol.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using core::Value;
using roadtest::Child;
using roadtest::IntOf;
using roadtest::LabelText;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;

constexpr std::string_view kBag = "PanelBag", kShards = "PanelUniversalShardUse", kCatalogue = "PanelTreasureCatalog";
constexpr int kShard = 4102;  // the shard of aptitude 20

// A player past the star page's stage gate holding 25 shards of aptitude 20.
struct ShardsRoadTest : roadtest::RoadFixture {
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(kShard)}, {"count", Value(25)}}));
    options.starter.records.emplace_back(devstack::kind::Chapter,
                                         net::JsonCodec::Decode(R"({"chapterId":2,"normalStage":10010})"));
  }
  std::string ShotsFolder() const override { return "items"; }
};

TEST_F(ShardsRoadTest, ShardsBecomeFragmentsAndTheCatalogueShowsItsGroups) {
  roadtest::RoadRun run;
  roadtest::RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto held = [&](int itemId) {
    int n = 0;
    const auto items = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : items)
      if (IntOf(r, "itemId") == itemId) n += IntOf(r, "count");
    return n;
  };
  auto detail = [](std::string_view path) { return "DetailHolder/PanelItemDetail/" + std::string(path); };
  int general = 0, fragmentsBefore = 0;

  std::vector<Step> steps;
  steps.push_back({"main scene", [&] { return client::ClientHost::MainSceneReached() && Shown("BottomMenuPanel"); }});
  steps.push_back({"main screen settles", settle(15)});
  steps.push_back({"press the bag entry", [&] { return press("BottomMenuPanel", "Bag"); }});
  steps.push_back({"the bag settles", settle(30)});
  steps.push_back({"choose the shard", [&] { return press(kBag, "Scroll/Grid/OneBagItem00004102"); }});
  steps.push_back({"its detail", [&] { return LabelText(kBag, detail("Owned")).find("25") != std::string::npos; }});
  steps.push_back({"use it", [&] { return press(kBag, detail("UseButton")); }});
  steps.push_back({"the general menu on its star page", [&] { return Shown("PanelPartnerMenu") && !Shown(kBag); }});
  steps.push_back({"at a general of aptitude 20", [&] {
                     general = app::QoMain::gGlobal().GetInt(game::protocol::generalstore::selectedGeneralId, 0);
                     check(ui::GlobalStore().GetCsvInt("ST_Char", std::to_string(general), "zizhi").value_or(0) == 20,
                           "general " + std::to_string(general));
                     return general != 0;
                   }});
  steps.push_back({"the menu settles", settle(20)});
  steps.push_back({"the star page's material pop-up closed",
                   [&] { return !Shown("PopupStarMaterial") || press("PopupStarMaterial", "CloseButton"); }});
  steps.push_back({"pop-up gone", [&] { return !Shown("PopupStarMaterial"); }});
  // Short of fragments, the star button lists where they come from; its shard button opens the shard panel with
  // the general and the fragments the next star needs.
  steps.push_back({"press star up", [&] {
                     fragmentsBefore = held(general);
                     return press("PanelPartnerMenu", "StarPage/StarUpButton");
                   }});
  steps.push_back({"the fragments' sources", [&] { return Shown("PanelFragmentSource"); }});
  steps.push_back({"sources settle", settle(6)});
  steps.push_back({"screenshot fragment sources", [&] { return tools.Shoot("fragment-sources"); }});
  steps.push_back({"press the universal shards", [&] { return press("PanelFragmentSource", "ShardsButton"); }});
  steps.push_back({"the shard panel", [&] { return Shown(kShards) && !Shown("PanelFragmentSource"); }});
  steps.push_back({"shards held", [&] { return LabelText(kShards, "Shards") == "25"; }});
  steps.push_back({"shard panel settles", settle(10)});
  steps.push_back({"screenshot shard use", [&] { return tools.Shoot("shard-use"); }});
  steps.push_back({"use one", [&] { return press(kShards, "UseOneButton"); }});
  steps.push_back({"the world turned one", [&] { return held(kShard) == 24 && held(general) == fragmentsBefore + 1; }});
  steps.push_back({"the panel follows", [&] { return LabelText(kShards, "Shards") == "24"; }});
  steps.push_back({"use ten", [&] { return press(kShards, "UseManyButton"); }});
  steps.push_back(
      {"the world turned ten", [&] { return held(kShard) == 14 && held(general) == fragmentsBefore + 11; }});
  steps.push_back({"the panel follows again", [&] {
                     return LabelText(kShards, "Shards") == "14" &&
                            LabelText(kShards, "Fragments") == std::to_string(fragmentsBefore + 11);
                   }});
  steps.push_back({"close the shard panel", [&] { return press(kShards, "CloseButton"); }});
  steps.push_back({"close the menu", [&] { return press("PanelPartnerMenu", "CloseButton"); }});
  steps.push_back({"menu closed", [&] { return !Shown("PanelPartnerMenu"); }});
  // The catalogue from the main screen's entry: the table's first catalogue.
  steps.push_back({"menu gone", settle(10)});
  steps.push_back({"screenshot catalogue entry", [&] { return tools.Shoot("catalogue-entry"); }});
  steps.push_back({"press the catalogue entry", [&] { return press("ActivityBarPanel", "Catalogue"); }});
  steps.push_back({"the catalogue", [&] { return Shown(kCatalogue); }});
  steps.push_back({"its groups fill a cell a pass", [&] {
                     auto* one = Child(kCatalogue, "GeneralScroll/Header1/Grid");
                     auto* four = Child(kCatalogue, "GeneralScroll/Header4/Grid");
                     return one && four && one->childCount() + four->childCount() == 7;
                   }});
  steps.push_back({"catalogue settles", settle(10)});
  steps.push_back({"screenshot catalogue", [&] { return tools.Shoot("catalogue"); }});
  steps.push_back({"the items tab", [&] { return press(kCatalogue, "Tabs/Tab5"); }});
  steps.push_back({"its items", [&] {
                     auto* items = Child(kCatalogue, "ItemScroll/Items");
                     return items && items->childCount() == 15 && !Child(kCatalogue, "GeneralScroll")->activeSelf();
                   }});
  steps.push_back({"items settle", settle(10)});
  steps.push_back({"screenshot catalogue items", [&] { return tools.Shoot("catalogue-items"); }});
  steps.push_back({"close the catalogue", [&] { return press(kCatalogue, "CloseButton"); }});
  steps.push_back({"catalogue closed", [&] { return !Shown(kCatalogue); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  roadtest::ExpectRoadFinished(
      status, player, log, tools,
      {"PanelUniversalShardUse", "PanelTreasureCatalog", "OneCatalogueGeneral", "OneCatalogueItem"});
}

}  // namespace
