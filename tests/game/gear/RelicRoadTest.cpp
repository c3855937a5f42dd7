// From login to the relic panel against the local stack, headless and in-process: the bottom menu opens the
// development panel, its relic slot the relic panel; two relics composed (shards and coins spent in the world), the
// first put on, the second put on in its place (wearers and entries 40..42), a strengthening that succeeds and one
// that fails under the stack's seeded draw, each with its result pop-up, and the relic taken off again.
#include <atomic>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/RelicRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace rr = game::rules::relic;

constexpr std::string_view kPanel = "PanelRelic";
constexpr std::string_view kPopup = "PopupRelicStrengthen";
// The leader carries weapon type 3: relic 4503 from ten shards 4513 and 5000 coins, whetstones 4520.
constexpr int kLeader = 1003, kShard = 4513, kWhetstone = 4520, kRelic = 4503;

class RelicRoadTest : public GeneralsRoadFixture {
 protected:
  // The amounts leave a remainder after two compositions: 25 shards less 2 x 10 is 5. Twenty
  // whetstones cover both strengthenings, which take 2 and then 4.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"money":200000})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(kShard)}, {"count", Value(25)}}));
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(kWhetstone)}, {"count", Value(20)}}));
    // The callback reads draw_ at the moment the stack asks for a draw, so a step can choose the
    // outcome of a strengthening long after the options were handed over.
    options.relicDraw = [this] { return draw_.load(); };
  }
  std::string ShotsFolder() const override { return "gear"; }
  // A failed read becomes an empty list, so a step comparing the size just sees no match instead
  // of reading a value that is not there.
  std::vector<Value> WorldRelics() {
    auto relics = stack().world->Records(1, devstack::kind::Relic);
    return relics ? relics.value() : std::vector<Value>{};
  }
  // Searches by instanceId and gives back a default Value when no relic has that uid.
  Value WorldRelic(int uid) {
    for (const Value& r : WorldRelics())
      if (Int(r, "instanceId") == uid) return r;
    return Value();
  }
  int LeaderEntry(std::string_view entry) { return Nested(WorldGeneral(kLeader), rr::kGeneralEntries, entry); }
  // Rows are found by a name computed from the relic's state, so the level passed must be its
  // current one. The fourth argument is the wearer, 0 here for a free relic; the row of a worn
  // relic is looked up with kLeader in that place.
  static engine::GameObject* Row(int uid, int level) {
    const auto order = rr::RowOrderOf(uid, kRelic, level, 0, kLeader);
    return Child(kPanel, "DressGroup/RelicList/Clip/Grid/" + rr::RowName(order.number));
  }
  static std::string ButtonSprite() {
    auto* object = Child(kPanel, "EquipGroup/ActionButton");
    auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? sprite->spriteName() : "<none>";
  }
  // Uses activeInHierarchy, so a group whose own flag is set but whose parent is hidden counts as
  // not shown. A missing object gives false too.
  static bool GroupShown(std::string_view panel, std::string_view path) {
    auto* object = Child(panel, path);
    return object && object->activeInHierarchy();
  }

  // Atomic, so a step can store a new draw while the stack reads it, whichever thread either runs
  // on.
  std::atomic<uint64_t> draw_{0};
};

TEST_F(RelicRoadTest, RelicsAreComposedWornReplacedStrengthenedAndTakenOff) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto msg = [](std::string_view key) { return ui::GlobalStore().GetMsg(key); };
  // Filled by the compose view step and read by the step that checks the materials spent. Both run
  // long after this line and share it by reference, so the reading has to stay ahead of the first
  // composition.
  int moneyBefore = 0;

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Develop", "PanelPartnerDevelop", 30);
  steps.push_back({"the relic slot is open", [&] { return GroupShown("PanelPartnerDevelop", "Side/RelicSlot"); }});
  steps.push_back({"press the relic slot", [&] { return press("PanelPartnerDevelop", "Side/RelicSlot"); }});
  steps.push_back({"the relic panel shown", [&] { return Shown(kPanel); }});
  steps.push_back({"the panel settles", settle(60)});
  // Arrange seeds no partner record, and the general list is expected to hold a single entry. The
  // title is compared with the message store's text rather than a literal, looked up when the step
  // runs.
  steps.push_back({"the compose view of the leader's weapon type", [&] {
                     check(LabelText(kPanel, "ComposeGroup/Title") == msg("MSG_WEAPONNAME_3"),
                           "title " + LabelText(kPanel, "ComposeGroup/Title"));
                     check(LabelText(kPanel, "ComposeGroup/Money/Value") == "5000",
                           "money " + LabelText(kPanel, "ComposeGroup/Money/Value"));
                     auto* list = Child(kPanel, "Generals/Clip/Grid");
                     check(list && list->children().size() == 1, "the general list");
                     auto* tabs = Child(kPanel, "ComposeGroup/WeaponTabs");
                     check(tabs && tabs->children().size() == 6, "six weapon-type tabs");
                     auto* area = Child(kPanel, "ComposeGroup/Area");
                     check(area && area->children().size() == 2, "a result cell and one material cell");
                     moneyBefore = WorldAccount("money");
                     return tools.Shoot("relic-compose");
                   }});
  // Two identical rounds. The rewards panel is closed at the end of a round, before the compose
  // button is pressed again.
  for (int n = 1; n <= 2; ++n) {
    steps.push_back(
        {"press compose " + std::to_string(n), [&] { return press(kPanel, "ComposeGroup/ComposeButton"); }});
    // n is captured by value because the step runs after the loop has ended, when a reference to
    // it would dangle. The first round waits for one relic in the world, the second for two.
    steps.push_back({"relic " + std::to_string(n) + " in the world",
                     [&, n] { return static_cast<int>(WorldRelics().size()) == n; }});
    steps.push_back({"the rewards shown", [&] { return Shown("PanelGetRewardsShow"); }});
    steps.push_back({"settle the rewards", settle(40)});
    steps.push_back({"close the rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
    steps.push_back({"the rewards closed", [&] { return !Shown("PanelGetRewardsShow"); }});
    steps.push_back({"settle after composing", settle(40)});
  }
  // Two compositions at ten shards and 5000 coins leave 25 - 20 = 5 shards and 10000 coins less
  // than before. The step returns true whatever the comparisons find; a wrong amount is reported
  // through check.
  steps.push_back({"the materials spent", [&] {
                     check(WorldItem(kShard) == 5, "shards " + std::to_string(WorldItem(kShard)));
                     check(WorldAccount("money") == moneyBefore - 10000,
                           "coins " + std::to_string(WorldAccount("money")));
                     check(Int(WorldRelic(1), "itemId") == kRelic, "the relic's item");
                     return true;
                   }});

  // Equip: the best free relic (both at level 0: the smaller uid) is shown with the put-on button.
  steps.push_back({"press the equip tab", [&] { return press(kPanel, "Tabs/Equip"); }});
  // Both relics are free and at level 0, so Row must find the two of them before one is offered.
  steps.push_back({"the equip view", [&] { return GroupShown(kPanel, "EquipGroup") && Row(1, 0) && Row(2, 0); }});
  steps.push_back({"settle the equip view", settle(20)});
  steps.push_back({"relic 1 offered", [&] {
                     check(ButtonSprite() == "dress", "button " + ButtonSprite());
                     check(GroupShown(kPanel, "EquipGroup/ActionButton"), "the action button hidden");
                     return tools.Shoot("relic-equip");
                   }});
  steps.push_back({"put it on", [&] { return press(kPanel, "EquipGroup/ActionButton"); }});
  // Wearing is stored on both sides, as the relic's partnerId and as the leader's worn uid entry,
  // and the step needs the two to agree.
  steps.push_back({"worn in the world",
                   [&] { return Int(WorldRelic(1), "partnerId") == kLeader && LeaderEntry(rr::wornUidEntry) == 1; }});
  // The world is checked first and the button afterwards, so a stack that did not store the change
  // and a panel that did not refresh fail at different steps.
  steps.push_back({"the view turns to take-off", [&] { return ButtonSprite() == "demount"; }});
  // The pop-up is closed by a direct call, not by a press, and the step succeeds whatever that
  // call did. The same is done after replacing and after taking off.
  steps.push_back({"settle after wearing", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return true;
                   }});
  steps.push_back({"settle the list", settle(30)});
  // Row cannot be used here, since it builds the name of a free relic. With kLeader as the wearer
  // the name is that of the worn row, and the step's result depends on that row being found.
  steps.push_back({"the worn relic first", [&] {
                     const auto worn = rr::RowOrderOf(1, kRelic, 0, kLeader, kLeader);
                     auto* row = Child(kPanel, "DressGroup/RelicList/Clip/Grid/" + rr::RowName(worn.number));
                     auto* grid = Child(kPanel, "DressGroup/RelicList/Clip/Grid");
                     check(row && grid && grid->children().size() == 2, "two rows");
                     check(row && row->FindChild("WornMark") && row->FindChild("WornMark")->activeSelf(),
                           "the worn mark");
                     return row != nullptr;
                   }});
  // Relic 2 is still free at level 0, so Row(2, 0) finds it. Choosing a free relic while another
  // is worn is the case that turns the button to "tihuan".
  steps.push_back({"tap relic 2", [&] { return tools.PressObjectAt(Row(2, 0), "the row of relic 2"); }});
  steps.push_back({"the view offers the replacement", [&] { return ButtonSprite() == "tihuan"; }});
  steps.push_back({"replace", [&] { return press(kPanel, "EquipGroup/ActionButton"); }});
  // One press has to do both halves: relic 1 loses its wearer and relic 2 gains it. The worn level
  // entry is 0 because relic 2 is at level 0, while the buff entry is non-zero even at that level.
  steps.push_back({"replaced in the world", [&] {
                     return Int(WorldRelic(2), "partnerId") == kLeader && Int(WorldRelic(1), "partnerId") == 0 &&
                            LeaderEntry(rr::wornUidEntry) == 2 && LeaderEntry(rr::wornLevelEntry) == 0 &&
                            LeaderEntry(rr::buffEntry) != 0;
                   }});
  steps.push_back({"settle after replacing", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return true;
                   }});
  steps.push_back({"settle the replacement", settle(40)});

  // Strengthen the worn relic 2: a draw of 0 succeeds, then one of 9999 fails at level 1's 92%.
  steps.push_back({"press the strengthen tab", [&] { return press(kPanel, "Tabs/Strengthen"); }});
  steps.push_back({"the strengthen view of the worn relic", [&] {
                     return GroupShown(kPanel, "StrengthenGroup/Block") &&
                            LabelText(kPanel, "StrengthenGroup/Block/Chance") == "成功率：100%";
                   }});
  steps.push_back({"settle the strengthen view", settle(20)});
  steps.push_back({"the costs shown", [&] {
                     check(LabelText(kPanel, "StrengthenGroup/Block/Money/Value") == "2000",
                           "money " + LabelText(kPanel, "StrengthenGroup/Block/Money/Value"));
                     auto* materials = Child(kPanel, "StrengthenGroup/Block/Materials");
                     check(materials && materials->children().size() == 1, "one material cell");
                     return tools.Shoot("relic-strengthen");
                   }});
  // The draw is stored before the press within the same step, so the request that follows already
  // meets it.
  steps.push_back({"press strengthen", [&] {
                     draw_ = 0;
                     return press(kPanel, "StrengthenGroup/Block/StrengthenButton");
                   }});
  // The new level must appear on the relic and in the leader's entry, because the relic is worn
  // while it is strengthened.
  steps.push_back({"level 1 in the world",
                   [&] { return Int(WorldRelic(2), "level") == 1 && LeaderEntry(rr::wornLevelEntry) == 1; }});
  steps.push_back({"the success pop-up", [&] { return Shown(kPopup) && GroupShown(kPopup, "Success"); }});
  steps.push_back({"settle the pop-up", settle(40)});
  steps.push_back({"screenshot the success", [&] { return tools.Shoot("relic-strengthen-success"); }});
  steps.push_back({"close the pop-up", [&] { return press(kPopup, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPopup); }});
  // The longest wait of the road: the button is not back at once after the pop-up closes, and the
  // next step presses it.
  steps.push_back({"the button comes back", settle(100)});
  steps.push_back({"press strengthen again", [&] {
                     draw_ = 9999;
                     return press(kPanel, "StrengthenGroup/Block/StrengthenButton");
                   }});
  steps.push_back({"the failure pop-up", [&] { return Shown(kPopup) && GroupShown(kPopup, "Failure"); }});
  // A failed attempt still costs its material. The first try took 2 whetstones and the second 4,
  // so 20 - 2 - 4 = 14 remain while the level stays at 1.
  steps.push_back({"the level stays, the whetstones are spent", [&] {
                     check(Int(WorldRelic(2), "level") == 1, "level " + std::to_string(Int(WorldRelic(2), "level")));
                     return WorldItem(kWhetstone) == 20 - 2 - 4;
                   }});
  steps.push_back({"settle the failure", settle(40)});
  steps.push_back({"screenshot the failure", [&] { return tools.Shoot("relic-strengthen-failure"); }});
  steps.push_back({"close the failure", [&] { return press(kPopup, "CloseButton"); }});
  steps.push_back({"settle after strengthening", settle(40)});

  // Take it off again from the equip view.
  steps.push_back({"back to the equip tab", [&] { return press(kPanel, "Tabs/Equip"); }});
  // No row is tapped after the tab changes; the equip view is expected to offer the worn relic by
  // itself.
  steps.push_back({"the worn relic offered for taking off", [&] { return ButtonSprite() == "demount"; }});
  steps.push_back({"settle before taking off", settle(20)});
  steps.push_back({"take it off", [&] { return press(kPanel, "EquipGroup/ActionButton"); }});
  // The worn level entry stood at 1 after the strengthening, so its 0 here is a real change,
  // unlike the 0 seen after the replacement. Uid and buff must be cleared along with it.
  steps.push_back({"taken off in the world", [&] {
                     return Int(WorldRelic(2), "partnerId") == 0 && LeaderEntry(rr::wornUidEntry) == 0 &&
                            LeaderEntry(rr::buffEntry) == 0 && LeaderEntry(rr::wornLevelEntry) == 0;
                   }});
  steps.push_back({"settle after taking off", [&] {
                     ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPowerChange", false);
                     return true;
                   }});
  steps.push_back({"the view settles", settle(40)});
  steps.push_back({"the put-on button again", [&] { return ButtonSprite() == "dress"; }});
  // The catalogue: the leader's family holds the two relics composed, none worn now.
  steps.push_back({"open the catalogue", [&] { return press(kPanel, "CatalogueButton"); }});
  steps.push_back({"the catalogue shown", [&] { return Shown("PanelRelicCatalogue"); }});
  steps.push_back({"the catalogue settles", settle(20)});
  // The expected label is built from the same message format, filled with 2 held and 0 worn, so
  // rewording the message does not break the step. It has to follow the take-off, or the second
  // number would not be 0.
  steps.push_back({"the family's counts", [&] {
                     return LabelText("PanelRelicCatalogue", "Rows/Row3/Held") ==
                            game::generals::Format(ui::GlobalStore().GetMsg("MSG_RELIC_CATALOGUE_HELD_FMT"),
                                                   {"2", "0"});
                   }});
  steps.push_back({"screenshot the catalogue", [&] { return tools.Shoot("relic-catalogue"); }});
  steps.push_back({"close the catalogue", [&] { return press("PanelRelicCatalogue", "CloseButton"); }});
  steps.push_back({"the catalogue closed", [&] { return !Shown("PanelRelicCatalogue"); }});
  steps.push_back({"close", [&] { return press(kPanel, "CloseButton"); }});
  steps.push_back({"closed", [&] { return !Shown(kPanel); }});
  // The list is moved into the player, so steps is not to be used or added to after this line.
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // Set up before the run starts and kept alive until the final check, so that the log lines
  // written during the road are there to be examined.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {kPanel, kPopup, "OneDressItem", "OneWeaponName", "OneRelicCard"});
}

}  // namespace
