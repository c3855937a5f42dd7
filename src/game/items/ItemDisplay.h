// What every item and shop panel reads and draws the same way: the records and tables, localised texts, item
// icons, quality frames and colours, the long-press reward tip, and the seams to ProcessNetwork.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/Math.h"
#include "game/protocol/StoredAccount.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"

namespace engine::ui {
class UILabel;
class UISprite;
class UITexture;
}  // namespace engine::ui
namespace ui {
class QoScirptBehaviour;
}

namespace game::items {

// How the panels reach the session; the defaults call the ProcessNetwork panel and QoMain. Tests replace them.
struct ItemServices {
  std::function<core::Value(std::string_view op, std::vector<core::Value> args)> callNetwork;
  std::function<void(std::string_view text)> tips;
  static ItemServices& Instance();
};
core::Value CallNetwork(std::string_view op, std::vector<core::Value> args = {});
void ShowTip(std::string_view text);

// Localised texts.
std::string Msg(std::string_view key);
std::string Fmt(std::string_view key, std::initializer_list<std::string> args);

// Records.
using protocol::StoredAccount;
net::DynNetObject* AllyMember();
net::DynNetObject* AllyRecord();
int32_t AccountInt(std::string_view field);
int64_t Diamonds();
int32_t Counter(int32_t number);  // entry of the account's currency counter map
int32_t Gender();
std::string PlayerName();
// The held-item record (null when none) and its count (0 when none).
core::Value HeldItemRecord(int32_t itemId);
int32_t HeldCount(int32_t itemId);
bool OwnsGeneral(int32_t generalId);

// Tables.
bool ItemKnown(int32_t itemId);  // the item table has the item's row
std::string ItemText(int32_t id, std::string_view column);
int32_t ItemInt(int32_t id, std::string_view column);
std::vector<int32_t> ItemIntList(int32_t id, std::string_view column);
std::string CharText(int32_t id, std::string_view column);
// A stage's ST_Battle text, its chapter's number (chapter rows from 1000 count from there, others are the number)
// and its place in the chapter ("pos", else its place in the chapter's stage list).
std::string ItemBattleText(int32_t stage, std::string_view column);
int32_t StageChapterNumber(int32_t stage);
int32_t StagePosition(int32_t stage);
int32_t CharInt(int32_t id, std::string_view column);

// The item's name and desc1 with the own lord's rule: the general's name inside them becomes the player's.
std::string ItemName(int32_t id);
std::string ItemDesc1(int32_t id);

// Drawing.
void LoadIcon(engine::ui::UITexture* texture, int32_t id);  // by ST_Item "Type": own general, card head, item icon
void LoadItemIcon(engine::ui::UITexture* texture, int32_t itemId);
void LoadCharHead(engine::ui::UITexture* texture, int32_t generalId);
void ColorByQuality(engine::ui::UILabel* label, int32_t quality);
void SetSprite(engine::ui::UISprite* sprite, std::string_view name, bool pixelPerfect = false);
void SetActive(engine::GameObject* object, bool active);
void SetActive(engine::ui::UILabel* label, bool active);
// Disabled look: every widget under `root` black, labels white without shadow, collider off; enabled: white, labels
// with a (3, 3) shadow, collider on.
void SetButtonEnabled(engine::GameObject* root, bool enabled);

// The long-press reward tip: opened under the pop-up layer on press, closed on release.
void OpenRewardTip(int32_t kind, int32_t id, std::string_view extraA = {}, std::string_view extraB = {});
void CloseRewardTip();

using net::IntList;  // a list of numbers as ints (other entries read 0)

// Opens a panel under the main layer at local z and tells the main screen it is the current one.
ui::QoScirptBehaviour* ShowOnMain(std::string_view key, float z);
// A scroll panel back at its start: scrolled to the top, at a local position, with a clip range.
void ResetScroll(engine::GameObject* scroll, engine::Vector3 position, float clipX, float clipY, float clipWidth,
                 float clipHeight);

}  // namespace game::items
