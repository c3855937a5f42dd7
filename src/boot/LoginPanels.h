// The login and loading panels as native panel classes, registered by class name for their templates:
// PanelConfrimUpdate, PanelLoginName, PanelNotice, PanelBattleLoading and PanelBattleLoadingPvp.
#pragma once

#include <functional>
#include <string>

#include "boot/LoadingOverlays.h"
#include "ui/PanelInstance.h"

namespace boot {

// The download confirmation: labels[0] the question.
class PanelConfrimUpdate final : public ui::PanelBase {
 public:
  // Continues the login (the login screen's OnRemindDownloadConfrimOK); set by the login screen.
  static std::function<void()> onConfirm;
  static std::function<void()> onQuit;
  void Init(float downloadMiB);
  void OnClickOK();
  void OnClickCancel();
};

// Label-only panels localised at their start.
class PanelLoginName final : public ui::PanelBase {
 public:
  // labels: button login, button one-key login, name head, password head, title (the input labels keep theirs).
  void Localise();
};
class PanelNotice final : public ui::PanelBase {};

// The battle loading screens: labels[0] the percentage, gameObjects[0] the progress bar's object.
class PanelBattleLoading final : public ui::PanelBase {
 public:
  battle_loading::Bar bar;
  bool stageScreen = true;
  core::Value startData;  // the duel screen's reply table
  void Tick(float dt);
};

// Registers the five classes with the class registry. Idempotent.
void RegisterLoginPanels();

}  // namespace boot
