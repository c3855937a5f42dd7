// The login and loading panels as native panel classes, registered by class name for their templates:
// PanelConfrimUpdate, PanelLoginName, PanelNotice, PanelBattleLoading and PanelBattleLoadingPvp.
#pragma once

#include <functional>
#include <string>

#include "boot/LoadingOverlays.h"
#include "engine/Component.h"
#include "engine/ui/Template.h"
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

// The battle loading screens: labels[0] the percentage, gameObjects[0] the progress bar's object. The stage screen
// (PanelBattleLoading): texs[0] the background. The duel screen (PanelBattleLoadingPvp): labels 1-4 the own name
// and power and the opponent's, grids 0 and 1 the two rows of general heads.
class PanelBattleLoading final : public ui::PanelBase {
 public:
  battle_loading::Bar bar;
  bool stageScreen = true;
  core::Value startData;  // the duel screen's reply table
  void Tick(float dt);
  void OnShow();
  void OnHide();
  // A background for the account's VIP level and loading bits, another than the last one shown.
  void PickBackground();
  // The duel screen: names and powers now, the heads a moment later.
  void SetData(const core::Value& table);
  void ShowGenerals();
};

// The loading overlay (class "PanelKTLoading", template OverlayImage::kTemplate): a full-screen picture with a bar
// that runs towards PanelKTLoading's limit and hides itself when full. texs[0] the background, sprites[0] the bar.
// Made on first use and kept across scenes; the statics drive the one overlay.
class PanelKTLoadingPanel final : public ui::PanelBase {
 public:
  static PanelKTLoadingPanel* instance();
  // Makes the overlay when it does not exist yet, resets the values, empties the bar and shows it.
  static void ShowLoading();
  static void HideLoading();
  static bool activeSelf();
  // A new background picture now.
  static void ForceChangeBg();

  void OnCreate();
  void Tick(float dt);

 private:
  void Hide();
  void ChangeBg();
  void SetBar(float fill);
};

// The button component that opens the overlay for accounts of level `lv` and above.
class ShowLoading final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(ShowLoading)

 public:
  uint8_t lv = 0;
  void OnClick();
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

// Registers the classes above with the class registry. Idempotent.
void RegisterLoginPanels();

}  // namespace boot
