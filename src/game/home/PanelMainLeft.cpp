// PanelMainLeft: the main screen's left bar: name, title, head, level, VIP and power digits, mail and friend
// badges, welfare buttons, and the openers of the player's panels.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

// Counts a mail once if it is unread or still has an attachment to claim. A mail that has been
// read therefore keeps counting until its attachment is claimed, and an unread one with an
// attachment adds 1, not 2.
int32_t PendingMailCount() {
  const Value mails = ui::GlobalStore().GetObject(protocol::store::MailMap, Value());
  int32_t count = 0;
  if (!mails.IsMap()) return 0;
  for (const auto& [id, value] : mails.AsMap()) {
    (void)id;
    auto* mail = net::AsRecord(value);
    if (!mail) continue;
    const bool unclaimed = !mail->GetString("attachment", "").empty() && mail->GetInt(mail::claimed, 0) == 0;
    if (unclaimed || mail->GetInt(mail::read, 0) == 0) ++count;
  }
  return count;
}

namespace {

// Null when the key holds no record. The pointer is used within the calling method and fetched
// again the next time.
net::DynNetObject* Stored(std::string_view key) {
  return net::AsRecord(ui::GlobalStore().GetObject(key, Value()));
}

engine::GameObject* Root(bool pop) {
  return pop ? PopLayer() : MainLayer();
}

// Shows the main city panel and tells it the key of the panel now in front. Unlike the click
// handlers of the general displays, which only look for that panel, this opens it if needed.
void CityShows(std::string_view key) {
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, Root(false))) {
    Value arg(key);
    city->MemberCall("SetData", std::span<const Value>(&arg, 1));
  }
}

// The digits spelled into the grid's sprites, and the grid laid out again at once.
void Spell(engine::ui::UIGrid* grid, std::string_view digits) {
  // Callers may pass a grid the panel does not have; they test it again themselves before moving
  // it.
  if (!grid) return;
  ui::SpellWithSprites(grid->gameObject(), digits, true);
  grid->Reposition();
}

int32_t IntStore(std::string_view key) {
  return ui::GlobalStore().GetInt(key, 0);
}

}  // namespace

// Written by RefreshNow on each run, so the sum of the lineup's power is also available from the
// store.
inline constexpr std::string_view kTotalPower = "TotalPower";
// Account and activity fields of the welfare and vote buttons, and their texts.
namespace left {
// RefreshWelfare treats the first two as cards that run while time is left; weekFLTime only
// decides the height of the weekly button.
inline constexpr std::string_view vipFLTime = "vipFLTime";
inline constexpr std::string_view vipZZFLTime = "vipZZFLTime";
inline constexpr std::string_view weekFLTime = "weekFLTime";
inline constexpr std::string_view weekFuLiIds = "weekFuLiIds";  // the claimed weekly id under "1"
inline constexpr std::string_view voteGiftIds = "voteGiftIds";
// The value 1 here means that voting is open, and 2 in voteResultState that the result can be
// seen, as RefreshVoteButton uses them.
inline constexpr std::string_view voteState = "voteState";
inline constexpr std::string_view voteResultState = "voteResultState";
inline constexpr std::string_view voteTimes = "voteTimes";  // under "1": gift, vote and result period ends
inline constexpr std::string_view msgVoteGift = "MSG_VOTE_GIFT";
inline constexpr std::string_view msgVoteVoting = "MSG_VOTE_VOTING";
inline constexpr std::string_view msgVoteResult = "MSG_VOTE_RESULT";
inline constexpr std::string_view msgVoteOver = "MSG_VOTE_OVER";
inline constexpr std::string_view voteGlow = "UI-buttonShouChong-eff";
}  // namespace left
// The int-store counters the friend badge reads.
inline constexpr std::string_view kFriendCount = "friendCount";
inline constexpr std::string_view kFriendApplicationCount = "friendApplicationCount";
inline constexpr std::string_view kDuelInviteCount = "duelInviteCount";
inline constexpr std::string_view kDuelTimeoutCount = "duelTimeoutCount";

// Refresh queues RefreshNow, which waits for the account record and then draws the name, title,
// head, digits, welfare icons and badges from the stores. The last drawn level, VIP and power are
// kept, so their digits are rebuilt only on a change. The buff rows take a separate path:
// OnPanelInit creates them and ApplyServerGlobal passes them the server-global record, driven by
// OnPanelTick. Calls from other panels and the queued calls arrive through the names registered at
// the end.
class PanelMainLeft : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kNameLabel = 0, kBuffTipLabel = 1, kMailBadgeLabel = 2, kFriendBadgeLabel = 4,
                          kTitleTipLabel = 5, kVoteLabel = 8;
  static constexpr size_t kVipBadgeSprite = 0, kFriendBadgeSprite = 1, kMailBadgeSprite = 2, kTitleSprite = 3,
                          kFirstCardSprite = 4, kSecondCardSprite = 5, kWeekWelfareSprite = 7;
  // ApplyServerGlobal refreshes whatever rows stand in the buff grid, while the other three grids
  // hold digit sprites.
  static constexpr size_t kLevelDigitGrid = 0, kVipDigitGrid = 1, kPowerDigitGrid = 2, kBuffGrid = 3;
  static constexpr size_t kTitleObject = 0, kHintObject = 1, kVoteButtonObject = 2, kBelowVoteObject = 3;
  static constexpr size_t kHeadTexture = 0;

 public:
  // Creates the buff rows and, if the server-global record has already arrived, fills them at
  // once. Otherwise the rows stay hidden until a later tick or an ApplyServerGlobal call brings
  // the record.
  void OnPanelInit() {
    if (auto* object = gameObject()) object->SetName("PanelMainLeft");
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kBuffGrid)) {
      // Types 0 to 5 are the cases that PanelMainBuffs handles; a seventh row would need a case
      // there as well.
      for (int32_t type = 0; type < 6; ++type) {
        auto* row = ui::QoScirptBehaviour::NewInstance("PanelMainBuffs", grid->gameObject());
        if (!row) continue;
        Value arg(type);
        row->MemberCall("SetData", std::span<const Value>(&arg, 1));
        // Hidden until a Refresh finds that its buff applies, so no empty row shows before the
        // record is known.
        row->gameObject()->SetActive(false);
      }
      grid->Reposition();
    }
    if (auto* g = Stored(protocol::store::GlobalRecord)) ApplyServerGlobal(Value(core::Ref<net::DynNetObject>(g)));
  }
  void OnPanelShow() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Refresh();
  }
  // Queues the drawing with no delay instead of doing it inside the caller. RefreshNow must stay
  // registered under this name for the call to arrive.
  void Refresh() {
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshNow", {}, 0.0f);
  }

  void RefreshNow() {
    auto* a = Stored(protocol::store::AccountRecord);
    if (!a) {
      // Retried until the record arrives, for at most a minute.
      if (++waits_ <= 600) {
        if (auto* b = dsb()) b->MemberCallDelayed("RefreshNow", {}, 0.1f);
      } else if (waits_ == 601) {
        // Tested for exactly 601, so the error is not repeated. A later Refresh still draws the
        // bar once the record is there.
        core::Logger::LogError("PanelMainLeft: no account record; stopped waiting");
      }
      return;
    }
    // The next time the record is missing, the waiting starts from zero again.
    waits_ = 0;
    SetName(a->GetString(account::nickName, ""));
    // One number carries both the head picture and the title. TitleOf extracts the title, and
    // LoadPartnerImage receives the whole value.
    int32_t appearance = a->GetInt(account::headIcon, 0);
    int32_t title = TitleOf(appearance);
    if (auto* group = GameObjectAt(kTitleObject)) group->SetActive(title > 0);
    if (title > 0) {
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kTitleSprite)) {
        sprite->SetSpriteName("chenghao" + std::to_string(title));
        // Called after the sprite name has changed, because the size depends on the new picture.
        sprite->MakePixelPerfect();
      }
      SetLabel(kTitleTipLabel, ui::GlobalStore().GetMsg("MSG_WANZHEDAHUI_TIPS_TOP_" + std::to_string(title)));
    }
    HomeServices::Instance().callNetwork("LoadPartnerImage",
                                         {Value(appearance), ItemValue(texs, kHeadTexture), Value(0)});

    int32_t level = a->GetInt(account::LV, 0);
    // The field starts at -1, so the first level is drawn even when it is 0.
    if (level != lastLevel_) {
      lastLevel_ = level;
      std::string digits = std::to_string(level);
      auto* grid = ListItem<engine::ui::UIGrid>(grids, kLevelDigitGrid);
      Spell(grid, digits);
      // The x position depends on the number of digits, which is why it is set again whenever they
      // change.
      if (grid) grid->gameObject()->SetLocalPosition(engine::Vector3{LevelGridX(digits.size()), -37, 0});
    }
    // Negative values are raised to 0, so they cannot equal the starting value -1 of lastVip_ and
    // the first drawing takes place.
    int32_t vip = std::max(0, a->GetInt(account::vip, 0));
    if (vip != lastVip_) {
      lastVip_ = vip;
      ShowVip(vip);
    }
    const int32_t badge = a->GetInt("vipBadge", 0);
    HomeServices::Instance().callNetwork("SetVipBadge",
                                         {ItemValue(sprites, kVipBadgeSprite), Value(badge), Value(true)});
    if (title > 0 && badge > 19)
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kVipBadgeSprite))
        sprite->gameObject()->SetLocalPosition({455, 30, -1});
    int32_t power = SumLineupPower(a->GetObject(protocol::field::lineup, Value()));
    // Stored even when the digits on the bar need no change.
    ui::GlobalStore().SetInt(kTotalPower, power);
    if (power != lastPower_) {
      lastPower_ = power;
      std::string digits = std::to_string(power);
      auto* grid = ListItem<engine::ui::UIGrid>(grids, kPowerDigitGrid);
      Spell(grid, digits);
      if (grid) grid->gameObject()->SetLocalPosition(engine::Vector3{PowerGridX(digits.size()), -32, 0});
    }
    // These parts have no remembered value to compare with and are redrawn on each run.
    RefreshWelfare(*a, title);
    RefreshFriendBadge();
    RefreshMailBadge();
    RefreshVoteButton();
  }

  // The welfare cards' icons light while their card runs; their buttons drop a row under a title or a running week.
  void RefreshWelfare(const net::DynNetObject& a, int32_t title) {
    // The claimed id must equal the id of the current week, so a claim from an earlier week leaves
    // the icon dark.
    const bool claimedWeek = a.GetMapInt(left::weekFuLiIds, "1", 0) == GetWeekWelfareId();
    const std::pair<size_t, bool> icons[] = {{kFirstCardSprite, a.GetTimeLeft(left::vipFLTime, 0) >= 1},
                                             {kSecondCardSprite, a.GetTimeLeft(left::vipZZFLTime, 0) >= 1},
                                             {kWeekWelfareSprite, claimedWeek}};
    // An icon that is not lit is tinted black but stays opaque, so its outline remains visible.
    for (const auto& [index, lit] : icons)
      if (auto* icon = ListItem<engine::ui::UISprite>(sprites, index))
        icon->SetColor(lit ? engine::render::Color::White() : engine::render::Color{0, 0, 0, 1});
    // A title moves the two card buttons from -110 to -130; the weekly button depends on its own
    // time and not on the title.
    const float y = title < 1 ? -110.0f : -130.0f;
    const float weekY = a.GetTimeLeft(left::weekFLTime, 0) < 1 ? -110.0f : -130.0f;
    const std::pair<size_t, engine::Vector3> places[] = {
        {kFirstCardSprite, {-150, y, 0}}, {kSecondCardSprite, {-90, y, 0}}, {kWeekWelfareSprite, {-30, weekY, 0}}};
    // The icon is a child of its button, so it is the parent that is moved, and the icon goes with
    // it.
    for (const auto& [index, place] : places)
      if (auto* icon = ListItem<engine::ui::UISprite>(sprites, index))
        if (auto* button = icon->gameObject()->parent()) button->SetLocalPosition(place);
  }

  // Reads the activity record anew on each call, for the drawing as well as for the click. Without
  // the record the default VoteState is returned.
  VoteState ReadVote() const {
    VoteState v;
    auto* record = Stored(protocol::store::HuoDongRecord);
    if (!record) return v;
    Value gifts = record->GetObject(left::voteGiftIds, Value());
    v.hasGifts = gifts.IsList() && gifts.AsList().size() > 0;
    v.stateA = record->GetInt(left::voteState, 0);
    v.stateB = record->GetInt(left::voteResultState, 0);
    // The three period ends, in order, under "1" of their own fields.
    v.giftSecondsLeft = record->GetMapTimeLeft("voteGiftEnd", "1", 0);
    v.voteSecondsLeft = record->GetMapTimeLeft("voteEnd", "1", 0);
    v.resultSecondsLeft = record->GetMapTimeLeft("voteResultEnd", "1", 0);
    return v;
  }

  // The button is shown while there are gifts, voting is open or the result can be seen, and its
  // text follows that order: with gifts and open voting together it speaks of the gift.
  void RefreshVoteButton() {
    const VoteState v = ReadVote();
    auto* button = GameObjectAt(kVoteButtonObject);
    auto* under = GameObjectAt(kBelowVoteObject);
    if (v.hasGifts || v.stateA == 1 || v.stateB == 2) {
      if (button) button->SetActive(true);
      // The object below the button stands at y 122 while the button is shown and moves to 80 when
      // it is hidden.
      if (under) under->SetLocalPosition({40, 122, 0});
      SetLabel(kVoteLabel, ui::GlobalStore().GetMsg(v.hasGifts      ? left::msgVoteGift
                                                    : v.stateA == 1 ? left::msgVoteVoting
                                                                    : left::msgVoteResult));
      if (v.hasGifts) {
        // The effect is loaded only if no living one is known, since this method runs on each
        // refresh and would otherwise stack effects. The handle gives null once its object is
        // destroyed, and the effect is then loaded again.
        if (!voteGlow_.Get() && button) {
          if (auto* glow = boot::QoResourceManager::LoadEffect(left::voteGlow, button)) {
            glow->SetLocalPosition({-45, 38, 0});
            voteGlow_ = engine::Handle<engine::GameObject>(glow);
          }
        }
        // Leaves before the removal below, which is meant for the states without gifts.
        return;
      }
    } else {
      if (button) button->SetActive(false);
      if (under) under->SetLocalPosition({40, 80, 0});
    }
    // Reached when the button shows voting or the result, or is hidden; the glow belongs to the
    // gift state alone.
    if (auto* glow = voteGlow_.Get()) engine::Destroy(glow);
    voteGlow_ = {};
  }

  // Decides from the state at the time of the click, not from what the button last showed.
  void OnVoteButton() {
    switch (VoteButtonClick(ReadVote())) {
      case VoteClick::OpenGiftTab:
        if (auto* vote =
                ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHeroVote", Root(false), engine::Vector3{0, 0, -100}))
          vote->MemberCall("ShowGiftTab");
        // The city panel is told of the vote panel after it has been opened, and the main layer is
        // hidden last, in the same order as in OpenOverCity.
        CityShows("PanelHeroVote");
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        break;
      case VoteClick::RequestVoteInfo:
        HomeServices::Instance().callNetwork("SendVoteInfoRequest", {});
        break;
      case VoteClick::EventOver:
        app::QoMain::ShowMessageBox(ui::GlobalStore().GetMsg(left::msgVoteOver));
        break;
      case VoteClick::Nothing:
        break;
    }
  }

  // Card 1, card 2 (by their run time) and the weekly welfare (by the claimed id).
  void OpenWelfare(int32_t mode) {
    auto* a = Stored(protocol::store::AccountRecord);
    if (!a) return;
    bool running = false;
    // Mode 3 compares ids as RefreshWelfare does, so the click agrees with the lit icon. Mode 1
    // reads the first card's time and other modes the second card's.
    if (mode == 3) {
      running = a->GetMapInt(left::weekFuLiIds, "1", 0) == GetWeekWelfareId();
    } else {
      running = a->GetTimeLeft(mode == 1 ? left::vipFLTime : left::vipZZFLTime, 0) >= 1;
    }
    // A card that is not running leads to the activity panel instead. A running one opens the
    // welfare panel on the pop-up layer and passes it the mode.
    if (!running) {
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelHuoDongSystem", Root(false), engine::Vector3{0, 0, -500});
      CityShows("PanelHuoDongSystem");
      return;
    }
    if (auto* welfare = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelVipWelfare", Root(true))) {
      Value arg(mode);
      welfare->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  void FlashHint() {
    if (auto* hint = GameObjectAt(kHintObject)) hint->SetActive(true);
    // The hiding is scheduled by name one second later, so the method must stay registered as
    // PanelMainLeft.HideHint.
    app::QoMain::CallLaterRealTime(dsb(), "PanelMainLeft.HideHint", {}, 1.0f);
  }
  void HideHint() {
    if (auto* hint = GameObjectAt(kHintObject)) hint->SetActive(false);
  }

  static int32_t GetDaysSinceServerOpen() {
    auto* g = Stored(protocol::store::GlobalRecord);
    const uint32_t open =
        g ? static_cast<uint32_t>(g->GetObject(protocol::reddot::serverOpenTime, Value()).ToInt64().value_or(0)) : 0;
    // If the time difference cannot be worked out, it counts as 0 seconds.
    return DaysSinceOpen(app::Global::SecondsBetween(app::Global::GetNow(), open).value_or(0));
  }
  // The red-dot pass owns the weekly welfare id; 1000 (the first week) without the session.
  static int32_t GetWeekWelfareId() {
    return net::DynNetObject::ToInt(HomeServices::Instance().askNetwork("GetWeekWelfareId", {})).value_or(1000);
  }

  // The name is escaped before it reaches the label, so markup characters in it appear as text and
  // do not change the formatting.
  void SetName(const std::string& name) { SetLabel(kNameLabel, engine::render::EscapeMarkup(name)); }

  // Adds the power of the lineup's generals that are in the partner map; ids without a record add
  // nothing. A value that is no list, or a missing map, gives 0.
  static int32_t SumLineupPower(const Value& lineup) {
    Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    if (!lineup.IsList() || !partners.IsMap()) return 0;
    int64_t sum = 0;
    for (const Value& id : lineup.AsList()) {
      auto n = net::DynNetObject::ToInt(id).value_or(0);
      const Value* general = partners.AsMap().Get(int64_t{n});
      if (auto* record = general ? net::AsRecord(*general) : nullptr) sum += record->GetInt("power", 0);
    }
    // The sum is kept in 64 bits and limited afterwards: two generals of 1500000000 each give
    // 3000000000, which is returned as 2147483647 instead of overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  }

  // The label and its background are shown or hidden together, depending on whether MailBadgeText
  // returns any text for the count.
  void RefreshMailBadge() {
    std::string text = MailBadgeText(PendingMailCount());
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kMailBadgeLabel)) {
      label->gameObject()->SetActive(!text.empty());
      label->SetText(text);
    }
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kMailBadgeSprite))
      sprite->gameObject()->SetActive(!text.empty());
  }

  // The four counters come from the int store, where a missing one counts as 0. FriendBadgeFor
  // decides from them both the visibility and the text.
  void RefreshFriendBadge() {
    FriendBadge badge = FriendBadgeFor(IntStore(kFriendCount), IntStore(kFriendApplicationCount),
                                       IntStore(kDuelInviteCount), IntStore(kDuelTimeoutCount));
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kFriendBadgeSprite))
      sprite->gameObject()->SetActive(badge.shown);
    SetLabel(kFriendBadgeLabel, badge.text);
  }

  void ApplyServerGlobal(const Value& record) {
    (void)record;
    // Hidden rows are refreshed too, because this call is what shows them again when their buff
    // starts to apply. Children without a behaviour are skipped.
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kBuffGrid)) {
      for (engine::GameObject* child : grid->gameObject()->children()) {
        if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
          Value arg = record;
          row->MemberCall("Refresh", std::span<const Value>(&arg, 1));
        }
      }
      // Done after the loop, as the rows may have been shown or hidden by their Refresh.
      grid->Reposition();
    }
  }

  // Passing the stored record on at intervals lets the buff rows follow changes in the account or
  // the alliance as well, which come without a call to ApplyServerGlobal.
  void OnPanelTick(float dt) {
    tickTime_ += dt;
    if (tickTime_ > 3.0f) {
      tickTime_ = 0;  // every three seconds, not every frame once the first three have passed
      if (auto* g = Stored(protocol::store::GlobalRecord)) ApplyServerGlobal(Value(core::Ref<net::DynNetObject>(g)));
    }
  }

  // Loads the picture straight from the character table, unlike RefreshNow, which leaves the head
  // to LoadPartnerImage. If the table names no picture, or the texture is missing, the old head
  // stays and a warning is logged.
  void SetHeadIcon(int32_t id) {
    auto* texture = ListItem<engine::ui::UITexture>(texs, kHeadTexture);
    std::string file = ui::GlobalStore().GetCsvString("ST_Char", std::to_string(id), "headicon");
    if (!texture || file.empty()) {
      core::Logger::LogWarning("PanelMainLeft: no head picture for general " + std::to_string(id));
      return;
    }
    boot::QoResourceManager::LoadImage("Char", file, texture);
  }

  // The label's parent is the tip box, so showing the parent shows the text with its frame.
  // PanelMainBuffs calls this by name when a row is clicked.
  void ShowBuffTip(const std::string& text) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kBuffTipLabel)) {
      label->SetText(text);
      if (auto* parent = label->gameObject()->parent()) parent->SetActive(true);
    }
  }
  void HideBuffTip() {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kBuffTipLabel)) {
      if (auto* parent = label->gameObject()->parent()) parent->SetActive(false);
    }
  }

  // Settings and player info open in front of the main layer, which stays visible; mail and
  // friends go through OpenOverCity, which hides it.
  void OpenGameSettings() { ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelGameSettings", Root(false), {0, 0, -150}); }
  void OpenPlayerInfo() { ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelMyPlayerInfo", Root(false), {0, 0, -350}); }
  void OpenMail() { OpenOverCity("PanelMail", -300); }
  void OpenFriends() { OpenOverCity("PanelFriends", -400); }
  // The rankings open on the first type's first page; the hall of fame opens with its reply.
  void OpenRanking() { HomeServices::Instance().callNetwork("SendRankListRequest", {Value(1), Value(1)}); }
  void OpenGlory() { HomeServices::Instance().callNetwork("SendGloryThroneRequest", {}); }
  void ReportDashboard() { boot::PlatformSdkBridge::LogAccount("dashboard"); }

 private:
  // Shows the panel first, then the city panel with its key, and hides the main layer at the end.
  static void OpenOverCity(std::string_view panelKey, float z) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panelKey, Root(false), engine::Vector3{0, 0, z});
    CityShows(panelKey);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  // The digits are children 1 and 2 of the grid; child 0 is not touched. VIP 12 shows vip1 and
  // vip2, while VIP 7 shows vip7 and hides the second sprite.
  void ShowVip(int32_t vip) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kVipDigitGrid);
    if (!grid) return;
    // The sprites are looked up by index with a range check, so a grid with fewer children is
    // drawn as far as it goes.
    auto children = grid->gameObject()->children();
    std::string digits = std::to_string(vip);
    auto sprite = [&](size_t i) {
      return i < children.size() ? children[i]->GetComponent<engine::ui::UISprite>() : nullptr;
    };
    if (auto* first = sprite(1)) {
      first->SetSpriteName(vip < 1 ? "vip0" : "vip" + std::string(1, digits[0]));
      first->MakePixelPerfect();
    }
    if (auto* second = sprite(2)) {
      second->gameObject()->SetActive(vip > 9);
      if (vip > 9) {
        second->SetSpriteName("vip" + std::string(1, digits[1]));
        second->MakePixelPerfect();
      }
    }
    // The second digit may have appeared or vanished, so the grid is laid out again.
    grid->Reposition();
  }

  // A handle and not a pointer, since the effect can be destroyed together with its button; Get
  // then returns null.
  engine::Handle<engine::GameObject> voteGlow_;
  // This field and the next two start at -1, a value that does not match the first one drawn, so
  // the first RefreshNow fills the digits.
  int32_t lastLevel_ = -1;
  int32_t lastVip_ = -1;
  int32_t lastPower_ = -1;
  float tickTime_ = 0;
  int waits_ = 0;
};

namespace {
// Registers a method without arguments or result: arguments passed by the caller are ignored and
// an empty Value is returned.
template <typename T>
void Add(engine::NativeClass& type, const char* name, void (T::*method)()) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([method](T& p, std::span<const Value>) {
                          (p.*method)();
                          return Value();
                        }));
}
}  // namespace

// Ties the names used by other panels, queued calls and engine events to the methods. Some methods
// have two names, with and without the class prefix or for a separate event, and the names must
// stay as their callers spell them.
void RegisterMainLeftPanel() {
  auto& type = ui::RegisterNativePanel<PanelMainLeft>("PanelMainLeft");
  using Fn = std::function<Value(PanelMainLeft&, std::span<const Value>)>;
  auto add = [&type](const char* name, Fn fn) { ui::AddPanelMember<PanelMainLeft>(type, name, std::move(fn)); };
  Add(type, "OnPanelInit", &PanelMainLeft::OnPanelInit);
  Add(type, "OnPanelShow", &PanelMainLeft::OnPanelShow);
  // The bar has nothing to do when it is hidden; the name is registered with an empty body.
  add("OnPanelHide", [](PanelMainLeft&, std::span<const Value>) { return Value(); });
  Add(type, "Refresh", &PanelMainLeft::Refresh);
  // The activity record changed: the bar's buttons are drawn again from the stores.
  Add(type, "RefreshFirstChargeButton", &PanelMainLeft::Refresh);
  Add(type, "RefreshNow", &PanelMainLeft::RefreshNow);
  Add(type, "RefreshMailBadge", &PanelMainLeft::RefreshMailBadge);
  // A changed mail needs only the badge to be redrawn, so this name leads to the same method as
  // the one above.
  Add(type, "OnMailChanged", &PanelMainLeft::RefreshMailBadge);
  Add(type, "RefreshFriendBadge", &PanelMainLeft::RefreshFriendBadge);
  Add(type, "HideBuffTip", &PanelMainLeft::HideBuffTip);
  Add(type, "OpenGameSettings", &PanelMainLeft::OpenGameSettings);
  Add(type, "OpenPlayerInfo", &PanelMainLeft::OpenPlayerInfo);
  Add(type, "OpenMail", &PanelMainLeft::OpenMail);
  Add(type, "OpenFriends", &PanelMainLeft::OpenFriends);
  Add(type, "OpenRanking", &PanelMainLeft::OpenRanking);
  Add(type, "OpenGlory", &PanelMainLeft::OpenGlory);
  Add(type, "ReportDashboard", &PanelMainLeft::ReportDashboard);
  Add(type, "RefreshVoteButton", &PanelMainLeft::RefreshVoteButton);
  Add(type, "PanelMainLeft.RefreshVoteButton", &PanelMainLeft::RefreshVoteButton);
  Add(type, "OnVoteButton", &PanelMainLeft::OnVoteButton);
  Add(type, "FlashHint", &PanelMainLeft::FlashHint);
  Add(type, "PanelMainLeft.HideHint", &PanelMainLeft::HideHint);
  // The numbers passed by this member and the two like it are the modes of OpenWelfare: 1 and 2
  // for the cards, 3 for the weekly welfare.
  add("OpenVipWelfare", [](PanelMainLeft& p, std::span<const Value>) {
    p.OpenWelfare(1);
    return Value();
  });
  add("OpenVipZZWelfare", [](PanelMainLeft& p, std::span<const Value>) {
    p.OpenWelfare(2);
    return Value();
  });
  add("OpenWeekWelfare", [](PanelMainLeft& p, std::span<const Value>) {
    p.OpenWelfare(3);
    return Value();
  });
  add("GetWeekWelfareId",
      [](PanelMainLeft&, std::span<const Value>) { return Value(PanelMainLeft::GetWeekWelfareId()); });
  add("GetDaysSinceServerOpen",
      [](PanelMainLeft&, std::span<const Value>) { return Value(PanelMainLeft::GetDaysSinceServerOpen()); });
  add("OnPanelTick", [](PanelMainLeft& p, std::span<const Value> a) {
    // Without a readable time step the tick adds 0, so the three-second count does not advance.
    p.OnPanelTick(a.empty() ? 0.0f : static_cast<float>(a[0].ToDouble().value_or(0)));
    return Value();
  });
  add("SetName", [](PanelMainLeft& p, std::span<const Value> a) {
    // An argument that is no string clears the name instead of being converted.
    p.SetName(!a.empty() && a[0].IsString() ? a[0].AsString() : "");
    return Value();
  });
  add("SetHeadIcon", [](PanelMainLeft& p, std::span<const Value> a) {
    p.SetHeadIcon(a.empty() ? 0 : net::DynNetObject::ToInt(a[0]).value_or(0));
    return Value();
  });
  add("ShowBuffTip", [](PanelMainLeft& p, std::span<const Value> a) {
    p.ShowBuffTip(!a.empty() && a[0].IsString() ? a[0].AsString() : "");
    return Value();
  });
  add("ApplyServerGlobal", [](PanelMainLeft& p, std::span<const Value> a) {
    // An empty Value reaches the rows as no record, and they hide themselves.
    p.ApplyServerGlobal(a.empty() ? Value() : a[0]);
    return Value();
  });
  add("SumLineupPower", [](PanelMainLeft&, std::span<const Value> a) {
    return Value(PanelMainLeft::SumLineupPower(a.empty() ? Value() : a[0]));
  });
}

}  // namespace game::home
