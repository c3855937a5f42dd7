// The chat window PanelChat (five channels of at most 20 rows, the input with its sending rules, the private target,
// the unread counters), its message row OneChatBubble and its emoticon cell OneChatEmote.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/social/ChatLayout.h"
#include "game/social/SocialKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialWidgets.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::social {

using core::Value;
namespace acc = rules::account;
namespace field = chat::field;
using namespace msg;

namespace {

// Shows chat messages as rows and sends what the player types. AddMessage keeps a record and has
// AddRow make a OneChatBubble for it; the bubble measures its text and publishes its line count,
// which RefreshRows reads to stack the rows. The channel shown is channel_, changed through the
// tab toggles and OnTab, and it decides the visible rows, the input row and which messages count
// as seen. OneChatEmote passes its id back to the window, and Send turns typed codes into the
// carried ones before the network call. Much of this runs by method name, so the bindings at the
// end are part of it.
int64_t AccountInt(std::string_view key) {
  auto* a = protocol::StoredAccount();
  return a ? a->GetInt64(key, 0) : 0;
}
// World lines already sent today, from the account's daily map. Without a stored account it is 0,
// so the free lines count as unused.
int32_t SentToday() {
  auto* a = protocol::StoredAccount();
  return a ? a->GetMapInt(acc::buyToday, chat::kWorldLinesEntry, 0) : 0;
}
// The timed effect of free chat runs for at least another second.
bool FreeChat() {
  auto* a = protocol::StoredAccount();
  const int64_t end = a ? a->GetMapInt64(acc::times, chat::kFreeChatEffect, 0) : 0;
  return end > 0 && end - net::DynNetObject::Now() >= 1;
}

// Widths as a label draws them: its printed width with the tags applied.
float MeasureWith(engine::ui::UILabel* label, std::string_view text) {
  // Measuring overwrites the label's text, so the label passed must be one kept for that purpose.
  // Without a label the width is 0, and the row falls back to one line.
  if (!label) return 0;
  label->SetText(std::string(text));
  return label->printedSize().x;
}

// A record's int field (0 when missing).
int32_t IntOf(const Value& record, std::string_view name) {
  auto* r = net::AsRecord(record);
  return r ? r->GetInt(name, 0) : 0;
}

}  // namespace

// One message row: decorations, the text with its emoticons, the bubble's lines and the send time.
class OneChatBubble : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChatBubble";

  void OnPanelInit() {
    // Keeps the measuring label far outside the row, since each width asked for leaves its text in
    // that label.
    if (auto* measure = At(gameObject(), "Measure")) measure->SetLocalPosition({20000, 0, -15});
  }

  // Fills the row in a fixed order: the bubble's size from the measured text, the decorations, the
  // text with its emoticons, and last the time. It can be called again on the same row, as the
  // remembered day and the old emoticons are cleared on the way.
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) {
      core::Logger::LogWarning("OneChatBubble.SetData: not a chat message");
      return;
    }
    record_ = record;
    // Forgetting the shown day makes the tick at the end write the time label, even when the new
    // message falls on the same day as the previous one.
    shownDay_.reset();
    if (auto* b = dsb()) b->SetObject(std::string(kRowRecord), record);
    engine::GameObject* root = gameObject();
    const int32_t type = r->GetInt(field::msgType, 0);
    const bool system = r->GetInt(field::isSystem, 0) != 0;
    // The title is what stands above the lowest eight digits: 300000000 gives 3, and 99999999
    // gives 0, which means no title.
    const int32_t title = r->GetInt(field::titleCode, 0) / 100000000;
    const int32_t badge = r->GetInt(field::vipBadge, 0);
    // Only players' lines on the world, alliance and area channels carry decorations. Private
    // lines therefore get neither title nor badge, whatever the record holds.
    const bool decorated = !system && (type == chat::kWorld || type == chat::kAlliance || type == chat::kArea);
    const bool hasTitle = decorated && title >= 1, hasBadge = decorated && badge >= 20;
    const std::string position = Msg("MSG_ALLY_POSITION_" + std::to_string(r->GetInt(field::camp, 0)));
    // Players' texts show as written: their tag openers are made literal before any format.
    const std::string name = engine::render::EscapeMarkup(r->GetString(field::senderName, ""));
    const std::string target = engine::render::EscapeMarkup(r->GetString(field::targetName, ""));
    // A system line stays unescaped, so tags inside it still take effect; that is also why its
    // width goes through SystemLineForWidth first.
    std::string text =
        system ? r->GetString(field::msg, "") : engine::render::EscapeMarkup(r->GetString(field::msg, ""));
    auto* measure = Get<engine::ui::UILabel>(root, "Measure");
    auto width = [measure](std::string_view s) { return MeasureWith(measure, s); };

    // 1. The bubble's size.
    float w = 0;
    // Uses the same flags that place the title and badge below, so the limit shrinks exactly when
    // a decoration is shown.
    const float limit = BubbleLimit(type, system, hasTitle, hasBadge);
    if (system) {
      w = width(SystemLineForWidth(text));
    } else if (type == chat::kWorld || type == chat::kArea) {
      // The codes are measured as written here, because the gaps replace them only in step 4.
      w = width(Format(kNameFormat, {name}) + text);
    } else if (type == chat::kAlliance || type == chat::kPrivate) {
      // The width includes the position and name in front of the text, and a private line adds 52
      // more. A type that no branch takes keeps w at 0 and gets a one-line bubble.
      w = width(home::FormatMsg(position + Msg(kNameFormat), std::vector<std::string>{name}) + text) +
          (type == chat::kPrivate ? 52 : 0);
    }
    const BubbleSize size = SizeBubble(w, limit);
    lineCount_ = size.lineCount;
    // RefreshRows reads this value from the behaviour to space the rows, so it has to be set
    // before the window lays the list out.
    if (auto* b = dsb()) b->SetInt(std::string(kLineCount), lineCount_);
    if (auto* bg = Get<engine::ui::UISprite>(root, "Bg")) {
      bg->SetWidth(804);
      bg->SetHeight(size.height);
    }
    if (auto* tap = Get<engine::ui::BoxCollider>(root, "Tap")) {
      // The press area grows downwards with the bubble: one line is 30 high around 0, three lines
      // are 60 high around -15, and in both cases the top edge is at 15.
      tap->SetCenter({0, (lineCount_ - 1) * -7.5f, 0});
      tap->SetSize({200, static_cast<float>(size.height), 1});
    }
    // The time moves down by 16 for each line after the first, so a three-line row has it at -32.
    if (auto* time = At(root, "Time")) time->SetLocalPosition({400, (lineCount_ - 1) * -16.0f, -15});

    // 2. Title and badge.
    if (auto* titleObject = At(root, "Title")) {
      titleObject->SetActive(hasTitle);
      if (hasTitle) {
        if (auto* s = titleObject->GetComponent<engine::ui::UISprite>()) {
          s->SetSpriteName("chenghao" + std::to_string(title));
          s->SetWidth(81);
          // Title 1 has a taller picture than the others, hence its own height here and the
          // slightly higher position below.
          s->SetHeight(title == 1 ? 35 : 19);
        }
        titleObject->SetLocalPosition({type == chat::kAlliance ? -358.0f : -280.0f, title == 1 ? 4.0f : 2.0f, -10});
      }
    }
    if (auto* badgeObject = At(root, "Badge")) {
      badgeObject->SetActive(hasBadge);
      if (hasBadge) {
        CallNetwork("SetVipBadge",
                    {Value::Weak(badgeObject->GetComponent<engine::ui::UISprite>()), Value(badge), Value(false)});
        // Without a title the badge moves to about the title's place, -280 on world and area lines
        // and -348 on alliance lines. With one it stands to the right of it, at -200 or -268.
        const float x = type == chat::kAlliance ? (hasTitle ? -268 : -348) : (hasTitle ? -200 : -280);
        badgeObject->SetLocalPosition({x, 2, -10});
      }
    }
    // 3. The side of world and area lines.
    if (auto* side = At(root, "Side")) {
      // System lines have no side to show, and private and alliance lines leave it hidden too. A
      // camp of 0, which is also what a missing one reads as, counts as east.
      const bool shown = !system && (type == chat::kWorld || type == chat::kArea);
      side->SetActive(shown);
      if (auto* s = side->GetComponent<engine::ui::UISprite>(); s && shown)
        s->SetSpriteName(r->GetInt(field::camp, 0) > 0 ? "west" : "east");
    }
    // 4. Text and emoticons.
    auto* label = Get<engine::ui::UILabel>(root, "Text");
    auto* labelObject = At(root, "Text");
    auto* holder = At(root, "Emotes");
    // The old emoticons go at once, before new ones are loaded into the same holder, so a row
    // filled again never shows two sets.
    if (holder) app::Global::DestroyChildrenImmediate(holder);
    // System lines leave here, before TakeEmoticons, so emoticon codes in them stay as text. On
    // the world channel the sender's name is put in front, on the alliance channel the text stands
    // alone, and other types use the general system format.
    if (system) {
      const std::string shown = type == chat::kWorld      ? Format(kSystemNamedFormat, {name, text})
                                : type == chat::kAlliance ? text
                                                          : Format(kSystemFormat, {text});
      Place(label, labelObject, shown, 790, {-398, 8, -15});
      // Any positive step passes the tick's guard, so the time is filled in now rather than with
      // the next tick.
      OnPanelTick(1);
      return;
    }
    // The blank that stands in for one emoticon: ten copies of the gap text, wide enough together
    // to leave room for the picture.
    std::string gap;
    for (int i = 0; i < 10; ++i) gap += Msg(kEmoteGap);
    // Has to run before the text goes into a line format. It changes the text in place, and its x
    // values are measured from the start of the message alone, which is why the width of the name
    // is added as n later.
    const std::vector<EmoticonMark> marks = TakeEmoticons(text, gap, width);
    float n = 0, offset = 0;
    engine::Vector3 holderAt{-298, 0, 0};
    if (type == chat::kWorld || type == chat::kArea) {
      n = width(name);
      // Each decoration pushes the text right and shortens its line: 714 wide at -310 with none,
      // 646 at -244 with one, and 560 at -162 with both. The emoticon holder shifts along.
      const bool both = hasTitle && hasBadge, one = hasTitle != hasBadge;
      holderAt = both ? engine::Vector3{-155, 0, 0} : one ? engine::Vector3{-218, 0, 0} : engine::Vector3{-298, 0, 0};
      offset = both || one ? 28 : 42;
      Place(label, labelObject, Format(kLineFormat, {name, text}),
            both  ? 560
            : one ? 646
                  : 714,
            both  ? engine::Vector3{-162, 6, -15}
            : one ? engine::Vector3{-244, 6, -15}
                  : engine::Vector3{-310, 8, -15});
    } else if (type == chat::kAlliance) {
      // On this channel the position precedes the message as well as the name, so both go into the
      // width the emoticons are moved by.
      n = width(name + Format(kNameFormat, {position}));
      const bool both = hasTitle && hasBadge, one = hasTitle != hasBadge;
      holderAt = both ? engine::Vector3{-210, 0, 0} : one ? engine::Vector3{-298, 0, 0} : engine::Vector3{-418, 0, 0};
      offset = both || one ? 6 : 44;
      Place(label, labelObject, Format(kAllyLineFormat, {position, name, text}),
            both  ? 624
            : one ? 714
                  : 790,
            both  ? engine::Vector3{-220, 6, -15}
            : one ? engine::Vector3{-310, 6, -15}
                  : engine::Vector3{-394, 6, -15});
    } else if (type == chat::kPrivate) {
      auto* account = protocol::StoredAccount();
      // The defaults differ on purpose of the comparison: a record without a sender reads 0 and an
      // account without an id reads -1, so two missing ids never count as the player's own line.
      const bool own = account && r->GetInt(field::senderId, 0) == account->GetInt(acc::UID, -1);
      const std::string shown =
          own ? Format(kPrivateToFormat, {target, text}) : Format(kPrivateFromFormat, {name, text});
      // A find that fails gives npos, the largest value, so min picks whichever colon comes first
      // and gives npos only when both are missing; the whole line is then measured.
      const size_t colon = std::min(shown.find(':'), shown.find("\xEF\xBC\x9A"));  // ':' or the full-width colon
      n = width(shown.substr(0, colon == std::string::npos ? shown.size() : colon));
      offset = -71;
      Place(label, labelObject, shown, 790, {-394, 8, -15});
    } else {
      // Other types without the system flag show an empty text, but still get their send time.
      if (label) label->SetText("");
      OnPanelTick(1);
      return;
    }
    if (holder) {
      holder->SetLocalPosition(holderAt);
      // An emoticon's x is the text before it, plus the name, plus the channel's offset. In an
      // undecorated world line with a name 80 wide and 100 of text before the code, that is 100 +
      // 80 + 42 = 222 inside the holder at -298, so -76 in the row.
      for (const EmoticonMark& mark : marks)
        boot::QoResourceManager::LoadEffect(EmoticonEffect(mark.code), holder, {mark.x + n + offset, 0, -10}, 1.2f);
    }
    OnPanelTick(1);
  }

  // The day and the send time.
  void OnPanelTick(float dt) {
    // Steps of zero or less, and also a NaN, do nothing.
    if (!(dt > 0)) return;
    auto* r = net::AsRecord(record_);
    if (!r) return;
    const int64_t send = r->GetInt64(field::sendTime, 0);
    // The send time becomes a tick count on the clock's own scale. If it can't be converted, the
    // label stays as it is.
    auto date = app::Global::ServerTimeToDate(static_cast<uint32_t>(send));
    if (!date) return;
    const int64_t now = app::Global::GetNow();
    const int64_t perSecond = core::Ticks::kPerSecond;
    // Both times are divided down from ticks to seconds, since DayOfSend needs them in one unit.
    // The remainder by 86400 is the time passed since midnight on the clock that GetNow reports.
    const DayOf day = DayOfSend(*date / perSecond, now / perSecond, (now / perSecond) % 86400);
    // The label changes only with the day text: the send time's clock stays, so an unchanged day costs nothing.
    if (shownDay_ && shownDay_->text == day.text && shownDay_->days == day.days) return;
    shownDay_ = day;
    std::string text = day.text == DayText::kToday        ? Msg(kToday)
                       : day.text == DayText::kYesterday  ? Msg(kYesterday)
                       : day.text == DayText::kTwoDaysAgo ? Msg(kTwoDaysAgo)
                                                          : Format(kDaysAgo, {std::to_string(day.days)});
    const core::CivilTime at = core::ToCivil(*date);
    char clock[32];
    std::snprintf(clock, sizeof clock, "[EED2BA]%02d:%02d[-]", at.hour, at.minute);
    SetText(gameObject(), "Time", text + clock);
  }

  // The other player's details: the addressee of one's own private line, else the sender.
  void OnPanelClick() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    const int32_t type = r->GetInt(field::msgType, 0);
    const int32_t sender = r->GetInt(field::senderId, 0);
    // Marquee lines and lines without a sender have no player whose details could be requested.
    if (type == chat::kMarquee || sender == 0) return;
    auto* account = protocol::StoredAccount();
    const bool own = account && sender == account->GetInt(acc::UID, -1);
    if (type == chat::kPrivate) {
      CallNetwork("RequestPlayerDetail", {Value(own ? r->GetInt(field::targetId, 0) : sender)});
      return;
    }
    // Pressing one's own line on a public channel does nothing.
    if (!own) CallNetwork("RequestPlayerDetail", {Value(sender)});
  }

  int32_t lineCount() const { return lineCount_; }
  std::string text() const {
    auto* label = Get<engine::ui::UILabel>(gameObject(), "Text");
    return label ? label->text() : std::string();
  }
  // Counts the effects actually placed in the holder, not the codes in the message. Two codes at
  // the same x give one.
  int32_t emoticonCount() const {
    auto* holder = At(gameObject(), "Emotes");
    return holder ? static_cast<int32_t>(holder->children().size()) : 0;
  }

 private:
  static void Place(engine::ui::UILabel* label, engine::GameObject* object, const std::string& text, int lineWidth,
                    engine::Vector3 at) {
    if (!label) return;
    label->SetMaxLineWidth(lineWidth);
    label->SetText(text);
    // The label and the object are looked up under the same child name, so the check of the label
    // above covers the object too.
    object->SetLocalPosition(at);
  }

  // The message the row was last filled with, kept because the tick and the press read the send
  // time and the players from it later.
  Value record_;
  int32_t lineCount_ = 1;
  // The day text now in the label; empty means the next tick must write it.
  std::optional<DayOf> shownDay_;
};

// One cell of the emoticon grid.
class OneChatEmote : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneChatEmote";

  void SetData(int32_t id) {
    // Stored before the lookup, so a cell whose effect is missing still reports its id when
    // pressed.
    id_ = id;
    const std::string effect = ui::GlobalStore().GetCsvString(kChatGifTable, std::to_string(id), "effect");
    if (effect.empty()) {
      core::Logger::LogWarning("OneChatEmote.SetData: no emoticon " + std::to_string(id));
      return;
    }
    boot::QoResourceManager::LoadEffect(effect, gameObject(), {0, 0, -5}, 1.2f);
  }
  void OnPanelClick() {
    // The window is looked up by name at each press instead of being remembered, so a press does
    // nothing once the window is gone.
    if (auto* chat = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelChat))
      chat->MemberCall(member::AddEmoticon, std::vector<Value>{Value(id_)});
  }
  int32_t id() const { return id_; }

 private:
  int32_t id_ = 0;
};

// The chat window.
class PanelChat : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelChat";

  // The checkboxes of the tab grid in their order, and the channel each shows.
  static constexpr std::string_view kTabs[] = {"Tabs/World", "Tabs/Area", "Tabs/Ally", "Tabs/Private", "Tabs/System"};
  // The three arrays share one index, and the tab methods below pass the same numbers to OnTab. A
  // new or moved tab has to change in all of these places together.
  static constexpr int32_t kTabChannel[] = {chat::kWorld, chat::kArea, chat::kAlliance, chat::kPrivate, kSystem};
  static constexpr std::string_view kTabMembers[] = {"OnWorldTab", "OnAreaTab", "OnAllyTab", "OnPrivateTab",
                                                     "OnSystemTab"};

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (size_t i = 0; i < std::size(kTabs); ++i)
      if (auto* toggle = Get<engine::ui::UIToggle>(gameObject(), kTabs[i])) {
        // One common root makes the five toggles a radio group, so ticking one unticks the others.
        toggle->SetRadioButtonRoot(At(gameObject(), "Tabs"));
        // The toggle calls the tab method by name on this panel's behaviour, so each name in
        // kTabMembers needs its binding in RegisterChatPanels.
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kTabMembers[i]));
      }
    initialised_ = true;
    // The grid is filled half a second later, so until then it holds no cells from BuildEmoticons.
    if (auto* b = dsb()) b->MemberCallDelayed("BuildEmoticons", {}, 0.5f);
    // The word replacements: each emoticon's codes as typed, to the code the line carries.
    for (int n = 1; n <= 999; ++n) {
      const std::string row = std::to_string(n);
      const std::string code = ui::GlobalStore().GetCsvString(kChatGifTable, row, "code");
      // The first row without a code ends the table, so the rows must be numbered from 1 without
      // gaps; a row after a gap is not read.
      if (code.empty()) break;
      const std::string name = ui::GlobalStore().GetCsvString(kChatGifTable, row, "name");
      if (name.empty()) {  // a broken row: its codes go as typed rather than vanish from the line
        core::Logger::LogError(std::string(kChatGifTable) + " row " + row + ": a code without a name, not replaced");
        continue;
      }
      std::string code2 = ui::GlobalStore().GetCsvString(kChatGifTable, row, "code2");
      std::string upper = code2;
      // The unsigned char matters, as toupper is undefined for the negative values that bytes of
      // non-ASCII text can have in a plain char.
      std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
      // Adds three entries per emoticon to two lists that are read by the same index. An empty
      // second code adds empty entries, which Send and CountEmoticonCodes skip.
      for (const std::string& c : {code, code2, upper}) {
        replaceCodes_.push_back(c);
        replaceNames_.push_back(name);
      }
    }
  }

  // Fills the grid with one cell per emoticon and leaves the list closed. It empties the grid
  // first, so a second call replaces the cells instead of doubling them.
  void BuildEmoticons() {
    auto* grid = At(gameObject(), "Emotes/Grid");
    if (!grid) return;
    emoticonCodes_.clear();
    app::Global::DestroyChildrenImmediate(grid);
    for (int id = 1; id <= kEmoticons; ++id) {
      char code[16];
      std::snprintf(code, sizeof code, "/g%02d", id);
      emoticonCodes_.emplace_back(code);
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneChatEmote, grid))
        cell->MemberCall(member::SetData, std::vector<Value>{Value(id)});
    }
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    Show(gameObject(), "Emotes", false);
  }

  void OnPanelShow() {
    // The rows are laid out twice on showing: at once through Refresh, and again 0.05 s later.
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshRows", {}, 0.05f);
    Refresh();
  }
  void OnPanelHide() {
    if (protocol::StoredAccount())
      engine::Prefs::SetInt(std::string(preference::myChatType) + std::to_string(targetUid_), channel_);
    if (initialised_) Show(gameObject(), "Emotes", false);
  }

  void Refresh() {
    // Without a stored account there is nothing to fill in, so the whole refresh is tried again
    // every 0.3 s until one is there.
    if (!protocol::StoredAccount()) {
      if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0.3f);
      return;
    }
    RefreshTabs();
    RefreshInput();
    RefreshRows();
    RefreshUnread();
  }

  void RefreshTabs() {
    // Stands before the retry below, so a hidden window doesn't keep scheduling itself. Refresh
    // brings the tabs up to date when the window is shown again.
    if (!Shown()) return;
    auto* account = protocol::StoredAccount();
    if (!account) {
      if (auto* b = dsb()) b->MemberCallDelayed("RefreshTabs", {}, 0.5f);
      return;
    }
    SetText(gameObject(), "Tabs/Area/Text",
            Msg(std::string(kAreaChannel) + std::to_string(account->GetInt(acc::area, 0))));
    // A closed channel's tab takes presses through its lock, which tells why.
    Show(gameObject(), "Tabs/Ally/Lock", account->GetInt(acc::allyId, 0) == 0);
    Show(gameObject(), "Tabs/Area/Lock", account->GetInt(acc::LV, 0) < kAreaChannelLevel);
    // Brings the tick in line with channel_. A toggle already ticked just needs its caption
    // coloured; otherwise setting it runs its tab method, where OnTab finds the channel unchanged
    // and does nothing but colour the caption.
    for (size_t i = 0; i < std::size(kTabs); ++i)
      if (kTabChannel[i] == channel_)
        if (auto* toggle = Get<engine::ui::UIToggle>(gameObject(), kTabs[i])) {
          if (toggle->value())
            ColourCaption(i, true);
          else
            toggle->Set(true);
        }
  }

  // Rebuilds the input row from channel_ and the account: the world hint, the private addressee,
  // and whether typing is possible at all. It also closes the emoticon list, so the list doesn't
  // stay open across a change of tab or a new message.
  void RefreshInput() {
    engine::GameObject* root = gameObject();
    if (initialised_) {
      Show(root, "Emotes", false);
      if (auto* previews = At(root, "Previews")) app::Global::DestroyChildrenImmediate(previews);
    }
    auto* account = protocol::StoredAccount();
    if (!account) return;
    const int32_t n = SentToday();
    const bool world = channel_ == chat::kWorld;
    Show(root, "HintRow/WorldHint", world);
    if (!world) Show(root, "HintRow/WorldHint/Price", false);
    if (world) {
      const int32_t level = account->GetInt(acc::LV, 0);
      const WorldHint hint = WorldHintFor(level, FreeChat(), n);
      std::string text;
      engine::Vector3 at{204, 0, -15};
      switch (hint) {
        case WorldHint::kLevel:
          text = Format(kWorldLevel, {std::to_string(chat::kWorldChatLevel)});
          break;
        case WorldHint::kFreeChat:
          // The free chat text comes in three kinds: below level 10, from 10 to 19, and from 20
          // up.
          text = Msg(level < 10 ? kFreeLow : level < 20 ? kFreeMid : kFreeHigh);
          break;
        case WorldHint::kPrice:
          // The hint is just the number here, because the Price object is shown with it; the
          // position is shifted to go with that.
          text = std::to_string(kWorldLinePrice);
          at = {182, -1, -15};
          break;
        case WorldHint::kFreeLeft:
          // At least 1, since WorldHintFor answers kPrice as soon as the free lines are used up.
          text = Format(kFreeLeft, {std::to_string(kFreeWorldLines - n)});
          break;
      }
      Show(root, "HintRow/WorldHint/Price", hint == WorldHint::kPrice);
      SetText(root, "HintRow/WorldHint", text);
      if (auto* hintObject = At(root, "HintRow/WorldHint")) hintObject->SetLocalPosition(at);
    }
    const bool privateChannel = channel_ == chat::kPrivate;
    Show(root, "HintRow/Target", privateChannel);
    if (privateChannel)
      if (auto* target = Get<engine::ui::UILabel>(root, "HintRow/Target")) {
        // The player's name is set as literal text, so tag-like parts of it show as written, while
        // the localized hint goes through the normal setter. The empty name is what marks a
        // missing addressee, as in Send.
        const bool none = targetName_.empty();
        if (none)
          target->SetText(Msg(kNoTarget));
        else
          target->SetLiteralText(targetName_);
        target->SetColor(none ? Rgb(255, 225, 80) : Rgb(1, 139, 16));
        target->SetFontSize(20);
        target->gameObject()->SetLocalPosition({none ? -215.0f : -200.0f, -34, -15});
      }
    if (auto* input = At(root, "InputRow/Input")) input->SetLocalPosition({-395, -235, 0});
    if (auto* bg = Get<engine::ui::UISprite>(root, "InputRow/Input/Bg")) {
      bg->SetWidth(460);
      bg->SetHeight(42);
    }
    // The system channel is for reading, so its input row is hidden; Send has no case for it
    // either.
    Show(root, "InputRow", channel_ != kSystem);
    Show(root, "InputRow/EmoteButton", EmoticonsEnabled());
  }

  // Works in two passes: first it activates just the rows of the current channel, then it stacks
  // the active children from the top down. Rows of other channels stay alive but inactive, so a
  // change of tab creates nothing.
  void RefreshRows() {
    for (auto& [list, channel] :
         std::initializer_list<std::pair<std::vector<Row>*, int32_t>>{{&systemRows_, kSystem},
                                                                      {&worldRows_, chat::kWorld},
                                                                      {&areaRows_, chat::kArea},
                                                                      {&privateRows_, chat::kPrivate},
                                                                      {&allyRows_, chat::kAlliance}})
      for (Row& row : *list)
        if (auto* o = row.object.Get()) o->SetActive(channel == channel_);
    auto* content = At(gameObject(), "Rows/Content");
    if (!content) return;
    float y = 0;
    std::optional<float> last;
    // Walks the content's children, not the row lists, so the order of creation is the order on
    // screen. Rows of 1, 3 and 1 lines stand at 0, -40 and -111.
    for (engine::GameObject* child : content->children()) {
      if (!child->activeSelf()) continue;
      child->SetLocalPosition({0, y, 0});
      last = y;
      auto* b = child->GetComponent<ui::QoScirptBehaviour>();
      y -= RowHeight(b ? b->GetInt(std::string(kLineCount), 1) : 1);
    }
    // With no visible row the position and the clip stay as they were.
    if (!last) return;
    const float h = *last;
    auto* rows = At(gameObject(), "Rows");
    // The reset comes first, because the position and the clip set below are meant to be the final
    // ones.
    if (auto* view = rows ? rows->GetComponent<engine::ui::UIScrollView>() : nullptr) view->ResetPosition();
    // From here the list is scrolled to its newest row. With 20 one-line rows the last is at -760,
    // so the list moves up to 415 and the clip's centre down to -410. Their sum is 5, the same as
    // for a short list, so the visible window stays in place while the rows move through it.
    if (rows) rows->SetLocalPosition({0, h < -370 ? -(h + 345) : 5, 0});
    if (auto* clip = rows ? rows->GetComponent<engine::ui::Panel>() : nullptr) {
      clip->SetBaseClipRegion({0, h < -370 ? h + 350 : 0, 820, 404});
      clip->SetClipOffset({0, 0});
    }
  }

  // Counts private and alliance messages newer than the last one seen, whose sequence number is
  // kept in the preferences. With 12 stored and messages 11, 13 and 14 kept, the count is 2. For
  // the channel on screen the messages are marked as seen instead of counted.
  void RefreshUnread() {
    auto* account = protocol::StoredAccount();
    const int32_t own = account ? account->GetInt(acc::UID, 0) : 0;
    // The keys end in the player's own id, so accounts used on the same device keep separate
    // marks.
    const std::string privateKey = std::string(preference::CHAT_TYPE_PRIVATE) + std::to_string(own);
    const std::string allyKey = std::string(preference::CHAT_TYPE_Ally) + std::to_string(own);
    const bool shown = Shown();
    int32_t privateCount = 0, allyCount = 0;
    for (const Value& record : records_) {
      const int32_t type = IntOf(record, field::msgType);
      if (type != chat::kPrivate && type != chat::kAlliance) continue;
      const std::string& key = type == chat::kPrivate ? privateKey : allyKey;
      const int32_t seq = IntOf(record, field::msgSeq);
      if (shown && channel_ == type) {
        // Each message overwrites the mark, and the last one stands. This relies on records_ being
        // in order of arrival.
        engine::Prefs::SetInt(key, seq);  // seen
      } else if (engine::Prefs::GetInt(key, 0) < seq) {
        (type == chat::kPrivate ? privateCount : allyCount) += 1;
      }
    }
    ShowBadge("PrivateBadge", privateCount);
    ShowBadge("AllyBadge", allyCount);
    // The counts are stored globally before the message strip is told to refresh its badge, so it
    // finds the new values there.
    ui::GlobalStore().SetInt(kUnreadPrivateCount, privateCount);
    ui::GlobalStore().SetInt(kUnreadAllyCount, allyCount);
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::OneChatMessage))
      if (auto* strip = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::OneChatMessage))
        strip->MemberCall("RefreshBadge");
  }

  // Entry point for an incoming message: filters by area, keeps the record, makes its row or rows,
  // and then refreshes what is visible. Something that isn't a record is dropped without a trace.
  void AddMessage(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    const int32_t type = r->GetInt(field::msgType, 0);
    auto* account = protocol::StoredAccount();
    // Without a stored account the player's area is unknown, so area lines are then turned away as
    // well.
    if (type == chat::kArea && (!account || r->GetInt(field::areaId, 0) != account->GetInt(acc::area, 0))) {
      // Another area's line: no row (nor a record kept for it), the counters still refreshed.
      if (Active()) {
        RefreshRows();
        RefreshInput();
      }
      RefreshUnread();
      return;
    }
    // Kept once, even if two rows are made from it below. It goes in before the rows, because
    // AddRow may have to remove older records from the same list.
    records_.push_back(record);
    // A world line with this flag is listed on the system channel as well, as a second row sharing
    // the record.
    if (type == chat::kWorld && r->GetInt(field::showInSystem, 0) == 1) AddRow(systemRows_, record);
    AddRow(type == chat::kWorld      ? worldRows_
           : type == chat::kAlliance ? allyRows_
           : type == chat::kPrivate  ? privateRows_
           : type == chat::kArea     ? areaRows_
                                     : systemRows_,
           record);
    if (Active()) {
      RefreshRows();
      RefreshInput();
    }
    // Runs after the record is stored, so a private or alliance message arriving on the open
    // channel is marked as seen at once, and on another channel it raises the badge.
    RefreshUnread();
  }

  // Switches channel by ticking the toggle, so the change takes the same path through OnTab as a
  // press, including its alliance check. An index outside the tabs is ignored.
  void SelectTab(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kTabs))) return;
    if (auto* toggle = Get<engine::ui::UIToggle>(gameObject(), kTabs[index])) toggle->Set(true);
  }

  // The private addressee from a player record (kind 0) or a card record.
  void SetPrivateTarget(int32_t index, Value record, int32_t kind) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    if (kind == 0) {
      // The id is looked for under three names in turn, each being the default of the one before;
      // 0 is left if none is there.
      targetUid_ = r->GetInt(acc::UID, r->GetInt("uid", r->GetInt("playerId", 0)));
      targetName_ = r->GetString(acc::nickName, r->GetString("playerName", ""));
    } else {
      targetUid_ = r->GetInt("infoUid", 0);
      targetName_ = r->GetString("infoName", "");
    }
    // The addressee is set before the tab changes, so the refresh in OnTab already shows the new
    // name. The refresh after it covers the case where the private tab was open and no change
    // happens.
    SelectTab(index);
    RefreshInput();
  }

  void ClearAreaRows() { ClearRows(areaRows_); }
  // A change of area: every message row goes, of every channel.
  void ClearMessages() {
    for (auto* list : {&systemRows_, &worldRows_, &areaRows_, &privateRows_, &allyRows_}) ClearRows(*list);
    RefreshTabs();
  }
  void ClearAllyRows() {
    ClearRows(allyRows_);
    RefreshTabs();
  }

  void AddEmoticon(int32_t id) {
    auto* input = Input();
    if (!input) return;
    // The limit counts codes anywhere in the input, typed ones included. At the limit the press is
    // ignored without a tip.
    if (CountEmoticonCodes(input->text(), replaceCodes_) >= kMaxEmoticonsInput) return;
    // Appends the code column, the same text that OnPanelInit put first among the row's
    // replacements, so the count above recognises it and Send can replace it.
    input->SetText(input->text() + ui::GlobalStore().GetCsvString(kChatGifTable, std::to_string(id), "code"));
  }

  // Replaces the typed codes, turns down blank input, and then checks the rules of the current
  // channel. Once a line goes out the input is cleared; some refusals clear it too, others keep
  // the text.
  void Send() {
    auto* input = Input();
    if (!input) return;
    std::string text = input->text();
    for (size_t i = 0; i < replaceCodes_.size(); ++i) {
      const std::string& code = replaceCodes_[i];
      if (code.empty()) continue;
      // The search goes on behind the inserted name, so a name that contains its own code isn't
      // replaced again without end.
      for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + replaceNames_[i].size()))
        text.replace(at, code.size(), replaceNames_[i]);
    }
    // Also true for an empty string, so one check covers both no input and nothing but blanks.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) {
      Tip(kEmpty);
      return;
    }
    auto* account = protocol::StoredAccount();
    // A missing account reads as level 0, which locks the world channel.
    const int32_t level = account ? account->GetInt(acc::LV, 0) : 0;
    switch (channel_) {
      case chat::kWorld: {
        const bool privileged = account && account->GetInt(acc::gmFlag, 0) != 0;
        const WorldSend decision =
            WorldSendFor(level, privileged, text.find(chat::kCommandMarker) != std::string::npos, FreeChat(),
                         SentToday(), AccountInt(acc::gmoney) + AccountInt(acc::gmoneyFree));
        if (decision == WorldSend::kLocked) {
          Tip(kWorldLocked);
          input->SetText("");
          return;
        }
        if (decision == WorldSend::kNeedDiamonds) {
          // The box calls OpenRecharge by name on this panel's behaviour when the player agrees,
          // so that method must stay bound.
          app::QoMain::ShowConfirmBoxForScript("OpenRecharge", "", Msg(kNoDiamonds), Msg(kRechargeButton), "", dsb());
          input->SetText("");
          return;
        }
        SendLine(text, chat::kWorld, 0, "");
        break;
      }
      case chat::kAlliance:
        SendLine(text, chat::kAlliance, 0, "");
        break;
      case chat::kPrivate:
        if (targetName_.empty()) {
          Tip(kNoTarget);
          // The input isn't cleared here, so the player can pick an addressee and send the same
          // text.
          return;
        }
        SendLine(text, chat::kPrivate, targetUid_, targetName_);
        break;
      case chat::kArea:
        SendLine(text, chat::kArea, 0, "");
        break;
      default:
        break;  // the system channel sends nothing
    }
    input->SetText("");
  }

  // The numbers passed by these five methods are positions in kTabs, not channel values.
  void OnWorldTab(bool on) { OnTab(0, on); }
  void OnAreaTab(bool on) { OnTab(1, on); }
  void OnAllyTab(bool on) { OnTab(2, on); }
  void OnPrivateTab(bool on) { OnTab(3, on); }
  void OnSystemTab(bool on) { OnTab(4, on); }

  void OnLockedAllyTab() {
    auto* account = protocol::StoredAccount();
    // The lock's visibility is updated in RefreshTabs, not whenever the account changes, so the
    // condition is checked again before telling the player the channel is closed.
    if (!account || account->GetInt(acc::allyId, 0) == 0) Tip(kNoAlly);
  }
  void OnLockedAreaTab() {
    auto* account = protocol::StoredAccount();
    if (!account || account->GetInt(acc::LV, 0) < kAreaChannelLevel) Tip(kAreaLocked);
  }

  void ShowEmoticons() { SetEmoticonsShown(true); }
  void HideEmoticons() { SetEmoticonsShown(false); }

  // Goes to the recharge shop, from the confirm box of Send among others. The chat closes first,
  // then the shop opens, the city panel is told which panel is up, and the main layer is hidden.
  void OpenRecharge() {
    Close();
    ui::QoScirptBehaviour::ShowHotUpdatePanel(home::kPanelChargeShop, home::MainLayer(), {0, 0, -1350});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall(member::SetData, std::vector<Value>{Value(std::string(home::kPanelChargeShop))});
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  void OpenVip() {
    Close();
    home::OpenVipView({0, 0, -300});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  int32_t ChatChannel() const { return channel_; }
  int32_t rowCount() const { return static_cast<int32_t>(RowsOf(channel_).size()); }
  int32_t recordCount() const { return static_cast<int32_t>(records_.size()); }
  int32_t targetUid() const { return targetUid_; }
  std::string inputText() const {
    auto* input = Input();
    return input ? input->text() : std::string();
  }
  // The text of row `index` of the current channel (empty past the end).
  std::string RowText(int32_t index) const {
    const auto& rows = RowsOf(channel_);
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return {};
    auto* label = Get<engine::ui::UILabel>(rows[index].object.Get(), "Text");
    return label ? label->text() : std::string();
  }

 private:
  // One row on screen with the message it shows. The handle is asked for its object at each use,
  // so a row object destroyed elsewhere is passed over when rows are shown or cleared.
  struct Row {
    engine::Handle<engine::GameObject> object;
    Value record;
  };

  // Shown also needs all parents to be active, while Active looks at the window's own switch.
  // RefreshUnread uses the stricter one, so messages aren't marked as seen behind a hidden parent.
  bool Shown() const { return gameObject() && gameObject()->activeInHierarchy(); }
  bool Active() const { return gameObject() && gameObject()->activeSelf(); }
  engine::ui::UIInput* Input() const { return Get<engine::ui::UIInput>(gameObject(), "InputRow/Input"); }
  // Emoticons are on unless the network panel exists and its flag says otherwise.
  static bool EmoticonsEnabled() {
    if (!ui::QoScirptBehaviour::HasProcessNetworkPanel()) return true;
    auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel();
    return !network || network->GetBool(std::string(kEmoticonsEnabled), true);
  }
  const std::vector<Row>& RowsOf(int32_t channel) const {
    return channel == chat::kWorld      ? worldRows_
           : channel == chat::kAlliance ? allyRows_
           : channel == chat::kPrivate  ? privateRows_
           : channel == chat::kArea     ? areaRows_
                                        : systemRows_;
  }

  // Makes a row at the end of the content and drops the channel's oldest once there are more than
  // 20. If the row can't be made, the list stays as it was.
  void AddRow(std::vector<Row>& list, const Value& record) {
    auto* content = At(gameObject(), "Rows/Content");
    if (!content) return;
    auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneChatBubble, content, {0, 0, 0});
    if (!row) return;
    // Filling the row now sets its line count, which the layout after AddRow depends on.
    row->MemberCall(member::SetData, std::vector<Value>{record});
    if (auto* previews = At(gameObject(), "Previews")) app::Global::DestroyChildrenImmediate(previews);
    list.push_back({engine::Handle<engine::GameObject>(row->gameObject()), record});
    if (list.size() > static_cast<size_t>(kRowsPerChannel)) {
      // A copy, because the erase below destroys the entry while its record and object are still
      // needed.
      Row oldest = list.front();
      // The row leaves its list before StillShown is asked; otherwise it would find itself and its
      // record would never be removed.
      list.erase(list.begin());
      // A world line listed on the system channel too keeps its record while its other row lives.
      if (!StillShown(oldest.record)) std::erase_if(records_, [&](const Value& r) { return r == oldest.record; });
      if (auto* o = oldest.object.Get()) engine::Destroy(o);
    }
  }
  // Searches all five lists, since a world line may also have a row on the system channel.
  bool StillShown(const Value& record) const {
    for (const auto* list : {&systemRows_, &worldRows_, &areaRows_, &privateRows_, &allyRows_})
      for (const Row& row : *list)
        if (row.record == record) return true;
    return false;
  }
  void ClearRows(std::vector<Row>& list) {
    for (Row& row : list)
      if (auto* o = row.object.Get()) engine::Destroy(o);
    std::vector<Row> cleared;
    // The list is emptied before the records are checked, for the same reason as in AddRow. When
    // ClearMessages goes through all lists, a record shared by two of them survives the first and
    // goes with the second.
    cleared.swap(list);
    for (const Row& row : cleared)
      if (!StillShown(row.record)) std::erase_if(records_, [&](const Value& r) { return r == row.record; });
  }

  void OnTab(size_t index, bool on) {
    const int32_t channel = kTabChannel[index];
    // A toggle reports being unticked too, and that only recolours its caption. Ticking the
    // current channel changes nothing either, which lets RefreshTabs set the toggle freely.
    if (on && channel != channel_) {
      if (channel == chat::kAlliance) {
        RefreshInput();
        auto* account = protocol::StoredAccount();
        // Without an alliance channel_ keeps its old value, so the rows and the input still belong
        // to the previous channel.
        if (account && account->GetInt(acc::allyId, 0) > 0) {
          channel_ = channel;
          RefreshRows();
          RefreshInput();
          RefreshUnread();
        } else {
          Tip(kNoAlly);
        }
      } else {
        channel_ = channel;
        RefreshRows();
        RefreshInput();
        // Opening the private channel marks its messages as seen, which needs channel_ to be set
        // already. World, area and system lines have no unread count.
        if (channel == chat::kPrivate) RefreshUnread();
      }
    }
    ColourCaption(index, on);
  }
  void ColourCaption(size_t index, bool ticked) {
    if (auto* caption = Get<engine::ui::UILabel>(gameObject(), std::string(kTabs[index]) + "/Text")) {
      caption->SetColor(ticked ? Rgb(250, 205, 7) : Rgb(225, 165, 145));
      caption->SetEffectColor(ticked ? Rgb(44, 16, 16) : Rgb(47, 6, 5));
    }
  }
  void ShowBadge(std::string_view badge, int32_t count) {
    Show(gameObject(), badge, count > 0);
    SetText(gameObject(), std::string(badge) + "/Count", BadgeText(count));
  }
  void SetEmoticonsShown(bool shown) {
    Show(gameObject(), "Emotes", shown);
    // The one button both opens and closes the list, by being pointed at the opposite method each
    // time.
    if (auto* button = Get<engine::ui::UIButtonMessage>(gameObject(), "InputRow/EmoteButton"))
      button->functionName = shown ? "HideEmoticons" : "ShowEmoticons";
  }
  // Hands the line to the network and adds no row here; rows come from AddMessage.
  void SendLine(const std::string& text, int32_t type, int32_t target, const std::string& name) {
    CallNetwork(member::SendChat, {Value(text), Value(type), Value(target), Value(name)});
  }

  // Assigned in OnTab alone, so code that wants another channel goes through SelectTab.
  int32_t channel_ = chat::kWorld;
  bool initialised_ = false;
  // Set together with the name by SetPrivateTarget; an empty name, not a zero id, means that no
  // addressee is chosen.
  int32_t targetUid_ = 0;
  std::string targetName_;
  // The first two lists are parallel: entry i of the codes is replaced by entry i of the names, so
  // they must grow together.
  std::vector<std::string> replaceCodes_, replaceNames_, emoticonCodes_;
  // Each list is oldest first, which is why AddRow drops the front.
  std::vector<Row> systemRows_, worldRows_, areaRows_, privateRows_, allyRows_;
  // Messages in order of arrival, each held once; AddRow and ClearRows remove a record when its
  // last row goes. The unread counts are taken from here.
  std::vector<Value> records_;
};

// Binds the three classes to their panel names and their methods to the strings they are called
// by. Delayed calls, toggles, buttons and other panels use these strings, so renaming a method
// means keeping its string or changing all callers.
void RegisterChatPanels() {
  using B = OneChatBubble;
  engine::binding::ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(B::kClassName)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("SetData", &B::SetData)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Method("OnPanelClick", &B::OnPanelClick)
      .Property("lineCount", &B::lineCount)
      .Property("text", &B::text)
      .Property("emoticonCount", &B::emoticonCount);
  using E = OneChatEmote;
  engine::binding::ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("SetData", &E::SetData)
      .Method("OnPanelClick", &E::OnPanelClick)
      .Property("id", &E::id);
  using P = PanelChat;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("BuildEmoticons", &P::BuildEmoticons)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshTabs", &P::RefreshTabs)
      .Method("RefreshRows", &P::RefreshRows)
      .Method("AddMessage", &P::AddMessage)
      .Method("SelectTab", &P::SelectTab)
      .Method("SetPrivateTarget", &P::SetPrivateTarget)
      .Method("ClearAreaRows", &P::ClearAreaRows)
      .Method("ClearMessages", &P::ClearMessages)
      .Method("ClearAllyRows", &P::ClearAllyRows)
      .Method("AddEmoticon", &P::AddEmoticon)
      .Method("Send", &P::Send)
      .Method("OnWorldTab", &P::OnWorldTab)
      .Method("OnAreaTab", &P::OnAreaTab)
      .Method("OnAllyTab", &P::OnAllyTab)
      .Method("OnPrivateTab", &P::OnPrivateTab)
      .Method("OnSystemTab", &P::OnSystemTab)
      .Method("OnLockedAllyTab", &P::OnLockedAllyTab)
      .Method("OnLockedAreaTab", &P::OnLockedAreaTab)
      .Method("ShowEmoticons", &P::ShowEmoticons)
      .Method("HideEmoticons", &P::HideEmoticons)
      .Method("OpenRecharge", &P::OpenRecharge)
      .Method("OpenVip", &P::OpenVip)
      .Method("Close", &P::Close)
      .Method("RowText", &P::RowText)
      .Property("ChatChannel", &P::ChatChannel)
      .Property("rowCount", &P::rowCount)
      .Property("recordCount", &P::recordCount)
      .Property("targetUid", &P::targetUid)
      .Property("inputText", &P::inputText);
}

}  // namespace game::social
