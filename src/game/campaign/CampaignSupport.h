// What the campaign panels share: the chapter records and account they read, table cells of chapters and stages,
// call arguments, and the seams to ProcessNetwork, tips, layers and pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/campaign/CampaignRules.h"
#include "net/DynNetObject.h"

namespace engine::ui {
class UIGrid;
class UITexture;
class UISprite;
}  // namespace engine::ui
namespace ui {
class QoScirptBehaviour;
}

namespace game::campaign {

// The player's chapter record of a chapter (null when there is none, logged once for an unknown chapter id).
net::DynNetObject* ChapterRecord(int32_t chapterId);
core::Value ChapterRecordValue(int32_t chapterId);
// A record passed by name as the chapter record it should be; null (logged) for anything else.
net::DynNetObject* AsChapterRecord(const core::Value& value, std::string_view caller);
int32_t RecordChapterId(const net::DynNetObject* record);
// An entry of a record's int map by battle id (0 when absent).
int32_t StageEntry(const net::DynNetObject* record, std::string_view map, int32_t battleId);
std::vector<int32_t> ClaimedStageChests(const net::DynNetObject* record);
GiftStates GiftStatesOf(const net::DynNetObject* record, int32_t mode);
int32_t StarsOf(const net::DynNetObject* record, int32_t mode);

int32_t AccountInt(std::string_view field);
int32_t Level();
int32_t Vip();
// The account's stamina ("values" entry "12"; 60 when absent).
int32_t Stamina();
int32_t GlobalInt(std::string_view key);
// A feature bit of the server record's switches (off without the record).
bool FeatureOpen(int32_t bit);
void SetGlobalInt(std::string_view key, int32_t value);
// The mode's highest stage and chapter reached.
int32_t HighestStage(int32_t mode);
int32_t HighestChapter(int32_t mode);

// Table cells (0 or empty when missing or malformed).
int32_t BattleInt(int32_t battleId, std::string_view column);
std::string BattleText(int32_t battleId, std::string_view column);
std::vector<int32_t> BattleList(int32_t battleId, std::string_view column);
std::vector<float> BattleFloats(int32_t battleId, std::string_view column);
// A stage's enemy teams ("npcteam", one ST_NpcTeam row per wave) and what they drop together: the first team's
// fragment that has one and every team's items, each once.
std::vector<int32_t> StageTeams(int32_t battleId);
struct StageDrops {
  int32_t fragment = 0;
  std::vector<int32_t> items;
};
StageDrops DropsOfStage(int32_t battleId);
int32_t ChapterInt(int32_t chapterId, std::string_view column);
std::string ChapterText(int32_t chapterId, std::string_view column);
std::vector<int32_t> ChapterList(int32_t chapterId, std::string_view column);
std::vector<int32_t> ChapterStages(int32_t chapterId, int32_t mode);
std::vector<int32_t> StarThresholds(int32_t chapterId, int32_t mode);
bool ChapterKnown(int32_t chapterId);
int32_t CharInt(int32_t charId, std::string_view column);
std::string CharText(int32_t charId, std::string_view column);
std::vector<int32_t> CharList(int32_t charId, std::string_view column);
int32_t ItemShowType(int32_t itemId);
// "MSG_FUBEN_CHAPTER_NAME_" + its position, localised.
std::string ChapterTitle(int32_t chapterId);
// The tip of the elite campaign while it is closed: the chapter and name of the stage that opens it.
std::string EliteLockText();
// The chapter is open in the mode at the player's level.
bool IsChapterOpen(int32_t chapterId, int32_t mode);
int32_t ChapterLevel(int32_t chapterId, int32_t mode);

std::string Msg(std::string_view key);
std::string Format(std::string_view text, const std::vector<std::string>& args);
void Tip(std::string_view text);
void CallNetwork(std::string_view op, std::vector<core::Value> args);

core::Value ArgValue(std::span<const core::Value> a, size_t i);
int32_t ArgInt(std::span<const core::Value> a, size_t i);
float ArgFloat(std::span<const core::Value> a, size_t i);
bool ArgBool(std::span<const core::Value> a, size_t i);
using net::IntList;

// Opens a panel under the main or pop-up layer at a local position; null when it cannot be made.
ui::QoScirptBehaviour* ShowOnMain(std::string_view panel, engine::Vector3 position);
ui::QoScirptBehaviour* ShowOnPop(std::string_view panel, engine::Vector3 position);
// Tells the main city panel which menu is open.
void TellMainCity(std::string_view menu);
void NextGuideStep();
// The guide's step is re-evaluated (a shown panel may be the one it points at).
void RefreshTutorialStep();
// Opens the buy-stamina pop-up.
void OpenBuyStamina();

// Replaces the grid's cells at once with item cells (ids above 0 paired with their counts; a count of 0 or less
// drops the pair unless `withoutCounts`), shown in `displayMode` at `scale`; the grid lays them out this frame.
void ShowItemCells(engine::ui::UIGrid* grid, const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                   int32_t displayMode = 0, float scale = 1.0f, bool withoutCounts = false);

// Pictures through the resource manager (the file names come from tables: a name that is not a plain file name is
// refused and logged).
void LoadPicture(std::string_view folder, std::string_view file, engine::ui::UITexture* texture);
void LoadPicture(std::string_view folder, std::string_view file, engine::ui::UITexture* texture, float x, float y,
                 float w, float h, std::string_view material = {}, std::string_view mask = {}, bool grey = false);
// The atlas of a chapter's pictures ("Chapter" + position) or the common one, loaded once; null when missing.
bool UseChapterAtlas(engine::ui::UISprite* sprite, int32_t chapterPos, bool common);

}  // namespace game::campaign
