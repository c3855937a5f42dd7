// The ranked season: PanelRankedSeason (the top ten, the own title, the season's end and the buttons that fight, read
// the logs and claim last season's reward), the rows OneRankedTitle (a top-ten entry with its card),
// OneRankedTitleReward (a rank with its season rewards) and OneRankedHistory (one fight of the logs), and the logs'
// popup.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/pvp/RowListPopup.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;
namespace arena = rules::arena;
namespace acc = rules::account;

namespace {

// Object names inside a row. The title row and the reward row share several of them, such as
// Badge, Name and TitleText, so a change here touches both layouts.
constexpr std::string_view kBadge = "Badge", kTitle = "Title", kTitleText = "TitleText", kName = "Name",
                           kLevel = "Level", kServer = "Server", kStars = "Stars", kVipGrid = "Vip", kHead = "Head",
                           kRankText = "RankText", kCells = "Cells";
// Paths inside the season panel: the two lists, the season's end and the block with the player's
// own standing.
constexpr std::string_view kTopGrid = "Top/View/Grid", kRewardGrid = "Rewards/View/Grid", kSeasonEnd = "SeasonEnd",
                           kOwnTitle = "Own/TitleText", kOwnPicture = "Own/Title", kOwnPoints = "Own/Points";

// The title rule's three numbers as a script list: title, grade, stars.
Value TitleGradeValue(int32_t points) {
  // Scripts read the result by position, so the order title, grade, stars must not change.
  const auto t = arena::RankedTitle(points);
  Value list = Value::MakeList();
  for (int32_t n : {t.title, t.grade, t.stars}) list.AsList().push_back(Value(n));
  return list;
}

// Ranked points sit inside the record's values map, not in a field of their own, and count as 0
// when absent. The same lookup serves the top-ten records and the stored account.
int32_t Points(const net::DynNetObject& record) {
  return record.GetMapInt(acc::values, arena::kRankedPoints, 0);
}

// Picks the sprite by title number, so title 3 uses "title3". A missing sprite is skipped.
void ShowTitlePicture(const PanelWidgets& w, std::string_view path, int32_t title) {
  auto* sprite = w.Get<engine::ui::UISprite>(path);
  if (!sprite) return;
  sprite->SetSpriteName("title" + std::to_string(title));
  // This comes after the sprite name, because the size is taken from the new picture, and before
  // the halving below, which starts from the scale the object has afterwards.
  sprite->MakePixelPerfect();
  if (auto* o = sprite->gameObject()) {
    // Width and height are halved relative to the current scale, while z is left alone.
    const auto scale = o->localScale();
    o->SetLocalScale(engine::Vector3{scale.x * 0.5f, scale.y * 0.5f, scale.z});
  }
}

// The VIP level in the digit sprites of a grid, the unused ones hidden.
void ShowVipDigits(const PanelWidgets& w, std::string_view path, int32_t vip) {
  auto* grid = w.At(path);
  if (!grid) return;
  // A negative level is drawn as 0, so no minus sign ever reaches the digit sprites. Level 12
  // becomes the two characters 1 and 2.
  const std::string digits = std::to_string(std::max(0, vip));
  ui::SpellWithSprites(grid, digits, true);
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}

}  // namespace

// Joins the title's name and its grade, both found by adding a number to a message key. With title
// 3 and grade 2, the name key ends in 3 and the numeral key in 2.
std::string RankedTitleText(int32_t points) {
  const auto t = arena::RankedTitle(points);
  auto& g = ui::GlobalStore();
  std::string text = g.GetMsg(std::string(msg::MSG_PAIWEISAI_TITLE_NAME) + std::to_string(t.title));
  // Titles from 8 upward have no grade, so only the name is shown for them.
  if (t.title < 8) text += g.GetMsg(std::string(msg::MSG_PAIWEISAI_TITLE_ROMAN) + std::to_string(t.grade));
  return text;
}

// A top-ten entry: badge, title, name, level, server, stars, VIP digits and head; a tap shows the player's card.
class OneRankedTitle : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRankedTitle";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value recordValue, int32_t rankValue) {
    // Both values are stored before the record is checked, because ShowPlayerCard passes them on
    // later when the row is tapped.
    record = recordValue;
    rank = rankValue;
    auto* r = net::AsRecord(record);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    // Ranks 1 to 3 have a badge sprite named after the rank; from rank 4 on the badge is hidden.
    w.Show(kBadge, rank < 4);
    if (rank < 4) w.SpriteName(kBadge, std::to_string(rank));
    // One points value drives the title text, the star count and the title picture, so the three
    // agree.
    const auto t = arena::RankedTitle(Points(*r));
    w.Text(kTitleText, RankedTitleText(Points(*r)));
    w.Text(kName, EscapeTags(r->GetString("nickName", "")));
    w.Text(kLevel, "Lv." + std::to_string(r->GetInt("LV", 0)));
    // The server number is set into a localized pattern instead of being joined on, so each
    // language can place it where it belongs.
    w.Text(kServer, protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_ARENA_SERVER),
                                        std::vector<std::string>{std::to_string(r->GetInt("serverNumber", 0))}));
    w.Text(kStars, "x" + std::to_string(t.stars));
    ShowTitlePicture(w, kTitle, t.title);
    ShowVipDigits(w, kVipGrid, r->GetInt("vip", 0));
    // The head picture is requested through the network side, and the texture goes along as a weak
    // value, so the request does not own it.
    CallNetwork("LoadPartnerImage",
                {Value(r->GetInt("headIcon", 0)), Value::Weak(w.Get<engine::ui::UITexture>(kHead)), Value(0)});
  }
  // Opens the card on the pop-up layer and hands it the record and rank kept by SetData. If the
  // card can't be opened, nothing happens.
  void ShowPlayerCard() {
    if (auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel(protocol::panel::PopupInfoCard, home::PopLayer(),
                                                               engine::Vector3{0, 0, -150}))
      card->MemberCall("ShowRankedPlayer", std::vector<Value>{record, Value(rank)});
  }

  // Holds what SetData was given, even if that is no record; in that case the row's texts stay
  // undrawn.
  Value record;
  int32_t rank = 0;
};

// A rank of the season's ranking with the rewards that rank brings at the season's end.
class OneRankedTitleReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRankedTitleReward";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The rank comes from the caller and not from the record, so badge, rank text and rewards are
  // drawn even when the record can't be read. The name is then empty and the title is the one for
  // 0 points.
  void SetData(Value recordValue, int32_t rank) {
    const PanelWidgets w{gameObject()};
    // Badge and rank text exclude each other: rank 3 shows the badge "3", rank 4 shows the text
    // "4".
    w.Show(kBadge, rank < 4);
    w.Show(kRankText, rank >= 4);
    if (rank < 4)
      w.SpriteName(kBadge, std::to_string(rank));
    else
      w.Text(kRankText, std::to_string(rank));
    auto* r = net::AsRecord(recordValue);
    w.Text(kName, r ? EscapeTags(r->GetString("nickName", "")) : std::string());
    ShowRankRewards(rank);
    const int32_t points = r ? Points(*r) : 0;
    // The title name is followed by the star count in its own localized pattern, both worked out
    // from the same points.
    w.Text(kTitleText,
           RankedTitleText(points) +
               protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_PAIWEISAI_STARS),
                                   std::vector<std::string>{std::to_string(arena::RankedTitle(points).stars)}));
  }
  // Adds one item cell for each reward of this rank. The cells go behind what the grid already
  // holds, as nothing is cleared here.
  void ShowRankRewards(int32_t rank) {
    auto* grid = PanelWidgets{gameObject()}.At(kCells);
    if (!grid) return;
    auto& g = ui::GlobalStore();
    // The rank itself is the row key of the table, so rank 5 reads row "5". Ids and counts are two
    // columns whose entries belong together by position.
    auto ids = g.GetCsvIntList(key::ST_PaiWeiSai, std::to_string(rank), "itemIds");
    auto counts = g.GetCsvIntList(key::ST_PaiWeiSai, std::to_string(rank), "itemCounts");
    // An absent row, an empty list or columns of different length show no rewards at all, since a
    // partial pairing could put a wrong count on an item.
    if (!ids || !counts || ids.value().empty() || ids.value().size() != counts.value().size()) return;
    for (size_t i = 0; i < ids.value().size(); ++i)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid))
        cell->MemberCall("SetData", std::vector<Value>{Value(ids.value()[i]), Value(counts.value()[i]), Value(0)});
  }
};

// One fight of the logs: who beat whom and how long ago.
class OneRankedHistory : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRankedHistory";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Fills the row from the record and the stored account: the record names only the opponent, so
  // the player's own name has to come from the account.
  void SetData(Value recordValue) {
    auto* r = net::AsRecord(recordValue);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    // The time is read as 64 bits. An absent or unreadable CreateTime counts as 0.
    const Value* created = r->Find("CreateTime");
    const int64_t when = created ? created->ToInt64().value_or(0) : 0;
    // The absolute value keeps the age from going negative when the record's time lies slightly
    // ahead of the local clock.
    const int64_t ago = std::llabs(net::DynNetObject::Now() - when);
    w.Text(kTitleText, TimeAgoText(ago));
    auto* account = protocol::StoredAccount();
    const std::string own = account ? account->GetString(acc::nickName, "") : std::string();
    // A result of 1 is a win and any other number a loss. Both messages get the player's name
    // first and the opponent's second; the pattern decides who is said to have beaten whom.
    w.Text(kName, protocol::FormatMsg(
                      ui::GlobalStore().GetMsg(r->GetInt("result", 0) == 1 ? msg::MSG_PAIWEISAI_LOG_WON
                                                                           : msg::MSG_PAIWEISAI_LOG_LOST),
                      std::vector<std::string>{EscapeTags(own), EscapeTags(r->GetString("opponentName", ""))}));
    if (auto* o = gameObject()) o->SetName("OnePaiWeiSaiHistory" + std::to_string(ago));
  }
};

// Gives the RowListPopup template its two names. kRow has to equal the class name of
// OneRankedHistory, because rows are made by name.
struct RankedHistoryNames {
  static constexpr std::string_view kClassName = "PanelRankedHistory", kRow = "OneRankedHistory";
};

// The season's panel: the top ten as title rows and as reward rows, the own title, the season's end.
class PanelRankedSeason : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelRankedSeason";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The main layer is hidden while this panel is up, and OnPanelHide brings it back; the two must
  // stay a pair.
  void OnPanelShow() { ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main); }
  void OnPanelHide() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }
  // Rebuilds both lists from the group and then redraws the player's own part through Refresh. It
  // can be called again at any time, since both grids are emptied first.
  void SetData(Value group, int32_t end) {
    seasonEnd = end;
    const PanelWidgets w{gameObject()};
    auto* top = w.At(kTopGrid);
    auto* rewards = w.At(kRewardGrid);
    if (top) app::Global::DestroyChildren(top);
    if (rewards) app::Global::DestroyChildren(rewards);
    // A value that is no group counts as zero entries: the lists stay empty, but the own title and
    // the countdown are still drawn.
    auto* records = net::AsGroup(group);
    const int32_t count = records ? records->Count() : 0;
    // A single pass fills both lists, and a missing grid doesn't hold up the other one. The rank
    // is the position plus one, so the group must already be sorted with the best player first.
    for (int32_t i = 0; i < count; ++i) {
      const Value record(records->GetChild(i));
      if (top)
        if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneRankedTitle, top))
          row->MemberCall("SetData", std::vector<Value>{record, Value(i + 1)});
      if (rewards)
        if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneRankedTitleReward, rewards))
          row->MemberCall("SetData", std::vector<Value>{record, Value(i + 1)});
    }
    // The layout is requested once for each grid, after its last row has been added.
    for (auto* grid : {top, rewards})
      if (grid)
        if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    topCount = count;
    Refresh();
  }
  // Draws the own standing from the stored account, independent of the top ten. With no account
  // the title for 0 points appears.
  void Refresh() {
    const PanelWidgets w{gameObject()};
    auto* account = protocol::StoredAccount();
    const int32_t points = account ? Points(*account) : 0;
    w.Text(kOwnTitle, RankedTitleText(points));
    w.Text(kOwnPoints, protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_PAIWEISAI_STARS),
                                           std::vector<std::string>{std::to_string(arena::RankedTitle(points).stars)}));
    ShowTitlePicture(w, kOwnPicture, arena::RankedTitle(points).title);
    // Draws the countdown right away, so the label does not wait for the next tick.
    OnPanelTick();
  }
  void OnPanelTick() {
    // Once the season is over the rest stays at 0 instead of turning negative.
    const int64_t left = std::max<int64_t>(0, seasonEnd - net::DynNetObject::Now());
    // The rest is split into whole days and a clock time: 200000 seconds are 2 days and 27200
    // seconds, which is 7 hours, 33 minutes and 20 seconds. The remainder is below 86400, so the
    // cast to 32 bits can't overflow.
    PanelWidgets{gameObject()}.Text(
        kSeasonEnd,
        protocol::FormatMsg(ui::GlobalStore().GetMsg(msg::MSG_PAIWEISAI_SEASON_END),
                            std::vector<std::string>{std::to_string(left / 86400),
                                                     app::Global::FormatHms(static_cast<int32_t>(left % 86400))}));
  }
  // The three buttons only send their request; none of them changes the panel itself.
  void OnFightClicked() { CallNetwork("RequestRankedCommand3223", {}); }
  void OnLogsClicked() { CallNetwork("RequestRankedLogs", {}); }
  void OnSeasonRewardClicked() { CallNetwork("RequestRankedCommand3227", {}); }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The city panel, if there is one, is told by class name which panel has closed.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

  // A point in time in seconds, on the same clock as DynNetObject::Now, since OnPanelTick
  // subtracts one from the other.
  int32_t seasonEnd = 0;
  int32_t topCount = 0;
};

// Binds the panel, its three kinds of rows and the logs' popup. SetData creates the rows and calls
// them by name, so the strings here and in those calls belong together.
void RegisterRankedPanels() {
  using S = PanelRankedSeason;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("OnPanelHide", &S::OnPanelHide)
      .Method("OnPanelTick", &S::OnPanelTick)
      .Method("SetData", &S::SetData)
      .Method("Refresh", &S::Refresh)
      .Method("OnFightClicked", &S::OnFightClicked)
      .Method("OnLogsClicked", &S::OnLogsClicked)
      .Method("OnSeasonRewardClicked", &S::OnSeasonRewardClicked)
      .Method("Close", &S::Close)
      .Property("seasonEnd", &S::seasonEnd)
      .Property("topCount", &S::topCount);
  using T = OneRankedTitle;
  // GetTitleGrade is offered on each row type but uses nothing of the row: it only passes the
  // points to the title rule.
  engine::binding::ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("SetData", &T::SetData)
      .Method("ShowPlayerCard", &T::ShowPlayerCard)
      .Method("GetTitleGrade", [](T&, int32_t points) { return TitleGradeValue(points); })
      .Property("rank", &T::rank);
  using R = OneRankedTitleReward;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("ShowRankRewards", &R::ShowRankRewards)
      .Method("GetTitleGrade", [](R&, int32_t points) { return TitleGradeValue(points); });
  using H = OneRankedHistory;
  engine::binding::ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("OnPanelInit", &H::OnPanelInit)
      .Method("SetData", &H::SetData)
      .Method("GetTitleGrade", [](H&, int32_t points) { return TitleGradeValue(points); });
  // The popup's class comes from the template, so it registers itself instead of being bound here.
  RowListPopup<RankedHistoryNames>::Register();
}

}  // namespace game::pvp
