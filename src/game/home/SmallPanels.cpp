// Small panels of the main screen: the gift-code pop-up, the level-up pop-up, the typed confirmation, the rename
// dialog and the settings switches.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

namespace {

// Null when the object is absent or carries no input, so callers must check the result.
engine::ui::UIInput* InputAt(const ui::PanelBase& panel, size_t index) {
  auto* object = panel.GameObjectAt(index);
  return object ? object->GetComponent<engine::ui::UIInput>() : nullptr;
}

// A missing input reads as empty text, the same as one the player left blank.
std::string InputText(const ui::PanelBase& panel, size_t index) {
  auto* input = InputAt(panel, index);
  return input ? input->text() : std::string();
}

using Member = std::function<Value(ui::PanelBase&, std::span<const Value>)>;

// Registers a method that takes no arguments; whatever the caller passes is dropped and an empty
// Value is returned. Methods that need an argument, such as the settings switches, are added by
// hand.
template <typename T>
void Add(engine::NativeClass& type, const char* name, void (T::*method)()) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([method](T& p, std::span<const Value>) {
                          (p.*method)();
                          return Value();
                        }));
}

// Reads the first argument as a switch state: a bool is taken as it is, 2 gives true, and 0, an
// unreadable value or no argument gives false.
bool BoolArg(std::span<const Value> a) {
  if (a.empty()) return false;
  if (a[0].IsBool()) return a[0].AsBool();
  return net::DynNetObject::ToInt(a[0]).value_or(0) != 0;
}

}  // namespace

// The gift code: an empty text is refused here, any other goes to the server as one JSON string.
class PopupGiftCode : public ui::PanelBase {
  static constexpr size_t kCodeInputObject = 0;  // widget role

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // An empty code leaves the pop-up open for another try. Otherwise it closes right after the
  // request is handed over, without waiting for the server's answer.
  void Confirm() {
    std::string code = InputText(*this, kCodeInputObject);
    if (code.empty()) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg("tipGiftCodeEmpty"));
      return;
    }
    HomeServices::Instance().callNetwork("SendGiftCode", {Value(code)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupGiftCode", false); }
};

// The level before comes from LastShownLevel in the global store and the level after from the
// account. Showing the panel moves the stored level up to the account's, ready for the next
// level-up.
class PopupLevelUp : public ui::PanelBase {
  // Widget roles: each value before the level-up and after it.
  static constexpr size_t kLevelBeforeLabel = 0, kLevelAfterLabel = 1, kStaminaCapBeforeLabel = 2,
                          kStaminaCapAfterLabel = 3, kStaminaBeforeLabel = 4, kStaminaAfterLabel = 5;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void ShowLevels() {
    auto* account = StoredAccount();
    // Has to be read before the SetInt below overwrites it. After a showing from 9 to 10, another
    // run on the same account gives 10 to 10.
    int32_t before = ui::GlobalStore().GetInt(protocol::store::LastShownLevel, 0);
    // Without an account the level counts as unchanged, so both sides show the same number and the
    // stored level keeps its value.
    int32_t after = account ? account->GetInt(account::LV, 0) : before;
    int32_t stamina = account ? account->GetMapInt(account::values, account::staminaEntry, 0) : 0;
    ui::GlobalStore().SetInt(protocol::store::LastShownLevel, after);
    SetLabel(kLevelBeforeLabel, std::to_string(before));
    SetLabel(kLevelAfterLabel, std::to_string(after));
    // The cap follows from the level alone: level 10 gives 10 * 2 + 58 = 78 and level 11 gives 80.
    // The line for the new level uses the same formula, so the two must be changed together.
    SetLabel(kStaminaCapBeforeLabel, std::to_string(before * 2 + 58));
    SetLabel(kStaminaCapAfterLabel, std::to_string(after * 2 + 58));
    // Each level gives its stamina; a record that disagrees (or a level that fell) never shows less than none.
    SetLabel(kStaminaBeforeLabel,
             std::to_string(std::max(0, stamina - (after - before) * rules::account::kStaminaPerLevel)));
    SetLabel(kStaminaAfterLabel, std::to_string(stamina));
  }
  // Closed, the new level may have reached a level guide's gate.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupLevelUp", false);
    HomeServices::Instance().callNetwork("StartDueLevelGuide", {});
  }
};

// The typed confirmation: the input must be exactly the account's nickname.
class PanelTypedConfirm : public ui::PanelBase {
  // The two zeros index different lists, the labels and the objects.
  static constexpr size_t kPromptLabel = 0, kTextInputObject = 0;  // widget roles

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Turns the same dialog into the confirmation for leaving the ally; unless this is called,
  // Confirm asks for the area change.
  void ShowSecondMode() {
    leaveAlly_ = true;
    SetLabel(kPromptLabel, ui::GlobalStore().GetMsg("msgTypedConfirmLeaveAlly"));
  }
  // The nickname check guards both requests, and leaveAlly_ then selects which one is sent.
  void Confirm() {
    auto* account = StoredAccount();
    // The comparison is exact, so a different case or an extra space is refused. Without an
    // account there is no name to compare with, and the input is refused as well.
    if (!account || InputText(*this, kTextInputObject) != account->GetString(account::nickName, "")) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg("tipTypedTextMismatch"));
      return;
    }
    if (leaveAlly_) {
      // The mode is good for one confirmation; the flag is cleared before the request goes out.
      leaveAlly_ = false;
      HomeServices::Instance().callNetwork("RequestLeaveAlly", {});
      return;
    }
    HomeServices::Instance().callNetwork("RequestChangeArea", {});
    // The area change also closes the panel of sides, then this dialog.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("OneCountryWarSides", false);
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelTypedConfirm", false); }

 private:
  bool leaveAlly_ = false;
};

// Rename: a random name from the name table, and the 100-diamond gate before the request.
class PanelRename : public ui::PanelBase {
  static constexpr size_t kNameInputObject = 0;  // widget role

 public:
  static constexpr int32_t kLeaderKind = 0;  // nothing gives the dialog a leader kind: the general names are used

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The flag lives in the global store, not in the panel, so the name table is loaded once and
    // later openings of the dialog skip it.
    if (ui::GlobalStore().GetInt(global::RandomNameLoaded, 0) == 0) {
      ui::GlobalStore().SetInt(global::RandomNameLoaded, 1);
      ui::GlobalStore().loadCsv("ST_RandomName", "Key");
    }
  }
  // Only fills the input field. The player can still edit the name or draw another, and nothing is
  // sent before Confirm.
  void RandomName() {
    auto& random = core::Random::Default();
    int32_t surname = random.NextInt(1, 264);
    // With kLeaderKind at 0 the second range is the one used. Both ranges are row keys of
    // ST_RandomName and must stay within the rows that the table holds.
    int32_t given = kLeaderKind == 1003 ? random.NextInt(1001, 1448) : random.NextInt(5001, 6444);
    // Two rows make one name: keys 12 and 5100 give the Word of row 12 followed directly by the
    // Word of row 5100, with no space between.
    std::string name = ui::GlobalStore().GetCsvString("ST_RandomName", std::to_string(surname), "Word") +
                       ui::GlobalStore().GetCsvString("ST_RandomName", std::to_string(given), "Word");
    if (auto* input = InputAt(*this, kNameInputObject)) input->SetText(name);
  }
  void Confirm() {
    // A balance equal to the cost is enough; only a smaller one leads to the top-up prompt. The
    // diamonds are only compared here, not deducted, and the dialog closes on either path.
    if (Diamonds(StoredAccount()) < rules::kRenameCost) {
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelTopUpPrompt", MainLayer(), engine::Vector3{0, 0, -450});
    } else {
      HomeServices::Instance().callNetwork("SendRename", {Value(InputText(*this, kNameInputObject))});
    }
    Close();
  }
  void ShowHint() { HomeServices::Instance().tips(ui::GlobalStore().GetMsg("tipRenameHint")); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelRename", false); }
};

// Settings: music, sound and push switches.
class PanelSettings : public ui::PanelBase {
  static constexpr size_t kSoundSwitchObject = 0, kMusicSwitchObject = 1, kPushSwitchObject = 2;  // widget roles

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The switches are set up by a delayed call to ShowSettings and not during init itself.
    // Without a behaviour there is nothing to carry the call, and the switches stay unwired.
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("ShowSettings", {}, 0.0f);
  }
  void ShowSettings() {
    auto* account = StoredAccount();
    // The account bit means push is off, so it is inverted for the switch below. With no account,
    // push is shown as on.
    bool pushOff = account && account->GetFlagInWords(account::Mask, account::kPushOffBit, false);
    // The app keeps mute states while the switches show the sound as on, hence the negation here
    // and again in the toggle handlers.
    Wire(kMusicSwitchObject, !app::QoMain::IsMusicMute(), "OnMusicToggle");
    Wire(kSoundSwitchObject, !app::QoMain::IsSoundMute(), "OnSoundToggle");
    Wire(kPushSwitchObject, !pushOff, "OnPushToggle");
    // Set last, so a change reported while the switches are still being set up is ignored by the
    // handlers and not saved as the player's choice.
    ready_ = true;
  }
  void OnMusicToggle(bool on) {
    if (ready_) app::QoMain::SetMusicMute(!on);
  }
  void OnSoundToggle(bool on) {
    if (ready_) app::QoMain::SetSoundMute(!on);
  }
  // The local preference and the push topic are touched only when isMiPushSuccess is set. The
  // server is told in either case, so the account's setting does not depend on it.
  void OnPushToggle(bool on) {
    if (!ready_) return;
    if (app::QoMain::isMiPushSuccess) {
      engine::Prefs::SetInt("MiPushEnable0", on ? 1 : 0);
      boot::PlatformSdkBridge::PushTopic("MiPushTopic0", on);
    }
    // The value is inverted to match the off bit read in ShowSettings: switching push on sends 0,
    // switching it off sends 1.
    HomeServices::Instance().callNetwork("SendSettingChange", {Value(12), Value(on ? 0 : 1)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelSettings", false); }

 private:
  // Gives one switch its starting state and routes its changes to the named panel member. The name
  // must be one registered below, because the call is made by string.
  void Wire(size_t index, bool on, const char* member) {
    auto* object = GameObjectAt(index);
    auto* toggle = object ? object->GetComponent<engine::ui::UIToggle>() : nullptr;
    if (!toggle) {
      // A missing switch is logged and skipped, so the other switches still work.
      core::Logger::LogError(std::string("PanelSettings: no switch for ") + member);
      return;
    }
    // The starting state is set before the new listener is attached, so that listener hears only
    // later changes.
    toggle->Set(on, false);
    // ShowSettings can be called again by name; clearing first keeps one change from being
    // reported several times.
    toggle->ClearOnChange();
    // The callback is stored in the toggle and may run after the behaviour is gone. The handle
    // then gives null and the change is dropped, where a raw pointer would dangle.
    engine::Handle<engine::Component> behaviour(dsb());
    // An owned copy of the name, so the stored callback does not rely on the caller's pointer.
    std::string name = member;
    toggle->AddOnChange([behaviour, name](bool value) {
      if (auto* b = static_cast<ui::QoScirptBehaviour*>(behaviour.Get())) {
        Value arg(value);
        b->MemberCall(name, std::span<const Value>(&arg, 1));
      }
    });
  }
  // False until ShowSettings has wired all the switches; the three toggle handlers do nothing
  // before that.
  bool ready_ = false;
};

// Makes the five panels and their members reachable by name. Several names are also used as
// strings inside the classes, in the Close methods and the delayed and switch calls, so a rename
// has to be made in both places.
void RegisterSmallPanels() {
  auto& gift = ui::RegisterNativePanel<PopupGiftCode>("PopupGiftCode");
  Add(gift, "OnPanelInit", &PopupGiftCode::OnPanelInit);
  Add(gift, "Confirm", &PopupGiftCode::Confirm);
  Add(gift, "Close", &PopupGiftCode::Close);

  auto& level = ui::RegisterNativePanel<PopupLevelUp>("PopupLevelUp");
  Add(level, "OnPanelInit", &PopupLevelUp::OnPanelInit);
  Add(level, "OnPanelShow", &PopupLevelUp::ShowLevels);
  Add(level, "ShowLevels", &PopupLevelUp::ShowLevels);
  // A click on the panel goes through Close, so it also asks for a level guide that has become
  // due.
  Add(level, "OnPanelClick", &PopupLevelUp::Close);

  auto& typed = ui::RegisterNativePanel<PanelTypedConfirm>("PanelTypedConfirm");
  Add(typed, "OnPanelInit", &PanelTypedConfirm::OnPanelInit);
  Add(typed, "ShowSecondMode", &PanelTypedConfirm::ShowSecondMode);
  Add(typed, "Confirm", &PanelTypedConfirm::Confirm);
  Add(typed, "Close", &PanelTypedConfirm::Close);

  auto& rename = ui::RegisterNativePanel<PanelRename>("PanelRename");
  Add(rename, "OnPanelInit", &PanelRename::OnPanelInit);
  Add(rename, "RandomName", &PanelRename::RandomName);
  Add(rename, "Confirm", &PanelRename::Confirm);
  Add(rename, "ShowHint", &PanelRename::ShowHint);
  Add(rename, "Close", &PanelRename::Close);

  auto& settings = ui::RegisterNativePanel<PanelSettings>("PanelSettings");
  Add(settings, "OnPanelInit", &PanelSettings::OnPanelInit);
  Add(settings, "ShowSettings", &PanelSettings::ShowSettings);
  Add(settings, "Close", &PanelSettings::Close);
  using Fn = std::function<Value(PanelSettings&, std::span<const Value>)>;
  // The three switch members read their argument through BoolArg, so a call without one counts as
  // switching off.
  ui::AddPanelMember<PanelSettings>(settings, "OnMusicToggle", Fn([](PanelSettings& p, std::span<const Value> a) {
                                      p.OnMusicToggle(BoolArg(a));
                                      return Value();
                                    }));
  ui::AddPanelMember<PanelSettings>(settings, "OnSoundToggle", Fn([](PanelSettings& p, std::span<const Value> a) {
                                      p.OnSoundToggle(BoolArg(a));
                                      return Value();
                                    }));
  ui::AddPanelMember<PanelSettings>(settings, "OnPushToggle", Fn([](PanelSettings& p, std::span<const Value> a) {
                                      p.OnPushToggle(BoolArg(a));
                                      return Value();
                                    }));
}

}  // namespace game::home
