// The target race: the race panel PanelDaBiao (description, places 1 to 5, the own block, the countdown to the
// race's end) and its detailed ranking PanelDaBiaoDetailRank, with its rows OneDaBiaoDetailRow, the general cells
// OneDaBiaoGeneralCell and the place views of places 1 to 5.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;
namespace race = rules::event::race;
namespace act = rules::activity;

namespace {

inline constexpr std::string_view PanelDaBiaoDetailRank = "PanelDaBiaoDetailRank";
inline constexpr std::string_view OneDaBiaoDetailRow = "OneDaBiaoDetailRow";
inline constexpr std::string_view OneDaBiaoGeneralCell = "OneDaBiaoGeneralCell";
inline constexpr std::string_view PanelServerOpenDayList = "PanelServerOpenDayList";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view kCharTable = "ST_Char";
// The rows' and cells' template keys as the detailed ranking names them.
inline constexpr std::string_view OneDaBiaoDetailRowKey = "_rmhi", OneDaBiaoGeneralCellKey = "_1uum";
// Message keys: the countdown's caption, no ranking yet, a band nobody reached, race 13's value ({0} stars,
// {1} value), the sides, the first place's level ({0}) and its text ({0}).
inline constexpr std::string_view kMsgTimeLeft = "MSG_DABIAO_TIME_LEFT";
inline constexpr std::string_view kMsgNoRanking = "MSG_DABIAO_NO_RANKING";
inline constexpr std::string_view kMsgBandEmpty = "MSG_DABIAO_BAND_EMPTY";
inline constexpr std::string_view kMsgStarValue = "MSG_DABIAO_STAR_VALUE";
inline constexpr std::string_view kMsgEast = "MSG_DABIAO_EAST";
inline constexpr std::string_view kMsgWest = "MSG_DABIAO_WEST";
inline constexpr std::string_view kMsgLevel = "MSG_DABIAO_LEVEL";
inline constexpr std::string_view kMsgTopText = "MSG_DABIAO_TOP_TEXT";
// Cells in a row stand at x 0, 80, 160 and so on; rows of the detailed ranking stand at y 0, -85,
// -170.
inline constexpr float kCellSpacing = 80, kRowSpacing = 85;

net::DynNetObject* RecordOf(const Value& v) {
  return net::AsRecord(v);
}
std::vector<int32_t> IntsOf(const net::DynNetObject& r, std::string_view field) {
  return items::IntList(r.GetObject(field, Value()));
}
// A field that is no list, an index past its end or an entry that is no string gives an empty
// text. For a general's name, the cell then falls back to the name in the character table.
std::string TextAt(const net::DynNetObject& r, std::string_view field, size_t i) {
  const Value list = r.GetObject(field, Value());
  if (!list.IsList() || i >= list.AsList().size() || !list.AsList()[i].IsString()) return {};
  return list.AsList()[i].AsString();
}
bool IsList(const net::DynNetObject& r, std::string_view field) {
  return r.GetObject(field, Value()).IsList();
}
// A player's name as typed: markup in it is shown, not applied.
void SetName(engine::ui::UILabel* label, const std::string& name) {
  if (label) label->SetLiteralText(name);
}
int32_t PlayerIdOfAccount(const net::DynNetObject& account) {
  return account.GetInt(protocol::reddot::accountUid, 0);
}

}  // namespace

// One pass over the list picks out places 1 to 3, the player's own record and the highest rank
// number. Entries that are no records are skipped, and with duplicates the later record wins. The
// summary holds plain pointers to the list's records, so it must not outlive them. With ranks 1, 2
// and 25 and the player on 25, places[0] and places[1] are set, places[2] stays unset, own is the
// third record and highestRank is 25.
RaceRankingSummary SummarizeRaceRanking(const Value& list, int32_t playerId) {
  RaceRankingSummary s;
  if (!list.IsList()) return s;
  const auto& records = list.AsList();
  size_t count = 0;
  for (const Value& v : records) {
    auto* r = RecordOf(v);
    if (!r) continue;
    ++count;
    const int32_t rank = r->GetInt(race::rank, 0);
    if (r->GetInt(race::playerId, 0) == playerId) s.own = r;
    if (rank >= 1 && rank <= 3) s.places[static_cast<size_t>(rank - 1)] = r;
    s.highestRank = std::max(s.highestRank, rank);
  }
  // Two entries make a ranking. A lone record makes one only if it is the player's own and has a
  // rank of at least 1, so a single own record with rank 0 counts as no ranking yet.
  s.present = records.size() >= 2 || (count == 1 && s.own && s.own->GetInt(race::rank, 0) >= 1);
  return s;
}

// Both ends belong to the band. Any kind but 1 and 2 means the whole ranking; its lower end of 0
// lets in no unranked record, since AddNextRow picks only ranks above 0.
RaceBand RaceBandOf(int32_t kind) {
  switch (kind) {
    case 1:
      return {4, 20};
    case 2:
      return {21, 50};
    default:
      return {0, 50};
  }
}

// A band opens once somebody stands in it or beyond it: with a highest rank of 15, kind 1 opens
// and kind 2 does not. The limits 3 and 20 lie one below the lower ends in RaceBandOf, so both
// functions must change together.
bool RaceBandOpens(int32_t kind, int32_t highestRank) {
  if (kind == 2) return highestRank > 20;
  if (kind == 1) return highestRank > 3;
  return true;
}

namespace {

// A general of a ranked player: head, name and, by the race, its level, stars or value.
class OneDaBiaoGeneralCellPanel : public ui::PanelBase {
 public:
  // AddGeneralCell calls this by name with a list of values, so the order of the parameters is a
  // contract with that list. The race decides which of the numbers reaches the second label; the
  // others are ignored.
  void SetData(int32_t raceNumber, int32_t generalId, int32_t level, int32_t stars, int32_t power, std::string name,
               int32_t value) {
    items::LoadCharHead(ListItem<engine::ui::UITexture>(texs, 0), generalId);
    SetLabel(0, name.empty() ? items::CharText(generalId, "name") : name);
    switch (raceNumber) {
      case 2:
        SetLabel(1, std::to_string(power));
        break;
      case 13:
        SetLabel(1, std::to_string(stars));
        break;
      case 14:
        SetLabel(1, std::to_string(value));
        break;
      default:
        SetLabel(1, "Lv." + std::to_string(level));
        break;
    }
  }
};

// Fills a general cell by name after its template has started.
void AddGeneralCell(engine::GameObject* grid, int32_t raceNumber, const net::DynNetObject& r, size_t i, float x) {
  auto* cell = ui::QoScirptBehaviour::NewInstance(OneDaBiaoGeneralCell, grid, engine::Vector3{x, 0, 0});
  if (!cell) return;
  // Reads the i-th number of one of the record's parallel lists. A list shorter than the others
  // gives 0 rather than a read past its end.
  auto at = [&](std::string_view field) {
    const auto ints = IntsOf(r, field);
    return Value(i < ints.size() ? ints[i] : 0);
  };
  // The order must match the parameters of OneDaBiaoGeneralCellPanel::SetData: race, id, level,
  // stars, power, name, value. The values are gathered now, so the delayed call does not read the
  // record again.
  cell->MemberCallDelayed(
      "SetData",
      {Value(raceNumber), at(race::generalIds), at(race::generalLevels), at(race::generalStarValues),
       at(race::generalPowers), Value(TextAt(r, race::generalNames, i)), at(race::generalValues)},
      0.01f);
}

// The view of one place (1 to 5; 4 and 5 stand for the bands 4-20 and 21-50): the player's name and race value,
// or nothing for a band (its caption names it), and the player's race entry drawn by the race panel.
class OneDaBiaoPlacePanel : public ui::PanelBase {
 public:
  // The race panel calls this through the binding. The race number is unused because ShowRaceEntry
  // works with the panel's own race, which PanelDaBiao stores before it fills the views.
  void SetData(const Value& record, int32_t raceNumber, int32_t place) {
    (void)raceNumber;
    place_ = place < 1 ? 1 : place;
    auto* r = RecordOf(record);
    if (place_ >= 4) {
      // The band's caption in the template names its ranks; the view has no player of its own.
      SetLabel(0, std::string());
      SetLabel(1, std::string());
      return;
    }
    SetName(ListItem<engine::ui::UILabel>(labels, 0), r ? r->GetString(race::playerName, "") : std::string("-"));
    const auto values = r ? IntsOf(*r, race::generalValues) : std::vector<int32_t>{};
    int64_t total = 0;
    // The sum is kept in 64 bits, as several 32-bit values together can exceed the 32-bit range.
    for (int32_t v : values) total += v;
    SetLabel(1, r ? std::to_string(total) : std::string());
    // A place without a record keeps no cells: they would otherwise still show the generals of the
    // player who held it in the ranking before.
    if (!r) {
      if (auto* cells = ListItem<engine::ui::UIGrid>(grids, 0)) app::Global::DestroyChildren(cells->gameObject());
      return;
    }
    // The drawing is left to the race panel. The arguments are the record, the relation text
    // (label 2), the value label (label 1), the cell grid, the digit grid and an empty digit
    // block. This must follow the total written to label 1 above, because race 13 replaces that
    // total with its text of stars and value.
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(race::PanelDaBiao)) {
      Value args[] = {record, ItemValue(labels, 2), ItemValue(labels, 1), ItemValue(grids, 0), ItemValue(grids, 1),
                      Value()};
      panel->MemberCall("ShowRaceEntry", args);
    }
  }
  // The first place and the own block: a player's view.
  void SetPlayer(const Value& record, int32_t raceNumber) { SetData(record, raceNumber, 1); }
  // The bands' views open the detailed ranking of their band.
  void OnPanelClick() {
    // Places 1 to 3 and the own block ignore the click, as they have no band to open.
    if (place_ < 4) return;
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(race::PanelDaBiao)) {
      // Place 4 becomes kind 1 (ranks 4 to 20) and place 5 becomes kind 2 (ranks 21 to 50).
      Value args[] = {Value(place_ - 3)};
      panel->MemberCall("OpenDetailRanking", args);
    }
  }

 private:
  // Starts at 1 so that a click before the first SetData opens nothing.
  int32_t place_ = 1;
};

// SetData stores the ranking, the race and its end; the other methods work from that state. The
// place views call back into this panel by name, through ShowRaceEntry to draw their generals and
// OpenDetailRanking to open a band.
class PanelDaBiaoPanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (size_t i : {size_t{0}, size_t{3}})
      if (auto* t = ListItem<engine::ui::UITexture>(texs, i)) items::SetActive(t->gameObject(), true);
    boot::QoResourceManager::LoadImage("DaBiao", "dabiao_di.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png", ListItem<engine::ui::UITexture>(texs, 3));
  }

  // Fills the six views from one ranking list: places 1 to 3, the two bands and the own block.
  // Race and end must be stored before the views are filled, since each player's view calls
  // ShowRaceEntry, which branches on race_.
  void SetData(int32_t raceKind, const Value& list) {
    (void)raceKind;  // the race comes from the activity record
    list_ = list;
    // Without an account record the player's own entry cannot be told from the others, so the
    // ranking counts as absent and OpenDetailRanking answers with a tip.
    auto* account = protocol::StoredAccount();
    if (!account) {
      present_ = false;
      return;
    }
    const RaceRankingSummary s = SummarizeRaceRanking(list, PlayerIdOfAccount(*account));
    present_ = s.present;
    // The race number and its end are two entries of the same map in the activity record. If that
    // record is missing, the race and end of the last call stay in use.
    if (auto* activity = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()))) {
      const int32_t race = activity->GetMapInt(act::targetRace, std::to_string(act::kTargetRaceCurrent), 0);
      // A new race ranks anew: the bands open by its own ranking, not by the last race's.
      if (race != race_) highestRank_ = 0;
      race_ = race;
      end_ = activity->GetMapInt64(act::targetRace, std::to_string(ev::kTargetRaceEnd), 0);
    }
    // Within one race the highest rank only grows. If one list reached rank 25 and the next ends
    // at 10, it stays 25 and the band 21 to 50 remains open.
    highestRank_ = std::max(highestRank_, s.highestRank);
    SetLabel(1, ui::GlobalStore().GetCsvString(ev::ST_DaBiaoReward, std::to_string(race_), "desc"));
    // Turns a record pointer into a value that can be passed by name. A place nobody holds becomes
    // an empty value, which the view shows as a dash.
    auto place = [](net::DynNetObject* r) { return r ? Value(core::Ref<net::DynNetObject>(r)) : Value(); };
    // Views 0 and 5 get two arguments and so fit SetPlayer, which counts as place 1. The others
    // get three, with their place as the last. The bands get no record, since their caption stands
    // for them.
    Call(0, {place(s.places[0]), Value(race_)});
    Call(1, {place(s.places[1]), Value(race_), Value(2)});
    Call(2, {place(s.places[2]), Value(race_), Value(3)});
    Call(3, {Value(), Value(race_), Value(4)});
    Call(4, {Value(), Value(race_), Value(5)});
    Call(5, {place(s.own), Value(race_)});
  }

  void Refresh() { Call(5, {}, "Refresh"); }

  // While the race runs this only updates the countdown. After its end the refresh flag decides
  // whether a new ranking is requested.
  void OnPanelTick() {
    const int64_t left = end_ - net::DynNetObject::Now();
    auto* countdown = ListItem<engine::ui::UILabel>(labels, 0);
    if (left > 0) {
      // The formatter takes 32 bits, so the rest is limited before the cast. A rest of 5000000000
      // becomes 4294967295; a bare cast would wrap it to 705032704.
      SetLabel(0, items::Msg(kMsgTimeLeft) +
                      app::QoMain::FormatDayTime(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX))));
      // The countdown may have been hidden when the last race's end led to a request; it returns
      // as soon as a new end lies ahead.
      if (countdown && !countdown->gameObject()->activeSelf()) items::SetActive(countdown->gameObject(), true);
      return;
    }
    // The race changed (the red-dot check raised the flag): ask once for the new race's ranking.
    if (ui::GlobalStore().GetInt(targetRaceRefreshInt, 0) > 0) {
      // The flag is cleared before the request goes out, so the following ticks do not send it
      // again.
      ui::GlobalStore().SetInt(targetRaceRefreshInt, 0);
      if (countdown) items::SetActive(countdown->gameObject(), false);
      items::CallNetwork("RequestTargetRaceRanking");
    }
  }

  // Kind 0 is the whole ranking. It passes the band check whatever the highest rank is, so only
  // the lack of a ranking can stop it.
  void ShowTopRanks() { OpenDetailRanking(0); }
  // The preview buttons' tier: its rewards in the reward preview, over the race.
  void ShowRewardPanel(const Value& ids, const Value& nums) {
    auto* preview = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelHuoDongRewardPreview, ui::PopLayer(),
                                                              engine::Vector3{0, 0, -300});
    if (!preview) {
      core::Logger::LogError("PanelDaBiao: no reward preview template");
      return;
    }
    Value args[] = {ids, nums};
    preview->MemberCall("ShowItems", args);
  }

  // Kind 0 opens all ranks, 1 the ranks 4 to 20 and 2 the ranks 21 to 50. The check for a ranking
  // comes first, because RaceBandOpens lets kind 0 through even with nobody ranked.
  void OpenDetailRanking(int32_t kind) {
    if (!present_) {
      items::ShowTip(items::Msg(kMsgNoRanking));
      return;
    }
    if (!RaceBandOpens(kind, highestRank_)) {
      items::ShowTip(items::Msg(kMsgBandEmpty));
      return;
    }
    auto* detail =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(PanelDaBiaoDetailRank, ui::MainLayer(), engine::Vector3{0, 0, -500});
    if (!detail) return;
    // The detail panel gets the list last given to SetData, so it shows the same ranking as the
    // places here without a request of its own.
    Value args[] = {Value(kind), Value(race_), list_};
    detail->MemberCall("SetData", args);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(MainCityPanel)) {
      Value current[] = {Value(std::string(PanelDaBiaoDetailRank))};
      city->MemberCall("SetData", current);
    }
  }

  // Draws one player's entry into the widgets the caller hands over, in a form chosen by race_:
  // race 7 shows a pair with its relation, race 13 a text of stars and value, race 14 a number in
  // digit sprites, and other races one cell per general. If one of the five general lists is
  // missing, nothing is drawn or cleared.
  void ShowRaceEntry(const Value& record, const Value& textLabel, const Value& valueLabel, const Value& cellGrid,
                     const Value& digitGrid, const Value& digitBlock) {
    auto* r = RecordOf(record);
    if (!r) return;
    for (auto field :
         {race::generalIds, race::generalLevels, race::generalStarValues, race::generalPowers, race::generalNames})
      if (!IsList(*r, field)) return;
    auto* grid = ObjectOf(cellGrid);
    // Races 13 and 14 add no cells here, so what their grid holds is left in place. For the others
    // the old cells go first, or a second call would stack new ones on them.
    if (race_ != 13 && race_ != 14 && grid) app::Global::DestroyChildren(grid);
    const auto ids = IntsOf(*r, race::generalIds);
    if (race_ != 7 && race_ != 13 && race_ != 14 && grid) {
      // The shortest of the five lists sets the number of cells, so each cell has all its data.
      // With three ids but two names, two cells are made, at x 0 and 80. Reading the names with
      // AsList relies on the list check at the top.
      const size_t n =
          std::min({ids.size(), IntsOf(*r, race::generalLevels).size(), IntsOf(*r, race::generalStarValues).size(),
                    IntsOf(*r, race::generalPowers).size(), r->GetObject(race::generalNames, Value()).AsList().size()});
      for (size_t i = 0; i < n; ++i) AddGeneralCell(grid, race_, *r, i, kCellSpacing * static_cast<float>(i));
    }
    if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->repositionNow = true;
    const auto values = IntsOf(*r, race::generalValues);
    if (race_ == 14) SpellDigits(values.empty() ? 0 : values.front(), ObjectOf(digitGrid), ObjectOf(digitBlock));
    if (race_ == 13) {
      const auto stars = IntsOf(*r, race::generalStarValues);
      if (auto* label = ObjectOf(valueLabel) ? ObjectOf(valueLabel)->GetComponent<engine::ui::UILabel>() : nullptr)
        label->SetText(items::Fmt(kMsgStarValue, {std::to_string(stars.empty() ? 0 : stars.front()),
                                                  std::to_string(values.empty() ? 0 : values.front())}));
    }
    // The pair needs exactly two generals, since ShowPair reads both ids without checking the
    // count.
    if (race_ == 7 && ids.size() == 2 && grid) ShowPair(*r, ids, ObjectOf(textLabel), grid);
  }

  void OpenServerDayList() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(PanelServerOpenDayList, ui::PopLayer(), engine::Vector3{0, 0, -100});
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(race::PanelDaBiao, false); }

  bool present() const { return present_; }
  int32_t highestRank() const { return highestRank_; }

 private:
  void Call(size_t view, std::vector<Value> args, std::string_view member = "SetData") {
    auto* object = GameObjectAt(view);
    auto* script = object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (script) script->MemberCall(member, args);
  }
  // Callers may pass a game object or one of its components, such as a label or grid; both lead to
  // the game object. Anything else gives null, which the users of the grid, text and value label
  // check for.
  static engine::GameObject* ObjectOf(const Value& v) {
    if (auto* object = v.ObjectAs<engine::GameObject>()) return object;
    auto* component = v.ObjectAs<engine::Component>();
    return component ? component->gameObject() : nullptr;
  }
  // Race 14's value with the digit sprites under the grid: the sprites beyond the digits are hidden.
  static void SpellDigits(int32_t value, engine::GameObject* grid, engine::GameObject* block) {
    if (!grid) return;
    // Each character names a sprite. The value 407 over five sprites shows 4, 0 and 7 and hides
    // the last two. A sprite hidden by a shorter number is switched on again when a longer one
    // needs it.
    const std::string digits = std::to_string(value);
    size_t k = 0;
    for (auto* child : grid->children()) {
      auto* sprite = child->GetComponent<engine::ui::UISprite>();
      if (!sprite) continue;
      if (k < digits.size()) {
        items::SetSprite(sprite, std::string(1, digits[k]), true);
        items::SetActive(child, true);
      } else {
        items::SetActive(child, false);
      }
      // Counts only children with a sprite, so other objects under the grid take no digit.
      ++k;
    }
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    items::SetActive(block, true);
  }
  // Race 7: two generals whose relation is named from the side that lists the other.
  void ShowPair(const net::DynNetObject& r, const std::vector<int32_t>& ids, engine::GameObject* text,
                engine::GameObject* grid) {
    const int32_t a = ids[0], b = ids[1];
    const auto levels = IntsOf(r, race::generalLevels);
    // Looks for one general among the other's partners and takes the name at the same position.
    // With partners 5, 8 and 11, looking for 8 gives the second name. An empty result means not
    // listed; a partner whose name is missing gives an empty text and still counts as a relation.
    auto relation = [](int32_t from, int32_t to) -> std::optional<std::string> {
      const auto list = ui::GlobalStore().GetCsvIntList(kCharTable, std::to_string(from), "relationPartners");
      const std::vector<int32_t> partners = list ? list.value() : std::vector<int32_t>{};
      const auto it = std::find(partners.begin(), partners.end(), to);
      if (it == partners.end()) return std::nullopt;
      const auto names = ui::GlobalStore().GetCsvStringList(kCharTable, std::to_string(from), "relationNames");
      const auto i = static_cast<size_t>(it - partners.begin());
      return i < names.size() ? names[i] : std::string();
    };
    // The order starts with the second general in front, which fits the case where only that one
    // lists the other. It turns round if the first lists the second, so if both list each other
    // the first general's name for the relation is used. If neither does, this starting order
    // remains.
    size_t first = 1, second = 0;
    std::optional<std::string> name = relation(a, b);
    if (name) {
      first = 0;
      second = 1;
    } else {
      name = relation(b, a);
    }
    if (name && text) {
      if (auto* label = text->GetComponent<engine::ui::UILabel>()) {
        // The level shown belongs to the general from whose side the relation is named, so it is
        // read at that general's position in the record, not at its position on screen.
        const size_t owner = first;
        label->SetText(*name + "Lv." + std::to_string(owner < levels.size() ? levels[owner] : 0));
      }
      items::SetActive(text, true);
    }
    AddGeneralCell(grid, race_, r, first, 0);
    AddGeneralCell(grid, race_, r, second, kCellSpacing);
  }

  // Kept whole for the detailed ranking, which needs every record and not only the places shown
  // here.
  Value list_;
  int32_t race_ = 0, highestRank_ = 0;
  int64_t end_ = 0;
  bool present_ = false;
};

// One ranked player of the detailed ranking: rank, name, level and the race's generals.
class OneDaBiaoDetailRowPanel : public ui::PanelBase {
 public:
  // Ranks 1 to 3 show a sprite and leave the number label empty; from 4 on it is the other way
  // round. A record with rank 0 would show neither.
  void SetData(const Value& record, int32_t raceNumber) {
    auto* r = RecordOf(record);
    if (!r) return;
    const int32_t rank = r->GetInt(race::rank, 0);
    items::SetActive(GameObjectOf(sprites, 0), rank >= 1 && rank <= 3);
    if (rank >= 1 && rank <= 3) items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), std::to_string(rank));
    SetLabel(0, rank > 3 ? std::to_string(rank) : std::string());
    SetName(ListItem<engine::ui::UILabel>(labels, 1), r->GetString(race::playerName, ""));
    SetLabel(2, items::Fmt(kMsgLevel, {std::to_string(r->GetInt(race::level, 0))}));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    // Clears the cells of an earlier record, so that filling the same row again does not mix two
    // players' generals.
    app::Global::DestroyChildren(grid->gameObject());
    const size_t n = IntsOf(*r, race::generalIds).size();
    for (size_t i = 0; i < n; ++i)
      AddGeneralCell(grid->gameObject(), raceNumber, *r, i, kCellSpacing * static_cast<float>(i));
    grid->repositionNow = true;
  }

 private:
  engine::GameObject* GameObjectOf(const Value& list, size_t index) const {
    auto* component = ListItem<engine::Component>(list, index);
    return component ? component->gameObject() : nullptr;
  }
};

// Builds its rows one record at a time: SetData copies the list and starts AddNextRow, which
// handles one record and schedules itself until no ranked record is left. This spreads the cost of
// a long ranking over several calls.
class PanelDaBiaoDetailRankPanel : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(int32_t kind, int32_t raceNumber, const Value& list) {
    // A new list begins at the top again, so the row count and the remaining records are reset
    // before the chain starts.
    rows_ = 0;
    race_ = raceNumber;
    copy_.clear();
    // The records are taken into an own vector because AddNextRow erases each one it has handled;
    // the race panel's list must keep them for the next opening.
    if (list.IsList()) copy_.assign(list.AsList().begin(), list.AsList().end());
    // A kind outside 0 to 2 keeps the band set before. The initial band of 0 to 0 admits no ranked
    // record.
    if (kind >= 0 && kind <= 2) band_ = RaceBandOf(kind);
    dsb()->MemberCall("AddNextRow");
  }

  void AddNextRow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    // Takes the next record with a rank above 0 in the order of the list; nothing is sorted here.
    // Entries without a rank are passed over and stay in the copy, so the chain ends when no
    // ranked record is found, not when the copy is empty.
    auto next = std::find_if(copy_.begin(), copy_.end(), [](const Value& v) {
      auto* r = RecordOf(v);
      return r && r->GetInt(race::rank, 0) > 0;
    });
    if (next == copy_.end()) {
      if (grid) grid->repositionNow = true;
      return;
    }
    // Holds the record by value, because the entry it came from is erased below while the row and
    // the header still use it.
    const Value record = *next;
    auto* r = RecordOf(record);
    const int32_t rank = r->GetInt(race::rank, 0);
    if (grid && rank >= band_.lowest && rank <= band_.highest) {
      // The position counts rows made, not ranks. In the band 4 to 20 the first row stands at y 0
      // and the third at -170, whatever their ranks are.
      auto* row = ui::QoScirptBehaviour::NewInstance(OneDaBiaoDetailRow, grid->gameObject(),
                                                     engine::Vector3{0, -kRowSpacing * static_cast<float>(rows_), -5});
      if (row) {
        Value args[] = {record, Value(race_)};
        row->MemberCall("SetData", args);
        row->gameObject()->SetName("OneDaBiaoDetailRank" + std::to_string(rank));
      }
      ++rows_;
    }
    // Stands outside the band check, so the header shows the first player even when the band
    // starts at rank 4 or 21 and has no row for that player.
    if (rank == 1) ShowFirst(*r);
    // The handled record must leave the copy before the next call, or the same record would be
    // found again and the chain would not end.
    copy_.erase(next);
    dsb()->MemberCallDelayed("AddNextRow", {}, 0);
    if (grid) grid->repositionNow = true;
  }

  void ViewFirstPlayer() {
    // The id is 0 until a record of rank 1 has been handled, so an earlier click sends nothing.
    if (firstId_ >= 1) items::CallNetwork("RequestPlayerDetail", {Value(firstId_)});
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelDaBiaoDetailRank, false); }

 private:
  // Fills the header and keeps the player's id for ViewFirstPlayer.
  void ShowFirst(const net::DynNetObject& r) {
    firstId_ = r.GetInt(race::playerId, 0);
    // A missing side reads as -1 and matches neither side, so the label and sprite are left as
    // they are.
    const int32_t side = r.GetInt(race::side, -1);
    if (side == 0 || side == 1) {
      SetLabel(0, items::Msg(side == 0 ? kMsgEast : kMsgWest));
      items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), side == 0 ? "east" : "west");
    }
    SetName(ListItem<engine::ui::UILabel>(labels, 1), r.GetString(race::playerName, ""));
    SetLabel(2, items::Fmt(kMsgLevel, {std::to_string(r.GetInt(race::level, 0))}));
    SetLabel(3, items::Fmt(kMsgTopText, {std::to_string(r.GetInt(race::value, 0))}));
    const int32_t vip = r.GetInt(race::vipLevel, 0);
    auto* tens = ListItem<engine::ui::UISprite>(sprites, 1);
    auto* ones = ListItem<engine::ui::UISprite>(sprites, 2);
    // Two digits use both sprites: 12 shows 1 and 2. A single digit goes into the first sprite and
    // the second is hidden, so 7 shows as 7 and not as 07.
    if (vip > 9) {
      items::SetSprite(tens, std::to_string(vip / 10));
      items::SetSprite(ones, std::to_string(vip % 10));
      if (ones) items::SetActive(ones->gameObject(), true);
    } else {
      if (ones) items::SetActive(ones->gameObject(), false);
      items::SetSprite(tens, std::to_string(vip % 10));
    }
    items::CallNetwork("LoadPartnerImage", {Value(r.GetInt(race::headIcon, 0)), ItemValue(texs, 0), Value(0)});
  }

  // The records still to be handled; it shrinks by one with each step of AddNextRow.
  std::vector<Value> copy_;
  RaceBand band_{0, 0};
  int32_t race_ = 1, rows_ = 0, firstId_ = 0;
};

}  // namespace

// Binds the classes to the names under which panels are created and called. MemberCall finds
// methods by these strings, so renaming a C++ method changes nothing for callers, but changing a
// string breaks them.
void RegisterTargetRacePanels() {
  RegisterTargetRaceRewardPanels();
  using engine::binding::ClassBinding;
  using P = PanelDaBiaoPanel;
  // Several methods are bound under two names that run the same code; a changed method needs both
  // entries to point to it.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(race::PanelDaBiao)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("ShowTopRanks", &P::ShowTopRanks)
      .Method("_t8mC", &P::ShowTopRanks)
      .Method("OpenDetailRanking", &P::OpenDetailRanking)
      .Method("_6Ulu", &P::OpenDetailRanking)
      .Method("ShowRaceEntry", &P::ShowRaceEntry)
      .Method("_XltV", &P::ShowRaceEntry)
      .Method("OpenServerDayList", &P::OpenServerDayList)
      .Method("_6uSv", &P::OpenServerDayList)
      .Method("ShowRewardPanel", &P::ShowRewardPanel)
      .Method("Close", &P::Close);
  using D = PanelDaBiaoDetailRankPanel;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(PanelDaBiaoDetailRank)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("SetData", &D::SetData)
      .Method("_rd_v", &D::SetData)
      .Method("AddNextRow", &D::AddNextRow)
      .Method("_bCvy", &D::AddNextRow)
      .Method("ViewFirstPlayer", &D::ViewFirstPlayer)
      .Method("_7m5e", &D::ViewFirstPlayer)
      .Method("Close", &D::Close);
  using R = OneDaBiaoDetailRowPanel;
  // The row class is registered under its plain name and its key. The alias below ties the key to
  // the plain name's template, so both names lead to one template and one class.
  for (std::string_view name : {OneDaBiaoDetailRow, OneDaBiaoDetailRowKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name))).Method("SetData", &R::SetData);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneDaBiaoDetailRowKey), std::string(OneDaBiaoDetailRow));
  using C = OneDaBiaoGeneralCellPanel;
  for (std::string_view name : {OneDaBiaoGeneralCell, OneDaBiaoGeneralCellKey})
    ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(name))).Method("SetData", &C::SetData);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneDaBiaoGeneralCellKey), std::string(OneDaBiaoGeneralCell));
  using V = OneDaBiaoPlacePanel;
  // SetData is bound twice, with three parameters for a numbered place and with two for the first
  // place and the own block. Both are needed, as PanelDaBiao calls its views in both forms.
  ClassBinding<V>(ui::RegisterNativePanel<V>("OneDaBiaoPlace"))
      .Method("SetData", &V::SetData)
      .Method("SetData", &V::SetPlayer)
      .Method("OnPanelClick", &V::OnPanelClick);
}

}  // namespace game::activities
