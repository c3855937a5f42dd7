// The login and loading panels' member tables.
#include "boot/LoginPanels.h"

#include "app/QoMain.h"
#include "boot/OneLoadingSkill.h"
#include "core/Logger.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"

namespace boot {

std::function<void()> PanelConfrimUpdate::onConfirm;
std::function<void()> PanelConfrimUpdate::onQuit;

namespace {

float FloatArg(std::span<const core::Value> args, size_t i) {
  if (i >= args.size()) return 0;
  auto value = args[i].ToDouble();
  return value ? static_cast<float>(value.value()) : 0.0f;
}

// Widget roles.
constexpr size_t kConfirmTextLabel = 0;                           // PanelConfrimUpdate
constexpr size_t kLoadingTextLabel = 0, kProgressBarObject = 0;  // PanelBattleLoading

}  // namespace

void PanelConfrimUpdate::Init(float downloadMiB) {
  SetLabel(kConfirmTextLabel,
           DownloadConfirmText(app::QoMain::gGlobal().GetMsg("MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"), downloadMiB));
  if (auto* object = gameObject()) object->SetActive(true);
}

void PanelConfrimUpdate::OnClickOK() {
  if (onConfirm) onConfirm();
  if (auto* object = gameObject()) object->SetActive(false);
}

void PanelConfrimUpdate::OnClickCancel() {
  if (onQuit) {
    onQuit();
  } else if (app::QoMain::instance) {
    app::QoMain::instance->QuitGame();
  }
}

void PanelLoginName::Localise() {
  static constexpr std::string_view kKeys[] = {"MSG_LOGIN_BUTTON_LOGIN_HEAD", "MSG_LOGIN_BUTTON_LOGIN_YJ_HEAD",
                                               "MSG_LOGIN_NAME_HEAD", "MSG_LOGIN_PWD_HEAD", "MSG_LOGIN_TITLE"};
  for (size_t i = 0; i < std::size(kKeys); ++i) SetLabel(i, app::QoMain::gGlobal().GetMsg(kKeys[i]));
}

void PanelBattleLoading::Tick(float dt) {
  std::string label;
  bool hide = bar.Tick(dt, app::QoMain::isReconnecting, stageScreen, &label);
  if (!label.empty()) SetLabel(kLoadingTextLabel, label);
  if (auto* object = GameObjectAt(kProgressBarObject)) {
    if (auto* progress = object->GetComponent<engine::ui::UIProgressBar>()) progress->SetValue(bar.shownProgress);
  }
  if (hide) {
    if (auto* object = gameObject()) object->SetActive(false);
  }
}

void RegisterLoginPanels() {
  RegisterOneLoadingSkill();
  static bool done = false;
  if (done) return;
  done = true;
  using Args = std::span<const core::Value>;
  auto none = core::Value();

  auto& confirm = ui::RegisterNativePanel<PanelConfrimUpdate>("PanelConfrimUpdate");
  confirm.AddMember<PanelConfrimUpdate>("Init", [none](PanelConfrimUpdate& p, Args a) {
    p.Init(FloatArg(a, 0));
    return none;
  });
  confirm.AddMember<PanelConfrimUpdate>("OnClickOK", [none](PanelConfrimUpdate& p, Args) {
    p.OnClickOK();
    return none;
  });
  confirm.AddMember<PanelConfrimUpdate>("OnClickCancel", [none](PanelConfrimUpdate& p, Args) {
    p.OnClickCancel();
    return none;
  });

  auto& loginName = ui::RegisterNativePanel<PanelLoginName>("PanelLoginName");
  loginName.AddMember<PanelLoginName>("OnPanelInit", [none](PanelLoginName& p, Args) {
    p.Localise();
    return none;
  });
  auto& notice = ui::RegisterNativePanel<PanelNotice>("PanelNotice");
  notice.AddMember<PanelNotice>("OnPanelInit", [none](PanelNotice& p, Args) {
    app::QoMain::gGlobal().LocalizeLabels(p.gameObject(), false);
    return none;
  });

  for (bool stage : {true, false}) {
    auto& type = ui::RegisterNativePanel<PanelBattleLoading>(stage ? "PanelBattleLoading" : "PanelBattleLoadingPvp");
    type.AddMember<PanelBattleLoading>("OnPanelInit", [none, stage](PanelBattleLoading& p, Args) {
      p.stageScreen = stage;
      if (auto* object = p.gameObject()) {
        object->SetName(stage ? "BattleLoading" : "BattleLoadingPvp");
        app::QoMain::gGlobal().LocalizeLabels(object, true);
      }
      return none;
    });
    type.AddMember<PanelBattleLoading>("AddProgress", [none](PanelBattleLoading& p, Args a) {
      p.bar.AddProgress(FloatArg(a, 0));
      return none;
    });
    type.AddMember<PanelBattleLoading>("SetBattleType", [none](PanelBattleLoading& p, Args a) {
      p.bar.battleType = a.empty() ? battle_loading::kClientStage : a[0].ToInt32().value_or(battle_loading::kClientStage);
      return none;
    });
    type.AddMember<PanelBattleLoading>("OnPanelTick", [none](PanelBattleLoading& p, Args a) {
      p.Tick(FloatArg(a, 0));
      return none;
    });
    type.AddMember<PanelBattleLoading>("OnPanelHide", [none](PanelBattleLoading& p, Args) {
      p.bar.shownProgress = 0;
      p.bar.targetProgress = 0;
      return none;
    });
    type.AddMember<PanelBattleLoading>("SetData", [none](PanelBattleLoading& p, Args a) {
      p.startData = a.empty() ? core::Value() : a[0];
      return none;
    });
  }
}

}  // namespace boot
