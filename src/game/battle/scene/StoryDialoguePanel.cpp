// StoryDialoguePanel: plays a fight's story lines one by one (a tap or a few seconds each), remembers them as seen,
// and at the end of the opening lines moves a running guide on and releases the fight.
#include "game/battle/scene/StoryDialoguePanel.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/HudSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
// A line row: "speaker" (a general id, 0 for none), "text" (a message key or the text), "next" (0 ends), "voice"
// (a clip, none when empty).
constexpr const char* kSpeaker = "speaker";
constexpr const char* kText = keys::kStoryLineText;
constexpr const char* kNext = "next";
constexpr size_t kMaxLines = 64;  // a loop in the table ends here
}  // namespace

std::string SeenLineKey(std::string_view serverId, std::string_view uid, int64_t lineId) {
  return std::string(serverId) + "_" + std::string(uid) + "_Scene_" + std::to_string(lineId);
}

std::string AccountSeenLineKey(int64_t lineId) {
  auto& global = ui::GlobalStore();
  auto* account = protocol::StoredAccount();
  return SeenLineKey(std::to_string(global.gServerId),
                     std::to_string(account ? account->GetInt(rules::account::UID, 0) : 0), lineId);
}

void StoryDialoguePanel::OnPanelInit() {
  ui::GlobalStore().LocalizeLabels(gameObject(), true);
}

void StoryDialoguePanel::PlayLines(int64_t lineId, bool opening) {
  auto& global = ui::GlobalStore();
  // The story table is read when a fight first asks for it.
  if (!global.GetCsvTable(kStoryLineTable)) global.loadCsv(kStoryLineTable, "id");
  lines_.clear();
  index_ = 0;
  opening_ = opening;
  ++generation_;
  for (int64_t id = lineId; id > 0 && lines_.size() < kMaxLines;) {
    if (std::find(lines_.begin(), lines_.end(), id) != lines_.end()) break;
    if (global.GetCsvString(kStoryLineTable, std::to_string(id), kText).empty()) break;
    lines_.push_back(id);
    id = global.GetCsvInt(kStoryLineTable, std::to_string(id), kNext).value_or(0);
  }
  if (lines_.empty()) core::Logger::LogWarning("StoryDialoguePanel: no story line " + std::to_string(lineId));
  playing_ = true;
  ShowLine();
}

void StoryDialoguePanel::ShowLine() {
  if (index_ >= lines_.size()) {
    Finish();
    return;
  }
  auto& global = ui::GlobalStore();
  const std::string row = std::to_string(lines_[index_]);
  const int speaker = global.GetCsvInt(kStoryLineTable, row, kSpeaker).value_or(0);
  const std::string text = global.GetCsvString(kStoryLineTable, row, kText);
  const std::string localised = global.GetMsg(text);
  SetLabel(kSpeakerLabel, speaker > 0 ? global.GetCsvString(keys::kCharTable, std::to_string(speaker), "name") : "");
  SetLabel(kTextLabel, localised.empty() || localised == text ? text : localised);
  if (auto* head = ListItem<engine::ui::UITexture>(texs, kHeadTexture)) {
    const std::string picture = global.GetCsvString(keys::kCharTable, std::to_string(speaker), "CharHead");
    head->gameObject()->SetActive(!picture.empty());
    if (!picture.empty()) boot::QoResourceManager::LoadImage("CharHead", picture, head);
  }
  // The line's voice, cut short by the next line's.
  if (const std::string voice = global.GetCsvString(kStoryLineTable, row, keys::kStoryLineVoice); !voice.empty())
    app::QoMain::PlaySoundSingle(voice);
  // The line is seen once shown.
  engine::Prefs::SetInt(AccountSeenLineKey(lines_[index_]), 1);
  if (auto* b = dsb()) b->MemberCallDelayed("StoryDialoguePanel.AutoNext", {Value(generation_)}, kStoryLineSeconds);
}

void StoryDialoguePanel::NextLine() {
  if (!playing_) return;
  ++generation_;
  ++index_;
  ShowLine();
}

void StoryDialoguePanel::Finish() {
  playing_ = false;
  if (auto* object = gameObject()) object->SetActive(false);
  if (!opening_) return;
  // A guided fight's opening dialogue is a step of the guide, which moves on before the fight is released.
  AdvanceRunningGuide();
  if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(keys::kSceneTemplate)) {
    Value withEffect(true);
    scene->MemberCall("StartFighting", std::span<const Value>(&withEffect, 1));
  }
}

void StoryDialoguePanel::Register() {
  using S = StoryDialoguePanel;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("OnPanelClick", &S::OnPanelClick)
      .Method("PlayLines", &S::PlayLines)
      .Defaults({Value(0), Value(false)})
      // A line's delayed advance, dropped when another line has been shown since.
      .Method(std::string(kClassName) + ".AutoNext",
              [](S& s, int64_t generation) {
                if (generation == s.generation_) s.NextLine();
              })
      .Defaults({Value(0)});
}

}  // namespace game::battle::scene
