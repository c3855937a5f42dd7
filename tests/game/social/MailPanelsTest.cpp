// The mailbox headless on its templates: the rows' order, the counter and its buttons, attachment cells and the
// more mark, opening and claiming, delete mode with select-all, and the replies' refresh and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/AppKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemCells.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/social/SocialPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;

// Mails are written positionally as id, read, claimed, orderNo, attachment, with flags of 0 or 1.
// The attachment is text of comma pairs parted by spaces, so "1,1 2,2" holds two; an empty string
// or a text such as "x" yields no cell.
struct MailSpec {
  int id, read, claimed, orderNo;
  std::string attachment;
};

// Drives the real mail panels against records put in the global mail map. Outgoing requests and
// tips are captured and nothing answers them, so a test that needs a reply edits the stored record
// itself and calls the panel's refresh or removal member.
class MailPanelsTest : public ui::test::UiFixture {
 protected:
  // Panel classes are registered and their templates added before a panel is shown by name. The
  // two service callbacks are saved before being replaced because HomeServices is one shared
  // instance that outlives the fixture.
  void SetUp() override {
    game::home::RegisterHomePanels();
    game::items::RegisterPanelItemShow();
    game::social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    for (const char* name : {"PanelMail", "PanelMailList", "PanelMailDetail"})
      AddTemplate(name, ReadFile(folder + "social/" + name + ".prefab.json"));
    AddTemplate("PanelItemShow", ReadFile(folder + "items/PanelItemShow.prefab.json"));
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    auto& services = game::home::HomeServices::Instance();
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    // Flattens a request into one line: the operation, then its arguments parted by spaces,
    // strings as they are and the rest by DebugString. A list of mail 1 with the number 0 becomes
    // "RequestMailRead [1] 0", which the tests compare whole.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + (a.IsString() ? a.AsString() : a.DebugString());
      requests.push_back(text);
    };
    services.tips = [this](std::string_view text) { tips.push_back(std::string(text)); };
    root = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
  }
  // Undoes the global state: the recorders capture this fixture by pointer, so they must be
  // replaced before it is destroyed, and emptying the mail map keeps one test's mails out of the
  // next.
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();
    app::QoMain::gGlobal().SetObject(game::protocol::store::MailMap, Value());
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    game::home::HomeServices::Instance().tips = savedTips;
  }
  // Replaces the whole mail map rather than adding to it. Call it before opening the panel; each
  // mail decodes its own base record, so later changes to one don't show in another.
  void Store(const std::vector<MailSpec>& mails) {
    Value map = Value::MakeMap();
    for (const MailSpec& m : mails) {
      Value r =
          net::JsonCodec::Decode(R"({"ClassID":9,"title":"T","content":"C","senderName":"","sendTime":1488643200})");
      r.AsMap().Set("RPCNetID", Value("m" + std::to_string(m.id)));
      r.AsMap().Set("mailId", Value(m.id));
      r.AsMap().Set("read", Value(m.read));
      r.AsMap().Set("claimed", Value(m.claimed));
      r.AsMap().Set("orderNo", Value(m.orderNo));
      r.AsMap().Set("attachment", Value(m.attachment));
      // The key is an int64_t, the same type Stored looks up with.
      map.AsMap().Set(int64_t{m.id}, Value(core::MakeRef<net::DynNetObject>(r)));
    }
    app::QoMain::gGlobal().SetObject(game::protocol::store::MailMap, map);
  }
  // The id must have been stored, since the lookup is dereferenced at once. Writing through the
  // returned record is how a test plays the part of a server reply.
  net::DynNetObject* Stored(int id) {
    Value map = app::QoMain::gGlobal().GetObject(game::protocol::store::MailMap, Value());
    return net::AsRecord(*map.AsMap().Get(int64_t{id}));
  }
  // Two seconds outlast the staggered arrival of the rows: at one every tenth of a second, the
  // largest mailbox here, five mails, needs about half a second.
  ui::QoScirptBehaviour* Open() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelMail", root);
    Seconds(2);
    return panel;
  }
  // The rows top down, each named by its mail's id.
  std::vector<int> Order(ui::QoScirptBehaviour* panel) {
    std::vector<engine::GameObject*> rows;
    // Destroyed rows can still be listed as children, so they are skipped here and in the other
    // row and cell helpers.
    for (auto* row : panel->gameObject()->FindChild("Rows/Grid")->children())
      if (!engine::IsDestroyed(row)) rows.push_back(row);
    // The order is judged by height on the screen, larger y first, because the child list need not
    // follow the visual order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; });
    std::vector<int> ids;
    for (auto* row : rows) ids.push_back(static_cast<int>(RowMail(row)->GetInt("mailId", 0)));
    return ids;
  }
  // Asks the row's script for the record it is showing, so a test sees which mail a row is really
  // bound to rather than trusting its name or place. Null when the call fails.
  static net::DynNetObject* RowMail(engine::GameObject* row) {
    auto* b = row->GetComponent<ui::QoScirptBehaviour>();
    auto value = b->instanceHelper()->instance()->Call("record", {}, ui::ArgKind::Object);
    return value ? net::AsRecord(value.value()) : nullptr;
  }
  // Finds the row afresh on every call, which lets tests name a mail by id after a redraw or a
  // move without holding an old pointer. Null when no live row shows that mail.
  engine::GameObject* Row(ui::QoScirptBehaviour* panel, int id) {
    for (auto* row : panel->gameObject()->FindChild("Rows/Grid")->children())
      if (!engine::IsDestroyed(row) && RowMail(row)->GetInt("mailId", 0) == id) return row;
    return nullptr;
  }
  // Reads the object's own flag, not that of its parents. An absent child gives false just as a
  // hidden one does.
  static bool Active(engine::GameObject* root, const char* path) {
    auto* o = root->FindChild(path);
    return o && o->activeSelf();
  }
  static std::string Text(engine::GameObject* root, const char* path) {
    auto* o = root->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
  static size_t Cells(engine::GameObject* root) {
    size_t n = 0;
    for (auto* c : root->FindChild("Cells")->children()) n += engine::IsDestroyed(c) ? 0 : 1;
    return n;
  }
  // Calls the button's handler directly, with no pointer or hit test; "." presses the root itself.
  // The assertions need a void function and leave only this helper on failure, so the calling test
  // runs on.
  static void Press(engine::GameObject* root, const char* path) {
    auto* target = std::string_view(path) == "." ? root : root->FindChild(path);
    ASSERT_NE(target, nullptr) << path;
    auto* button = target->GetComponent<engine::ui::UIButtonMessage>();
    ASSERT_NE(button, nullptr) << path;
    button->OnClick();
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests, tips;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
  std::function<void(std::string_view)> savedTips;
};

TEST_F(MailPanelsTest, RowsComeUnreadFirstThenWaitingThenTheLargerOrderNumber) {
  // Mails 3 and 2 are unread, so they lead with order numbers 5 and 3 although mail 4 has 20. Mail
  // 4 is read but its attachment waits, so it comes next; the claimed mails 5 and 1 close the list
  // by 12 and 9.
  Store({{1, 1, 1, 9, "1,5"}, {2, 0, 0, 3, "1,5"}, {3, 0, 0, 5, ""}, {4, 1, 0, 20, "1,5"}, {5, 1, 1, 12, ""}});
  auto* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Order(panel), (std::vector<int>{3, 2, 4, 5, 1}));
  // The name ends in the mail's order number, 5, padded with zeros.
  EXPECT_EQ(Row(panel, 3)->name(), "onemail110000000005");
  // Two unread of five: the counter counts them, white, over the mailbox's size.
  EXPECT_EQ(Text(panel->gameObject(), "Counter"), "未读邮件：[FFFFFF]2/50[-]");
  EXPECT_TRUE(Active(panel->gameObject(), "ClaimAllButton"));
  EXPECT_TRUE(Active(panel->gameObject(), "DeleteButton"));
}

TEST_F(MailPanelsTest, RowsAppearOneEveryTenthOfASecond) {
  Store({{1, 0, 0, 1, ""}, {2, 0, 0, 2, ""}, {3, 0, 0, 3, ""}});
  // Shown directly instead of through Open, whose two seconds would let every row arrive before
  // the first count.
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelMail", root);
  Frame();
  const auto rows = [&] { return Order(panel).size(); };
  EXPECT_EQ(rows(), 1u);
  Seconds(0.1, 0.05);
  EXPECT_EQ(rows(), 2u);
  Seconds(0.5);
  EXPECT_EQ(rows(), 3u);
}

TEST_F(MailPanelsTest, CountersAndButtonsFollowTheMails) {
  // The cases separate the two buttons: claim-all needs an unclaimed mail with an attachment,
  // delete needs a claimed mail. The last mail is read, unclaimed and carries nothing, so it
  // brings up neither, although delete mode would let it be ticked.
  struct Case {
    std::vector<MailSpec> mails;
    const char* counter;
    bool claimAll, remove;
  } cases[] = {
      {{}, "未读邮件：[FFFFFF]0/50[-]", false, false},
      {{{1, 1, 1, 1, "1,5"}, {2, 1, 1, 2, ""}}, "未读邮件：[FFFFFF]0/50[-]", false, true},
      {{{1, 0, 0, 1, "1,5"}}, "未读邮件：[FFFFFF]1/50[-]", true, false},
      {{{1, 1, 0, 1, ""}}, "未读邮件：[FFFFFF]0/50[-]", false, false},
  };
  for (const Case& c : cases) {
    Store(c.mails);
    auto* panel = Open();
    EXPECT_EQ(Text(panel->gameObject(), "Counter"), c.counter);
    EXPECT_EQ(Active(panel->gameObject(), "ClaimAllButton"), c.claimAll);
    EXPECT_EQ(Active(panel->gameObject(), "DeleteButton"), c.remove);
    // Closing lets the next case open a panel that builds itself from the newly stored mails.
    panel->MemberCall("Close");
  }
}

TEST_F(MailPanelsTest, ARowShowsFiveCellsAndTheMarkWhileTheOpenedMailShowsAll) {
  const std::string seven = "1,1 2,2 3,3 4,4 5,5 6,6 7,7";
  // Mail 2 sits on the boundary: exactly five attachments already show the mark, though no cell is
  // left out. Mail 4's text has no pair in it, so it gets neither cells nor mark.
  Store({{1, 0, 0, 3, seven}, {2, 0, 0, 2, "1,1 2,2 3,3 4,4 5,5"}, {3, 0, 0, 1, "1,1 2,2"}, {4, 0, 0, 0, "x"}});
  auto* panel = Open();
  struct Case {
    int id;
    size_t cells;
    bool more;
  } cases[] = {{1, 5, true}, {2, 5, true}, {3, 2, false}, {4, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cells(Row(panel, c.id)), c.cells) << c.id;
    EXPECT_EQ(Active(Row(panel, c.id), "More"), c.more) << c.id;
  }
  Press(Row(panel, 1), "Tap");
  Frame();
  auto* detail = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelMailDetail");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(Cells(detail->gameObject()), 7u);
  EXPECT_TRUE(Active(detail->gameObject(), "ClaimButton"));
  // The delete button stays hidden while the opened mail's attachments are unclaimed.
  EXPECT_FALSE(Active(detail->gameObject(), "DeleteButton"));
}

TEST_F(MailPanelsTest, OpeningAnUnreadMailMarksItReadAndClaimingAsksOnce) {
  Store({{1, 0, 0, 2, "1,5"}, {2, 1, 0, 1, "1,5"}, {3, 1, 1, 0, "1,5"}});
  auto* panel = Open();
  Press(Row(panel, 1), "Tap");
  Press(Row(panel, 2), "Tap");
  // Two taps make one request: mail 2 was already read, so opening it sends nothing. The trailing
  // 0 asks for reading alone; claiming sends the same operation with 1.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "RequestMailRead [1] 0");
  requests.clear();
  Press(Row(panel, 2), "ClaimButton");
  EXPECT_FALSE(Active(Row(panel, 3), "ClaimButton"));
  EXPECT_TRUE(Active(Row(panel, 3), "Claimed"));
  panel->MemberCall("ClaimAll");
  // Claim-all names mail 2 again although its own claim was just sent, because no reply has
  // changed its record. Mail 3 is left out as already claimed.
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestMailRead [2] 1", "RequestMailRead [1, 2] 1"}));
  // The reply (as the protocol's handler leaves the records) redraws the rows and moves them.
  Stored(1)->SetInt("read", 1);
  Stored(1)->SetInt("claimed", 1);
  // Id 9 matches no stored mail, so the refresh has to pass over an unknown id. Mail 1, now read
  // and claimed, drops behind mail 2, which still waits, but stays above mail 3 by its order
  // number, 2 against 0.
  panel->MemberCall("RefreshMails", std::vector<Value>{net::JsonCodec::Decode("[1,9]")});
  EXPECT_TRUE(Active(Row(panel, 1), "Claimed"));
  EXPECT_EQ(Order(panel), (std::vector<int>{2, 1, 3}));
}

TEST_F(MailPanelsTest, DeleteModeSelectsOnlyMailsWithNothingLeftToTake) {
  // One mail of each kind: claimed, unread with its attachment waiting, and read with no
  // attachment. The first and third can be ticked, the second can't.
  Store({{1, 1, 1, 3, "1,5"}, {2, 0, 0, 2, "1,5"}, {3, 1, 0, 1, ""}});
  auto* panel = Open();
  // Nothing marked: a tip and back to normal, no request.
  Press(panel->gameObject(), "DeleteButton");
  Seconds(0.1);
  EXPECT_TRUE(Active(panel->gameObject(), "SelectAll"));
  EXPECT_TRUE(Active(Row(panel, 1), "Select"));
  EXPECT_FALSE(Active(Row(panel, 2), "Select")) << "its attachments still wait";
  EXPECT_TRUE(Active(Row(panel, 3), "Select"));
  // The same button enters delete mode on the first press and carries it out on the second.
  Press(panel->gameObject(), "DeleteButton");
  Seconds(0.1);
  EXPECT_EQ(tips, std::vector<std::string>{"请先选择要删除的邮件"});
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(Active(panel->gameObject(), "SelectAll"));
  EXPECT_FALSE(Active(Row(panel, 1), "Select"));

  // Select-all marks only claimed mails; a ticked row box marks its own.
  Press(panel->gameObject(), "DeleteButton");
  Seconds(0.1);
  panel->MemberCall("SelectAll", std::vector<Value>{Value(true)});
  Seconds(0.1);
  // The choice is kept on the mail's record, not just in the toggle, so it can be read here
  // through Stored.
  EXPECT_EQ(Stored(1)->GetInt("markedForDelete", 0), 1);
  EXPECT_EQ(Stored(2)->GetInt("markedForDelete", 0), 0);
  // Mail 3 has a box but isn't claimed, so select-all passes it by and it must be ticked by hand.
  EXPECT_EQ(Stored(3)->GetInt("markedForDelete", 0), 0);
  EXPECT_TRUE(Row(panel, 1)->FindChild("Select")->GetComponent<engine::ui::UIToggle>()->value());
  Row(panel, 3)->FindChild("Select")->GetComponent<engine::ui::UIToggle>()->Set(true);
  EXPECT_EQ(Stored(3)->GetInt("markedForDelete", 0), 1);
  Press(panel->gameObject(), "DeleteButton");
  EXPECT_EQ(requests, std::vector<std::string>{"SendDeleteMails [1, 3]"});
  EXPECT_TRUE(panel->gameObject()->FindChild("SelectAll")->activeSelf()) << "delete mode waits for the reply";

  // Plays the server's reply: the named mails go, and only now does the panel leave delete mode.
  panel->MemberCall("RemoveMails", std::vector<Value>{net::JsonCodec::Decode("[1,3]")});
  Seconds(0.1);
  EXPECT_EQ(Order(panel), std::vector<int>{2});
  EXPECT_FALSE(Active(panel->gameObject(), "SelectAll"));
}

TEST_F(MailPanelsTest, TheOpenedMailClaimsOrDeletesAfterItsConfirmation) {
  Store({{1, 1, 1, 1, "1,5"}, {2, 1, 0, 0, "1,5"}});
  auto* panel = Open();
  Press(Row(panel, 2), "Tap");
  auto* detail = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelMailDetail");
  ASSERT_NE(detail, nullptr);
  Press(detail->gameObject(), "ClaimButton");
  EXPECT_EQ(requests, std::vector<std::string>{"RequestMailRead [2] 1"});
  Seconds(1);
  // Claiming from the opened mail closes it, within the second allowed here, without waiting for a
  // reply.
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelMailDetail"));
  requests.clear();
  Press(Row(panel, 1), "Tap");
  // Looked up again because the earlier pointer belonged to the panel that has closed.
  detail = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelMailDetail");
  EXPECT_TRUE(Active(detail->gameObject(), "Claimed"));
  EXPECT_TRUE(Active(detail->gameObject(), "DeleteButton"));
  // Calls the member behind the confirmation directly, so no dialog is opened or answered here.
  detail->MemberCall("ConfirmDelete");
  EXPECT_EQ(requests, std::vector<std::string>{"SendDeleteMails [1]"});
}

}  // namespace
