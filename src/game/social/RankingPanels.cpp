// The rankings: PanelRanking (tabs by type, the first-placed header, one row a frame up to 2000 behind a load-more
// row, the player's own row), its list row OneRankInfo and the simple row OneRankRow.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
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
#include "ui/QoUIManager.h"

namespace game::social {

using core::Value;
namespace rk = ranking;

namespace {

// Shows ranking lists that arrive page by page. A tab press sends a request; FillRanking takes the
// reply, clears the old rows if the type changed and queues the entries by rank. PlaceNextRow then
// makes one row per call and schedules itself again until the queue is empty, and may end with a
// load-more row whose press asks for more entries. Each row gets its column texts from
// RankColumnsFor, which depends only on the type and the entry's values. Panel and rows call each
// other by registered names, so those strings must match the methods.
int64_t OwnAllyId() {
  auto* a = protocol::StoredAccount();
  return a ? a->GetInt64(rk::allyId, 0) : 0;
}
// These types get the alliance heading, the alliance name on the name line and an alliance flag as
// the first-placed picture.
bool AllianceType(int32_t type) {
  return type == 5 || type == 12 || type == 255;
}
// The types whose name line is the alliance's: the alliance rankings and the country war's two.
bool AllianceNameLine(int32_t type) {
  // Types 15 and 16 share only the name line with the alliance rankings; their heading and
  // first-placed picture are still a player's.
  return AllianceType(type) || type == 15 || type == 16;
}
// The server prefix is our own text and stays as it is; the name after it is escaped so that
// markup in it is shown literally.
std::string ServerName(const net::DynNetObject& r, std::string_view field) {
  return Format(rk::kServerPrefix, {std::to_string(r.GetInt(rk::serverNo, 0))}) +
         engine::render::EscapeMarkup(r.GetString(field, ""));
}
// An entry's name line by its type; a camp ranking's player without an alliance shows the no-alliance text.
std::string NameLine(const net::DynNetObject& r, int32_t type) {
  if (!AllianceNameLine(type)) return ServerName(r, rk::playerName);
  // Only types 15 and 16 can get here with the no-alliance text, because the alliance rankings are
  // excluded by the first test.
  if (!AllianceType(type) && r.GetString(rk::allyName, "").empty())
    return Format(rk::kServerPrefix, {std::to_string(r.GetInt(rk::serverNo, 0))}) + Msg(rk::kNoAlly);
  return ServerName(r, rk::allyName);
}
void SetSprite(engine::GameObject* root, std::string_view path, std::string name) {
  if (auto* s = Get<engine::ui::UISprite>(root, path)) s->SetSpriteName(std::move(name));
}
// The entries of a reply's value: a group, or a list of records or of tables (made records).
std::vector<Value> RecordsOf(const Value& value) {
  // FillRanking derives ranks from positions in this list. Empty records, and entries that are
  // neither record nor table, are dropped, so the entries after them move up by one.
  std::vector<Value> out;
  if (auto* group = net::AsGroup(value)) {
    for (const auto& record : group->mDatas)
      if (record) out.emplace_back(record);
  } else if (value.IsList()) {
    for (const Value& entry : value.AsList()) {
      if (net::AsRecord(entry)) {
        out.push_back(entry);
      } else if (entry.IsMap()) {
        // If MergeOrCreate returns nothing, a new record is built from the table, so the entry
        // keeps its place in the list.
        auto record = net::DynNetObject::MergeOrCreate(entry);
        out.emplace_back(record ? record : core::MakeRef<net::DynNetObject>(entry));
      }
    }
  }
  return out;
}
// The open country-war field's base record of a side (1 west, else east); none while the field is closed.
net::DynNetObject* SideBase(int32_t side) {
  // A null result leaves the entry's side values at their initial state in SetRankEntry, so the
  // war types depend on the field being open.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(rk::PanelCountryWarField)) return nullptr;
  auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(rk::PanelCountryWarField);
  if (!field) return nullptr;
  return net::AsRecord(field->GetObject(std::string(side == 1 ? rk::westBaseRecord : rk::eastBaseRecord)));
}
void Digits(engine::GameObject* row, int32_t value) {
  if (!row) return;
  // Negative values show as 0, since the sprites have no minus sign.
  const std::string digits = std::to_string(std::max(0, value));
  ui::SpellWithSprites(row, digits, false);
}

}  // namespace

// Computes rankValue / base * factor * 10 and cuts off the fraction: 50 of 200 with factor 3 is
// 7.5 and gives 7. The division is done in double, because 50 / 200 in integers would already be
// 0. A base of 0 or less gives 0 instead of a division by zero.
int64_t CountryWarShare(int64_t rankValue, int64_t base, int64_t factor) {
  if (base <= 0) return 0;
  return static_cast<int64_t>(static_cast<double>(rankValue) / static_cast<double>(base) * static_cast<double>(factor) *
                              10);
}

// Works out the third and fourth column without touching any widget. The names are returned raw;
// SetRankEntry escapes them. The last value is true for the three alliance types only.
RankColumns RankColumnsFor(int32_t type, const RankEntry& e) {
  const std::string level = std::to_string(e.level), figure = std::to_string(e.figure);
  switch (type) {
    case 3:
      // The rank value is cut down to its part above 100000: 1234567 shows 12.
      return {std::to_string(e.rankValue / 100000), figure, false};
    case 4:
      // No text in the third column: for this type SetRankEntry shows the general's head in the
      // row.
      return {"", figure, false};
    case 6:
      return {e.allyName, std::to_string(e.arenaValue), false};
    case 7:
      return {level, std::to_string(e.rankValue), false};
    case 8:
    case 9:
    case 10:
    case 11:
      // One number carries two values. 1204500 / 100000 gives 12 for the text key, and the
      // remainder 4500 / 100 gives "45%".
      return {Msg(std::string(rk::kChallengePrefix) + std::to_string(e.rankValue / 100000)),
              std::to_string((e.rankValue % 100000) / 100) + "%", false};
    case 5:
      return {e.playerName, figure, true};
    case 12:
    case 255:
      return {e.playerName, std::to_string(e.rankValue), true};
    case 15:
    case 16:
      // Without side values from the open war field this depends on the entry's initial base; a
      // base of 0 shows "0".
      return {e.playerName, std::to_string(CountryWarShare(e.rankValue, e.sideBase, e.sideFactor)), false};
    case 22:
      // The figure is shown in whole millions: 23500000 becomes 23.
      return {"Lv." + level, std::to_string(e.figure / 1000000), false};
    default:
      return {level, figure, false};
  }
}

// One entry of the list (or its load-more row): rank, side, name, the type's two columns, badge and tip.
class OneRankInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = rk::OneRankInfo;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Fills the row and remembers what a later press needs: type, record and rank. It also ends the
  // load-more state. If `record` is no record, nothing changes, not even that state.
  void SetRankEntry(int32_t type, Value record, bool own, int32_t rank) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    type_ = type;
    record_ = record;
    rank_ = rank;
    more_ = false;
    engine::GameObject* root = gameObject();
    // Type and rank are packed into the object's name: type 5, rank 12 ends in 500012. The names
    // stay distinct as long as ranks are below 100000.
    root->SetName(std::string(kClassName) + std::to_string(type * 100000 + rank));
    Show(root, "LoadMore", false);
    Show(root, "Content", true);
    Show(root, "Content/Own", own);
    // The type test comes first, so an entry of type 5 shows no badge whatever its level says. For
    // the others the badge starts at level 20.
    const bool badge = type != 5 && r->GetInt(rk::badgeLevel, 0) >= 20;
    Show(root, "Content/Badge", badge);
    if (badge) SetSprite(root, "Content/Badge", "vip" + std::to_string(r->GetInt(rk::vipBadge, 0)));
    // The values are given by position, so their order must match the fields of RankEntry. The
    // side values are not listed and are filled below for types 15 and 16.
    RankEntry e{r->GetInt(rk::level, 0),      r->GetInt(rk::figure, 0),         r->GetInt64(rk::rankValue, 0),
                r->GetInt(rk::arenaValue, 0), r->GetString(rk::playerName, ""), r->GetString(rk::allyName, "")};
    if (type == 15 || type == 16)
      if (auto* base = SideBase(r->GetInt(rk::side, 0))) {
        e.sideBase = base->GetInt64(rk::baseValueMax, 0);
        e.sideFactor = base->GetInt64(rk::baseValueUnit, 0);
      }
    const RankColumns columns = RankColumnsFor(type, e);
    SetText(root, "Content/Name", NameLine(*r, type));
    // The third column can hold a player's or an alliance's name and is therefore escaped. The
    // fourth holds only numbers, or a number with a percent sign.
    SetText(root, "Content/Col3", engine::render::EscapeMarkup(columns.third));
    SetText(root, "Content/Col4", columns.fourth);
    // Passing null for the other types hides the head, which matters when a row is filled again
    // with another type.
    ShowGeneral(type == 4 ? r : nullptr);
    const bool west = r->GetInt(rk::side, 0) == 1;
    SetSprite(root, "Content/Side", west ? "west" : "east");
    SetText(root, "Content/SideText", Msg(west ? rk::kWest : rk::kEast));
    ShowRank(rank);
    // Only a title has a tip (there is no text for none).
    const int64_t title = r->GetInt64(rk::titleValue, 0) / 100000000;
    // The title is the part above 100000000: 300000005 gives 3 and looks up the prefix with "3". A
    // smaller value gives 0, and the empty text clears any tip left from an earlier fill.
    SetText(root, "Content/Tip", title > 0 ? Msg(std::string(rk::kTipPrefix) + std::to_string(title)) : std::string());
  }
  // Used for the player's own row when the reply has no usable entry for it. The row is reused
  // between lists, so the general's head, the rank number and the badge of an earlier entry have
  // to be hidden here.
  void ShowUnranked() {
    engine::GameObject* root = gameObject();
    more_ = false;
    ShowGeneral(nullptr);
    Show(root, "LoadMore", false);
    Show(root, "Content", true);
    Show(root, "Content/RankNumber", false);
    Show(root, "Content/Badge", false);
    SetText(root, "Content/Name", Msg(rk::kNotRanked));
    SetText(root, "Content/Col3", "");
    SetText(root, "Content/Col4", Msg(rk::kNotRanked));
    // "0" is the same picture that ShowRank uses for ranks outside the list.
    PlaceRankPicture("0");
  }
  // Turns a fresh row into the load-more row. The type is kept because the press sends it with the
  // request.
  void SetAsMoreRow(int32_t type) {
    type_ = type;
    more_ = true;
    Show(gameObject(), "Content", false);
    Show(gameObject(), "LoadMore", true);
    SetText(gameObject(), "LoadMore/Text", Msg(rk::kLoadMore));
  }
  // A press does one of three things: the load-more row asks for more entries, a type 5 entry
  // opens the alliance card from its own record, and another entry asks the server for the
  // player's details.
  void OnPanelClick() {
    ShowPressed();
    if (more_) {
      more_ = false;  // asks once; the row then waits to be replaced by the page
      // The second argument is 0 here, while a tab press sends 1.
      CallNetwork("SendRankListRequest", {Value(type_), Value(0)});
      return;
    }
    auto* r = net::AsRecord(record_);
    if (!r) return;
    // Only type 5 opens the alliance card; types 12 and 255 go on to the player request below.
    if (type_ == 5) {
      if (auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel(rk::PopupInfoCard, home::PopLayer()))
        card->MemberCall("ShowAlly", std::vector<Value>{record_, Value(rank_)});
      return;
    }
    // A press on the player's own entry shows the pressed look but requests nothing.
    if (r->GetInt64(rk::playerId, 0) == OwnId()) return;
    // The card that the detail's reply opens shows the rank of the entry asked for.
    if (auto* ranking = ui::QoScirptBehaviour::FindHotUpdatePanel(rk::PanelRanking))
      ranking->MemberCall("KeepShownRank", std::vector<Value>{Value(rank_)});
    // Sent after the rank has been stored, so that the rank is already in place when the reply is
    // handled.
    CallNetwork("RequestPlayerDetail", {Value(r->GetInt64(rk::playerId, 0))});
  }
  void ShowPressed() {
    Show(gameObject(), "Pressed", true);
    // The highlight goes out after one second through a call by name, so HidePressed must stay
    // registered even though nothing calls it directly.
    if (auto* b = dsb()) b->MemberCallDelayed("HidePressed", {}, 1.0f);
  }
  void HidePressed() { Show(gameObject(), "Pressed", false); }
  // The player's line-up: the summed "speed" of its generals, and its general of the highest arena value (power)
  // with that general's level, stars, grade and quality (the value / 10000).
  void ScanLineupGenerals() {
    // The results are cleared first; without an account or a line-up the getters then return 0 and
    // not the values of an earlier scan.
    lineup_ = decltype(lineup_){};
    auto* a = protocol::StoredAccount();
    if (!a) return;
    const Value generals = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    // Starting at -1 lets a general with power 0 still be chosen.
    int64_t bestValue = -1;
    for (int64_t id : IntValues(a->GetObject(rules::account::lineup, Value()))) {
      // The speed is added before the general's record is looked up, so a general without a record
      // in the map still counts towards the sum.
      lineup_.speed += ui::GlobalStore().GetCsvInt(rk::ST_Char, std::to_string(id), "speed").value_or(0);
      const Value* g = generals.IsMap() ? generals.AsMap().Get(id) : nullptr;
      auto* r = g ? net::AsRecord(*g) : nullptr;
      // On equal power the earlier general in the line-up stays. With 52000, 81000 and 81000 the
      // second one wins.
      if (!r || r->GetInt64(rules::general::power, 0) <= bestValue) continue;
      bestValue = r->GetInt64(rules::general::power, 0);
      lineup_.general = static_cast<int32_t>(id);
      lineup_.level = r->GetInt(rules::general::level, 0);
      // Stars are stored times 10000: 50000 means 5. Quality below is cut the same way from the
      // power, so 81000 gives 8.
      lineup_.star = r->GetInt(rules::general::starValue, 0) / 10000;
      lineup_.grade = r->GetInt(rules::general::shengPin, 0);
      lineup_.quality = static_cast<int32_t>(bestValue / 10000);
    }
  }
  bool isMoreRow() const { return more_; }
  Value record() const { return record_; }
  int32_t lineupSpeed() const { return lineup_.speed; }
  int32_t bestGeneral() const { return lineup_.general; }
  int32_t bestLevel() const { return lineup_.level; }
  int32_t bestStar() const { return lineup_.star; }
  int32_t bestGrade() const { return lineup_.grade; }
  int32_t bestQuality() const { return lineup_.quality; }

 private:
  // Ranks 1 to 3 show a picture named after the rank, ranks from 4 to kMaxRows show the number,
  // and ranks of 0 or less or above kMaxRows show the picture "0".
  void ShowRank(int32_t rank) {
    engine::GameObject* root = gameObject();
    const bool picture = rank <= 3 || rank > rk::kMaxRows;
    Show(root, "Content/RankNumber", !picture);
    Show(root, "Content/RankPicture", picture);
    if (picture) {
      const std::string name = rank > rk::kMaxRows ? "0" : std::to_string(std::max(0, rank));
      // Only the "0" picture is moved and resized. The pictures for 1 to 3 keep the position and
      // size the row already has.
      if (rank <= 0 || rank > rk::kMaxRows)
        PlaceRankPicture(name);
      else
        SetSprite(root, "Content/RankPicture", name);
      if (rank == 1) SetSprite(root, "Bg", "ban2_paihangbang");
    } else {
      SetText(root, "Content/RankNumber", std::to_string(rank));
    }
  }
  // The general ranking's entry: the general's head with its level, stars and grade.
  void ShowGeneral(const net::DynNetObject* r) {
    // Shows the general's head for a record and hides the holder for null. A cell made earlier
    // stays under the hidden holder for the next use.
    auto* holder = At(gameObject(), "Content/General");
    if (!holder) return;
    holder->SetActive(r != nullptr);
    if (!r) return;
    // The first child is reused as the head. The depth lift below therefore runs once per new
    // cell; repeating it on each fill would raise the cell further every time.
    auto* cell = holder->children().empty() ? nullptr : holder->children().front();
    ui::QoScirptBehaviour* head = cell ? cell->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (!head) {
      head = ui::QoScirptBehaviour::NewInstance(rk::GeneralCell, holder, {0, 0, -2}, {0.6f, 0.6f, 1});
      // The cell's own depths sit under the row's background: lifted above it.
      if (head && head->gameObject())
        for (auto* w : head->gameObject()->GetComponentsInChildren<engine::ui::Widget>(true))
          w->SetDepth(w->depth() + rk::kCellDepthLift);
    }
    if (head)
      head->MemberCall(
          "MainShortcutButton.SetHead",
          std::vector<Value>{Value(r->GetInt(rk::partnerId, 0)), Value(r->GetInt(rk::partnerLevel, 0)),
                             Value(r->GetInt(rk::partnerStar, 0)), Value(r->GetInt(rk::partnerGrade, 0)), Value(0)});
  }
  void PlaceRankPicture(const std::string& name) {
    auto* picture = At(gameObject(), "Content/RankPicture");
    if (!picture) return;
    // Switched on here because ShowUnranked calls this without going through ShowRank, which may
    // have hidden the picture for a numbered rank.
    picture->SetActive(true);
    picture->SetLocalPosition({-245, -8, 0});
    if (auto* s = picture->GetComponent<engine::ui::UISprite>()) {
      s->SetSpriteName(name);
      s->SetDimensions(96, 40);
    }
  }

  // What the last fill left for a press: OnPanelClick reads these instead of the widgets.
  int32_t type_ = 0, rank_ = 0;
  bool more_ = false;
  Value record_;
  // Results of ScanLineupGenerals, zero until it has run. They are published one by one through
  // the getters.
  struct {
    int32_t speed = 0, general = 0, level = 0, star = 0, grade = 0, quality = 0;
  } lineup_;
};

// A simple ranking row: rank, name, caption, alliance and figure; without a record the player's own row.
class OneRankRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = rk::OneRankRow;

  // With a record the row shows that entry. Without one it shows the player's own data from the
  // stored account, and only then is `key` used, to pick the figure from the account's values.
  void SetData(Value record, int32_t rank, std::string key) {
    engine::GameObject* root = gameObject();
    if (auto* r = net::AsRecord(record)) {
      SetText(root, "Rank", std::to_string(rank));
      // Odd and even rows get different opacity so that neighbours can be told apart: 60/255 is
      // about 0.24 and 150/255 about 0.59.
      if (auto* bg = Get<engine::ui::UISprite>(root, "Bg")) bg->SetColor({1, 1, 1, (rank % 2 ? 60 : 150) / 255.0f});
      SetText(root, "Name", engine::render::EscapeMarkup(r->GetString(rk::playerName, "")));
      SetText(root, "Caption", Format(rk::kRowCaption, {std::to_string(r->GetInt(rk::vipLevel, 0))}));
      SetText(root, "Ally", engine::render::EscapeMarkup(r->GetString(rk::allyName, "")));
      SetText(root, "Figure", Format(rk::kRowFigure, {std::to_string(r->GetInt(rk::figure, 0))}));
      return;
    }
    // The account may be absent; the row then shows 0 and an empty alliance name. Rank 0 stands
    // for not ranked.
    auto* a = protocol::StoredAccount();
    SetText(root, "Rank", rank == 0 ? Msg(rk::kNotRanked) : std::to_string(rank));
    SetText(root, "Name", Msg(rk::kOwnName));
    SetText(root, "Caption", Format(rk::kRowCaption, {std::to_string(a ? a->GetInt(rules::account::vip, 0) : 0)}));
    SetText(root, "Ally", engine::render::EscapeMarkup(a ? a->GetString(rk::allyName, "") : std::string()));
    SetText(root, "Figure",
            Format(rk::kRowFigure, {std::to_string(a ? a->GetMapInt(rules::account::values, key, 0) : 0)}));
  }
};

// The ranking panel.
class PanelRanking : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = rk::PanelRanking;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png",
                                       Get<engine::ui::UITexture>(gameObject(), "Bg"));
    // Each tab reports to this panel by a member name from kTabMembers. RegisterRankingPanels
    // binds the same names, and the arrays for types, paths and members are read with one index,
    // so their order must agree.
    for (size_t i = 0; i < std::size(rk::kTabTypes); ++i)
      if (auto* t = Get<engine::ui::UIToggle>(gameObject(), rk::kTabPaths[i]))
        t->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(rk::kTabMembers[i]));
    OwnRow();
  }
  // Shown again after a close (the panel stays cached), its next list is a first fill: it shows that type's tabs.
  void OnPanelShow() {
    firstDone_ = false;
    // The main layer stays hidden while the ranking is shown; OnPanelHide must bring it back.
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  void OnPanelHide() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  // Called for a tab going off as well as for one going on, so the colour is set before the early
  // return. Only a tab switched on for a type other than the shown one sends a request.
  void OnTab(int32_t type, bool on) {
    ColourTab(type, on);
    if (!on || type == type_) return;
    // Entries of the old list still waiting are dropped, so no further ones are placed while the
    // new reply is on its way.
    pending_.clear();
    // Type 6 has its own request and asks for 50 entries; the other types share the general one.
    if (type == 6) return CallNetwork("RequestArenaTopList", {Value(50)});
    CallNetwork("SendRankListRequest", {Value(type), Value(1)});
  }
  void FillRanking(int32_t isNew, int32_t myRank, int32_t type, Value own, Value rows, int32_t startRank,
                   int32_t endRank, int32_t maxCount) {
    // With endRank 50 and maxCount 200 there is more to fetch; when the two are equal, no
    // load-more row is added.
    more_ = endRank < maxCount;
    engine::GameObject* root = gameObject();
    // The tab group is chosen only on the first fill after showing; later replies keep the group
    // the panel opened with.
    if (!firstDone_) ShowTabGroup(type);
    // Rank and row position are counted separately: the rank restarts from the reply's startRank,
    // while placed_ carries on when a further page of the same type is appended.
    nextRank_ = startRank;
    if (type != type_) {
      // A new type starts an empty list. placed_ must go back to 0 together with the rows, or the
      // new ones would begin far down the list.
      type_ = type;
      if (auto* grid = At(root, "Rows/Grid")) app::Global::DestroyChildren(grid);
      pending_.clear();
      placed_ = 0;
      if (firstDone_)
        if (auto* view = Get<engine::ui::UIScrollView>(root, "Rows")) view->ResetPosition();
    }
    // The load-more row stands exactly where the next entry will be placed, so it has to go before
    // the new page is laid out.
    if (auto* old = loadMore_.Get()) engine::Destroy(old);
    loadMore_ = {};
    Show(root, "Headers/Ally", AllianceType(type));
    Show(root, "Headers/Player", !AllianceType(type));
    for (size_t i = 0; i < std::size(rk::kTabTypes); ++i)
      if (auto* t = Get<engine::ui::UIToggle>(root, rk::kTabPaths[i])) {
        // type_ already equals `type` here, so even if a toggle reported to OnTab it would send no
        // second request.
        t->Set(rk::kTabTypes[i] == type, false);
        ColourTab(rk::kTabTypes[i], rk::kTabTypes[i] == type);
      }
    // Heading keys are built from type and column: type 5, column 3 looks up the prefix followed
    // by "5_3".
    for (int col = 2; col <= 4; ++col)
      SetText(root, "Headers/Heading" + std::to_string(col),
              Msg(std::string(rk::kHeadingPrefix) + std::to_string(type) + "_" + std::to_string(col)));
    const std::vector<Value> entries = RecordsOf(rows);
    for (size_t i = 0; i < entries.size(); ++i) {
      // Index 0 of a page that starts at 51 is rank 51. Only rank 1 fills the header, so further
      // pages leave it alone. emplace keeps an entry already queued under the same rank.
      const int32_t rank = static_cast<int32_t>(i) + startRank;
      if (rank == 1) FillFirst(entries[i], type);
      pending_.emplace(rank, entries[i]);
    }
    // The own row is rewritten only when the reply is marked as new; other pages leave it as it
    // is.
    if (isNew > 0)
      if (auto* row = OwnRow())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>()) {
          const std::vector<Value> mine = RecordsOf(own);
          // The own entry is the first of its list. With none, or in types 5 and 12 with alliance
          // id 0, the row shows the not-ranked look.
          auto* entry = mine.empty() ? nullptr : net::AsRecord(mine.front());
          if (!entry || ((type == 5 || type == 12) && entry->GetInt64(rk::allyId, 0) == 0))
            b->MemberCall("ShowUnranked");
          else
            b->MemberCall("SetRankEntry", std::vector<Value>{Value(type), mine.front(), Value(true), Value(myRank)});
        }
    if (auto* b = dsb()) b->MemberCallDelayed("PlaceNextRow", {}, 0);
  }
  // Makes one row per call, which spreads a long page over many calls instead of stalling on one.
  // With an empty queue it finishes the page and stops scheduling itself.
  void PlaceNextRow() {
    engine::GameObject* grid = At(gameObject(), "Rows/Grid");
    if (pending_.empty()) {
      firstDone_ = true;
      // The load-more row appears only while the ranking has more entries and fewer than kMaxRows
      // rows stand. It is not counted in placed_, so the next entry takes its place.
      if (more_ && placed_ < rk::kMaxRows) {
        if (auto* row = ui::QoScirptBehaviour::NewInstance(rk::OneRankInfo, grid, {0, placed_ * -rk::kRowHeight, 0})) {
          row->MemberCall("SetAsMoreRow", std::vector<Value>{Value(type_)});
          loadMore_ = engine::Handle<engine::GameObject>(row->gameObject());
        }
      }
      return;
    }
    auto it = pending_.begin();
    auto* entry = net::AsRecord(it->second);
    // Type 5 compares alliances, the others players. The test for 0 keeps a player without an
    // alliance from matching an entry whose alliance id is 0.
    const bool own = entry && (type_ == 5 ? entry->GetInt64(rk::allyId, 0) == OwnAllyId() && OwnAllyId() != 0
                                          : entry->GetInt64(rk::playerId, 0) == OwnId());
    if (auto* row = ui::QoScirptBehaviour::NewInstance(rk::OneRankInfo, grid, {0, placed_ * -rk::kRowHeight, 0}))
      row->MemberCall("SetRankEntry", std::vector<Value>{Value(type_), it->second, Value(own), Value(nextRank_)});
    // Both counters advance even if the row could not be created, so the following entries keep
    // their own rank and position.
    ++placed_;
    ++nextRank_;
    // Erased last, because the call above still reads the entry through the iterator.
    pending_.erase(it);
    if (auto* b = dsb()) b->MemberCallDelayed("PlaceNextRow", {}, 0);
  }
  void OnFirstClick() {
    auto* first = net::AsRecord(first_);
    if (!first) return;
    if (type_ == 5) {
      if (auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel(rk::PopupInfoCard, home::PopLayer()))
        card->MemberCall("ShowAlly", std::vector<Value>{first_, Value(placed_)});
      return;
    }
    // The player's own entry in first place opens nothing; FillFirst also hides the click area
    // then.
    if (first->GetInt64(rk::playerId, 0) != OwnId())
      CallNetwork("RequestPlayerDetail", {Value(first->GetInt64(rk::playerId, 0))});
  }
  // Called by name from a pressed row just before its detail request; the value stays until
  // another row is pressed.
  void KeepShownRank(int32_t rank) { shownRank_ = rank; }
  int32_t GetShownRank() const { return shownRank_; }
  int32_t type() const { return type_; }
  // Counts placed entries only, not the load-more row.
  int32_t rowCount() const { return placed_; }

 private:
  // The player's own row, made on first use (a reply may come before the panel's init).
  engine::GameObject* OwnRow() {
    // The handle is asked each time, so a row that no longer exists is made again. The result is
    // null if the holder is not found or the row cannot be created, and callers check for that.
    if (auto* row = ownRow_.Get()) return row;
    if (auto* holder = At(gameObject(), "OwnRow"))
      if (auto* row = ui::QoScirptBehaviour::NewInstance(rk::OneRankInfo, holder, {0, 0, -5}))
        ownRow_ = engine::Handle<engine::GameObject>(row->gameObject());
    return ownRow_.Get();
  }
  // Fills the header above the list from the entry of rank 1 and keeps that record for
  // OnFirstClick. If the value is no record, the previous header stays.
  void FillFirst(const Value& record, int32_t type) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    first_ = record;
    engine::GameObject* root = gameObject();
    SetText(root, "First/Side", Msg(r->GetInt(rk::side, 0) == 1 ? rk::kWest : rk::kEast));
    const int32_t vip = r->GetInt(rk::vipLevel, 0);
    Digits(At(root, "First/Vip"), vip);
    Show(root, "First/Badge", vip >= 10);
    // The badge is loaded only when it is visible, from VIP 10 upwards.
    if (vip >= 10)
      CallNetwork("SetVipBadge", {Value::Weak(Get<engine::ui::UISprite>(root, "First/Badge")),
                                  Value(r->GetInt(rk::vipBadge, 0)), Value(true)});
    SetText(root, "First/Name", NameLine(*r, type));
    if (AllianceType(type))
      CallNetwork("LoadAllianceFlag",
                  {Value(r->GetInt(rk::flagId, 0)), Value::Weak(Get<engine::ui::UITexture>(root, "First/Head"))});
    else
      CallNetwork("LoadPartnerImage", {Value(r->GetInt(rk::flagId, 0)),
                                       Value::Weak(Get<engine::ui::UITexture>(root, "First/Head")), Value(0)});
    // A player without an alliance gets the no-alliance text, in every ranking type; our own text
    // needs no escaping, a name does.
    const std::string ally = r->GetString(rk::allyName, "");
    SetText(root, "First/Ally", ally.empty() ? Msg(rk::kNoAlly) : engine::render::EscapeMarkup(ally));
    Show(root, "First/Click", r->GetInt64(rk::playerId, 0) != OwnId());
  }
  // The tabs that go with the type the panel opened on: the main group, the challenges', or a type's own.
  void ShowTabGroup(int32_t type) {
    // The main tabs are the default. A group takes over when the type lies between its first and
    // last value, both included; if several match, the last one wins.
    std::string_view shown = rk::kMainTabs;
    for (const auto& group : rk::kTabGroups)
      if (type >= group.first && type <= group.last) shown = group.path;
    Show(gameObject(), rk::kMainTabs, shown == rk::kMainTabs);
    for (const auto& group : rk::kTabGroups) Show(gameObject(), group.path, shown == group.path);
  }
  void ColourTab(int32_t type, bool on) {
    // Finds the tab by type, since the position in the array and the type number differ. A type
    // without a tab changes nothing.
    for (size_t i = 0; i < std::size(rk::kTabTypes); ++i)
      if (rk::kTabTypes[i] == type)
        if (auto* label = Get<engine::ui::UILabel>(gameObject(), std::string(rk::kTabPaths[i]) + "/Text")) {
          label->SetColor(on ? Rgb(250, 205, 7) : Rgb(225, 165, 145));
          label->SetEffectColor(on ? Rgb(44, 16, 16) : Rgb(47, 6, 5));
        }
  }

  int32_t type_ = 0, nextRank_ = 1, placed_ = 0, shownRank_ = 0;
  bool more_ = false, firstDone_ = false;
  // Keyed by rank and therefore sorted: PlaceNextRow takes the lowest rank simply by reading the
  // front.
  std::map<int32_t, Value> pending_;
  Value first_;
  // Both point to rows that can be destroyed elsewhere, so they are read through Get and tested
  // before use.
  engine::Handle<engine::GameObject> loadMore_, ownRow_;
};

// Binds the two row classes and the panel. The panel creates its rows by class name, so the rows
// must be registered before the first list is filled.
void RegisterRankingPanels() {
  using I = OneRankInfo;
  engine::binding::ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)))
      .Method("OnPanelInit", &I::OnPanelInit)
      .Method("SetRankEntry", &I::SetRankEntry)
      .Method("ShowUnranked", &I::ShowUnranked)
      .Method("SetAsMoreRow", &I::SetAsMoreRow)
      .Method("OnPanelClick", &I::OnPanelClick)
      .Method("ShowPressed", &I::ShowPressed)
      .Method("HidePressed", &I::HidePressed)
      .Method("ScanLineupGenerals", &I::ScanLineupGenerals)
      .Property("isMoreRow", &I::isMoreRow)
      .Property("record", &I::record)
      .Property("lineupSpeed", &I::lineupSpeed)
      .Property("bestGeneral", &I::bestGeneral)
      .Property("bestLevel", &I::bestLevel)
      .Property("bestStar", &I::bestStar)
      .Property("bestGrade", &I::bestGrade)
      .Property("bestQuality", &I::bestQuality);
  using R = OneRankRow;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("SetData", &R::SetData);
  using P = PanelRanking;
  auto binding = engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)));
  // PlaceNextRow is listed because it continues the list through delayed calls to itself by name;
  // without it no queued entry would be placed.
  binding.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("Close", &P::Close)
      .Method("FillRanking", &P::FillRanking)
      .Method("PanelRanking.FillRanking", &P::FillRanking)
      .Method("PlaceNextRow", &P::PlaceNextRow)
      .Method("OnFirstClick", &P::OnFirstClick)
      .Method("KeepShownRank", &P::KeepShownRank)
      .Method("GetShownRank", &P::GetShownRank)
      .Property("type", &P::type)
      .Property("rowCount", &P::rowCount);
  for (size_t i = 0; i < std::size(rk::kTabTypes); ++i) {
    // Copied into a local so that each tab's handler captures its own type by value and still has
    // it after the loop has ended.
    const int32_t type = rk::kTabTypes[i];
    binding.Method(std::string(rk::kTabMembers[i]), [type](P& p, bool on) { p.OnTab(type, on); });
  }
  // "SelectedRank" from SelectRankTab: the panel's script takes the tab of that type.
  binding.Method("SelectedRank", [](P& p, int32_t type) {
    // Switches on the tab of the given type, if there is one; a type without a tab is ignored.
    for (size_t i = 0; i < std::size(rk::kTabTypes); ++i)
      if (rk::kTabTypes[i] == type)
        if (auto* t = Get<engine::ui::UIToggle>(p.gameObject(), rk::kTabPaths[i])) t->Set(true);
  });
}

}  // namespace game::social
