// StoryDialoguePanel: the fight's story lines over the field; the opening lines release the fight when they end
// (the scene's StartFighting), and every line played is remembered as seen in the preference store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattleKeys.h"
#include "ui/PanelInstance.h"

namespace game::battle::scene {

inline constexpr std::string_view kStoryLineTable = keys::kStoryLineTable;
inline constexpr float kStoryLineSeconds = 2.5f;

// The preference key of a seen line: server id + "_" + uid + "_Scene_" + line id.
std::string SeenLineKey(std::string_view serverId, std::string_view uid, int64_t lineId);
// The key of a line seen by the account now playing: its server (the one logged in to; the account record carries
// none) and its "UID". The panel writes it, the scene reads it before a fight's opening and closing lines.
std::string AccountSeenLineKey(int64_t lineId);

class StoryDialoguePanel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "StoryDialoguePanel";
  static void Register();
  static constexpr size_t kSpeakerLabel = 0, kTextLabel = 1, kHeadTexture = 0;

  void OnPanelInit();
  void PlayLines(int64_t lineId, bool opening);
  void NextLine();
  void OnPanelClick() { NextLine(); }
  bool playing() const { return playing_; }

 private:
  void ShowLine();
  void Finish();
  std::vector<int64_t> lines_;
  size_t index_ = 0;
  bool opening_ = false;
  bool playing_ = false;
  int generation_ = 0;
};

}  // namespace game::battle::scene
