// The application host with the panel framework plugged in: panel reset, loader, boot script, panels by name.
// Layers above derive from it and install it (app::AppHost::Install).
#pragma once

#include "app/AppHost.h"

namespace ui {

class PanelHost : public app::AppHost {
 public:
  void InitScriptPanels() override;
  void InitScriptLoader() override;
  void CompileBootScript(std::string_view text) override;
  bool TakeBootScriptReady() override;
  engine::Component* ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                        engine::Vector3 position) override;
  engine::Component* ProcessNetworkPanel() override;
  // Tips through their own factories (the box grows with its text and removes itself after 3.1 s).
  void NewTip(app::TipKind kind, engine::GameObject* parent, std::string_view text) override;
};

}  // namespace ui
