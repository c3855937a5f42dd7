// ProtocolHost: what the protocol layer asks of the application and panel framework (waiting panel, tips, panels).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace game::protocol {

// Popup: goAllPopPanel; Battle: goPanelBattle; Main: goAllMainPanel, the full-screen panels.
enum class PanelLayer { Popup, Battle, Main };

struct PanelPosition {
  float x = 0;
  float y = 0;
  float z = -5;
};

// The defaults do nothing (a headless run, a test); the client installs the one that drives QoMain and the panel
// cache. Panels are named by their template file names.
class ProtocolHost {
 public:
  virtual ~ProtocolHost() = default;

  virtual void ShowWaiting(float seconds, bool showContent) {
    (void)seconds;
    (void)showContent;
  }
  // QoMain.CloseWaiting(player): with player, the player also forgets its remembered command.
  virtual void CloseWaiting(bool player) { (void)player; }
  virtual void ShowTips(std::string_view text) { (void)text; }
  virtual void ShowTopTips(std::string_view text) { (void)text; }
  virtual void ShowMessageBox(std::string_view text) { (void)text; }

  virtual bool IsPanelShown(std::string_view panel) {
    (void)panel;
    return false;
  }
  virtual bool HasPanel(std::string_view panel) {
    (void)panel;
    return false;
  }
  // Opens (or brings up) a panel on a layer; false when it cannot be made.
  virtual bool ShowPanel(std::string_view panel, PanelLayer layer, PanelPosition position) {
    (void)panel;
    (void)layer;
    (void)position;
    return false;
  }
  // Closes a shown panel: with destroy it is also taken out of the panel cache and destroyed.
  virtual void ClosePanel(std::string_view panel, bool destroy) {
    (void)panel;
    (void)destroy;
  }
  // The local z of a cached panel's object; nullopt when it is not cached.
  virtual std::optional<float> PanelDepth(std::string_view panel) {
    (void)panel;
    return std::nullopt;
  }
  // A member call by name on a cached panel; nothing when the panel is not cached.
  virtual void CallPanel(std::string_view panel, std::string_view member, std::span<const core::Value> args) {
    (void)panel;
    (void)member;
    (void)args;
  }
  virtual void CallPanelDelayed(std::string_view panel, std::string_view member, float delay,
                                std::span<const core::Value> args) {
    (void)panel;
    (void)member;
    (void)delay;
    (void)args;
  }
  // An operation of ProcessNetwork that no feature has registered yet (called by name, maybe after a delay).
  virtual void CallOwn(std::string_view member, float delay, std::span<const core::Value> args) {
    (void)member;
    (void)delay;
    (void)args;
  }
  virtual void StopPanelRoutines(std::string_view panel) { (void)panel; }

  virtual void PlaySoundSingle(std::string_view sound) { (void)sound; }
  virtual void LogAccount(std::string_view event) { (void)event; }
  virtual void SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t grade, int32_t star) {
    (void)level;
    (void)head;
    (void)grade;
    (void)star;
  }
  virtual void RemovePayRetry(std::string_view order) { (void)order; }
  virtual bool IsAndroid() { return false; }
  virtual std::string GetPackageName() { return {}; }
  // Ends the loading screen's wait for the player sync.
  virtual void SetWaitingDataSyn(bool waiting);
};

}  // namespace game::protocol
