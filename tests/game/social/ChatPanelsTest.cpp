// The chat window headless on its templates: rows by channel and their bounds, players' texts shown as written,
// the sending rules of each channel, the unread counters and badges, emoticons, bubbles and taps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/social/SocialPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "ui/QoScirptBehaviour.h"
// The panel framework's fixture is compiled into this program too.
#include "tests/ui/UiTestSupport.h"

namespace {

using core::Value;

using testfiles::ReadFile;

// Runs the chat panel's script on the real templates and tables, with the network and the tips
// replaced by recorders. Message builds a record, Add hands it to the panel's AddMessage, and the
// tests then read the panel's properties, its labels, and the requests and tips vectors. Panels,
// services and the account live in program-wide singletons, so whatever SetUp swaps there TearDown
// has to put back.
class ChatPanelsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    game::social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    for (const char* name : {"PanelChat", "OneChatBubble", "OneChatEmote"})
      AddTemplate(name, ReadFile(folder + "social/" + name + ".prefab.json"));
    AddTemplate("PanelMainChatBar", ReadFile(folder + "home/PanelMainChatBar.prefab.json"));
    const std::string tablesFolder = std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/";
    // MSG_KEY is the column the texts are looked up by. The table has to be in gGlobal before a
    // panel opens, because the tests compare tips and hints with the texts the player reads.
    auto localisation =
        net::CsvTable::FromText("ST_Localization", ReadFile(tablesFolder + "ST_Localization.csv"), "MSG_KEY");
    ASSERT_TRUE(localisation) << localisation.error();
    app::QoMain::gGlobal().gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    // The text is placed in the table source first and loadCsv then reads it by name. The
    // broken-table test repeats this pair with its own rows, so the order matters there too.
    tables.files["ST_ChatGif"] = ReadFile(tablesFolder + "ST_ChatGif.csv");
    app::QoMain::gGlobal().loadCsv("ST_ChatGif", "id");
    auto& services = game::home::HomeServices::Instance();
    // Both callbacks are saved before they are overwritten. HomeServices is one shared instance,
    // and the replacements capture this, so they must not outlive the test.
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    // A request becomes one line: the operation, then each argument behind a space, strings as
    // they are and other values through DebugString. An empty last argument therefore leaves a
    // trailing space, which the expected strings must carry, as in "SendChat hi /g01 /g02 /g03 0 0
    // ".
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + (a.IsString() ? a.AsString() : a.DebugString());
      requests.push_back(text);
    };
    services.tips = [this](std::string_view text) { tips.push_back(std::string(text)); };
    // Time stands still at this value, so timed effects in the accounts can be written as plain
    // numbers: an end of 1800000100 lies 100 seconds ahead.
    net::DynNetObject::SetNowProvider([] { return int64_t{1'800'000'000}; });
    root = engine::GameObject::Create("PopRoot");
    Account(R"({"UID":1,"nickName":"Me","LV":10,"area":1,"allyId":0,"gmoney":0,"gmoneyFree":0})");
  }
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    game::home::HomeServices::Instance().tips = savedTips;
    net::DynNetObject::SetNowProvider(nullptr);
  }
  // Replaces the whole stored record and merges nothing, so a member left out of the JSON is gone
  // and each call repeats UID, LV and area. Send sees the new account at once; the hint labels are
  // read after a Refresh.
  void Account(std::string_view json) {
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))));
  }
  ui::QoScirptBehaviour* OpenChat() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelChat", root);
    Seconds(1);
    return panel;
  }
  // A chat record as the protocol makes it.
  Value Message(int32_t type, const std::string& text, int64_t sender = 2, const std::string& name = "Other",
                int64_t seq = 1, std::string_view extra = "") {
    // The counter gives each record its own RPCNetID, chat_1, chat_2 and so on. The other members
    // are set as values and not pasted into the JSON, so a text with quotes or backslashes needs
    // no escaping.
    Value m = net::JsonCodec::Decode(std::string(R"({"RPCNetID":"chat_)") + std::to_string(++ids) +
                                     R"(","ClassID":2,"sendTime":1798602600})");
    m.AsMap().Set("msgType", Value(type));
    m.AsMap().Set("msg", Value(text));
    m.AsMap().Set("senderId", Value(sender));
    m.AsMap().Set("senderName", Value(name));
    m.AsMap().Set("msgSeq", Value(seq));
    m.AsMap().Set("areaId", Value(1));
    if (!extra.empty()) {
      // The extra members go in last and replace those set above: {"areaId":9} turns the default
      // area 1 into 9, which is how a line from another area is made.
      const Value more = net::JsonCodec::Decode(extra);
      for (const auto& [key, value] : more.AsMap()) m.AsMap().Set(key.AsString(), value);
    }
    return Value(core::MakeRef<net::DynNetObject>(m));
  }
  // Calls the script method by name and runs no frame. Badge counts can be read straight after it;
  // a test that looks at rows runs Frame or Tab first.
  void Add(ui::QoScirptBehaviour* panel, const Value& record) {
    panel->MemberCall("AddMessage", std::vector<Value>{record});
  }
  // Reads a property by calling it without arguments on the script instance. A panel without an
  // instance and a failed call both give an empty Value, which Int turns into -1, so a missing
  // property cannot pass for a count of zero.
  Value Property(ui::QoScirptBehaviour* panel, const char* name) {
    auto* instance = panel->instanceHelper() ? panel->instanceHelper()->instance() : nullptr;
    if (!instance) return Value();
    auto value = instance->Call(name, {}, ui::ArgKind::Object);
    return value ? value.value() : Value();
  }
  int64_t Int(ui::QoScirptBehaviour* panel, const char* name) {
    return net::DynNetObject::ToInt(Property(panel, name)).value_or(-1);
  }
  std::string RowText(ui::QoScirptBehaviour* panel, int index) {
    auto* content = panel->gameObject()->FindChild("Rows/Content");
    std::vector<engine::GameObject*> shown;
    for (auto* child : content->children())
      if (child->activeSelf() && !engine::IsDestroyed(child)) shown.push_back(child);
    if (index >= static_cast<int>(shown.size())) return "<none>";
    auto* label = shown[index]->FindChild("Text")->GetComponent<engine::ui::UILabel>();
    return label->text();
  }
  std::string Text(ui::QoScirptBehaviour* panel, const char* path) {
    auto* object = panel->gameObject()->FindChild(path);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  // Looks at the object's own flag and not at its parents, so a child of a hidden object can still
  // count as active here.
  bool Active(ui::QoScirptBehaviour* panel, const char* path) {
    auto* object = panel->gameObject()->FindChild(path);
    return object && object->activeSelf();
  }
  engine::ui::UIInput* Input(ui::QoScirptBehaviour* panel) {
    return panel->gameObject()->FindChild("InputRow/Input")->GetComponent<engine::ui::UIInput>();
  }
  // The index is the tab's place, not the message type: tab 0 shows type 0, tab 1 type 6, tab 3
  // type 2 and tab 4 type 4. The frame lets the rows follow the change.
  void Tab(ui::QoScirptBehaviour* panel, int index) {
    panel->MemberCall("SelectTab", std::vector<Value>{Value(index)});
    Frame();
  }

  engine::GameObject* root = nullptr;
  int ids = 0;
  std::vector<std::string> requests, tips;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
  std::function<void(std::string_view)> savedTips;
};

TEST_F(ChatPanelsTest, EachChannelKeepsItsTwentyNewestRowsAndAWorldNoticeIsListedOnTheSystemChannelToo) {
  auto* chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  for (int n = 1; n <= 21; ++n) Add(chat, Message(0, "line " + std::to_string(n)));
  Add(chat, Message(2, "to me", 2, "Other", 5, R"({"targetId":1,"targetName":"Me"})"));
  Frame();
  EXPECT_EQ(Int(chat, "rowCount"), 20);
  EXPECT_NE(RowText(chat, 0).find("line 2"), std::string::npos) << RowText(chat, 0);
  EXPECT_NE(RowText(chat, 19).find("line 21"), std::string::npos) << RowText(chat, 19);
  // The other channels keep theirs.
  Tab(chat, 3);
  EXPECT_EQ(Int(chat, "ChatChannel"), 2);
  EXPECT_EQ(Int(chat, "rowCount"), 1);
  // A world line flagged for the system channel makes a row on both.
  Add(chat, Message(0, "notice", 0, "", 6, R"({"showInSystem":1})"));
  Tab(chat, 4);
  EXPECT_EQ(Int(chat, "ChatChannel"), 4);
  EXPECT_EQ(Int(chat, "rowCount"), 1);
  Tab(chat, 0);
  EXPECT_EQ(Int(chat, "rowCount"), 20);
  EXPECT_NE(RowText(chat, 19).find("notice"), std::string::npos);
  // Another area's line gets no row; this area's does (the area channel opens above level 4).
  Add(chat, Message(6, "far", 2, "Other", 7, R"({"areaId":9})"));
  Add(chat, Message(6, "near", 2, "Other", 8));
  Tab(chat, 1);
  EXPECT_EQ(Int(chat, "ChatChannel"), 6);
  EXPECT_EQ(Int(chat, "rowCount"), 1);
  // Other types are the system channel's; the records kept are the rows' only.
  Add(chat, Message(5, "system five", 0, "", 9, R"({"isSystem":1})"));
  Tab(chat, 4);
  EXPECT_EQ(Int(chat, "rowCount"), 2);
  // 20 world lines with the notice among them, one private, one area and one system line. The
  // notice has two rows but is one record, and the line from area 9 left none.
  EXPECT_EQ(Int(chat, "recordCount"), 20 + 1 + 1 + 1);
  // Broken input changes nothing.
  Add(chat, Value(42));
  // A bare number is no chat record, so the total stays at 23.
  EXPECT_EQ(Int(chat, "recordCount"), 23);
}

TEST_F(ChatPanelsTest, PlayersTextsShowAsWrittenWhileSystemLinesKeepTheirColours) {
  auto* chat = OpenChat();
  Add(chat, Message(0, "[ff0000]red[-]/g99 a\\b", 2, "[b]Cao"));
  Add(chat, Message(0, "[00ff00]System green[-]", 0, "", 3, R"({"isSystem":1})"));
  Frame();
  const std::string line = RowText(chat, 0);
  // A doubled bracket is how a label shows a literal "[" instead of reading a tag. The player's
  // text and name both get it, while /g99 and the backslash pass unchanged.
  EXPECT_NE(line.find("[[ff0000]red[[-]/g99 a\\b"), std::string::npos) << line;
  EXPECT_NE(line.find("[[b]Cao"), std::string::npos) << line;
  const std::string system = RowText(chat, 1);
  EXPECT_NE(system.find("[00ff00]System green[-]"), std::string::npos) << system;
  EXPECT_EQ(system.find("[[00ff00]"), std::string::npos) << system;
}

TEST_F(ChatPanelsTest, EachChannelSendsByItsRules) {
  auto* chat = OpenChat();
  auto* input = Input(chat);
  // Nothing to send: the tip, the input kept.
  input->SetText("   ");
  chat->MemberCall("Send");
  EXPECT_EQ(tips, std::vector<std::string>{"请输入聊天内容"});
  EXPECT_EQ(input->text(), "   ");
  // The world line, emoticon codes replaced by the codes the line carries.
  input->SetText("hi [微笑] /e02 /E03");
  chat->MemberCall("Send");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "SendChat hi /g01 /g02 /g03 0 0 ");
  EXPECT_EQ(input->text(), "");
  // Twenty lines sent today, fewer than five diamonds: the box, nothing sent, the input cleared.
  Account(R"({"UID":1,"LV":10,"area":1,"gmoney":2,"gmoneyFree":2,"buyToday":{"6":20}})");
  chat->MemberCall("Refresh");
  EXPECT_EQ(Text(chat, "HintRow/WorldHint"), "5");
  EXPECT_TRUE(Active(chat, "HintRow/WorldHint/Price"));
  input->SetText("paid");
  chat->MemberCall("Send");
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(input->text(), "");
  // Five diamonds: sent; free chat (the timed effect) too, without diamonds.
  Account(R"({"UID":1,"LV":10,"area":1,"gmoney":3,"gmoneyFree":2,"buyToday":{"6":20}})");
  input->SetText("paid");
  chat->MemberCall("Send");
  EXPECT_EQ(requests.size(), 2u);
  // No diamonds and 25 lines already sent, so nothing but the running effect can let this line
  // through.
  Account(R"({"UID":1,"LV":10,"area":1,"gmoney":0,"buyToday":{"6":25},"times":{"140":1800000100}})");
  chat->MemberCall("Refresh");
  EXPECT_EQ(Text(chat, "HintRow/WorldHint"), "畅聊中：世界发言免费");
  input->SetText("free");
  chat->MemberCall("Send");
  EXPECT_EQ(requests.size(), 3u);
  // Level 0: locked, cleared.
  Account(R"({"UID":1,"LV":0,"area":1})");
  input->SetText("low");
  chat->MemberCall("Send");
  EXPECT_EQ(requests.size(), 3u);
  EXPECT_EQ(tips.back(), "暂时无法在世界频道发言");
  // Private without an addressee: the tip, the input kept; then with one.
  Account(R"({"UID":1,"LV":10,"area":1})");
  Tab(chat, 3);
  EXPECT_EQ(Text(chat, "HintRow/Target"), "请选择私聊对象");
  input->SetText("psst");
  chat->MemberCall("Send");
  EXPECT_EQ(input->text(), "psst");
  EXPECT_EQ(tips.back(), "请选择私聊对象");
  // The name carries a tag on purpose: the hint must show it with the bracket doubled, while the
  // request below must carry it as it is, "[i]Liu".
  const Value target(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"UID":7,"nickName":"[i]Liu"})")));
  chat->MemberCall("SetPrivateTarget", std::vector<Value>{Value(3), target, Value(0)});
  Frame();
  EXPECT_EQ(Text(chat, "HintRow/Target"), "[[i]Liu");
  // The input is not filled again: "psst" was kept when the first attempt found no addressee, and
  // it is what goes out now.
  chat->MemberCall("Send");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[3], "SendChat psst 2 7 [i]Liu");
  // The system channel sends nothing and hides the input.
  Tab(chat, 4);
  EXPECT_FALSE(Active(chat, "InputRow"));
  input->SetText("nothing");
  chat->MemberCall("Send");
  EXPECT_EQ(requests.size(), 4u);
  EXPECT_EQ(input->text(), "");
  // Closed channels tell why.
  chat->MemberCall("OnLockedAllyTab");
  EXPECT_EQ(tips.back(), "你还没有加入联盟");
  // Level 4 is the last one below the area channel's limit of 5.
  Account(R"({"UID":1,"LV":4,"area":1})");
  chat->MemberCall("OnLockedAreaTab");
  EXPECT_EQ(tips.back(), "5级开启区域频道");
}

TEST_F(ChatPanelsTest, UnreadPrivateAndAllianceLinesAreCountedUntilTheirChannelShows) {
  Account(R"({"UID":1,"LV":10,"area":1,"allyId":3})");
  auto* strip = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelMainChatBar", root);
  auto* chat = OpenChat();
  for (int n = 1; n <= 3; ++n) Add(chat, Message(2, "p", 2, "Other", n, R"({"targetId":1})"));
  Add(chat, Message(1, "ally", 2, "Other", 4));
  Frame();
  EXPECT_EQ(Text(chat, "PrivateBadge/Count"), "3");
  EXPECT_EQ(Text(chat, "AllyBadge/Count"), "1");
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("UnreadPrivateCount", -1), 3);
  // The strip adds up both channels: 3 private and 1 alliance line.
  EXPECT_EQ(Text(strip, "Badge/Count"), "4");
  // Seven more make ten unread private lines, and the badge changes from a digit to "N".
  for (int n = 5; n <= 11; ++n) Add(chat, Message(2, "p", 2, "Other", n, R"({"targetId":1})"));
  EXPECT_EQ(Text(chat, "PrivateBadge/Count"), "N");
  // The private channel shown: every private line seen, remembered for the player.
  Tab(chat, 3);
  EXPECT_FALSE(Active(chat, "PrivateBadge"));
  // The stored value is the highest msgSeq among the private lines and not their number, which is
  // ten. The line with msgSeq 12 further down is therefore unread again.
  EXPECT_EQ(engine::Prefs::GetInt("CHAT_TYPE_PRIVATE1", 0), 11);
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("UnreadPrivateCount", -1), 0);
  // Hidden, the panel keeps its rows and counts what arrives.
  chat->MemberCall("Close");
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelChat"));
  Add(chat, Message(2, "later", 2, "Other", 12, R"({"targetId":1})"));
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("UnreadPrivateCount", -1), 1);
  // One new private line and the alliance line, which is still unread because its channel was not
  // shown.
  EXPECT_EQ(Text(strip, "Badge/Count"), "2");
  // The alliance rows cleared (the player left): the badge follows.
  chat->MemberCall("ClearAllyRows");
  chat->MemberCall("Refresh");
  // What remains are the private records, 3 + 7 + 1 = 11; the alliance record went with its row.
  EXPECT_EQ(Int(chat, "recordCount"), 11);
}

// A broken emoticon table: a row without a name replaces nothing (its code stays as typed) and is logged; the rows
// after it still count; a row without a second code replaces its first.
TEST_F(ChatPanelsTest, ABrokenEmoticonTableKeepsTheTypedTextAndLogs) {
  // Row 1 has no second code, row 2 no name, row 3 is complete. So [a] becomes /g01, [b] and /e02
  // stay as typed, and [c] and /E03 both become /g03.
  tables.files["ST_ChatGif"] =
      "id,code,code2,name,effect\n1,[a],,/g01,Expression_gif01.P\n2,[b],/e02,,\n3,[c],/e03,/g03,Expression_gif03.P\n";
  app::QoMain::gGlobal().loadCsv("ST_ChatGif", "id");
  // The capture starts before the panel opens, so the complaint about row 2 is caught whether it
  // is logged on opening or on sending.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  auto* chat = OpenChat();
  Input(chat)->SetText("x [a] [b] /e02 [c] /E03");
  chat->MemberCall("Send");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "SendChat x /g01 [b] /e02 /g03 /g03 0 0 ");
  bool logged = false;
  for (const auto& line : log.Lines()) logged |= line.text.find("ST_ChatGif row 2") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(ChatPanelsTest, TheEmoticonGridPutsAtMostEightCodesIntoTheInput) {
  auto* chat = OpenChat();
  auto* grid = chat->gameObject()->FindChild("Emotes/Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->childCount(), 27u);
  EXPECT_FALSE(Active(chat, "Emotes"));
  auto* button = chat->gameObject()->FindChild("InputRow/EmoteButton")->GetComponent<engine::ui::UIButtonMessage>();
  button->OnClick();
  EXPECT_TRUE(Active(chat, "Emotes"));
  // The button calls the function it names, and opening the grid renames that function, so the
  // same button closes the grid on its next press.
  EXPECT_EQ(button->functionName, "HideEmoticons");
  // Nine taps on the third emoticon; the ninth adds nothing because the input already holds eight
  // codes.
  for (int n = 0; n < 9; ++n) grid->children()[2]->GetComponent<ui::QoScirptBehaviour>()->OnClick();
  EXPECT_EQ(Input(chat)->text(), "[无语][无语][无语][无语][无语][无语][无语][无语]");
  button->OnClick();
  EXPECT_FALSE(Active(chat, "Emotes"));
}

TEST_F(ChatPanelsTest, BubblesGrowWithTheirTextAndTapsAskForTheOtherPlayer) {
  auto* chat = OpenChat();
  std::string long_line;
  for (int n = 0; n < 40; ++n) long_line += "长";
  std::string longer_line = long_line + long_line;
  Add(chat, Message(0, "short"));
  Add(chat, Message(0, long_line));
  Add(chat, Message(0, longer_line));
  Add(chat, Message(0, "mine", 1, "Me"));
  Add(chat, Message(2, "to you", 1, "Me", 3, R"({"targetId":9,"targetName":"Nine"})"));
  Frame();
  // Five rows although the world tab is showing: the private line's row is a child of Content too,
  // merely hidden. The list is copied, so rows[i] keeps its meaning while the panel works on its
  // children.
  auto rows = chat->gameObject()->FindChild("Rows/Content")->children().Copy();
  ASSERT_EQ(rows.size(), 5u);
  auto lines = [&](int i) { return rows[i]->GetComponent<ui::QoScirptBehaviour>()->GetInt("lineCount", -1); };
  EXPECT_EQ(lines(0), 1);
  EXPECT_EQ(lines(1), 2);
  EXPECT_EQ(lines(2), 3);
  // Rows step down by their heights: 40, 55, 71.
  EXPECT_EQ(rows[1]->localPosition().y, -40);
  EXPECT_EQ(rows[2]->localPosition().y, -95);
  EXPECT_EQ(rows[3]->localPosition().y, -166);
  // Captures rows by reference, so after the list is read again on the private tab the same lambda
  // taps the new entries.
  auto tap = [&](int i) { rows[i]->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick"); };
  tap(0);
  tap(3);  // one's own world line: nothing
  Tab(chat, 3);
  rows = chat->gameObject()->FindChild("Rows/Content")->children().Copy();
  tap(4);  // one's own private line: the addressee
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestPlayerDetail 2", "RequestPlayerDetail 9"}));
  EXPECT_NE(RowText(chat, 0).find("你对Nine说"), std::string::npos) << RowText(chat, 0);
  // Sent ten minutes ago: today.
  auto* time = rows[4]->FindChild("Time")->GetComponent<engine::ui::UILabel>();
  EXPECT_EQ(time->text().rfind("今天", 0), 0u) << time->text();
}

}  // namespace
