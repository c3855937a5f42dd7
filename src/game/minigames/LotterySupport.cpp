// The records, clocks, table cells and session calls the draw, wheel and vote panels share.
#include "game/minigames/LotterySupport.h"

#include <cstdio>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/items/RewardIds.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/Lottery.h"
#include "game/protocol/SharedPanelHelpers.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;

namespace {
// Gives the lottery panels one place to read account entries and item tables, ask for draws,
// unpack results, switch music and notify the main city. Little is kept here: values come from the
// account, the global store and the network objects at each call, and the broadcast counter
// belongs to the caller. Most lookups tolerate a missing account, panel or component by returning
// a fallback or doing nothing. A draw has two steps, DrawAllowed and then SendDraw, and the second
// does not repeat the first.
constexpr float kDrawWaitSeconds = 10;
}  // namespace

// Entries are keyed by the number's decimal text, so entry 12 is read under "12". The fallback
// also covers the time when there is no account.
int32_t AccountEntry(int32_t entry, int32_t fallback) {
  auto account = generals::Account();
  return account ? account->GetMapInt(rules::account::values, std::to_string(entry), fallback) : fallback;
}

int32_t DailyEntry(int32_t entry) {
  auto account = generals::Account();
  return account ? account->GetMapInt(rules::account::dailyCounters, std::to_string(entry), 0) : 0;
}

// INT32_MIN serves as the mark for absence, which lets an entry holding 0 count as present.
bool AccountHasEntry(int32_t entry) {
  auto account = generals::Account();
  return account && account->GetMapInt(rules::account::values, std::to_string(entry), INT32_MIN) != INT32_MIN;
}

int32_t SecondsUntilEntry(int32_t entry) {
  const int32_t t = AccountEntry(entry);
  auto seconds = app::Global::SecondsBetween(static_cast<uint32_t>(t), app::Global::GetNow());
  // No value from SecondsBetween becomes 1, so callers can tell it from a difference of 0. A
  // missing entry goes in as time 0.
  return seconds ? *seconds : 1;
}

std::string ClockText(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  // Hours do not wrap into days: 90061 seconds gives 25:01:01.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

rules::lottery::TenPriceInputs PriceInputs() {
  return protocol::DrawPriceInputs();
}

// The answer comes back through a network flag rather than a return value, so the flag has to be
// read right after the call that sets it.
bool DrawAllowed(int32_t kind, int32_t count) {
  generals::CallProcessNetwork("CheckDrawAllowed", {Value(kind), Value(count)});
  return generals::NetworkFlag(protocol::lotterystore::kDrawAllowed);
}

// The waiting cover goes up before the request leaves. Nothing is returned; the outcome has to be
// picked up elsewhere.
void SendDraw(int32_t kind, int32_t count) {
  app::QoMain::ShowWaiting(kDrawWaitSeconds, true);
  generals::CallProcessNetwork("RequestRecruitDraw", {Value(kind), Value(count)});
}

// Without arguments the text skips Format, so any placeholder such as {0} stays in it as written.
std::string Msg(std::string_view key, const std::vector<std::string>& args) {
  const std::string text = ui::GlobalStore().GetMsg(key);
  return args.empty() ? text : generals::Format(text, args);
}

// Looks the id up as given; unlike ItemIcon, it does not swap a reward kind for its display item.
std::string ItemName(int32_t id) {
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(id), "name");
}

std::string ItemIcon(int32_t id) {
  // Reward kinds below the item ids (coins, diamonds...) show the icon of the item standing for them.
  if (auto kind = items::AttachmentKindOf(id)) id = kind->displayItem;
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(id), "icon");
}

std::string CharText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(rules::general::ST_Char, std::to_string(id), column);
}

// The player's own leader goes by the account's nickname, and by an empty name when there is no
// account, never by the table's.
std::string GeneralName(int32_t id) {
  if (generals::IsOwnLeader(id)) {
    auto account = generals::Account();
    return account ? account->GetString(rules::account::nickName, "") : std::string();
  }
  return CharText(id, "name");
}

// Accepts a network record or a plain map. A missing or unconvertible field reads as 0, so callers
// cannot tell it from a real 0.
int32_t ResultField(const Value& record, std::string_view name) {
  if (auto* object = net::AsRecord(record)) return object->GetInt(name, 0);
  const Value* v = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

// Takes a network group or a plain list; anything else gives an empty result. With 12 records and
// a limit of 10, the error log states 12 and the first 10 are kept in order.
std::vector<Value> ResultRecords(const Value& group, size_t limit) {
  std::vector<Value> out;
  if (auto* g = net::AsGroup(group)) {
    for (const auto& record : g->mDatas) out.push_back(Value(record));
  } else if (group.IsList()) {
    out.assign(group.AsList().begin(), group.AsList().end());
  }
  if (out.size() > limit) {
    core::Logger::LogError("draw result: " + std::to_string(out.size()) + " records; the first " +
                           std::to_string(limit) + " shown");
    out.resize(limit);
  }
  return out;
}

void PlayLotteryMusic() {
  if (auto* music = app::QoMain::gMusicControl.Get()) app::QoMain::MemberCall(music, "PlayChouBaoBaoBGM", {});
}

void PlayNormalMusic() {
  if (auto* music = app::QoMain::gMusicControl.Get()) app::QoMain::MemberCall(music, "PlayNormalBGM", {});
}

void StopMusic() {
  if (auto* source = app::QoMain::musicSource.Get()) source->Stop();
}

// Leaves a source that is already playing alone, so repeated calls do not disturb the track.
void RestartMusic() {
  if (auto* source = app::QoMain::musicSource.Get(); source && !source->isPlaying()) source->Play();
}

// Does nothing when the city panel is not found. The span points at the local key, which lives
// only until this call returns.
void TellCityClosed(std::string_view panelKey) {
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel("MainCityPanel")) {
    Value key{std::string(panelKey)};
    city->MemberCall("OnPanelClosed", std::span<const Value>(&key, 1));
  }
}

void TellCityOpened(std::string_view panelKey) {
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel("MainCityPanel")) {
    Value key{std::string(panelKey)};
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

// The city is first told to forget the draw panel and then that the result closed; both go to the
// same panel instance.
void TellCityDrawClosed() {
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
    Value key{std::string(panel::PanelDrawLotsEvent)};
    city->MemberCall(citymember::forgetPanel, std::span<const Value>(&key, 1));
    city->MemberCall(citymember::drawResultClosed);
  }
}

void TellCityDrawOpened() {
  TellCityOpened(panel::PanelDrawLotsEvent);
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
    city->MemberCall(citymember::drawPanelOpened);
}

// A null root, a missing child or a child without a UITexture each end the call quietly, with no
// image requested.
void LoadPicture(engine::GameObject* root, std::string_view path, std::string_view group, std::string_view file) {
  auto* object = root ? root->FindChild(path) : nullptr;
  if (auto* texture = object ? object->GetComponent<engine::ui::UITexture>() : nullptr)
    boot::QoResourceManager::LoadImage(group, file, texture);
}

// The counter is the caller's and falls by one per row, even when the template turns out to be
// missing. Trimming must destroy rows immediately, because the loop tests childCount again each
// time and a delayed removal would leave it unchanged.
void AddBroadcastRow(engine::GameObject* grid, std::string_view rowTemplate, int32_t& counter, const std::string& text,
                     int lineWidth) {
  if (!grid) return;
  --counter;
  auto* row = ui::QoScirptBehaviour::NewInstance(rowTemplate, grid, engine::Vector3{0, 50, -5});
  if (!row || !row->gameObject()) {
    core::Logger::LogError("broadcast list: no row template " + std::string(rowTemplate));
    return;
  }
  const Value arg(text);
  row->MemberCall("SetData", std::span<const Value>(&arg, 1));
  if (auto* label = row->gameObject()->GetComponentInChildren<engine::ui::UILabel>(true)) label->SetWidth(lineWidth);
  char name[48];
  // Zero padding makes name order match number order while the counter is not negative: after 1000
  // come 0000000999 and 0000000998, so newer rows sort before older ones.
  std::snprintf(name, sizeof name, "OneZuanShiGongFanMsg%010d", counter);
  row->gameObject()->SetName(name);
  // The list of a wheel left open keeps its latest lines only.
  while (grid->childCount() > kBroadcastRows) engine::DestroyImmediate(grid->children().front());
  // Requested last, once the new row is named and surplus rows are gone, so the layout works on
  // the final set.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}

}  // namespace game::minigames
