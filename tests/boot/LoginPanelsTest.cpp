// The login and loading panels reached by class name and member name, as their templates reach them.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/LoginPanels.h"
#include "net/DynNetObject.h"

namespace boot {
namespace {

core::Value Call(ui::NativePanelInstance& panel, std::string_view member, std::vector<core::Value> args = {}) {
  auto result = panel.Call(member, args, ui::ArgKind::Object);
  EXPECT_TRUE(result) << member << ": " << (result ? "" : result.error());
  return result ? result.value() : core::Value();
}

TEST(LoginPanelsTest, BattleLoadingByName) {
  RegisterLoginPanels();
  RegisterLoginPanels();  // idempotent
  app::QoMain::ResetClassState();
  for (std::string_view name : {"PanelBattleLoading", "PanelBattleLoadingPvp"}) {
    auto panel = ui::NativePanelInstance::Create(name);
    ASSERT_TRUE(panel) << name;
    for (std::string_view member :
         {"OnPanelInit", "AddProgress", "SetBattleType", "OnPanelTick", "OnPanelHide", "SetData"}) {
      EXPECT_TRUE(panel->HasMember(member)) << member;
    }
    auto& screen = static_cast<PanelBattleLoading&>(panel->panel());
    Call(*panel, "OnPanelInit");
    EXPECT_EQ(screen.stageScreen, name == "PanelBattleLoading");
    Call(*panel, "SetBattleType", {core::Value(3)});
    Call(*panel, "AddProgress", {core::Value(0.5)});
    Call(*panel, "OnPanelTick", {core::Value(0.05)});
    EXPECT_NEAR(screen.bar.shownProgress, 0.1f, 1e-5);
    // A reconnection during a server fight's loading empties the bar.
    app::QoMain::isReconnecting = true;
    Call(*panel, "OnPanelTick", {core::Value(0.05)});
    EXPECT_EQ(screen.bar.targetProgress, 0);
    app::QoMain::isReconnecting = false;
    Call(*panel, "AddProgress", {core::Value(2.0)});
    EXPECT_EQ(screen.bar.targetProgress, 1.0f);
    Call(*panel, "OnPanelHide");
    EXPECT_EQ(screen.bar.targetProgress, 0);
  }
}

TEST(LoginPanelsTest, DownloadConfirmationButtons) {
  RegisterLoginPanels();
  auto panel = ui::NativePanelInstance::Create("PanelConfrimUpdate");
  ASSERT_TRUE(panel);
  int confirmed = 0, quit = 0;
  PanelConfrimUpdate::onConfirm = [&] { ++confirmed; };
  PanelConfrimUpdate::onQuit = [&] { ++quit; };
  Call(*panel, "Init", {core::Value(12.5)});
  Call(*panel, "OnClickOK");
  Call(*panel, "OnClickCancel");
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(quit, 1);
  PanelConfrimUpdate::onConfirm = {};
  PanelConfrimUpdate::onQuit = {};
  EXPECT_TRUE(ui::NativePanelInstance::Create("PanelLoginName"));
  EXPECT_TRUE(ui::NativePanelInstance::Create("PanelNotice"));
}

// The overlay's button opens it only for an account of its level and above.
TEST(LoginPanelsTest, ShowLoadingButtonOpensTheOverlayFromItsLevelOn) {
  RegisterLoginPanels();
  app::QoMain::ResetClassState();
  auto& global = app::QoMain::gGlobal();
  ShowLoading button;
  button.lv = 10;
  PanelKTLoading::ResetClassState();
  button.OnClick();  // no account record
  EXPECT_FALSE(PanelKTLoading::shown);
  auto account = core::MakeRef<net::DynNetObject>();
  account->SetInt("LV", 9);
  global.SetObject(LoginStore::kAccountRecord, core::Value::Strong(account));
  button.OnClick();
  EXPECT_FALSE(PanelKTLoading::shown);
  account->SetInt("LV", 10);
  button.OnClick();
  EXPECT_TRUE(PanelKTLoading::shown);
  global.SetObject(LoginStore::kAccountRecord, core::Value());
  PanelKTLoading::ResetClassState();
}

}  // namespace
}  // namespace boot
