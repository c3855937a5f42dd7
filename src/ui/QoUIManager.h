// The UI layers of a scene (main city, battle, full-screen panels, pop-ups, tutorial, map) shown and hidden by
// type, and the switch button that slides a panel in and out of a layer.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"

namespace ui {

class QoUIManager final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(QoUIManager)

 public:
  enum class PanelType : int32_t { Main = 0, Battle = 1, Other = 2, Pop = 3, Turorial = 4, Map = 5 };

  engine::Handle<engine::GameObject> goPanelMain, goPanelMainCenter, goPanelMainLeft, goPanelMainRight, goPanelBattle,
      goAllMainPanel, goAllPopPanel, goPanelTutorial;
  engine::Handle<engine::ui::UITexture> texMap;
  static engine::Handle<QoUIManager> instance;

  static void ShowLayer(PanelType type, bool playTweens);
  static void HideLayer(PanelType type);
  engine::GameObject* Layer(PanelType type) const;

  void Start() override;
  void OnDestroy() override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

// The roots panels are shown under: the UI manager's all-main-panels and pop-up roots, or, while the main scene
// has no UI manager, the main scene's own root (a UI root), so that they are still drawn and reached by presses.
engine::GameObject* MainLayer();
engine::GameObject* PopLayer();

class QoSwitchPanel final : public engine::Component,
                            public engine::ui::PointerHandler,
                            public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(QoSwitchPanel)

 public:
  enum class MoveEff : int32_t { None = 0, RightToLeft = 1, TopToBom = 2 };
  enum class parentTransform : int32_t { panelAllMain = 0, panelAllPop = 1 };
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kCloseSeconds = 0.4f;

  MoveEff moveEff = MoveEff::RightToLeft;
  bool isShow = false;
  engine::Vector3 pos{0, 0, -250};
  std::string panelClassName;
  int32_t mTransform = 0;
  engine::Handle<engine::GameObject> obj;
  float z = 0;

  void OnShow();
  void OnHide();
  void OnClick() override { isShow ? OnShow() : OnHide(); }
  engine::Routine CloseAfterSlide();
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

// The keywords scripts know the nested enums by.
inline std::string_view BoundEnumName(QoUIManager::PanelType) {
  return "QoUIManager.PanelType";
}
inline std::string_view BoundEnumName(QoSwitchPanel::MoveEff) {
  return "QoSwitchPanel.MoveEff";
}
inline std::string_view BoundEnumName(QoSwitchPanel::parentTransform) {
  return "QoSwitchPanel.parentTransform";
}

}  // namespace ui
