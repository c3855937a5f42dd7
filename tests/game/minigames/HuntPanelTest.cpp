// The hunt's panel headless on its own templates: the hunt's state comes from the activity record's hunt map and
// the network script's hunt store, as the rank page's reply leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boot/QoResourceManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/HuntRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace hr = game::rules::hunt;

// Opens the hunt panel with no server behind it and checks what it shows for chosen states. The
// fixture's set-up registers the panels, writes a small tier table and answers the panel's network
// questions from a lambda. A test first puts its state in place, with Hunt for the activity record
// and top for the ranked alliances, then calls Open, which builds the panel and feeds it a rank
// page. Shown, Text and glows read the resulting object tree; later changes reach the open panel
// through its Refresh member or another rank page.
Value Record(const std::string& json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

class HuntPanelTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelAllServerHunt", "PanelNationalCollectBox"}) {
      AddTemplate(name, testfiles::InterfaceTemplate("minigames", name));
    }
    // Tier number t, counted from 0, needs 100 * (t + 1) evidence: 100, 200, 300 and so on. The
    // 250 evidence of the glow test therefore reaches exactly two tiers.
    std::string tiers = "id,zhengju,rewardIds,rewardNums\n";
    for (int32_t t = 0; t < hr::kTiers; ++t)
      tiers += std::to_string(hr::kFirstTier + t) + "," + std::to_string(100 * (t + 1)) + ",1,100\n";
    tables.files[std::string(hr::ST_QuanMingJiXionReward)] = tiers;
    ui::GlobalStore().loadCsv(hr::ST_QuanMingJiXionReward, "id");
    tables.files["ST_Localization"] += "MSG_HUNT_ATTACK,Attack\nMSG_HUNT_BUY_ATTACK,Buy attacks\n";
    ui::GlobalStore().LoadLocalization("ST_Localization");
    // The lambda reads top when the question is asked, not when it is installed, so a test can
    // fill top after SetUp but must do so before Open. The beast's health is answered with 40, any
    // other hunt number with 100.
    game::home::HomeServices::Instance().askNetwork = [this](std::string_view op, std::vector<Value> args) {
      const std::string key = args.empty() || !args[0].IsString() ? "" : args[0].AsString();
      if (op == "GetHuntObject" && key == hr::store::topAllies) return top;
      if (op == "GetHuntInt") return Value(key == hr::store::HP ? 40 : 100);
      return Value();
    };
    root = engine::GameObject::Create("Root");
  }
  // The services object is shared between tests while the lambda holds this fixture's pointer;
  // left installed, it could be called after the fixture is gone.
  void TearDown() override { game::home::HomeServices::Instance().askNetwork = nullptr; }

  // The hunt map's entries: beast, claimed tiers, attacks used and granted.
  void Hunt(int32_t beast, int32_t claimed, int32_t used, int32_t granted) {
    // Each call replaces the whole activity record. A test that changes the hunt under an open
    // panel has to call Refresh afterwards.
    ui::GlobalStore().SetObject(
        game::protocol::store::HuoDongRecord,
        Record(R"({"huntMap":{"1":)" + std::to_string(beast) + R"(,"2":)" + std::to_string(claimed) + R"(,"3":)" +
               std::to_string(used) + R"(,"5":)" + std::to_string(granted) + "}}"));
  }
  // Returns null when the panel can't be built, without sending the rank page; the tests end there
  // by their ASSERT_NE.
  ui::QoScirptBehaviour* Open(int32_t allyEvidence) {
    auto* panel = ui::QoScirptBehaviour::NewInstance("PanelAllServerHunt", root, engine::Vector3{0, 0, 0});
    if (panel) RankPage(panel, allyEvidence);
    return panel;
  }
  // The rank page's answer on the panel.
  static void RankPage(ui::QoScirptBehaviour* panel, int32_t allyEvidence) {
    // Just the last value, the alliance's evidence, varies between tests; the six before it are
    // fixed.
    panel->MemberCall("ShowRankPage", std::vector<Value>{Value(1), Value(3), Value(2), Value(10), Value(4), Value(50),
                                                         Value(allyEvidence)});
  }
  // Activity is asked for in the hierarchy, so an object that is on but stands under a hidden
  // parent counts as hidden. A path that finds nothing also gives false.
  static bool Shown(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  static std::string Text(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? std::string(label->text()) : std::string();
  }

  // Null unless a test fills it, in which case it maps the places, from 1, to alliance records.
  Value top;
  engine::GameObject* root = nullptr;
};

TEST_F(HuntPanelTest, AllBeastsFallenHidesTheFightAndTheAttacks) {
  // One past the last tier is the state left once the final beast has fallen.
  Hunt(hr::kLastTier + 1, 0, 3, 0);
  auto* panel = Open(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(panel, "AllFallen"));
  EXPECT_FALSE(Shown(panel, "Running"));
  EXPECT_FALSE(Shown(panel, "NextBlock"));
  EXPECT_FALSE(Shown(panel, "AttackBlock"));
}

TEST_F(HuntPanelTest, TheTopThreeShowsOnlyTheAlliancesThatAreRanked) {
  Hunt(hr::kFirstTier + 2, 0, 0, 0);
  Value places = Value::MakeMap();
  // The keys are the places as integers. Place 3 gets no entry, which is what has to keep P3
  // hidden.
  places.AsMap().Set(int64_t{1}, Record(R"({"Name":"Wei","flagId":2})"));
  places.AsMap().Set(int64_t{2}, Record(R"({"Name":"Wu","flagId":3})"));
  top = places;
  auto* panel = Open(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(panel, "Top/P1"));
  EXPECT_TRUE(Shown(panel, "Top/P2"));
  EXPECT_FALSE(Shown(panel, "Top/P3"));
  EXPECT_EQ(Text(panel, "Top/P1/Name"), "Wei");
  EXPECT_EQ(Text(panel, "Top/P2/Name"), "Wu");
  EXPECT_TRUE(Shown(panel, "Running"));
}

TEST_F(HuntPanelTest, TheAttackButtonSaysWhatItOffers) {
  const struct {
    int32_t used, granted;
    // With three attacks used and none granted nothing is left, so the button sells. One granted
    // attack gives 3 + 1 - 3 = 1, and it attacks again.
    std::string sprite, caption;
  } cases[] = {{0, 0, "go", "Attack"}, {3, 0, "addCount", "Buy attacks"}, {3, 1, "go", "Attack"}};
  for (const auto& c : cases) {
    Hunt(hr::kFirstTier, 0, c.used, c.granted);
    auto* panel = Open(0);
    ASSERT_NE(panel, nullptr);
    auto* button = panel->gameObject()->FindChild("AttackBlock/Button");
    auto* sprite = button ? button->GetComponent<engine::ui::UISprite>() : nullptr;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->spriteName(), c.sprite) << c.used << " used, " << c.granted << " granted";
    EXPECT_EQ(Text(panel, "AttackBlock/ButtonText"), c.caption);
    // The next case builds its own panel under the same root, so the old one is removed first.
    engine::Destroy(panel->gameObject());
  }
}

// The glow of a reached, unclaimed tier's box: the box's effect made once, kept through every refresh of the
// panel, gone once the tier is claimed.
TEST_F(HuntPanelTest, AReachedBoxGlowsOnceHoweverOftenThePanelRefreshes) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path builtin = fs::temp_directory_path() / ("qo-hunt-glow-" + std::to_string(::getpid()));
  fs::create_directories(builtin / "Effect");
  fs::copy_file(fs::path(QO_SOURCE_DIR) / "content/packages/Effect/effects/Hunt_BoxGlow.prefab.json",
                builtin / "Effect/Hunt_BoxGlow.prefab.json", fs::copy_options::overwrite_existing);
  tables.files["ST_Localization"] += "MSG_HUNT_BOX_GLOW,Hunt_BoxGlow\n";
  ui::GlobalStore().LoadLocalization("ST_Localization");
  boot::QoResourceManager::SetBuiltinFolder(builtin.string());
  // The glows under each tier's box, by tier (1 for the first).
  auto glows = [](ui::QoScirptBehaviour* panel) {
    std::vector<std::vector<engine::GameObject*>> byTier;
    if (auto* boxes = panel->gameObject()->FindChild("Boxes"))
      for (auto* box : boxes->children()) {
        // A box without a glow still gets its empty entry, so index t stays the box of tier t + 1.
        byTier.emplace_back();
        for (auto* child : box->children())
          if (child->name() == "Hunt_BoxGlow" && !child->destroying()) byTier.back().push_back(child);
      }
    return byTier;
  };
  Hunt(hr::kFirstTier + 2, 0, 0, 0);
  auto* panel = Open(250);  // tiers 1 and 2 reached
  ASSERT_NE(panel, nullptr);
  const auto first = glows(panel);
  ASSERT_EQ(first.size(), static_cast<size_t>(hr::kTiers));
  for (size_t t = 0; t < first.size(); ++t) EXPECT_EQ(first[t].size(), t < 2 ? 1u : 0u) << "tier " << t + 1;
  for (int refresh = 0; refresh < 3; ++refresh) {
    panel->MemberCall("Refresh", {});
    RankPage(panel, 250);  // a later rank page's answer refreshes the same boxes
    Frame();
  }
  // The lists hold object pointers, so this fails even if a refresh replaces a glow by a new one
  // and the count stays the same.
  EXPECT_EQ(glows(panel), first) << "a refresh made the glows again";
  // Built from 0, the claimed word holds the first tier alone. The second tier is still reached
  // and unclaimed, so its glow must be the same object as before.
  Hunt(hr::kFirstTier + 2, hr::WithTierClaimed(0, hr::kFirstTier), 0, 0);
  panel->MemberCall("Refresh", {});
  Frame();
  const auto claimed = glows(panel);
  EXPECT_TRUE(claimed[0].empty()) << "a claimed tier still glows";
  EXPECT_EQ(claimed[1], first[1]);
  boot::QoResourceManager::SetBuiltinFolder("");
  fs::remove_all(builtin);
}

}  // namespace
