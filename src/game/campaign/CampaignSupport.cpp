// The campaign panels' shared reads of records and tables, call arguments and seams.
#include "game/campaign/CampaignSupport.h"

#include <algorithm>
#include <set>

#include "app/AppHost.h"
#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "game/campaign/CampaignKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace chapter = rules::chapter;

namespace {
// Tables and records are read again whenever a panel redraws, so a bad cell would otherwise fill
// the log. The set lives for the whole run and is keyed by the full text: the same fault in
// another row or column is still reported.
void LogOnce(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) core::Logger::LogError(what);
}
}  // namespace

// The pointer comes back without a reference of its own, so the store's map has to keep the record
// alive while a caller uses it. ChapterRecordValue gives a counted one to hold or pass on.
net::DynNetObject* ChapterRecord(int32_t chapterId) {
  Value map = ui::GlobalStore().GetObject(protocol::store::ChapterMap, Value());
  if (!map.IsMap()) return nullptr;
  // This map is looked up by a 64-bit integer key, while the maps inside a record, read by
  // StageEntry, use the id as text.
  const Value* record = map.AsMap().Get(int64_t{chapterId});
  return record ? net::AsRecord(*record) : nullptr;
}

// A missing record becomes a null Value, which AsChapterRecord accepts without logging.
Value ChapterRecordValue(int32_t chapterId) {
  auto* record = ChapterRecord(chapterId);
  return record ? Value(core::Ref<net::DynNetObject>(record)) : Value();
}

// Null is a normal argument here, meaning the player has no record yet, so it passes quietly. Only
// a value of another type is logged, with the caller's name to find the source.
net::DynNetObject* AsChapterRecord(const Value& value, std::string_view caller) {
  if (value.IsNull()) return nullptr;
  auto* record = net::AsRecord(value);
  if (!record) LogOnce(std::string(caller) + ": the argument is not a chapter record");
  return record;
}

// 0 stands for no record as well as for a record without the field.
int32_t RecordChapterId(const net::DynNetObject* record) {
  return record ? record->GetInt(chapter::chapterId, 0) : 0;
}

// A 0 can mean no record, no entry or a stored 0. The look rules take this number as starsEntry
// and settle the case by comparing the stage with the highest one reached.
int32_t StageEntry(const net::DynNetObject* record, std::string_view map, int32_t battleId) {
  return record ? record->GetMapInt(map, std::to_string(battleId), 0) : 0;
}

std::vector<int32_t> ClaimedStageChests(const net::DynNetObject* record) {
  // Not a list of ints: no chest claimed.
  std::vector<int32_t> out;
  if (!record) return out;
  Value list = record->GetObject(chapter::claimedStageChests, Value());
  if (!list.IsList()) return out;
  for (const Value& v : list.AsList()) {
    auto n = net::DynNetObject::ToInt(v);
    // One entry that is not an int voids the whole list, including the ints already collected:
    // {11, 12, "x"} gives an empty list, not {11, 12}.
    if (!n) return {};
    out.push_back(*n);
  }
  return out;
}

// The fields are numbered from 1 and the array from 0, so gift g is kept at g - 1. Without a
// record all three stay 0, not earned.
GiftStates GiftStatesOf(const net::DynNetObject* record, int32_t mode) {
  GiftStates s;
  if (!record) return s;
  for (int32_t g = 1; g <= 3; ++g) s.gift[g - 1] = record->GetInt(rules::GiftStateField(mode, g), 0);
  // The harder modes have a single gift. Its state is copied over the other two so that code
  // looking for the first unclaimed gift never finds a second one: a claimed gift gives {2, 2, 2}.
  if (mode != 1) s.gift[1] = s.gift[2] = s.gift[0];
  return s;
}

int32_t StarsOf(const net::DynNetObject* record, int32_t mode) {
  return record ? record->GetInt(rules::StarsField(mode), 0) : 0;
}

// Without a stored account every field reads 0, so Level and Vip are then 0 and chapters that need
// a level stay closed.
int32_t AccountInt(std::string_view field) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetInt(field, 0) : 0;
}
int32_t Level() {
  return AccountInt(rules::account::LV);
}
int32_t Vip() {
  return AccountInt(rules::account::vip);
}
// Unlike the other account reads, this one falls back to a full bar when the account or the entry
// is missing, so absent data does not look like spent stamina.
int32_t Stamina() {
  constexpr int32_t kFullStamina = 60;
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(rules::account::values, rules::account::staminaEntry, kFullStamina)
                 : kFullStamina;
}
bool FeatureOpen(int32_t bit) {
  auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
  // The range check comes before the shift: a negative count is undefined, and bit 31 would be the
  // sign bit of the int. Bits 0 to 30 are usable.
  return server && bit >= 0 && bit < 31 && (server->GetInt(protocol::field::switchBits, 0) & (1 << bit)) != 0;
}
int32_t GlobalInt(std::string_view key) {
  return ui::GlobalStore().GetInt(key, 0);
}
void SetGlobalInt(std::string_view key, int32_t value) {
  ui::GlobalStore().SetInt(key, value);
}
// Modes are 1 normal, 2 elite and 3 hard; any other number reads the normal value. An unset key
// gives 0, which is below every stage.
int32_t HighestStage(int32_t mode) {
  return GlobalInt(mode == 3   ? store::highestHardStage
                   : mode == 2 ? store::highestEliteStage
                               : store::highestNormalStage);
}
int32_t HighestChapter(int32_t mode) {
  return GlobalInt(mode == 3   ? store::highestHardChapter
                   : mode == 2 ? store::highestEliteChapter
                               : store::highestNormalChapter);
}

namespace {
// Unwraps a parsed cell, or logs table, row, column and error once and returns the fallback. T is
// deduced from both the result and the fallback, so callers must pass the exact type, such as
// std::vector<int32_t>{} rather than {}.
template <typename T>
T Cell(core::Result<T> value, std::string_view table, int32_t row, std::string_view column, T fallback) {
  if (value) return value.value();
  LogOnce(std::string(table) + " row " + std::to_string(row) + " column " + std::string(column) + ": " + value.error());
  return fallback;
}
}  // namespace

int32_t BattleInt(int32_t battleId, std::string_view column) {
  const std::string row = std::to_string(battleId);
  // The text is read first because a blank cell is ordinary and means 0. Only a cell that has text
  // but does not parse reaches Cell's log. The other typed readers below follow the same order.
  if (ui::GlobalStore().GetCsvString(ST_Battle, row, column).empty()) return 0;
  return Cell(ui::GlobalStore().GetCsvInt(ST_Battle, row, column), ST_Battle, battleId, column, 0);
}
std::string BattleText(int32_t battleId, std::string_view column) {
  return ui::GlobalStore().GetCsvString(ST_Battle, std::to_string(battleId), column);
}
std::vector<int32_t> BattleList(int32_t battleId, std::string_view column) {
  const std::string row = std::to_string(battleId);
  if (ui::GlobalStore().GetCsvString(ST_Battle, row, column).empty()) return {};
  return Cell(ui::GlobalStore().GetCsvIntList(ST_Battle, row, column), ST_Battle, battleId, column,
              std::vector<int32_t>{});
}
std::vector<int32_t> StageTeams(int32_t battleId) {
  return BattleList(battleId, rules::column::npcteam);
}
// Walks the teams in wave order. Fragments 0, 501, 502 give 501, and item lists {7, 8} and {8, 9}
// give {7, 8, 9}. A team cell that is missing or malformed adds nothing and, unlike the stage's
// own cells, is not logged.
StageDrops DropsOfStage(int32_t battleId) {
  StageDrops drops;
  for (int32_t team : StageTeams(battleId)) {
    const std::string row = std::to_string(team);
    // Once a fragment is found, later teams are no longer asked for one, but their items are still
    // collected.
    if (drops.fragment == 0)
      drops.fragment = ui::GlobalStore().GetCsvInt(ST_NpcTeam, row, rules::column::dropFragment).value_or(0);
    for (int32_t id :
         ui::GlobalStore().GetCsvIntList(ST_NpcTeam, row, rules::column::dropItemIds).value_or(std::vector<int32_t>{}))
      if (std::find(drops.items.begin(), drops.items.end(), id) == drops.items.end()) drops.items.push_back(id);
  }
  return drops;
}
std::vector<float> BattleFloats(int32_t battleId, std::string_view column) {
  const std::string row = std::to_string(battleId);
  if (ui::GlobalStore().GetCsvString(ST_Battle, row, column).empty()) return {};
  return Cell(ui::GlobalStore().GetCsvFloatList(ST_Battle, row, column), ST_Battle, battleId, column,
              std::vector<float>{});
}
int32_t ChapterInt(int32_t chapterId, std::string_view column) {
  const std::string row = std::to_string(chapterId);
  if (ui::GlobalStore().GetCsvString(ST_Chapter, row, column).empty()) return 0;
  return Cell(ui::GlobalStore().GetCsvInt(ST_Chapter, row, column), ST_Chapter, chapterId, column, 0);
}
std::string ChapterText(int32_t chapterId, std::string_view column) {
  return ui::GlobalStore().GetCsvString(ST_Chapter, std::to_string(chapterId), column);
}
std::vector<int32_t> ChapterList(int32_t chapterId, std::string_view column) {
  const std::string row = std::to_string(chapterId);
  if (ui::GlobalStore().GetCsvString(ST_Chapter, row, column).empty()) return {};
  return Cell(ui::GlobalStore().GetCsvIntList(ST_Chapter, row, column), ST_Chapter, chapterId, column,
              std::vector<int32_t>{});
}
std::vector<int32_t> ChapterStages(int32_t chapterId, int32_t mode) {
  return ChapterList(chapterId, rules::BattlesColumn(mode));
}
std::vector<int32_t> StarThresholds(int32_t chapterId, int32_t mode) {
  return ChapterList(chapterId, rules::StarColumn(mode));
}
// Asks for the row itself, not for a cell, so a chapter with blank columns still counts as known.
bool ChapterKnown(int32_t chapterId) {
  auto table = ui::GlobalStore().GetCsvTable(ST_Chapter);
  return table && table->HasRow(std::to_string(chapterId));
}
int32_t CharInt(int32_t charId, std::string_view column) {
  const std::string row = std::to_string(charId);
  if (ui::GlobalStore().GetCsvString(ST_Char, row, column).empty()) return 0;
  return Cell(ui::GlobalStore().GetCsvInt(ST_Char, row, column), ST_Char, charId, column, 0);
}
std::string CharText(int32_t charId, std::string_view column) {
  return ui::GlobalStore().GetCsvString(ST_Char, std::to_string(charId), column);
}
std::vector<int32_t> CharList(int32_t charId, std::string_view column) {
  const std::string row = std::to_string(charId);
  if (ui::GlobalStore().GetCsvString(ST_Char, row, column).empty()) return {};
  return Cell(ui::GlobalStore().GetCsvIntList(ST_Char, row, column), ST_Char, charId, column, std::vector<int32_t>{});
}
int32_t ItemShowType(int32_t itemId) {
  const std::string row = std::to_string(itemId);
  if (ui::GlobalStore().GetCsvString(ST_Item, row, "showType").empty()) {
    // Items without the column are shown (the table carries it for the hidden ones).
    auto table = ui::GlobalStore().GetCsvTable(ST_Item);
    // A row without the value counts as shown (1), while an id with no row at all gives 0 and
    // stays hidden.
    return table && table->HasRow(row) ? 1 : 0;
  }
  return Cell(ui::GlobalStore().GetCsvInt(ST_Item, row, "showType"), ST_Item, itemId, "showType", 0);
}

// The message key is built from the chapter's position, not its id; a chapter without a position
// asks for the key ending in 0.
std::string ChapterTitle(int32_t chapterId) {
  return Msg(std::string(msg::chapterName) + std::to_string(ChapterInt(chapterId, rules::column::Chapter_Pos)));
}

std::string EliteLockText() {
  constexpr int32_t kEliteLockStage = 10012;  // clearing it opens the elite campaign
  // The stage's row holds a chapter id, which ChapterTitle then turns into the position its
  // message needs.
  const int32_t chapter = BattleInt(kEliteLockStage, rules::column::chapter);
  return Format(Msg(msg::eliteLocked), {ChapterTitle(chapter), BattleText(kEliteLockStage, "name")});
}

// Hard mode has a level column of its own; normal and elite share the other one.
int32_t ChapterLevel(int32_t chapterId, int32_t mode) {
  return ChapterInt(chapterId, mode == 3 ? rules::column::Chapter_DYLv : rules::column::Chapter_Lv);
}

bool IsChapterOpen(int32_t chapterId, int32_t mode) {
  // The row has to be checked first: a missing chapter's needed level reads as 0, which any level
  // would meet.
  return ChapterKnown(chapterId) && Level() >= ChapterLevel(chapterId, mode);
}

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
std::string Format(std::string_view text, const std::vector<std::string>& args) {
  return home::FormatMsg(text, args);
}
// The tip service is a hook that may be unset, and the text is then dropped. CallNetwork treats
// its hook the same way.
void Tip(std::string_view text) {
  if (auto& tips = home::HomeServices::Instance().tips) tips(text);
}
void CallNetwork(std::string_view op, std::vector<Value> args) {
  if (auto& call = home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}

// Panels are called by name with loose argument lists, so these readers turn a missing argument
// into null, 0 or false instead of reading past the end.
Value ArgValue(std::span<const Value> a, size_t i) {
  return i < a.size() ? a[i] : Value();
}
int32_t ArgInt(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}
float ArgFloat(std::span<const Value> a, size_t i) {
  // Only real numbers are taken; text gives 0 even if it looks like a number.
  return i < a.size() && a[i].IsNumber() ? static_cast<float>(a[i].ToDouble().value_or(0)) : 0.0f;
}
bool ArgBool(std::span<const Value> a, size_t i) {
  if (i >= a.size()) return false;
  // A value that is not a bool counts as true when it reads as a nonzero int, so 2 is true, and
  // text that is no number is false.
  return a[i].IsBool() ? a[i].AsBool() : ArgInt(a, i) != 0;
}

// Null means that the layer does not exist yet or the panel could not be made, so callers must
// test the result before using it.
ui::QoScirptBehaviour* ShowOnMain(std::string_view panel, engine::Vector3 position) {
  auto* layer = home::MainLayer();
  return layer ? ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer, position) : nullptr;
}
ui::QoScirptBehaviour* ShowOnPop(std::string_view panel, engine::Vector3 position) {
  auto* layer = home::PopLayer();
  return layer ? ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer, position) : nullptr;
}
void TellMainCity(std::string_view menu) {
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel)) {
    Value name(menu);
    // The span only points at the local name, which therefore has to stay in scope until the call
    // returns.
    city->MemberCall("SetData", std::span<const Value>(&name, 1));
  }
}
void NextGuideStep() {
  if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(key::TutorialGuide)) guide->MemberCall("NextTutorial");
}
void RefreshTutorialStep() {
  CallNetwork("RefreshTutorialStep", {});
}
void ShowItemCells(engine::ui::UIGrid* grid, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                   int32_t displayMode, float scale, bool withoutCounts) {
  if (!grid) return;
  // The old cells must be gone before new ones are added, or the grid would lay out both sets
  // together.
  app::Global::DestroyChildrenImmediate(grid->gameObject());
  // Ids and counts are paired by index up to the shorter list. With ids {5, 0, 7} and counts {1,
  // 3, 0} only 5 gets a cell; with withoutCounts set, 7 gets one too.
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
    if (ids[i] <= 0 || (!withoutCounts && counts[i] <= 0)) continue;
    auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, grid->gameObject(), engine::Vector3{});
    if (!cell) continue;
    core::Value args[] = {core::Value(ids[i]), core::Value(counts[i]), core::Value(displayMode),
                          core::Value(false),  core::Value(false),     core::Value(false)};
    cell->MemberCall("ShowItem", args);
    if (auto* o = cell->gameObject(); o && scale != 1.0f) o->SetLocalScale({scale, scale, 1});
  }
  // Set after the loop so that the layout covers all the new cells, and also when none was added.
  grid->repositionNow = true;
}

void OpenBuyStamina() {
  if (auto* popup = ShowOnPop(key::PopupBuyStamina, {0, 0, -550})) {
    Value zero(0);
    popup->MemberCall("SetData", std::span<const Value>(&zero, 1));
  }
}

namespace {
// A table-given file name is a plain name: no folders, no parent steps.
bool PlainFileName(std::string_view file) {
  // Two dots are refused anywhere, so a name like "a..b" fails too, while "map_1.png" passes.
  return !file.empty() && file.find('/') == std::string_view::npos && file.find('\\') == std::string_view::npos &&
         file.find("..") == std::string_view::npos;
}
}  // namespace

void LoadPicture(std::string_view folder, std::string_view file, engine::ui::UITexture* texture) {
  // The rectangle 0, 0, 1, 1 covers the whole picture; material, mask and grey keep the defaults
  // from the header.
  LoadPicture(folder, file, texture, 0, 0, 1, 1);
}

void LoadPicture(std::string_view folder, std::string_view file, engine::ui::UITexture* texture, float x, float y,
                 float w, float h, std::string_view material, std::string_view mask, bool grey) {
  // An empty name is a blank table cell: the texture keeps what it shows and nothing is logged.
  if (!texture || file.empty()) return;
  if (!PlainFileName(file)) {
    LogOnce("campaign: the picture name \"" + std::string(file) + "\" is not a file name");
    return;
  }
  boot::ImageOptions options;
  options.uvRect = {x, y, w, h};
  options.material = std::string(material);
  options.mask = std::string(mask);
  options.grey = grey;
  options.ignoreLocal = true;  // only the packages' pictures
  boot::QoResourceManager::LoadImage(folder, file, texture, options);
}

// Takes the chapter's position, not its id. On false the sprite keeps its former atlas, so the
// caller must not assume that the chapter's sprite names can be found in it.
bool UseChapterAtlas(engine::ui::UISprite* sprite, int32_t chapterPos, bool common) {
  if (!sprite) return false;
  const std::string name =
      common ? std::string(kCommonAtlas) : std::string(kChapterAtlasPrefix) + std::to_string(chapterPos);
  // The library is asked first, so the file is read only when the atlas is not there yet. Without
  // a built-in folder there is nothing to load from, and the search ends in the log below.
  auto atlas = engine::ui::AtlasLibrary::Instance().Find(name);
  if (!atlas) {
    const std::string& folder = app::AppHost::Current().builtinFolder();
    if (!folder.empty()) {
      auto loaded =
          engine::ui::AtlasLibrary::Instance().Load(folder + "/" + std::string(kAtlasFolder) + name + ".atlas.json");
      if (loaded) atlas = loaded.value();
    }
  }
  if (!atlas) {
    LogOnce("campaign: no atlas " + name);
    return false;
  }
  sprite->SetAtlas(atlas);
  return true;
}

}  // namespace game::campaign
