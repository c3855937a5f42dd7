// The hall of fame's slots and pace, the log row's figures and ages, and the head chooser's cells, headless on
// their templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/social/SocialPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;

// Test fixture that runs the panel templates against a fake environment. SetUp registers the panel
// classes, loads their prefabs and swaps three process-wide hooks: the localization table, the
// network callback and the clock. Tests then push records in through MemberCall("SetData", ...),
// let frames pass where timing matters, and read the result back from child labels or from the
// recorded requests. TearDown must undo the hooks, because they outlive each fixture object.
class SocialViewsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    game::social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    for (const char* name : {"PanelGloryThrone", "OneThroneFigure", "OneLogRow", "OneHeadChoiceCell"})
      AddTemplate(name, ReadFile(folder + "social/" + name + ".prefab.json"));
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    auto& services = game::home::HomeServices::Instance();
    savedNetwork = services.callNetwork;
    // Each request is flattened to one string, the operation followed by a space and each
    // argument's debug text, so a test can compare whole calls such as "LoadPartnerImage 1035
    // <UITexture> 0".
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    // A fixed clock makes ages exact: a CreateTime of 1,799,999,941 is always 59 seconds ago.
    net::DynNetObject::SetNowProvider([] { return int64_t{1'800'000'000}; });
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();
    // The recorder captures this, so leaving it installed would let a later call write into a
    // destroyed fixture.
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    net::DynNetObject::SetNowProvider(nullptr);
  }
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  // Builds one record per rank, in the given order, which decides who reaches a shared slot first.
  // An empty list gives {"g":[]}, a valid group with no members.
  static Value Group(const std::vector<int>& ranks) {
    std::string json = R"({"g":[)";
    for (size_t i = 0; i < ranks.size(); ++i)
      json += (i ? "," : "") + std::string(R"({"RPCNetID":"throne_t)") + std::to_string(ranks[i]) +
              R"(","throneRank":)" + std::to_string(ranks[i]) + R"(,"nickName":"[ff0000]N","LV":9})";
    return Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(json + "]}"), "g"));
  }
  // Counts only live children that carry a behaviour, so a seat's own Plate picture and figures
  // already destroyed but still listed do not count.
  static size_t Figures(engine::GameObject* seat) {
    size_t n = 0;
    for (auto* c : seat->children()) n += !engine::IsDestroyed(c) && c->GetComponent<ui::QoScirptBehaviour>() ? 1 : 0;
    return n;
  }
  static std::string Text(engine::GameObject* o, const char* path) {
    auto* l = o->FindChild(path) ? o->FindChild(path)->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
};

TEST_F(SocialViewsTest, RanksFindTheirThroneSlots) {
  // Ranks 1 to 99 here map to rank - 1, while 100 and 101 fold back to 12 and 13, sharing slots
  // with ranks 13 and 14. Rank 0 gives -1, meaning no slot.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {13, 12}, {99, 98}, {100, 12}, {101, 13}, {0, -1}};
  for (const auto& [rank, slot] : cases) EXPECT_EQ(game::social::ThroneSlot(rank), slot) << rank;
}

TEST_F(SocialViewsTest, TheHallOfFamePlacesOneFigureEveryTwentiethOfASecondAndAHeldSlotKeepsItsFirst) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelGloryThrone", root);
  ASSERT_NE(panel, nullptr);
  core::LogSink::Capture log(false);
  // Ranks 13 and 100 both want slot 12, and 13 comes first in the group.
  panel->MemberCall("SetData", std::vector<Value>{Group({1, 2, 13, 100, 60})});
  Frame(0.01);
  auto* seats = panel->gameObject()->FindChild("Seats");
  EXPECT_EQ(Figures(seats->FindChild("Seat0")), 0u) << "nothing before the first step";
  // With the earlier 0.01 this makes 0.07 seconds: past the first step at 0.05, short of the
  // second at 0.10, so only Seat0 is filled.
  Seconds(0.06, 0.03);
  EXPECT_EQ(Figures(seats->FindChild("Seat0")), 1u);
  EXPECT_EQ(Figures(seats->FindChild("Seat1")), 0u);
  Seconds(1);
  EXPECT_EQ(Figures(seats->FindChild("Seat1")), 1u);
  EXPECT_EQ(Figures(seats->FindChild("Seat12")), 1u) << "rank 13 keeps the seat rank 100 would take";
  EXPECT_TRUE(log.Contains("rank 100 not shown"));
  EXPECT_TRUE(log.Contains("no throne slot for rank 60"));
  auto* figure = seats->FindChild("Seat0")->children().back();
  // The opening bracket is doubled in the label's raw text, which keeps [ff0000] from being taken
  // as colour markup.
  EXPECT_EQ(Text(figure, "Name"), "[[ff0000]N") << "a player's name shows as written";
  EXPECT_EQ(Text(figure, "Level"), "Lv.9");

  // An empty group shows nothing and schedules nothing.
  panel->MemberCall("SetData", std::vector<Value>{Group({})});
  // A second is room for twenty steps, so a placement left over from the first group would show up
  // here.
  Seconds(1);
  for (auto* seat : seats->children()) {
    EXPECT_EQ(Figures(seat), 0u);
    EXPECT_NE(seat->FindChild("Plate"), nullptr) << "the seat's picture stays";
  }
}

TEST_F(SocialViewsTest, ALogRowShowsItsFiguresAndTheAgeEitherWay) {
  // The pairs sit on both sides of each unit change. Only the two largest units are shown: 86399
  // is 23 h 59 min with its 59 seconds dropped. A time in the future, -3600, reads the same as
  // 3600.
  const std::pair<int64_t, const char*> cases[] = {
      {59, "(59秒前)"},          {60, "(1分0秒前)"},      {3599, "(59分59秒前)"},  {3600, "(1小时0分前)"},
      {86399, "(23小时59分前)"}, {86400, "(1天0小时前)"}, {-3600, "(1小时0分前)"}, {0, "(0秒前)"}};
  for (const auto& [ago, text] : cases) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneLogRow", root);
    ASSERT_NE(row, nullptr);
    row->MemberCall("SetData", std::vector<Value>{Record(R"({"logValue1":7,"logValue2":8,"logValue3":9,"CreateTime":)" +
                                                         std::to_string(1'800'000'000 - ago) + "}")});
    EXPECT_EQ(Text(row->gameObject(), "Age"), text) << ago;
    EXPECT_EQ(Text(row->gameObject(), "Value1"), "数值：7");
    EXPECT_EQ(Text(row->gameObject(), "Value3"), "排名：9");
  }
}

TEST_F(SocialViewsTest, AHeadCellReportsOnlyWhenTicked) {
  game::home::RegisterHomePanels();
  auto* cell = ui::QoScirptBehaviour::NewInstance("OneHeadChoiceCell", root);
  ASSERT_NE(cell, nullptr);
  cell->MemberCall("OneHeadChoiceCell.SetData", std::vector<Value>{Record(R"({"partnerId":1035})")});
  EXPECT_EQ(requests, std::vector<std::string>{"LoadPartnerImage 1035 <UITexture> 0"});
  auto* empty = ui::QoScirptBehaviour::NewInstance("OneHeadChoiceCell", root);
  // A record without partnerId still asks for an image, with id 0.
  empty->MemberCall("SetData", std::vector<Value>{Record("{}")});
  EXPECT_EQ(requests.back(), "LoadPartnerImage 0 <UITexture> 0");
  // Without the chooser nothing is asked; unticking never asks.
  auto* toggle = cell->gameObject()->GetComponent<engine::ui::UIToggle>();
  ASSERT_NE(toggle, nullptr);
  toggle->Set(true);
  toggle->Set(false);
  // The two requests are the image loads from the two SetData calls; ticking and unticking added
  // none.
  EXPECT_EQ(requests.size(), 2u);
}

}  // namespace
