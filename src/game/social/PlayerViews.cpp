// Another player seen from outside: the detail popup PanelPlayerDetail, the alliance's view PanelPlayerInfo with
// the leaders' management of members, and the head cell OnePlayerHead that opens the player's card.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/FriendRules.h"
#include "game/rules/GeneralKeys.h"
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
namespace pv = player;
namespace ff = rules::friends::field;

namespace {

// Fills three views of another player from records handed in as values: a detail popup, an
// alliance member view and a small head cell. Each keeps its record, turns it back with AsRecord
// at every use and writes its fields into widgets found by name. Friend requests, position changes
// and image loads leave through CallNetwork, while chat goes through ChatWith. StoredFriend
// decides how both friend buttons look. The management actions work on the member selected in the
// global store, not on the player the panel shows. The registration at the end publishes the
// method names by which delayed calls reach these panels.
net::DynNetObject* StoredFriend(int64_t id) {
  const Value map = ui::GlobalStore().GetObject(protocol::store::FriendMap, Value());
  const Value* r = map.IsMap() ? map.AsMap().Get(id) : nullptr;
  return r ? net::AsRecord(*r) : nullptr;
}
// A player's digits as sprites: the first sprites show the digits in order, the rest are hidden.
void ShowDigits(engine::GameObject* row, const std::string& digits) {
  if (!row) return;
  ui::SpellWithSprites(row, digits, false);
}
// The sprites can spell digits only, so a negative number is shown as "0" and the result is never
// empty.
std::string Digits(int32_t n) {
  return std::to_string(n < 0 ? 0 : n);
}
// The cells of the shown team under `grid`: one general cell per record kept by `keep`.
template <typename Keep>
void FillTeam(engine::GameObject* grid, const Value& teams, Keep keep) {
  if (!grid) return;
  // The old cells go first, so a second fill does not pile up on the first. This happens even when
  // `teams` is not a group, which then leaves the grid empty.
  app::Global::DestroyChildren(grid);
  if (auto* group = net::AsGroup(teams))
    for (const auto& record : group->mDatas)
      if (record && keep(*record))
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(pv::TeamCell, grid, {0, 0, -5}, {0.8f, 0.8f, 1}))
          cell->MemberCall("MainShortcutButton.SetHeadFromRecord", std::vector<Value>{Value(record)});
  // Every cell is created at the same spot (0, 0, -5); the grid has to lay them out afterwards.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}
// Opens the chat on the private channel with the player 0.1 s later (the chat's tabs settle first).
void ChatWith(const Value& player, float z) {
  // An open and active chat is reused where it stands, so `z` matters only when the chat has to be
  // opened here.
  auto* chat = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelChat);
  if (!chat || !chat->gameObject() || !chat->gameObject()->activeInHierarchy())
    chat = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelChat, home::MainLayer(), engine::Vector3{0, 0, z});
  if (chat) chat->MemberCallDelayed("SetPrivateTarget", {Value(kPrivateTab), player, Value(0)}, 0.1f);
}
// The friend button's look: not addable hides it in the detail popup; a known player's button goes dark.
void TintAll(engine::GameObject* root, const engine::render::Color& colour) {
  if (!root) return;
  // This overwrites the colour of labels too, so a caller that wants a readable caption must
  // colour it again afterwards.
  for (auto* widget : root->GetComponentsInChildren<engine::ui::Widget>(true)) widget->SetColor(colour);
}

}  // namespace

// The detail popup of another player.
class PanelPlayerDetail : public ui::PanelBase {
 public:
  // The panel is both registered and closed under this name, so the two cannot drift apart.
  static constexpr std::string_view kClassName = pv::PanelPlayerDetail;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The flag follows the popup's visibility: set here and cleared in OnPanelHide.
  void OnPanelShow() { SetOpenFlag(pv::PlayerDetailOpen, true); }
  void OnPanelHide() { SetOpenFlag(pv::PlayerDetailOpen, false); }
  // Old team cells are removed at once, but the new content is filled by a Refresh with delay 0.
  // That call goes by name, so Refresh must stay registered under exactly that string.
  void SetData(Value player, Value teams) {
    player_ = player;
    teams_ = teams;
    ClearTeam();
    if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0);
  }
  // Refreshes at once and rebuilds the team from the `teams_` already held, so SetPlayer and
  // SetTeams can each replace one half of the data.
  void SetPlayer(Value player) {
    player_ = player;
    Refresh();
  }
  void SetTeams(Value teams) {
    teams_ = teams;
    ClearTeam();
    if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0);
  }
  // Writes the whole popup from `player_` and `teams_`. Without a player record only the friend
  // button is updated (it gets hidden); the other widgets keep what they showed before.
  void Refresh() {
    auto* p = net::AsRecord(player_);
    engine::GameObject* root = gameObject();
    if (!p) {
      RefreshAddFriendButton();
      return;
    }
    if (auto* side = Get<engine::ui::UISprite>(root, "Side"))
      side->SetSpriteName(p->GetInt(pv::detailCamp, 0) != 0 ? "west" : "east");
    // The title is escaped so that markup characters in it show as plain text instead of
    // formatting the label.
    SetText(root, "Title",
            Format(pv::kDetailLevel, {std::to_string(p->GetInt(pv::detailLevel, 0))}) +
                engine::render::EscapeMarkup(p->GetString(pv::detailTitle, "")));
    // FigureB, FigureC and TextB are filled in either mode but shown only when the stored mode is
    // exactly 1.
    const bool extra = ui::GlobalStore().GetInt(pv::PlayerDetailExtraMode, 0) == 1;
    SetText(root, "FigureA", std::to_string(p->GetInt(pv::detailFigureA, 0)));
    SetText(root, "FigureB", std::to_string(p->GetInt(pv::detailFigureB, 0)));
    SetText(root, "FigureC", std::to_string(p->GetInt(pv::detailFigureC, 0)));
    SetText(root, "FigureD", std::to_string(p->GetInt(pv::detailFigureD, 0)));
    SetText(root, "TextA", engine::render::EscapeMarkup(p->GetString(pv::detailTextA, "")));
    SetText(root, "TextB", engine::render::EscapeMarkup(p->GetString(pv::detailTextB, "")));
    for (const char* line : {"FigureB", "FigureC", "TextB"}) Show(root, line, extra);
    CallNetwork("LoadPartnerImage",
                {Value(p->GetInt(pv::detailHead, 0)), Value::Weak(Get<engine::ui::UITexture>(root, "Head")), Value(0)});
    const int64_t id = p->GetInt64(pv::detailUid, 0);
    // No private chat with oneself, nor with ids from kFirstRobotId upwards.
    Show(root, "ChatButton", id != OwnId() && id < pv::kFirstRobotId);
    const std::string vip = Digits(p->GetInt(pv::detailVip, 0));
    if (auto* row = At(root, "VipHolder/Vip")) {
      ShowDigits(row, vip);
      auto* grid = row->GetComponent<engine::ui::UIGrid>();
      // The row's x depends on the cell width and the number of digits: VIP 12 passes 2 digits,
      // VIP 7 passes 1. A row without a grid counts as 16 wide. The row keeps its own y.
      const float cell = grid ? grid->cellWidth() : 16;
      row->SetLocalPosition({VipRowX(cell, static_cast<int32_t>(vip.size())), row->localPosition().y, 0});
      if (grid) grid->repositionNow = true;
    }
    CallNetwork("SetVipBadge", {Value::Weak(Get<engine::ui::UISprite>(root, "Badge")),
                                Value(p->GetInt(pv::detailTitleId, 0)), Value(true)});
    RefreshAddFriendButton();
    // Team records with a general id of 0 or less get no cell.
    FillTeam(At(root, "Teams"), teams_, [](const net::DynNetObject& r) { return r.GetInt(pv::teamPartnerId, 0) > 0; });
  }
  // Hides the button or picks its look. Refresh also calls it when there is no player record; the
  // id is then 0 and `shown` comes out false.
  void RefreshAddFriendButton() {
    auto* p = net::AsRecord(player_);
    auto* button = At(gameObject(), "AddFriendButton");
    if (!button) return;
    const int64_t id = p ? p->GetInt64(pv::detailUid, 0) : 0;
    auto* known = p ? StoredFriend(id) : nullptr;
    // A player in the friend map still gets the button while the stored state is 0, and it is then
    // darkened. With any other state, such as 1, the button is hidden. A player who is not in the
    // map gets it without the dark tint.
    const bool shown =
        p && id != OwnId() && id < pv::kFirstRobotId && (!known || known->GetInt(ff::friendState, 0) == 0);
    button->SetActive(shown);
    if (shown && known) {
      // The order matters: the tint blackens every widget under the button, and the caption is set
      // back to white after it.
      TintAll(button, {0, 0, 0, 1});
      if (auto* label = Get<engine::ui::UILabel>(button, "Label_jiahaoyou")) label->SetColor({1, 1, 1, 1});
    }
  }
  void OnAddFriend() {
    // The request takes a list of ids, so the single player is wrapped in a list of one.
    if (auto* p = net::AsRecord(player_)) CallNetwork("RequestFriendApply", {IdList({p->GetInt64(pv::detailUid, 0)})});
  }
  void OnChat() {
    // The record is copied before Close, so opening the chat does not depend on the popup's own
    // member any more.
    Value player = player_;
    Close();
    ChatWith(player, -1200);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  Value player() const { return player_; }

 private:
  static Value IdList(const std::vector<int64_t>& ids) {
    Value list = Value::MakeList();
    for (int64_t id : ids) list.AsList().push_back(Value(id));
    return list;
  }
  // Empties the grid right away, so the previous player's generals are not left standing until the
  // delayed Refresh runs.
  void ClearTeam() {
    if (auto* grid = At(gameObject(), "Teams")) app::Global::DestroyChildren(grid);
  }
  // Either value may hold no record or group; the code that reads them checks for that each time.
  Value player_, teams_;
};

// The player seen from the alliance's member list, with the leaders' management and the kick.
class PanelPlayerInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = pv::PanelPlayerInfo;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    SetOpenFlag(pv::PlayerInfoOpen, true);
    // The management box starts hidden on every showing, even if it was open when the panel was
    // last closed.
    Show(gameObject(), "Manage", false);
  }
  void OnPanelHide() { SetOpenFlag(pv::PlayerInfoOpen, false); }
  // Fills the panel directly, without a delayed refresh, and uses `teams` only during this call.
  // If `player` is no record, it is still stored but the widgets stay as they were.
  void SetData(Value player, Value teams) {
    player_ = player;
    auto* p = net::AsRecord(player);
    engine::GameObject* root = gameObject();
    if (!p) return;
    if (auto* camp = Get<engine::ui::UISprite>(root, "Camp"))
      camp->SetSpriteName(p->GetInt(pv::camp, 0) < 1 ? "east" : "west");
    ShowDigits(At(root, "Vip"), Digits(p->GetInt(pv::vipLevel, 0)));
    SetText(root, "Name", engine::render::EscapeMarkup(p->GetString(rules::account::nickName, "")));
    SetText(root, "Level", Format(pv::kInfoLevel, {std::to_string(p->GetInt(pv::shownLevel, 0))}));
    SetText(root, "Value", Format(pv::kInfoValue, {std::to_string(p->GetInt(pv::shownValue, 0))}));
    SetText(root, "Power", Format(pv::kInfoPower, {std::to_string(p->GetInt(pv::power, 0))}));
    SetText(root, "Group",
            Format(pv::kInfoGroup, {engine::render::EscapeMarkup(p->GetString(pv::shownGroupName, ""))}));
    CallNetwork("LoadPartnerImage", {Value(p->GetInt(rules::account::headIcon, 0)),
                                     Value::Weak(Get<engine::ui::UITexture>(root, "Head")), Value(0)});
    // The ids of the generals this player has in the shown team. An entry that cannot be read as a
    // number becomes 0, which the filter below rejects.
    std::vector<int64_t> shown;
    const Value ids = p->GetObject(pv::teamIds, Value());
    if (ids.IsList())
      for (const Value& id : ids.AsList()) shown.push_back(net::DynNetObject::ToInt(id).value_or(0));
    // The cells follow the order of the records, not of the id list: ids 5, 0, 9 with records 9,
    // 7, 5 give cells for 9 and 5. Capturing `shown` by reference works because FillTeam uses the
    // filter only while it runs.
    FillTeam(At(root, "Teams"), teams, [&shown](const net::DynNetObject& r) {
      const int64_t id = r.GetInt(pv::teamPartnerId, 0);
      return id > 0 && std::find(shown.begin(), shown.end(), id) != shown.end();
    });
    RefreshAddFriendButton();
  }
  // Unlike in the detail popup, the button is never hidden here. Any entry in the friend map,
  // whatever its state, greys it out and stops presses. Both looks are written in full, so the
  // panel can go from a known player to an unknown one and back.
  void RefreshAddFriendButton() {
    auto* p = net::AsRecord(player_);
    auto* button = At(gameObject(), "AddFriendButton");
    if (!button || !p) return;
    const bool known = StoredFriend(p->GetInt64(pv::uid, 0)) != nullptr;
    if (auto* sprite = button->GetComponent<engine::ui::UISprite>())
      sprite->SetColor(known ? engine::render::Color{0, 0, 0, 1} : engine::render::Color{1, 1, 1, 1});
    if (auto* label = Get<engine::ui::UILabel>(button, "Label_jiahaoyou"))
      label->SetColor(known ? engine::render::Color{0.5f, 0.5f, 0.5f, 1} : Rgb(255, 206, 122));
    // The colours alone would not stop a press; switching off the collider does.
    if (auto* collider = button->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(!known);
  }
  void OnAddFriend() {
    if (auto* p = net::AsRecord(player_)) {
      Value list = Value::MakeList();
      list.AsList().push_back(Value(p->GetInt64(pv::uid, 0)));
      CallNetwork("RequestFriendApply", {list});
    }
  }
  void OnChat() {
    // Without a record there is nobody to talk to, so the panel stays open and no chat appears.
    if (!net::AsRecord(player_)) return;
    Value player = player_;
    Close();
    ChatWith(player, -800);
  }
  void OnManage() {
    // Only a position accepted by Leads opens the box. Appoint still checks each action, because
    // the right to appoint also depends on the target's position and the code.
    if (!Leads(OwnPosition())) return Tip(pv::kNoRight);
    Show(gameObject(), "Manage", true);
  }
  void OnManageClose() { Show(gameObject(), "Manage", false); }
  // The seven position actions: codes 0 (leader) .. 6 (an office).
  void OnMakeLeader() { Appoint(0); }
  void OnMakeSecond() { Appoint(1); }
  void OnMakeRank2() { Appoint(2); }
  void OnMakeRank3() { Appoint(3); }
  void OnMakeRank4() { Appoint(4); }
  void OnMakeRank5() { Appoint(5); }
  void OnMakeOffice() { Appoint(6); }
  // Checks the right to kick and then only opens the confirm box; this method itself sends no
  // request. A refusal is shown as a tip and ends it there.
  void OnKick() {
    auto* target = Target();
    if (!target) return;
    // A record without a position reads as 0, the leader's code, so such a member is judged as the
    // leader would be.
    const int32_t targetPosition = target->GetInt(rules::ally::field::position, 0);
    if (auto refusal = KickRefusal(OwnPosition(), targetPosition); !refusal.empty()) return Tip(refusal);
    if (auto* box =
            ui::QoScirptBehaviour::ShowHotUpdatePanel(pv::AllyConfirm, home::PopLayer(), engine::Vector3{0, 0, -100}))
      box->MemberCall("SetData",
                      std::vector<Value>{Value(Msg(pv::kKickTitle)),
                                         Value(Format(pv::kKickText, {engine::render::EscapeMarkup(target->GetString(
                                                                          rules::ally::field::playerName, "")),
                                                                      PositionName(targetPosition)})),
                                         Value(1)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  Value player() const { return player_; }

 private:
  // The member comes from the store's selection at the moment of the press. It is null when
  // nothing is selected, and both OnKick and Appoint then do nothing.
  static net::DynNetObject* Target() {
    return net::AsRecord(ui::GlobalStore().GetObject(pv::SelectedAllyMember, Value()));
  }
  // Without an own member record, or without a position in it, the rules get kNoPosition. The
  // default must not be 0, since that is the leader's code.
  static int32_t OwnPosition() {
    auto* own = net::AsRecord(ui::GlobalStore().GetObject(pv::MyAllyMember, Value()));
    return own ? own->GetInt(rules::ally::field::position, kNoPosition) : kNoPosition;
  }
  // The text key is the prefix followed by the code, so position 2 looks up the prefix with "2"
  // appended.
  static std::string PositionName(int32_t position) {
    return Msg(std::string(pv::kPositionPrefix) + std::to_string(position));
  }
  // Runs one position action: target, rule check, confirm box, then the request if the player
  // agrees. On a refusal the management box stays open so that another action can be chosen.
  void Appoint(int32_t code) {
    auto* target = Target();
    if (!target) return;
    const int32_t position = target->GetInt(rules::ally::field::position, 0);
    const ManageCheck check = ManageRefusal(OwnPosition(), position, code);
    if (!check.key.empty()) {
      // Some refusals have a placeholder for a position. It gets the name of the member's present
      // position, not of the one being offered.
      if (!check.namesPosition) return Tip(check.key);
      // The tip service is a replaceable callable that may be unset, so it is tested before the
      // call.
      if (auto& tips = home::HomeServices::Instance().tips) tips(Format(check.key, {PositionName(position)}));
      return;
    }
    // The position request of the alliance, once confirmed.
    const int32_t member = target->GetInt(rules::ally::field::memberPlayerId, 0);
    const std::string text = Format(
        pv::kAppointText,
        {engine::render::EscapeMarkup(target->GetString(rules::ally::field::playerName, "")), PositionName(code)});
    // The callback holds the member id and code by value. Choosing another member or closing the
    // panel while the box is open does not change what gets confirmed.
    app::QoMain::ShowConfirmBox(text, core::Callable([member, code](std::span<const Value>) {
                                  CallNetwork("RequestChangeAllyPosition", {Value(member), Value(code)});
                                  return Value();
                                }));
    // Runs as soon as the confirm box has been requested, without waiting for the answer.
    OnManageClose();
  }

  Value player_;
};

// A head cell: VIP digits and the head; a press opens the player's card.
class OnePlayerHead : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = pv::OnePlayerHead;

  // The record is stored before it is checked, since OnClick hands it on as it is.
  void SetData(Value record, Value teams) {
    record_ = record;
    teams_ = teams;
    auto* r = net::AsRecord(record);
    if (!r) return;
    engine::GameObject* root = gameObject();
    // Units first, then the tens: the cell reads its two sprites right to left.
    const int32_t vip = std::max(0, r->GetInt(pv::headVip, 0));
    // VIP 7 gives "7" and VIP 12 gives "21". Above 9 exactly two characters are built, one for
    // each sprite.
    ShowDigits(At(root, "Vip"), vip < 10 ? Digits(vip) : std::string{char('0' + vip % 10), char('0' + vip / 10 % 10)});
    CallNetwork("LoadPartnerImage", {Value(r->GetInt(pv::headCellIcon, 0)),
                                     Value::Weak(Get<engine::ui::UITexture>(root, "Head")), Value(0)});
  }
  void OnClick() {
    // The card gets the stored record directly, so no detail request is sent for it from here.
    if (auto* card =
            ui::QoScirptBehaviour::ShowHotUpdatePanel(pv::PopupInfoCard, home::PopLayer(), engine::Vector3{0, 0, -150}))
      card->MemberCall("ShowRankedPlayer", std::vector<Value>{record_, Value(0)});
  }

 private:
  Value record_, teams_;
};

// Must run before any of these panels is opened or called by name. The strings are the interface:
// renaming one breaks callers that the compiler cannot check.
void RegisterPlayerPanels() {
  using D = PanelPlayerDetail;
  auto detail = engine::binding::ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)));
  // Refresh has to be in this list because SetData and SetTeams reach it through a delayed call by
  // name.
  detail.Method("OnPanelInit", &D::OnPanelInit)
      .Method("OnPanelShow", &D::OnPanelShow)
      .Method("OnPanelHide", &D::OnPanelHide)
      .Method("Refresh", &D::Refresh)
      .Method("Close", &D::Close)
      .Property("player", &D::player);
// Binds each method twice, under its plain name and under the name with the class in front, so
// both ways of calling reach the same code.
#define QO_DETAIL_MEMBER(name) detail.Method(#name, &D::name).Method("PanelPlayerDetail." #name, &D::name)
  QO_DETAIL_MEMBER(SetData);
  QO_DETAIL_MEMBER(SetPlayer);
  QO_DETAIL_MEMBER(SetTeams);
  QO_DETAIL_MEMBER(OnAddFriend);
  QO_DETAIL_MEMBER(OnChat);
  QO_DETAIL_MEMBER(RefreshAddFriendButton);
#undef QO_DETAIL_MEMBER
  using I = PanelPlayerInfo;
  auto info = engine::binding::ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)));
  // SetDataInAlliance is a further name for SetData; all its names fill the panel in the same way.
  info.Method("OnPanelInit", &I::OnPanelInit)
      .Method("OnPanelShow", &I::OnPanelShow)
      .Method("OnPanelHide", &I::OnPanelHide)
      .Method("Close", &I::Close)
      .Method("SetDataInAlliance", &I::SetData)
      .Property("player", &I::player);
#define QO_INFO_MEMBER(name) info.Method(#name, &I::name).Method("PanelPlayerInfo." #name, &I::name)
  QO_INFO_MEMBER(SetData);
  QO_INFO_MEMBER(OnAddFriend);
  QO_INFO_MEMBER(OnChat);
  QO_INFO_MEMBER(OnManage);
  QO_INFO_MEMBER(OnManageClose);
  QO_INFO_MEMBER(OnMakeLeader);
  QO_INFO_MEMBER(OnMakeSecond);
  QO_INFO_MEMBER(OnMakeRank2);
  QO_INFO_MEMBER(OnMakeRank3);
  QO_INFO_MEMBER(OnMakeRank4);
  QO_INFO_MEMBER(OnMakeRank5);
  QO_INFO_MEMBER(OnMakeOffice);
  QO_INFO_MEMBER(OnKick);
  QO_INFO_MEMBER(RefreshAddFriendButton);
#undef QO_INFO_MEMBER
  using H = OnePlayerHead;
  // The click is bound as OnPanelClick and, with the class in front, as OnePlayerHead.OnClick;
  // there is no plain OnClick.
  engine::binding::ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("SetData", &H::SetData)
      .Method("OnePlayerHead.SetData", &H::SetData)
      .Method("OnPanelClick", &H::OnClick)
      .Method("OnePlayerHead.OnClick", &H::OnClick);
}

}  // namespace game::social
