// The lottery panels as tables of what they read: the draw panel's looks and its gold ten-draw (the one price rule's
// price and caption: VIP half price left at VIP 24, none at VIP 22, the first ten-draw at half price by counter
// 141, the discount with its draws left; the first-ten hint; ten tokens standing in for any price), the draw-again
// price, the recruit hall's layout and the lucky wheel's slots with its special slot's caption and its broadcast
// list's scroll bar; the hall's marks by the main script's token flags; the fortune wheel's ranking by score.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemPanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace lr = game::rules::lottery;
namespace store = game::protocol::store;

Value Record(const std::string& json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// A widget's rectangle in world space.
engine::ui::LocalRect WorldRect(const engine::ui::Widget& widget) {
  const auto r = widget.localRect();
  const auto* o = widget.gameObject();
  const auto a = o->TransformPoint({r.left, r.bottom, 0}), b = o->TransformPoint({r.right, r.top, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Under(const engine::GameObject* o, const engine::GameObject* group) {
  for (; o; o = o->parent())
    if (o == group) return true;
  return false;
}

class DrawPanelLabelsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelDrawLotsEvent", "PanelRecruit", "PanelHeroShowcase", "PanelLuckyWheel"})
      AddTemplate(name, testfiles::InterfaceTemplate("minigames", name));
    AddTemplate("PanelItemShow", testfiles::InterfaceTemplate("items", "PanelItemShow"));
    tables.files["ST_Localization"] +=
        "_P9wc,{0} half-price left\n_eOPR, off\n_eQ1G,{0} discounted left\n_K8xU,{0}:{1}\n_tK__,{0}x{1}\n"
        "_61A7, off\n_0VFm, {0} left\n_W4zD,:gold\n_DmEA,Tokens {0}\n";
    ui::GlobalStore().LoadLocalization("ST_Localization");
    tables.files["ST_Item"] = "id,name,icon,quality\n4101,Token,,\n888,Pool,item900.png,5\n3801,Pill,,3\n";
    ui::GlobalStore().loadCsv("ST_Item", "id");
    tables.files["ST_HuoDongSystemReward"] = "id,finishValue,showMainIcon\n7,1600,0\n";
    ui::GlobalStore().loadCsv("ST_HuoDongSystemReward", "id");
    ui::GlobalStore().SetInt(lr::EventDrawLimit, 3);
    root = engine::GameObject::Create("Root");
  }
  std::string Text(std::string_view path) const {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? std::string(label->text()) : std::string();
  }
  bool Shown(std::string_view path) const {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    return o && o->activeInHierarchy();
  }

  std::string SpriteName(std::string_view path) const {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    auto* sprite = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? std::string(sprite->spriteName()) : std::string("<none>");
  }
  engine::Vector3 At(std::string_view path) const {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    return o ? o->localPosition() : engine::Vector3{-1, -1, -1};
  }
  // The fortune wheel with its rows' templates, a player with no tickets.
  void OpenFortuneWheel() {
    for (const char* name : {"PanelFortuneWheel", "OneFortuneRankRow", "OneFortuneShowcaseRow"})
      AddTemplate(name, testfiles::InterfaceTemplate("minigames", name));
    ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"dailyCounters":{"72":1}})"));
    ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
    panel = ui::QoScirptBehaviour::NewInstance("PanelFortuneWheel", root, engine::Vector3{0, 0, 0});
    Frame();
  }
  int FontSize(std::string_view path) const {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->fontSize() : -1;
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* panel = nullptr;
};

// Each kind's look: backdrop, title plate, info tag and its place, the draw buttons; the gold kinds' first-general
// tag while the account's bit 20 is clear; kind 3's ribbon, moved groups and full-size background.
TEST_F(DrawPanelLabelsTest, EachKindLooksItsOwn) {
  const struct {
    int kind, mask;
    const char *backdrop, *title, *info, *once, *ten;
    float infoX;
  } cases[] = {
      {1, 1 << 20, "bg1", "qiuqian1", "info1", "qiuqian_once", "qiuqian_ten", 362},
      {1, 0, "bg1", "qiuqian1", "info1", "qiuqian_once", "qiuqian_ten", 362},
      {2, 1 << 20, "bg2", "qiuqian2", "info2", "quayKC_once", "quayKC_the", 350},
      {2, 0, "bg2", "qiuqian2", "info4", "quayKC_once", "quayKC_the", 350},
      {3, 1 << 20, nullptr, "qiuqian2", nullptr, "quayKC_once", "quayKC_the", 0},
  };
  for (const auto& c : cases) {
    const std::string what = "kind " + std::to_string(c.kind) + " mask " + std::to_string(c.mask);
    ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"Mask":)" + std::to_string(c.mask) + "}"));
    ui::GlobalStore().SetObject(store::HuoDongRecord, Record(R"({"activity40":7})"));
    ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
    panel = ui::QoScirptBehaviour::NewInstance("PanelDrawLotsEvent", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(panel, nullptr) << what;
    panel->MemberCall("SetData", std::vector<Value>{Value(c.kind)});
    EXPECT_EQ(SpriteName("Title"), c.title) << what;
    EXPECT_EQ(SpriteName("Once"), c.once) << what;
    EXPECT_EQ(SpriteName("Ten"), c.ten) << what;
    const bool limited = c.kind == lr::kLimitedDraw;
    EXPECT_EQ(Shown("Backdrop"), !limited) << what;
    EXPECT_EQ(Shown("Title"), !limited) << what;
    EXPECT_EQ(Shown("Info"), !limited) << what;
    EXPECT_EQ(Shown("Normal"), !limited) << what;
    EXPECT_EQ(Shown("Pool"), !limited) << what;
    EXPECT_EQ(Shown("Limit"), limited) << what;
    EXPECT_EQ(Shown("LimitMark"), limited) << what;
    if (!limited) {
      EXPECT_EQ(SpriteName("Backdrop"), c.backdrop) << what;
      EXPECT_EQ(SpriteName("Info"), c.info) << what;
      EXPECT_EQ(At("Info").x, c.infoX) << what;
      EXPECT_EQ(At("Info").y, -158) << what;
      EXPECT_EQ(At("Info").z, -5) << what;
    } else {
      EXPECT_EQ(SpriteName("LimitMark"), "infoLimit") << what;
      EXPECT_EQ(At("Limit/Art").y, -25) << what;
      EXPECT_EQ(At("Luck").x, 210) << what;
      EXPECT_EQ(At("Luck").y, 25) << what;
      EXPECT_FLOAT_EQ(At("Guarantee").x, -325.2f) << what;
      EXPECT_EQ(At("Guarantee").y, -280) << what;
      EXPECT_EQ(At("Guarantee").z, -15) << what;
      auto* bg = panel->gameObject()->FindChild("Bg")->GetComponent<engine::ui::UITexture>();
      EXPECT_EQ(bg->width(), 788) << what;
      EXPECT_EQ(bg->height(), 492) << what;
    }
    engine::DestroyImmediate(panel->gameObject());
    panel = nullptr;
  }
}

TEST_F(DrawPanelLabelsTest, TheGoldTenDrawByVipFirstTenDiscountAndTokens) {
  const struct {
    const char* what;
    int vip, halfUsed, firstTen, discountRow, discountUsed, tokens;
    std::string price, info;  // the info box's text
    bool box, hint, tokenShown;
  } cases[] = {
      {"VIP 24, one half price used", 24, 1, 1, 0, 0, 0, "990", "1 half-price left", true, false, false},
      {"VIP 22, one used: none left", 22, 1, 1, 0, 0, 0, "1980", "", false, false, false},
      {"first ten-draw open", 0, 0, 0, 0, 0, 0, "990", "", false, true, false},
      {"first ten-draw done", 0, 0, 1, 0, 0, 0, "1980", "", false, false, false},
      {"first ten-draw open in a discount", 0, 0, 0, 7, 0, 0, "800", "", false, true, false},
      // The discount's caption is the price label's; the box only stands behind the offer.
      {"a discount, one of three used", 0, 0, 1, 7, 1, 0, "1600 off2 discounted left", "", true, false, false},
      {"the discount used up", 0, 0, 1, 7, 3, 0, "1980", "", false, false, false},
      {"ten tokens over the VIP price", 24, 0, 1, 0, 0, 10, "", "", false, false, true},
  };
  for (const auto& c : cases) {
    ui::GlobalStore().SetObject(store::AccountRecord,
                                Record(R"({"vip":)" + std::to_string(c.vip) + R"(,"dailyCounters":{"110":)" +
                                       std::to_string(c.halfUsed) + R"(,"141":)" + std::to_string(c.firstTen) + "}}"));
    ui::GlobalStore().SetObject(store::HuoDongRecord,
                                Record(R"({"drawDiscountEventId":)" + std::to_string(c.discountRow) +
                                       R"(,"eventDrawCounts":{"1":)" + std::to_string(c.discountUsed) + "}}"));
    Value items = Value::MakeMap();
    if (c.tokens > 0)
      items.AsMap().Set(int64_t{lr::kGoldToken}, Record(R"({"count":)" + std::to_string(c.tokens) + "}"));
    ui::GlobalStore().SetObject(store::ItemMap, items);
    panel = ui::QoScirptBehaviour::NewInstance("PanelDrawLotsEvent", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(panel, nullptr) << c.what;
    panel->MemberCall("SetData", std::vector<Value>{Value(lr::kGoldDraw)});
    EXPECT_EQ(Shown("Ten/Token"), c.tokenShown) << c.what;
    EXPECT_EQ(Shown("Ten/Price"), !c.tokenShown) << c.what;
    EXPECT_EQ(Text(c.tokenShown ? "Ten/Token/Text" : "Ten/Price/Text"), c.tokenShown ? "Token:10" : c.price) << c.what;
    EXPECT_EQ(Shown("Ten/InfoBox"), c.box) << c.what;
    if (c.box) {
      EXPECT_EQ(Text("Ten/InfoBox/Text"), c.info) << c.what;
    }
    EXPECT_EQ(Shown("HalfHint"), c.hint) << c.what;
    engine::DestroyImmediate(panel->gameObject());
    panel = nullptr;
  }
}

// The result panel's draw-again price: its text and where it sits by what it says, the single draw's token text
// set smaller, the others at the template's size.
TEST_F(DrawPanelLabelsTest, TheDrawAgainPriceSitsByWhatItShows) {
  const struct {
    const char* what;
    int kind, count, tokens, discountUsed;
    std::string text;
    engine::Vector3 at;
    bool small;
  } cases[] = {
      {"coin single, no token", 1, 1, 0, 3, "10000", {14, 0, -15}, false},
      {"gold single on a token", 2, 1, 4, 3, "Tokenx4", {5, 7, -15}, true},
      {"gold ten on ten tokens", 2, 10, 12, 3, "Tokenx12", {14, 10, -15}, false},
      {"gold ten, nine tokens: the price", 2, 10, 9, 3, "1980", {14, 0, -15}, false},
      {"gold ten in a discount", 2, 10, 0, 1, "1600 off 2 left", {105, 0, -15}, false},
      {"limited ten: the full price, no tokens", 3, 10, 12, 1, "1980", {14, 0, -15}, false},
  };
  int templateSize = 0;
  for (const auto& c : cases) {
    ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"vip":0,"dailyCounters":{"141":1}})"));
    ui::GlobalStore().SetObject(store::HuoDongRecord, Record(R"({"drawDiscountEventId":7,"eventDrawCounts":{"1":)" +
                                                             std::to_string(c.discountUsed) + "}}"));
    Value items = Value::MakeMap();
    if (c.tokens > 0)
      items.AsMap().Set(int64_t{c.kind == lr::kCoinDraw ? lr::kCoinToken : lr::kGoldToken},
                        Record(R"({"count":)" + std::to_string(c.tokens) + "}"));
    ui::GlobalStore().SetObject(store::ItemMap, items);
    panel = ui::QoScirptBehaviour::NewInstance("PanelRecruit", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(panel, nullptr) << c.what;
    if (templateSize == 0) templateSize = FontSize("AgainBar/Price/Text");
    panel->MemberCall("SetData", std::vector<Value>{Value(c.kind), Value(c.count), Value(0), Value()});
    EXPECT_EQ(Text("AgainBar/Price/Text"), c.text) << c.what;
    EXPECT_EQ(At("AgainBar/Price/Text"), c.at) << c.what;
    EXPECT_EQ(FontSize("AgainBar/Price/Text"), c.small ? 18 : templateSize) << c.what;
    EXPECT_NE(templateSize, 18) << c.what;
    auto* token = panel->gameObject()->FindChild("AgainBar/Price/Token");
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->activeSelf(), c.text.starts_with("Token")) << c.what;
    engine::DestroyImmediate(panel->gameObject());
    panel = nullptr;
  }
}

// The hall at its start: the coin and gold kinds' plates stand at the foot either side of the pedestal, and nothing
// else the hall shows lies over them or over another button.
TEST_F(DrawPanelLabelsTest, TheHallsKindPlatesStandClearAtItsFoot) {
  ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"Mask":0,"values":{"3":29}})"));
  ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
  panel = ui::QoScirptBehaviour::NewInstance("PanelHeroShowcase", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(panel, nullptr);
  Frame();
  const struct {
    const char* plate;
    engine::Vector3 at;
  } plates[] = {{"Kinds/Coin", {-278, -196, -10}}, {"Kinds/Gold", {278, -196, -10}}};
  // The buttons that draw: three kinds, three help buttons, the close button.
  std::vector<engine::ui::Widget*> buttons;
  for (auto* button : panel->gameObject()->GetComponentsInChildren<engine::ui::UIButtonMessage>(false))
    if (auto* widget = button->gameObject()->GetComponent<engine::ui::Widget>()) buttons.push_back(widget);
  EXPECT_EQ(buttons.size(), 7u);
  for (const auto& p : plates) {
    auto* plate = panel->gameObject()->FindChild(p.plate);
    ASSERT_NE(plate, nullptr) << p.plate;
    EXPECT_EQ(plate->localPosition(), p.at) << p.plate;
    EXPECT_TRUE(plate->activeInHierarchy()) << p.plate;
    std::vector<engine::ui::LocalRect> own;
    for (auto* widget : plate->GetComponentsInChildren<engine::ui::Widget>(false)) own.push_back(WorldRect(*widget));
    for (auto* widget : panel->gameObject()->GetComponentsInChildren<engine::ui::Widget>(false)) {
      if (Under(widget->gameObject(), plate) || widget->gameObject()->name() == "Bg") continue;
      for (const auto& rect : own) {
        EXPECT_FALSE(WorldRect(*widget).Overlaps(rect)) << widget->gameObject()->name() << " lies over " << p.plate;
      }
    }
  }
  // Every button lies clear of every other button but its own children.
  for (auto* a : buttons)
    for (auto* b : buttons)
      if (a != b && !Under(a->gameObject(), b->gameObject()) && !Under(b->gameObject(), a->gameObject())) {
        EXPECT_FALSE(WorldRect(*a).Overlaps(WorldRect(*b)))
            << a->gameObject()->name() << " over " << b->gameObject()->name();
      }
}

// The wheel's slots by their rows: an empty row hides its slot and has no caption lines, a prize row gets a plain
// cell, the special slot's cell gets 888 with its caption (the row's name and "_W4zD", centred, size 24, outlined in
// the token line's font) over its backing (the pattern sprite's look, sliced, 125 x 60), both in the cell's own units,
// its name hidden; each prize row's "desc1" and "desc2" lines join the two lists, size 20, in slot order.
TEST_F(DrawPanelLabelsTest, TheWheelsSlotsByTheirRows) {
  tables.files["ST_LotteryReward"] =
      "pos,item,count,name,desc1,desc2\n1,888,0,Jackpot,pool,all gold\n2,3801,5,,pill,x5\n3,0,0,,,\n";
  ui::GlobalStore().loadCsv("ST_LotteryReward", "pos");
  ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"dailyCounters":{"72":0}})"));
  ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
  panel = ui::QoScirptBehaviour::NewInstance("PanelLuckyWheel", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* pattern = panel->gameObject()->FindChild("PoolPattern")->GetComponent<engine::ui::UISprite>();
  auto* font = panel->gameObject()->FindChild("Tokens")->GetComponent<engine::ui::UILabel>();
  const struct {
    int slot;
    bool shown, pool;
    const char *first, *second;  // its caption lines
  } cases[] = {{1, true, true, "pool", "all gold"},
               {2, true, false, "pill", "x5"},
               {3, false, false, nullptr, nullptr},
               {12, false, false, nullptr, nullptr}};
  std::vector<std::string> firsts, seconds;
  for (const char* list : {"Captions/First", "Captions/Second"}) {
    auto* grid = panel->gameObject()->FindChild(list);
    ASSERT_NE(grid, nullptr) << list;
    float y = 1;
    for (auto* line : grid->children()) {
      auto* label = line->GetComponent<engine::ui::UILabel>();
      ASSERT_NE(label, nullptr) << list;
      EXPECT_EQ(label->fontSize(), 20) << list;
      EXPECT_EQ(label->fontPath(), font->fontPath()) << list;
      EXPECT_LT(line->localPosition().y, y) << list << ": lines out of order";
      y = line->localPosition().y;
      (std::string_view(list).ends_with("First") ? firsts : seconds).push_back(std::string(label->text()));
    }
  }
  std::vector<std::string> wantFirsts, wantSeconds;
  for (const auto& c : cases)
    if (c.first) wantFirsts.push_back(c.first), wantSeconds.push_back(c.second);
  EXPECT_EQ(firsts, wantFirsts);
  EXPECT_EQ(seconds, wantSeconds);
  for (const auto& c : cases) {
    const std::string what = "slot " + std::to_string(c.slot);
    auto* slot = panel->gameObject()->FindChild("Wheel/Slots/Slot" + std::to_string(c.slot));
    ASSERT_NE(slot, nullptr) << what;
    EXPECT_EQ(slot->activeSelf(), c.shown) << what;
    if (!c.shown) continue;
    ASSERT_EQ(slot->children().size(), 1u) << what;
    auto* cell = slot->children().front();
    auto* caption = cell->FindChild("PoolName");
    auto* back = cell->FindChild("PoolBack");
    EXPECT_EQ(caption != nullptr, c.pool) << what;
    EXPECT_EQ(back != nullptr, c.pool) << what;
    if (!c.pool) continue;
    EXPECT_FALSE(cell->FindChild("Name")->activeSelf()) << what;
    auto* label = caption->GetComponent<engine::ui::UILabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(caption->localPosition(), (engine::Vector3{0, -40, -60}));
    EXPECT_EQ(std::string(label->text()), "Jackpot:gold");
    EXPECT_EQ(label->fontSize(), 24);
    EXPECT_EQ(label->alignment(), engine::ui::UILabel::Alignment::Center);
    EXPECT_EQ(label->fontPath(), font->fontPath());
    auto* sprite = back->GetComponent<engine::ui::UISprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(back->localPosition(), (engine::Vector3{0, -52, -5}));
    EXPECT_EQ(sprite->width(), 125);
    EXPECT_EQ(sprite->height(), 60);
    EXPECT_EQ(sprite->spriteName(), pattern->spriteName());
    EXPECT_EQ(sprite->atlas(), pattern->atlas());
    EXPECT_GT(label->depth(), sprite->depth());
    // The backing and caption lie over the cell's picture and frame.
    for (auto* widget : cell->GetComponentsInChildren<engine::ui::Widget>(false))
      if (widget != label && widget != sprite) {
        EXPECT_GT(sprite->depth(), widget->depth()) << widget->gameObject()->name();
      }
  }
}

// The wheel's broadcast list: three lines fill the view; past them each new line brings the bar back to the newest,
// which the list keeps on top, so it stands inside the view however far the player had scrolled.
TEST_F(DrawPanelLabelsTest, TheWheelsBroadcastBarShowsTheNewestLinePastThree) {
  tables.files["ST_LotteryReward"] = "pos,item,count,name,desc1,desc2\n1,3801,5,,pill,x5\n";
  ui::GlobalStore().loadCsv("ST_LotteryReward", "pos");
  ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"dailyCounters":{"72":1}})"));
  ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
  ui::test::RegisterRecordingPanel("RecordingLine");
  for (const char* name : {"_lwoi", "OneRebateMessage"}) AddTemplate(name, PanelJson(name, "RecordingLine"));
  panel = ui::QoScirptBehaviour::NewInstance("PanelLuckyWheel", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* bar = panel->gameObject()->FindChild("Broadcasts/ScrollBar")->GetComponent<engine::ui::UIScrollBar>();
  auto* view = panel->gameObject()->FindChild("Broadcasts/View");
  auto* rows = panel->gameObject()->FindChild("Broadcasts/View/Rows");
  ASSERT_TRUE(bar && view && rows);
  auto newestY = [&] {
    engine::GameObject* newest = nullptr;
    for (auto* row : rows->children())
      if (!newest || row->name() < newest->name()) newest = row;
    return newest ? view->InverseTransformPoint(newest->TransformPoint({0, 0, 0})).y : -1000.0f;
  };
  for (int line = 1; line <= 6; ++line) {
    const std::string what = std::to_string(line) + " lines";
    bar->SetValue(1);  // the player scrolled to the oldest
    Value text("line " + std::to_string(line));
    panel->MemberCall("AddBroadcastRow", std::span<const Value>(&text, 1));
    Frame();
    ASSERT_EQ(rows->childCount(), static_cast<size_t>(line)) << what;
    if (line <= 3) continue;
    EXPECT_FLOAT_EQ(bar->value(), 0) << what;
    EXPECT_LE(newestY(), 32) << what << ": the newest line is above the view";
    EXPECT_GE(newestY(), -32) << what << ": the newest line is below the view";
  }
}

// The fortune wheel's ranking rows by score, highest first, also past nine digits (where the scores written as nine
// padded digits would sort by text wrongly: "1000000000" before "999999999").
TEST_F(DrawPanelLabelsTest, TheFortuneRankingByScoreHighestFirst) {
  OpenFortuneWheel();
  ASSERT_NE(panel, nullptr);
  const std::pair<const char*, int64_t> scores[] = {
      {"five", 5}, {"billion", 1000000000}, {"nines", 999999999}, {"seven", 7}, {"max", 2147483647}};
  Value rows = Value::MakeList();
  for (auto [name, score] : scores)
    rows.AsList().push_back(
        Record(std::string(R"({"playerName":")") + name + R"(","rankValue":)" + std::to_string(score) + "}"));
  std::vector<Value> args{Value(3), Value(), rows};
  panel->MemberCall("ShowRanking", args);
  Frame();
  std::vector<std::string> names;
  for (auto* row : panel->gameObject()->FindChild("RankView/List/Rows")->children()) {
    auto* label = row->FindChild("Name") ? row->FindChild("Name")->GetComponent<engine::ui::UILabel>() : nullptr;
    if (label && row->activeSelf()) names.emplace_back(label->text());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"max", "billion", "nines", "seven", "five"}));
}

// Every ranked player the list carries gets a row, past the ten in view too; a shorter list later hides the rest.
TEST_F(DrawPanelLabelsTest, TheFortuneRankingRowsEveryRankedPlayer) {
  OpenFortuneWheel();
  ASSERT_NE(panel, nullptr);
  auto shown = [&] {
    size_t count = 0;
    for (auto* row : panel->gameObject()->FindChild("RankView/List/Rows")->children()) count += row->activeSelf();
    return count;
  };
  for (size_t players : {size_t{14}, size_t{3}}) {
    Value rows = Value::MakeList();
    for (size_t k = 0; k < players; ++k)
      rows.AsList().push_back(
          Record(R"({"playerName":"p)" + std::to_string(k) + R"(","rankValue":)" + std::to_string(100 - k) + "}"));
    std::vector<Value> args{Value(12), Value(), rows};
    panel->MemberCall("ShowRanking", args);
    Frame();
    EXPECT_EQ(shown(), players);
  }
}

// The hall's kind marks follow the token flags the main script keeps (not the items, which it reads at its updates)
// and the free draws due, at the next tick; the main script's redraw call changes nothing by itself.
TEST_F(DrawPanelLabelsTest, TheHallsMarksByTheTokenFlagsAndFreeDraws) {
  std::map<std::string, bool> flags;
  game::home::HomeServices::Instance().askNetwork = [&](std::string_view op, std::vector<Value> args) {
    if (op != "GetBool" || args.empty() || !args[0].IsString()) return Value();
    auto it = flags.find(args[0].AsString());
    return Value(it != flags.end() && it->second);
  };
  const int64_t later = 2100000000;  // a server stamp years ahead
  ui::GlobalStore().SetObject(store::AccountRecord, Record(R"({"Mask":0,"values":{"17":)" + std::to_string(later) +
                                                           R"(,"18":)" + std::to_string(later) + "}}"));
  // Items held that the flags do not tell yet.
  ui::GlobalStore().SetObject(store::ItemMap, Value::MakeMap());
  panel = ui::QoScirptBehaviour::NewInstance("PanelHeroShowcase", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(panel, nullptr);
  Frame();
  const struct { bool coin, gold; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  bool goldBefore = Shown("Kinds/Gold/Mark");
  for (const auto& c : cases) {
    const std::string what = std::string("coin ") + (c.coin ? "held" : "none") + ", gold " + (c.gold ? "held" : "none");
    flags = {{"token4100Held", c.coin}, {"token4101Held", c.gold}};
    panel->MemberCall("_VccO");
    EXPECT_EQ(Shown("Kinds/Gold/Mark"), goldBefore) << what << " before the tick";
    Seconds(0.5);
    EXPECT_EQ(Shown("Kinds/Coin/Mark"), c.coin) << what;
    EXPECT_EQ(Shown("Kinds/Gold/Mark"), c.gold) << what;
    EXPECT_EQ(Shown("Kinds/Gold/TokenMark"), c.gold) << what;
    goldBefore = c.gold;
  }
  // A free coin draw due shows its mark without tokens.
  flags.clear();
  ui::GlobalStore().SetObject(store::AccountRecord,
                              Record(R"({"Mask":0,"values":{"17":1000000000,"18":)" + std::to_string(later) + "}}"));
  Seconds(0.5);
  EXPECT_TRUE(Shown("Kinds/Coin/Mark"));
  EXPECT_FALSE(Shown("Kinds/Gold/Mark"));
  game::home::HomeServices::Instance().askNetwork = nullptr;
}

}  // namespace
