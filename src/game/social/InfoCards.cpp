// The pop-up cards that show another player or an alliance without the full player panel: PopupInfoCard (a player,
// an alliance, a ranked player or a line-up) and PopupPlayerCard (the tower's recommended line-up).
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "game/rules/FriendRules.h"
#include "game/social/SocialKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialRules.h"
#include "game/social/SocialWidgets.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::social {

using core::Value;
namespace ic = infocard;

namespace {

// Names and other text typed by players pass through here, so markup inside them reaches a label
// as plain characters. A missing field gives an empty string.
std::string Escaped(const net::DynNetObject& r, std::string_view field) {
  return engine::render::EscapeMarkup(r.GetString(field, ""));
}
std::string ServerText(int32_t server) {
  return Format(ic::kServer, {std::to_string(server)});
}
// The side of a camp value: 1 west, 0 east; none for another value.
const char* SideOf(int32_t camp) {
  return camp == 1 ? "west" : camp == 0 ? "east" : nullptr;
}
// An entry that doesn't convert to a number becomes 0 instead of being dropped, so positions stay
// aligned. PopupPlayerCard::Refresh relies on this when it pairs several lists by index. A field
// that isn't a list gives an empty vector.
std::vector<int64_t> IntsOf(const net::DynNetObject& r, std::string_view field) {
  std::vector<int64_t> out;
  const Value list = r.GetObject(field, Value());
  if (list.IsList())
    for (const Value& v : list.AsList()) out.push_back(net::DynNetObject::ToInt(v).value_or(0));
  return out;
}
bool Contains(const std::vector<int64_t>& list, int64_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
// Digit sprites of a VIP level: below 10 one sprite, from 10 the tens then the units; the others hidden.
void VipDigits(engine::GameObject* row, int32_t vip) {
  if (!row) return;
  // The clamp keeps the text to one or two digits: 120 is shown as 99 and a negative level as 0.
  const std::string digits = std::to_string(std::clamp(vip, 0, 99));
  ui::SpellWithSprites(row, digits, false);
  if (auto* g = row->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}
// Looks the id up in the friend map of the global store and gives null when the map or the entry
// is missing. The pointer is borrowed, so use it at once and don't keep it.
net::DynNetObject* StoredFriend(int64_t id) {
  const Value map = ui::GlobalStore().GetObject(protocol::store::FriendMap, Value());
  const Value* r = map.IsMap() ? map.AsMap().Get(id) : nullptr;
  return r ? net::AsRecord(*r) : nullptr;
}
// Accepts null and objects without a grid, so callers can pass a lookup result straight in.
void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->repositionNow = true;
}

}  // namespace

// The card of rank lists, of the ranked mode, of tournaments and of the alliance info reply.
class PopupInfoCard : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = ic::PopupInfoCard;

  // The ranked view starts hidden in the template: hiding it here would undo a view shown before the first frame.
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { SetOpenFlag(player::PlayerInfoOpen, true); }
  void OnPanelHide() { SetOpenFlag(player::PlayerInfoOpen, false); }

  // A player of a rank list: server and name, alliance, three figures and the declaration.
  void ShowPlayer(Value recordValue, int32_t rank) {
    auto* r = net::AsRecord(recordValue);
    // A value that isn't a record leaves the card exactly as it was, with the previous record_
    // still stored.
    if (!r) return;
    record_ = recordValue;
    shownId_ = r->GetInt64(ic::uid, 0);
    // With this false, RefreshFriendButton keeps the friend button hidden.
    lineupView_ = false;
    ShowViews(true, false, false);
    // The default of -1 is neither side, so a record without a camp leaves the side sprite and
    // text untouched. Refresh and FillRankedLineup instead treat a missing camp as 0, which is
    // east.
    ShowSide(r->GetInt(ic::camp, -1));
    engine::GameObject* root = gameObject();
    const std::string server = ServerText(r->GetInt(ic::cardServerId, 0));
    SetText(root, ic::kName, server + Escaped(*r, ic::nickName));
    SetText(root, ic::kAllyLine, server + Escaped(*r, ic::cardAllyName));
    SetText(root, ic::kNameLine, Format(ic::kNameFormat, {Escaped(*r, ic::nickName)}));
    SetText(root, ic::kRank, Format(ic::kRankFormat, {std::to_string(rank)}));
    ShowFigures(r->GetInt(ic::cardFigureA, 0), r->GetInt64(ic::cardFigureB, 0), r->GetInt(ic::cardFigureC, 0));
    const std::string text = r->GetString(ic::cardDeclaration, "");
    // Only the text that came with the record is escaped. The localized default goes to the label
    // as it is, so it may carry markup.
    SetText(root, ic::kDeclaration, text.empty() ? Msg(ic::kDefaultDeclaration) : engine::render::EscapeMarkup(text));
    // A player's picture is a head: the head loader, not the flag loader the alliance view uses.
    LoadHead(r->GetInt(ic::appearance, 0));
  }
  // An alliance: its name, second name, power, id, figure, notice and flag.
  void ShowAlly(Value recordValue, int32_t rank) {
    auto* r = net::AsRecord(recordValue);
    if (!r) return;
    record_ = recordValue;
    shownId_ = 0;  // an alliance: no friend to ask
    lineupView_ = false;
    ShowViews(true, false, false);
    ShowSide(r->GetInt(ic::camp, -1));
    engine::GameObject* root = gameObject();
    SetText(root, ic::kName, Escaped(*r, ic::allyPlayerName));
    SetText(root, ic::kAllyLine, "");
    SetText(root, ic::kNameLine, Format(ic::kNameFormat, {Escaped(*r, ic::cardSecondName)}));
    SetText(root, ic::kRank, Format(ic::kRankFormat, {std::to_string(rank)}));
    // Reuses the three figure lines of the player view for other values: the alliance's power goes
    // in the first and its id in the second, which is why that argument is 64 bits wide.
    ShowFigures(r->GetInt(ic::power, 0), r->GetInt64(ic::uid, 0), r->GetInt(ic::cardFigureC, 0));
    const std::string notice = r->GetString(ic::allyNotice, "");
    SetText(root, ic::kDeclaration, notice.empty() ? Msg(ic::kDefaultNotice) : engine::render::EscapeMarkup(notice));
    // The texture is passed as a weak value, so the call doesn't take ownership of a widget that
    // belongs to this card.
    CallNetwork("LoadAllianceFlag",
                {Value(r->GetInt(ic::allyFlagIcon, 0)), Value::Weak(Get<engine::ui::UITexture>(root, ic::kHead))});
  }
  // A player of the ranked season: the title and grade of the ranked score, then the line-up asked for. The ranked
  // record names its server, id and score as the season keeps them.
  void ShowRankedPlayer(Value recordValue, int32_t rank) {
    auto* r = net::AsRecord(recordValue);
    if (!r) return;
    record_ = recordValue;
    shownId_ = r->GetInt64(ic::rankedCharId, 0);
    rank_ = rank;
    // Clears a mode left by an earlier tournament participant, because OpenChat passes mode_ on
    // together with the record.
    mode_ = 0;
    lineupView_ = false;
    // The ranked view is shown together with the line-up view: the title lives in the first, while
    // the name, level and generals use the second.
    ShowViews(false, true, true);
    // Removes the previous player's generals now, since the new ones come only with the reply to
    // the line-up request below.
    ClearGrid();
    engine::GameObject* root = gameObject();
    SetText(root, ic::kServerLine, ServerText(r->GetInt(ic::rankedServer, 0)));
    SetText(root, ic::kRank, Format(ic::kRankFormat, {std::to_string(rank)}));
    // The score sits in a map nested inside the record, not among the record's own fields.
    const int32_t score = r->GetMapInt(ic::rankedValues, ic::rankedScore, 0);
    const CardTitle t = RankedCardTitle(score);
    std::string title = Msg(std::string(ic::kTitleName) + std::to_string(t.title));
    // Titles below 8 are split into grades, so title 3 with grade 2 joins the messages numbered 3
    // and 2. From 8 up the title name stands alone.
    if (t.title < 8) title += Msg(std::string(ic::kTitleRoman) + std::to_string(t.grade));
    SetText(root, ic::kTitleText, Format(ic::kTitleFormat, {title}));
    if (auto* picture = TitlePicture()) {
      boot::QoResourceManager::LoadImage(
          ic::kTitleImageFolder, std::string(ic::kTitleImagePrefix) + std::to_string(t.title) + ".png", picture);
      // ShowViews switches this picture off for the views without a title, so it has to be
      // switched on again here.
      picture->gameObject()->SetActive(true);
    }
    // This only sends the request. The generals are drawn later, when ShowGroupCells is called
    // with the group from the reply.
    CallNetwork(ic::kLineupRequest, {Value(r->GetInt(ic::rankedServer, 0)), Value(r->GetInt(ic::rankedCharId, 0))});
    // The call goes by name, so RefreshRanked must stay registered in RegisterInfoCards. It takes
    // no arguments and reads record_ when it runs, which is why record_ is set first.
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshRanked", {}, 0);
  }
  // The ranked player's lines from the stored record: name, level, VIP and head (the season's names).
  void RefreshRanked() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    engine::GameObject* root = gameObject();
    SetText(root, ic::kName, Escaped(*r, ic::nickName));
    SetText(root, ic::kBattlePower, "Lv." + std::to_string(r->GetInt(ic::rankedLevel, 0)));
    // The season's record isn't used for power or alliance, so both lines are blanked. Otherwise
    // they would keep the text of a player shown earlier through Refresh or FillRankedLineup.
    SetText(root, ic::kPower, "");
    SetText(root, ic::kAlliance, "");
    VipDigits(At(root, ic::kVip), r->GetInt(ic::rankedVip, 0));
    Show(root, ic::kBadge, false);
    Show(root, ic::kOther, false);
    Show(root, ic::kFriendButton, false);
    LoadHead(r->GetInt(ic::rankedHead, 0));
  }
  // A tournament's player (mode 0: the record is the player; mode 1: a participant holding the player's detail).
  void ShowRankedLineup(Value recordValue, int32_t rank, int32_t mode) {
    // Stored without a check, because FillRankedLineup tests the record when it runs. Record, rank
    // and mode must all be set before the delayed call, which takes no arguments and reads them
    // from the card.
    record_ = recordValue;
    rank_ = rank;
    mode_ = mode;
    lineupView_ = true;
    ShowViews(false, true, false);
    ClearGrid();
    // Looked up by name after 0.01 seconds. If two cards are asked for within that time, both
    // calls draw the latest record, and FillCells empties the grid each time, so the generals
    // aren't listed twice.
    if (auto* b = dsb()) b->MemberCallDelayed("FillRankedLineup", {}, 0.01f);
  }
  void FillRankedLineup() {
    auto* outer = net::AsRecord(record_);
    if (!outer) return;
    // A participant carries the player's id under its own key on the outer record, so the id is
    // taken before the nested detail is opened.
    shownId_ = mode_ == 1 ? outer->GetInt64(ic::participantCharId, 0) : outer->GetInt64(ic::uid, 0);
    Value shown = record_;
    if (mode_ == 1) {
      shown = outer->GetObject(ic::participantDetail, Value());
      // The detail may arrive as a bare map, which AsRecord wouldn't take as a record, so it is
      // wrapped in a new one. The local value owns that record and must live as long as r is used.
      if (shown.IsMap()) shown = Value(core::MakeRef<net::DynNetObject>(shown));
    }
    auto* r = net::AsRecord(shown);
    if (!r) return;
    engine::GameObject* root = gameObject();
    // Any camp other than 0 counts as 1 here, so the side is always set: 0 or a missing camp gives
    // east, anything else west.
    ShowSide(r->GetInt(ic::camp, 0) == 0 ? 0 : 1);
    SetText(root, ic::kName, Escaped(*r, ic::nickName));
    SetText(root, ic::kBattlePower, "Lv." + std::to_string(r->GetInt(ic::level, 0)));
    SetText(root, ic::kPower, Format(ic::kPowerFormat, {std::to_string(r->GetInt(ic::power, 0))}));
    SetText(root, ic::kRank, Format(ic::kRankFormat, {std::to_string(rank_)}));
    SetText(root, ic::kAlliance, AllianceLine(r->GetString(ic::tourneyAllyName, ""), r->GetInt(ic::cardServerId, 1)));
    VipDigits(At(root, ic::kVip), r->GetInt(ic::vipLevel, 0));
    const int32_t vip = r->GetInt(ic::vipLevel, 0);
    // The badge starts at level 20: 20 selects the sprite "vip20", while 19 shows only the digits.
    Show(root, ic::kBadge, vip > 19);
    if (vip > 19)
      if (auto* badge = Get<engine::ui::UISprite>(root, ic::kBadge)) {
        badge->SetSpriteName("vip" + std::to_string(vip));
        badge->MakePixelPerfect();
      }
    LoadHead(r->GetInt(ic::tourneyHead, 0));
    // The generals: the reply's "winteams" + rank group for a winner, the participant's own group otherwise.
    Value group = outer->GetObject(
        mode_ == 1 ? std::string(ic::participantTeams) : std::string(ic::kWinTeamsPrefix) + std::to_string(rank_),
        Value());
    // The group is read from the outer record even in mode 1, because the teams lie beside the
    // player's detail and not inside it. If the field is missing, RecordsOf gives nothing and the
    // grid ends up empty.
    FillCells(RecordsOf(group), "SetData");
    Show(root, ic::kFriendButton, false);
    Show(root, ic::kOther, false);
  }
  // A winner's rank also picks the team group in FillRankedLineup: rank 2 reads the field made of
  // the prefix and "2".
  void ShowWinnerCard(Value recordValue, int32_t rank) { ShowRankedLineup(recordValue, rank, 0); }
  // The first record of a rank's detail reply.
  void ShowRankDetail(Value recordValue) { ShowRankedLineup(recordValue, 0, 0); }

  // The detail reply's player with the group of its generals: the generals of its line-up only.
  void SetLineupFromGroup(Value recordValue, Value group) {
    ShowViews(false, true, false);
    lineupView_ = true;
    kept_.clear();
    record_ = recordValue;
    auto* r = net::AsRecord(recordValue);
    // Without a record the id becomes 0 and the line-up is empty, so no general is kept. The card
    // still switches to the line-up view.
    shownId_ = r ? r->GetInt64(ic::uid, 0) : 0;
    const std::vector<int64_t> lineup = r ? IntsOf(*r, ic::lineupIds) : std::vector<int64_t>{};
    for (const Value& child : RecordsOf(group)) {
      auto* g = net::AsRecord(child);
      const int64_t id = g ? g->GetInt64(ic::generalTypeId, 0) : 0;
      // A general matches by its type id directly or, above 10000000, by the four digits left of
      // the last four: 12345678 / 10000 is 1234, and the remainder by 10000 is 1234, so it matches
      // line-up entry 1234. For 100250003 the result is 25. An id of 0, from an entry without a
      // type, never matches. The kept generals follow the order of the group, not that of the
      // line-up.
      if ((id > 0 && Contains(lineup, id)) || (id > 10000000 && Contains(lineup, id / 10000 % 10000)))
        kept_.push_back(child);
    }
    // Needed because Refresh returns early without a record and would then leave the previous
    // player's cells in place.
    ClearGrid();
    Refresh();
  }
  // The card's lines and cells from the stored record.
  void Refresh() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    engine::GameObject* root = gameObject();
    const int64_t id = shownId_ = r->GetInt64(ic::uid, 0);
    ShowSide(r->GetInt(ic::camp, 0) == 0 ? 0 : 1);
    // Hidden for the player's own card, for ids from kFirstRobotId up, and while the alliance war
    // battlefield panel is shown.
    Show(root, ic::kOther,
         id != OwnId() && id < ic::kFirstRobotId &&
             !ui::QoScirptBehaviour::IsHotUpdatePanelShown(ic::PanelAllyWarBattlefield));
    SetText(root, ic::kName, ServerText(r->GetInt(ic::cardServerId, 0)) + Escaped(*r, ic::cardTitleName));
    SetText(root, ic::kBattlePower,
            Format(ic::kBattlePowerFormat, {std::to_string(r->GetInt(ic::cardBattlePower, 0))}));
    SetText(root, ic::kPower, Format(ic::kPowerFormat, {std::to_string(r->GetInt(ic::power, 0))}));
    // The rank comes from the ranking panel, not from rank_, because SetLineupFromGroup receives
    // no rank.
    SetText(root, ic::kRank, Format(ic::kRankFormat, {std::to_string(RankingRank())}));
    SetText(root, ic::kAlliance, AllianceLine(r->GetString(ic::cardAllyName, ""), r->GetInt(ic::cardServerId, 0)));
    VipDigits(At(root, ic::kVip), r->GetInt(ic::cardVip, 0));
    CallNetwork("SetVipBadge", {Value::Weak(Get<engine::ui::UISprite>(root, ic::kBadge)),
                                Value(r->GetInt(ic::cardVipBadge, 0)), Value(true)});
    LoadHead(r->GetInt(ic::appearance, 0));
    // Draws what SetLineupFromGroup filtered into kept_, so calling Refresh again rebuilds the
    // same cells without the original group.
    FillCells(kept_, "MainShortcutButton.SetHeadFromRecord");
    RefreshFriendButton();
  }
  // The line-up's generals of a ranked player, as the lineup reply gives them.
  void ShowGroupCells(Value group) {
    // A value of another kind leaves the grid alone, whereas an empty list or group passes this
    // test and clears it.
    if (!net::AsGroup(group) && !group.IsList()) return;
    // These cells are drawn straight from the reply. Dropping kept_ stops a later Refresh from
    // bringing back the generals of a player shown before.
    kept_.clear();
    FillCells(RecordsOf(group), "MainShortcutButton.SetHeadFromRecord");
  }
  void RefreshFriendButton() {
    auto* r = net::AsRecord(record_);
    auto* button = At(gameObject(), ic::kFriendButton);
    if (!button) return;
    const int64_t id = shownId_;
    auto* known = r ? StoredFriend(id) : nullptr;
    // The button needs a line-up view, another player's id below kFirstRobotId, and either no
    // stored friend entry or one whose state is 0. A stored entry with any other state hides it.
    const bool shown = r && lineupView_ && id != OwnId() && id < ic::kFirstRobotId &&
                       (!known || known->GetInt(rules::friends::field::friendState, 0) == 0);
    button->SetActive(shown);
    if (shown && known) {
      // An entry that exists with state 0 keeps the button visible but darkened. The label is
      // coloured after the loop, since the loop paints the widgets below the button and would turn
      // the label black too.
      for (auto* widget : button->GetComponentsInChildren<engine::ui::Widget>(true)) widget->SetColor({0, 0, 0, 1});
      if (auto* label = Get<engine::ui::UILabel>(button, "Label_jiahaoyou")) label->SetColor({1, 1, 1, 1});
    }
  }
  void AddFriend() {
    if (!net::AsRecord(record_)) return;
    Value ids = Value::MakeList();
    // The request takes a list of ids, so the single id is wrapped in one.
    ids.AsList().push_back(Value(shownId_));
    CallNetwork("RequestFriendApply", {ids});
  }
  void OpenChat() {
    // Record and mode are copied before Close, so nothing after it depends on members of a card
    // that is being closed.
    Value shown = record_;
    const int32_t mode = mode_;
    Close();
    core::Logger::LogInfo("OnClickChat");
    auto* chat = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelChat);
    // A chat panel that is already on screen is reused. One that is missing or hidden is opened on
    // the main layer.
    if (!chat || !ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelChat))
      chat =
          ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelChat, home::MainLayer(), engine::Vector3{0, 0, -1200});
    // The target is handed over 0.1 seconds later rather than in the same call, whether the panel
    // was just opened or already there. If the panel couldn't be opened, nothing is sent.
    if (chat) chat->MemberCallDelayed("SetPrivateTarget", {Value(kPrivateTab), shown, Value(mode)}, 0.1f);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, true); }
  Value record() const { return record_; }
  int32_t shownRank() const { return rank_; }

 private:
  // Brings the shapes a reply may use to one list of records: a record group, a list of records,
  // or a list of plain maps, each of which is wrapped in a new record. Null children and entries
  // of other kinds are skipped, the order is kept, and any other value gives an empty list.
  static std::vector<Value> RecordsOf(const Value& value) {
    std::vector<Value> out;
    if (auto* group = net::AsGroup(value)) {
      for (const auto& child : group->mDatas)
        if (child) out.emplace_back(child);
    } else if (value.IsList()) {
      for (const Value& entry : value.AsList())
        if (net::AsRecord(entry))
          out.push_back(entry);
        else if (entry.IsMap())
          out.emplace_back(core::MakeRef<net::DynNetObject>(entry));
    }
    return out;
  }
  static std::string AllianceLine(const std::string& name, int32_t server) {
    // The text "0" stands for no alliance just as an empty name does.
    if (name.empty() || name == "0") return Format(ic::kAllianceFormat, {Msg(ic::kNoAlliance)});
    return Format(ic::kAllianceFormat, {ServerText(server) + engine::render::EscapeMarkup(name)});
  }
  // The rank the ranking panel keeps for the entry it asked the detail of.
  static int32_t RankingRank() {
    // The local variable has the same name as the namespace. A name before :: is looked up only
    // among namespaces and types, so ranking::PanelRanking still resolves.
    auto* ranking = ui::QoScirptBehaviour::FindHotUpdatePanel(ranking::PanelRanking);
    if (!ranking) return 0;
    Value rank;
    // The rank is asked for by member name. A missing panel, a failed call or a result that isn't
    // a number all give 0.
    if (!ranking->InvokeMember("GetShownRank", {}, rank)) return 0;
    return static_cast<int32_t>(net::DynNetObject::ToInt(rank).value_or(0));
  }
  void ShowViews(bool player, bool lineup, bool ranked) {
    engine::GameObject* root = gameObject();
    Show(root, ic::kPlayerView, player);
    Show(root, ic::kLineupView, lineup);
    Show(root, ic::kRankedView, ranked);
    // The picture has its own active state besides that of the ranked view. It is switched off
    // here and on again by ShowRankedPlayer once a new image has been requested.
    if (auto* picture = TitlePicture(); picture && !ranked) picture->gameObject()->SetActive(false);
  }
  // The ranked view's title picture, found by its widget: a shown image renames its object after the image.
  engine::ui::UITexture* TitlePicture() {
    // Only direct children are searched and the first one with a texture wins, so another texture
    // placed before the title picture in the template would be taken instead.
    if (auto* view = At(gameObject(), ic::kRankedView))
      for (auto* child : view->children())
        if (auto* picture = child->GetComponent<engine::ui::UITexture>()) return picture;
    return nullptr;
  }
  void ShowSide(int32_t camp) {
    const char* side = SideOf(camp);
    // A camp other than 0 or 1 returns before anything is touched, so the sprite and the text
    // always change together or not at all.
    if (!side) return;
    engine::GameObject* root = gameObject();
    if (auto* sprite = Get<engine::ui::UISprite>(root, ic::kSide)) sprite->SetSpriteName(side);
    SetText(root, ic::kSideText, Msg(camp == 1 ? ranking::kWest : ranking::kEast));
  }
  void ShowFigures(int32_t a, int64_t b, int32_t c) {
    engine::GameObject* root = gameObject();
    SetText(root, ic::kFigureA, Format(ic::kPowerFormat, {std::to_string(a)}));
    SetText(root, ic::kFigureB, Format(ic::kIdFormat, {std::to_string(b)}));
    SetText(root, ic::kFigureC, Format(ic::kFigureFormat, {std::to_string(c)}));
  }
  void LoadHead(int32_t head) {
    CallNetwork("LoadPartnerImage",
                {Value(head), Value::Weak(Get<engine::ui::UITexture>(gameObject(), ic::kHead)), Value(0)});
  }
  void ClearGrid() {
    if (auto* grid = At(gameObject(), ic::kGrid)) app::Global::DestroyChildren(grid);
  }
  // The member is the name of the method called on each new cell with its general. Tournament
  // records use "SetData", the other views "MainShortcutButton.SetHeadFromRecord".
  void FillCells(const std::vector<Value>& generals, std::string_view member) {
    auto* grid = At(gameObject(), ic::kGrid);
    if (!grid) return;
    // Emptying the grid first makes a fill a replacement, so repeated calls don't pile up cells.
    app::Global::DestroyChildren(grid);
    for (const Value& general : generals)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(ic::kCell, grid, {0, 0, -5}, {0.8f, 0.8f, 1}))
        cell->MemberCall(std::string(member), std::vector<Value>{general});
    // Asked for once after the loop, when the cells to lay out are all in the grid.
    Reposition(grid);
  }

  // The record last given to the card: a player, an alliance, or a tournament participant around a
  // player. The delayed members and the buttons read it.
  Value record_;
  // Generals that passed the filter in SetLineupFromGroup, kept for Refresh.
  std::vector<Value> kept_;
  // Id used by the friend button and the friend request. It is 0 for an alliance.
  int64_t shownId_ = 0;
  // The mode is 1 only for a tournament participant, whose player lies one level deeper in the
  // record.
  int32_t rank_ = 0, mode_ = 0;
  // True for the tournament and detail line-ups, false for the rank list, alliance and season
  // views. RefreshFriendButton depends on it.
  bool lineupView_ = false;
};

// The tower's recommended line-up: name, level, power, the floor, VIP digits, head and the generals.
class PopupPlayerCard : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = ic::PopupPlayerCard;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    auto* account = protocol::StoredAccount();
    if (!account) return;
    // The floor comes from the player's own account and is kept, because the recommended record
    // isn't asked for it later. Without an entry it is 1, and without a stored account neither the
    // floor nor the request is touched.
    floor_ = account->GetMapInt(rules::account::values, ic::kFloorEntry, 1);
    CallNetwork("SendUndergroundArenaRecommend", {Value(floor_)});
  }
  void SetData(Value recordValue) {
    // The record is stored first because Refresh takes no argument and can also be called by
    // itself to redraw the card.
    record_ = recordValue;
    Refresh();
  }
  void Refresh() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    engine::GameObject* root = gameObject();
    SetText(root, ic::kName, Escaped(*r, ic::nickName));
    SetText(root, ic::kLevel, "LV." + std::to_string(r->GetInt(ic::level, 0)));
    SetText(root, ic::kPower, std::to_string(r->GetInt(ic::power, 0)));
    app::Global::ShowDigitSprites(At(root, ic::kFloor), floor_, 0);
    // VIP: one sprite at x 12 below 10, else the units at x 18 and the tens at x 6.
    const int32_t vip = std::clamp(r->GetInt(ic::cardVip, 0), 0, 99);
    auto* units = At(root, ic::kVipUnits);
    auto* tens = At(root, ic::kVipTens);
    if (units)
      if (auto* s = units->GetComponent<engine::ui::UISprite>()) {
        s->SetSpriteName(std::to_string(vip % 10));
        // Level 7 puts "7" at x 12 and hides the tens; level 15 puts "5" at x 18 and "1" at x 6.
        // The height from the template is kept.
        units->SetLocalPosition({vip < 10 ? 12.0f : 18.0f, units->localPosition().y, -5});
      }
    if (tens) {
      tens->SetActive(vip >= 10);
      if (auto* s = tens->GetComponent<engine::ui::UISprite>()) s->SetSpriteName(std::to_string(vip / 10));
      tens->SetLocalPosition({6, tens->localPosition().y, -5});
    }
    CallNetwork("LoadPartnerImage", {Value(r->GetInt(ic::appearance, 0)),
                                     Value::Weak(Get<engine::ui::UITexture>(root, ic::kHead)), Value(0)});
    auto* grid = At(root, ic::kCardGrid);
    // The lines, digits and head are already set at this point, so a template without the grid
    // loses only the generals.
    if (!grid) return;
    app::Global::DestroyChildren(grid);
    // Four parallel lists: the entry at one index in each describes the same general.
    const auto ids = IntsOf(*r, ic::cardGeneralIds), levels = IntsOf(*r, ic::cardGeneralLevels),
               stars = IntsOf(*r, ic::cardGeneralStars), qualities = IntsOf(*r, ic::cardGeneralQualities);
    // A list shorter than the ids gives 0 for the missing entries instead of reading past its end.
    auto at = [](const std::vector<int64_t>& list, size_t i) { return Value(i < list.size() ? list[i] : 0); };
    // The id list alone sets the number of cells. With three ids and two levels, the third cell
    // gets level 0.
    for (size_t i = 0; i < ids.size(); ++i)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(ic::kCell, grid, {0, 0, -5}, {0.8f, 0.8f, 1}))
        cell->MemberCall("MainShortcutButton.SetHead",
                         std::vector<Value>{Value(ids[i]), at(levels, i), at(stars, i), at(qualities, i), Value(0)});
    Reposition(grid);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t floor() const { return floor_; }

 private:
  Value record_;
  int32_t floor_ = 1;
};

// Binds both cards to the names by which other code reaches them. Delayed calls and MemberCall
// look members up by these strings, so renaming a method here without its callers breaks them at
// run time, not when compiling.
void RegisterInfoCards() {
  using C = PopupInfoCard;
  auto card = engine::binding::ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)));
  // Some names differ from the method behind them: "SetData" runs SetLineupFromGroup, "ShowLineup"
  // runs ShowGroupCells and "ShowDetailCard" runs ShowRankedLineup.
  card.Method("OnPanelInit", &C::OnPanelInit)
      .Method("OnPanelShow", &C::OnPanelShow)
      .Method("OnPanelHide", &C::OnPanelHide)
      .Method("Close", &C::Close)
      .Method("FillRankedLineup", &C::FillRankedLineup)
      .Method("ShowWinnerCard", &C::ShowWinnerCard)
      .Method("ShowRankDetail", &C::ShowRankDetail)
      .Method("SetData", &C::SetLineupFromGroup)
      // The tournaments and the lineup reply call the same members by these names.
      .Method("ShowDetailCard", &C::ShowRankedLineup)
      .Method("ShowLineup", &C::ShowGroupCells)
      .Method("RefreshAddFriendButton", &C::RefreshFriendButton)
      .Method("RankedTitle",
              [](C&, int32_t score) {
                // Returns a list with the title first and the grade second. Callers read it by
                // position, so the order matters. The card itself isn't used.
                const CardTitle t = RankedCardTitle(score);
                Value out = Value::MakeList();
                out.AsList().push_back(Value(t.title));
                out.AsList().push_back(Value(t.grade));
                return out;
              })
      .Method("GetTitleGrade",
              [](C&, int32_t score) {
                // Uses the arena rules instead of RankedCardTitle and returns three numbers in the
                // order title, grade, stars.
                const auto t = rules::arena::RankedTitle(score);
                Value out = Value::MakeList();
                for (int32_t n : {t.title, t.grade, t.stars}) out.AsList().push_back(Value(n));
                return out;
              })
      .Property("record", &C::record)
      .Property("rank", &C::shownRank);
// Registers a method under its plain name and again with the card's prefix: ShowAlly becomes
// "ShowAlly" and "PopupInfoCard.ShowAlly". The # turns the argument into a string, which joins the
// literal beside it.
#define QO_CARD_MEMBER(name) card.Method(#name, &C::name).Method("PopupInfoCard." #name, &C::name)
  QO_CARD_MEMBER(ShowPlayer);
  QO_CARD_MEMBER(ShowAlly);
  QO_CARD_MEMBER(ShowRankedPlayer);
  QO_CARD_MEMBER(ShowRankedLineup);
  QO_CARD_MEMBER(SetLineupFromGroup);
  QO_CARD_MEMBER(ShowGroupCells);
  QO_CARD_MEMBER(Refresh);
  // The plain name registered here is the one ShowRankedPlayer uses for its delayed call.
  QO_CARD_MEMBER(RefreshRanked);
  QO_CARD_MEMBER(RefreshFriendButton);
  QO_CARD_MEMBER(AddFriend);
  QO_CARD_MEMBER(OpenChat);
#undef QO_CARD_MEMBER
  using P = PopupPlayerCard;
  // The prefixed names are written out here, and only for SetData and Refresh. The other members
  // answer to their plain names alone.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("PopupPlayerCard.SetData", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("PopupPlayerCard.Refresh", &P::Refresh)
      .Method("Close", &P::Close)
      .Property("floor", &P::floor);
}

}  // namespace game::social
