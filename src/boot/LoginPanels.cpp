// The login and loading panels' member tables.
#include "boot/LoginPanels.h"

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/OneLoadingSkill.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace boot {

std::function<void()> PanelConfrimUpdate::onConfirm;
std::function<void()> PanelConfrimUpdate::onQuit;

namespace {

// An argument beyond the span, or one that has no numeric form, reads as 0, so a member called
// with too few arguments does not index past the end.
float FloatArg(std::span<const core::Value> args, size_t i) {
  if (i >= args.size()) return 0;
  auto value = args[i].ToDouble();
  return value ? static_cast<float>(value.value()) : 0.0f;
}

// Widget roles.
constexpr size_t kConfirmTextLabel = 0;                          // PanelConfrimUpdate
// Both roles are 0 because they index different lists: the label role goes to SetLabel, the object
// role to GameObjectAt.
constexpr size_t kLoadingTextLabel = 0, kProgressBarObject = 0;  // PanelBattleLoading
constexpr size_t kLoadingBackgroundTexture = 0;                  // PanelBattleLoading
// PanelBattleLoadingPvp: the two sides' names and powers; the target's head grid follows the self one.
constexpr size_t kSelfNameLabel = 1, kSelfPowerLabel = 2, kTargetNameLabel = 3, kTargetPowerLabel = 4;
constexpr size_t kSelfHeadGrid = 0;
constexpr size_t kOverlayBackgroundTexture = 0, kOverlayBarSprite = 0;  // PanelKTLoadingPanel

// The one loading overlay (weak: it reads null once destroyed).
core::Value gOverlay;

}  // namespace

// A panel that still resolves but has lost its game object counts as absent. That lets
// ShowLoading, HideLoading and activeSelf use gameObject() on the result without a test of their
// own.
PanelKTLoadingPanel* PanelKTLoadingPanel::instance() {
  auto* panel = gOverlay.ObjectAs<PanelKTLoadingPanel>();
  return panel && panel->gameObject() ? panel : nullptr;
}

void PanelKTLoadingPanel::OnCreate() {
  // ShowLoading asks instance() for the panel right after it instantiates the template, so this
  // reference has to be set while the object is being created and not at a later start or tick.
  gOverlay = core::Value::Weak(this);
}

void PanelKTLoadingPanel::ShowLoading() {
  auto* panel = instance();
  if (!panel) {
    auto prototype = app::AppHost::Current().LoadBuiltinTemplate(OverlayImage::kTemplate);
    // A template that did not load and one that could not be instantiated both end as a null
    // object, and so share the failure branch below.
    engine::GameObject* object = prototype ? prototype->Instantiate(nullptr) : nullptr;
    if (!object) {
      core::Logger::LogError("loading overlay: no template " + std::string(OverlayImage::kTemplate));
      // The shared loading state is started even with no overlay to draw it, so what scripts read
      // through the statics does not depend on the template.
      PanelKTLoading::ShowLoading();
      return;
    }
    object->SetLocalPosition({0, 0, -5});
    object->SetLocalPosition({0, 0, -1.1f});
    // The object outlives a scene change, so the next showing finds it through instance() and
    // skips the whole creation branch.
    engine::GameObject::DontDestroyOnLoad(object);
    // Instantiating the template should have run OnCreate, which fills the weak reference. A null
    // here means that the template carries no such panel. The object is then destroyed, since it
    // was just marked to survive scene changes and nothing else would hold on to it.
    panel = instance();
    if (!panel) {
      core::Logger::LogError("loading overlay: its template holds no PanelKTLoading panel");
      engine::Destroy(object);
      PanelKTLoading::ShowLoading();
      return;
    }
    // Picks the picture for the first showing. Later showings use the one that Hide prepared.
    panel->ChangeBg();
  }
  // The state is restarted and the bar emptied before the object becomes active, so the overlay
  // does not appear with the fill of the previous loading.
  PanelKTLoading::ShowLoading();
  panel->SetBar(0);
  panel->gameObject()->SetActive(true);
}

void PanelKTLoadingPanel::HideLoading() {
  // The shared state is told first, whether or not an overlay exists. The panel is hidden just
  // when it is active, because Hide also changes the background and a repeated call would load
  // another picture for nothing.
  PanelKTLoading::HideLoading();
  if (auto* panel = instance(); panel && panel->gameObject()->activeSelf()) panel->Hide();
}

bool PanelKTLoadingPanel::activeSelf() {
  auto* panel = instance();
  return panel && panel->gameObject()->activeSelf();
}

// Has no effect before the overlay exists; ShowLoading picks a picture itself when it creates one.
void PanelKTLoadingPanel::ForceChangeBg() {
  if (auto* panel = instance()) panel->ChangeBg();
}

void PanelKTLoadingPanel::Tick(float dt) {
  // While nothing is being loaded the bar stays as it is, and the shared state is not advanced
  // from here.
  if (!PanelKTLoading::shown) return;
  // The result is kept until the bar has received the new step. Hide comes last because it sets
  // the bar back to 0; in the other order the old step would be written over the emptied bar.
  const bool hid = PanelKTLoading::Tick(dt);
  SetBar(PanelKTLoading::loadingStep);
  if (hid) Hide();
}

void PanelKTLoadingPanel::Hide() {
  // Emptied while hiding, so that a later activation does not start from a full bar.
  SetBar(0);
  if (auto* object = gameObject()) object->SetActive(false);
  // The next showing has a new picture ready.
  ChangeBg();
}

void PanelKTLoadingPanel::ChangeBg() {
  // PickBackground passes a count to the callback and receives a number from 0 to count - 1. The
  // index it returns becomes part of the file name: 3 gives the background stem followed by 3.jpg.
  const int32_t index =
      PanelKTLoading::PickBackground([](int32_t count) { return core::Random::Default().NextInt(0, count); });
  if (auto* texture = ListItem<engine::ui::UITexture>(texs, kOverlayBackgroundTexture))
    QoResourceManager::LoadImage(OverlayImage::kFolder,
                                 std::string(OverlayImage::kBackgroundStem) + std::to_string(index) + ".jpg", texture);
}

void PanelKTLoadingPanel::SetBar(float fill) {
  if (auto* bar = ListItem<engine::ui::UISprite>(sprites, kOverlayBarSprite)) bar->SetFillAmount(fill);
}

void ShowLoading::OnClick() {
  core::Logger::Log("ShowLoading:OnClick");
  // Without an account record the pointer is null and the level is passed as 0. The first argument
  // of ShowLoadingAllowed tells that case apart from an account whose level really is 0.
  auto* account =
      app::QoMain::gGlobal().GetObject(LoginStore::kAccountRecord, core::Value()).ObjectAs<net::DynNetObject>();
  if (ShowLoadingAllowed(account != nullptr, account ? account->GetInt("LV", 0) : 0, lv))
    PanelKTLoadingPanel::ShowLoading();
}

core::Status ShowLoading::SetTemplateField(std::string_view field, const core::Value& value,
                                           engine::ui::TemplateContext&) {
  // An unknown field is reported as a failure instead of being ignored, so a misspelt template
  // entry shows up when the template is applied.
  if (field != "lv") return core::Fail("ShowLoading has no field " + std::string(field));
  auto number = value.ToInt32();
  // The integral test refuses a value such as 12.5, and the range test has to come before the
  // cast: 300 stored in a uint8_t would become 44 and change the required level without notice.
  if (!value.IsIntegral() || !number || *number < 0 || *number > 255)
    return core::Fail("ShowLoading.lv must be 0 to 255");
  lv = static_cast<uint8_t>(*number);
  return {};
}

// Writes the question before the object is made active. It also reopens the pop-up, since
// OnClickOK deactivates the object rather than destroying it.
void PanelConfrimUpdate::Init(float downloadMiB) {
  SetLabel(kConfirmTextLabel,
           DownloadConfirmText(app::QoMain::gGlobal().GetMsg("MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"), downloadMiB));
  if (auto* object = gameObject()) object->SetActive(true);
}

void PanelConfrimUpdate::OnClickOK() {
  // An empty std::function throws when called, hence the test. The callback runs before the pop-up
  // is hidden.
  if (onConfirm) onConfirm();
  if (auto* object = gameObject()) object->SetActive(false);
}

void PanelConfrimUpdate::OnClickCancel() {
  // A callback that has been set replaces the default of quitting through QoMain. The pop-up
  // itself is not hidden on this path, unlike after OnClickOK.
  if (onQuit) {
    onQuit();
  } else if (app::QoMain::instance) {
    app::QoMain::instance->QuitGame();
  }
}

void PanelLoginName::Localise() {
  // The order is the order of the template's labels: the key at position i is written to
  // labels[i], so moving an entry moves its text to another widget.
  static constexpr std::string_view kKeys[] = {"MSG_LOGIN_BUTTON_LOGIN_HEAD", "MSG_LOGIN_BUTTON_LOGIN_YJ_HEAD",
                                               "MSG_LOGIN_NAME_HEAD", "MSG_LOGIN_PWD_HEAD", "MSG_LOGIN_TITLE"};
  for (size_t i = 0; i < std::size(kKeys); ++i) SetLabel(i, app::QoMain::gGlobal().GetMsg(kKeys[i]));
}

void PanelBattleLoading::OnShow() {
  // A message box that is still open is destroyed as the stage screen appears, so it is not left
  // over from the screen before.
  if (auto* box = app::QoMain::messageBoxGo.Get()) engine::Destroy(box);
}

// Leaving the loading screen is the moment battle music starts. The stage screen also prepares its
// next background here, so the following showing already has one.
void PanelBattleLoading::OnHide() {
  if (auto* music = app::QoMain::gMusicControl.Get()) app::QoMain::MemberCall(music, "PlayBattleBGM", {});
  if (stageScreen) PickBackground();
  // The shown and the target progress are cleared together; the screen is reused, and either one
  // left behind would carry the last battle's progress into the next showing.
  bar.shownProgress = 0;
  bar.targetProgress = 0;
}

void PanelBattleLoading::PickBackground() {
  auto& global = app::QoMain::gGlobal();
  auto* account = global.GetObject(LoginStore::kAccountRecord, core::Value()).ObjectAs<net::DynNetObject>();
  // The VIP level and the loading bits come from this record, so without it there is nothing to
  // choose by. Both the picture and the remembered number stay unchanged.
  if (!account) {
    core::Logger::LogWarning("PanelBattleLoading: no account record; the background stays");
    return;
  }
  const int32_t number = battle_loading::PickBackground(
      account->GetInt(LoginStore::kAccountVip, 0), account->GetInt(LoginStore::kAccountLoadingBits, 0),
      global.GetInt(LoginStore::kLastLoadingBg, 0),
      [](int32_t count) { return core::Random::Default().NextInt(0, count); });
  // Remembered in the global store rather than in the panel, because the next choice takes it as
  // the number to avoid.
  global.SetInt(LoginStore::kLastLoadingBg, number);
  if (auto* texture = ListItem<engine::ui::UITexture>(texs, kLoadingBackgroundTexture))
    QoResourceManager::LoadImage(LoadingImage::kFolder,
                                 std::string(LoadingImage::kBackgroundStem) + std::to_string(number) + ".jpg", texture);
}

void PanelBattleLoading::SetData(const core::Value& table) {
  // Kept before anything else is done, because ShowGenerals runs later and reads the heads from
  // this member.
  startData = table;
  // A table that is no map, an absent key and a value without a text form all give an empty
  // string. The labels are therefore cleared instead of keeping the previous opponent's name or
  // power.
  auto text = [&](std::string_view key) {
    const core::Value* value = table.IsMap() ? table.AsMap().Get(key) : nullptr;
    return value ? value->ToString().value_or("") : std::string();
  };
  SetLabel(kSelfNameLabel, text("selfName"));
  SetLabel(kSelfPowerLabel, text("selfPower"));
  SetLabel(kTargetNameLabel, text("targetName"));
  SetLabel(kTargetPowerLabel, text("targetPower"));
  // The call goes through the behaviour by member name, so it depends on ShowGenerals being
  // registered under exactly this name, which is done for the duel screen. Without QoMain or a
  // behaviour the names are set but no heads follow.
  if (auto* main = app::QoMain::instance.Get(); main && dsb()) main->CallLater(dsb(), "ShowGenerals", {}, 0);
}

void PanelBattleLoading::ShowGenerals() {
  const char* sides[] = {"self", "target"};
  for (size_t side = 0; side < 2; ++side) {
    // The side number is added to the first grid's index: self uses grid 0 and target grid 1. A
    // side whose grid is absent is skipped and the other is still filled.
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kSelfHeadGrid + side);
    if (!grid) continue;
    for (const auto& head : battle_loading::DuelHeads(startData, sides[side])) {
      auto* row =
          ui::QoScirptBehaviour::NewInstance("MainShortcutButton", grid->gameObject(), {0, 0, -5}, {0.8f, 0.8f, 1});
      // Both sides use the same template, so if it cannot be made the remaining heads would fail
      // as well. One error is logged and the method ends.
      if (!row) {
        core::Logger::LogError("PanelBattleLoadingPvp: no MainShortcutButton template for the heads");
        return;
      }
      // SetHead receives these by position, so the order of id, level, star and rank has to be
      // kept.
      const std::vector<core::Value> args = {core::Value(head.id), core::Value(head.level), core::Value(head.star),
                                             core::Value(head.rank), core::Value(0)};
      app::QoMain::MemberCall(row, "MainShortcutButton.SetHead", args);
    }
    // Laid out once after the side's heads are all in place, not after each one.
    grid->Reposition();
  }
}

void PanelBattleLoading::Tick(float dt) {
  std::string label;
  bool hide = bar.Tick(dt, app::QoMain::isReconnecting, stageScreen, &label);
  // An empty text from the bar means that the label keeps what it shows.
  if (!label.empty()) SetLabel(kLoadingTextLabel, label);
  if (auto* object = GameObjectAt(kProgressBarObject)) {
    if (auto* progress = object->GetComponent<engine::ui::UIProgressBar>()) progress->SetValue(bar.shownProgress);
  }
  // Done last, so the label and the bar already hold the final values when the object is switched
  // off.
  if (hide) {
    if (auto* object = gameObject()) object->SetActive(false);
  }
}

void RegisterLoginPanels() {
  RegisterOneLoadingSkill();
  static bool done = false;
  if (done) return;
  // Set before the registrations below, so a call that arrives while they are running returns as
  // well.
  done = true;
  using Args = std::span<const core::Value>;
  // The null result shared by members that return nothing. The lambdas capture it by copy, since
  // they stay in the class tables after this function has returned.
  auto none = core::Value();

  // Init is reached by name: the login screen opens this pop-up and calls the member with the
  // download size in MiB.
  engine::binding::ClassBinding<PanelConfrimUpdate>(ui::RegisterNativePanel<PanelConfrimUpdate>("PanelConfrimUpdate"))
      .Method("Init", &PanelConfrimUpdate::Init)
      .Method("OnClickOK", &PanelConfrimUpdate::OnClickOK)
      .Method("OnClickCancel", &PanelConfrimUpdate::OnClickCancel);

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

  // The registered name differs from the C++ class name. Templates and scripts find the overlay by
  // the registered one.
  auto& overlay = ui::RegisterNativePanel<PanelKTLoadingPanel>("PanelKTLoading");
  // Scripts drive the overlay through its statics; its values exist before the overlay does.
  engine::binding::ClassBinding<PanelKTLoadingPanel>(overlay)
      .Static("ShowLoading", &PanelKTLoadingPanel::ShowLoading)
      .Static("HideLoading", &PanelKTLoadingPanel::HideLoading)
      .Static("ForceChangeBg", &PanelKTLoadingPanel::ForceChangeBg)
      .StaticSetter("loadingStepIn", &PanelKTLoading::setLoadingStepIn)
      .StaticProperty("strPercent", &PanelKTLoading::strPercent)
      .StaticProperty("activeSelf", &PanelKTLoadingPanel::activeSelf);
  overlay.AddMember<PanelKTLoadingPanel>("OnPanelCreate", [none](PanelKTLoadingPanel& p, Args) {
    p.OnCreate();
    return none;
  });
  overlay.AddMember<PanelKTLoadingPanel>("OnPanelTick", [none](PanelKTLoadingPanel& p, Args a) {
    p.Tick(FloatArg(a, 0));
    return none;
  });
  // This is a plain component and not a panel, so it goes to the class registry directly.
  auto& button = engine::ClassRegistry::Instance().RegisterComponent<ShowLoading>();
  button.AddMember<ShowLoading>("OnClick", [none](ShowLoading& b, Args) {
    b.OnClick();
    return none;
  });

  // One C++ class serves both screens. The flag is captured by value because the members run long
  // after the loop has ended.
  for (bool stage : {true, false}) {
    auto& type = ui::RegisterNativePanel<PanelBattleLoading>(stage ? "PanelBattleLoading" : "PanelBattleLoadingPvp");
    type.AddMember<PanelBattleLoading>("OnPanelInit", [none, stage](PanelBattleLoading& p, Args) {
      // Set before the rest of the initialisation: OnHide and Tick decide by this flag, and its
      // default of true would make a duel screen behave as a stage screen.
      p.stageScreen = stage;
      if (auto* object = p.gameObject()) {
        object->SetName(stage ? "BattleLoading" : "BattleLoadingPvp");
        app::QoMain::gGlobal().LocalizeLabels(object, true);
      }
      if (stage) p.PickBackground();
      return none;
    });
    if (stage) {
      type.AddMember<PanelBattleLoading>("OnPanelShow", [none](PanelBattleLoading& p, Args) {
        p.OnShow();
        return none;
      });
      type.AddMember<PanelBattleLoading>("PickBackground", [none](PanelBattleLoading& p, Args) {
        p.PickBackground();
        return none;
      });
    } else {
      // Registered for the duel screen alone; this is the member that SetData schedules by name.
      type.AddMember<PanelBattleLoading>("ShowGenerals", [none](PanelBattleLoading& p, Args) {
        p.ShowGenerals();
        return none;
      });
    }
    type.AddMember<PanelBattleLoading>("AddProgress", [none](PanelBattleLoading& p, Args a) {
      p.bar.AddProgress(FloatArg(a, 0));
      return none;
    });
    type.AddMember<PanelBattleLoading>("SetBattleType", [none](PanelBattleLoading& p, Args a) {
      // A call without an argument, or with one that is no integer, selects the client stage type.
      p.bar.battleType =
          a.empty() ? battle_loading::kClientStage : a[0].ToInt32().value_or(battle_loading::kClientStage);
      return none;
    });
    type.AddMember<PanelBattleLoading>("OnPanelTick", [none](PanelBattleLoading& p, Args a) {
      p.Tick(FloatArg(a, 0));
      return none;
    });
    type.AddMember<PanelBattleLoading>("OnPanelHide", [none](PanelBattleLoading& p, Args) {
      p.OnHide();
      return none;
    });
    type.AddMember<PanelBattleLoading>("SetData", [none](PanelBattleLoading& p, Args a) {
      // Without an argument a null value is passed on, which SetData turns into empty names and
      // powers.
      p.SetData(a.empty() ? core::Value() : a[0]);
      return none;
    });
  }
}

}  // namespace boot
