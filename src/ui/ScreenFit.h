// Screen-fit adapters: components that move, widen or scale their object once, when first shown, so a layout made
// for the 960×640 design screen fits the actual aspect ratio.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/render/Types.h"
#include "engine/ui/Template.h"

namespace ui {

enum class OffsetScaleType : int32_t { Both = 0, OnlyZoomIn = 1, OnlyZoomOut = 2 };
inline std::string_view BoundEnumName(OffsetScaleType) {
  return "OffsetScaleType";
}

// The screen in pixels the adapters measure (the event system's screen by default).
struct ScreenMetrics {
  static std::function<engine::render::SizeI()> screenSize;
  static float A();  // aspect W / H
  static float S();  // half the surplus width in design units
  static float T();  // half the surplus height with the width held at 960
  static bool Passes(OffsetScaleType ost);
};

// Shared start rule: adapt at once in landscape, else wait for the first landscape frame.
class ScreenFitAdapter : public engine::Component, public engine::ui::TemplateFieldReceiver {
 public:
  void Start() override;
  virtual void OnStart() = 0;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

  float percent = 1;
  OffsetScaleType ost = OffsetScaleType::Both;
  bool isLeft = true;

 protected:
  ScreenFitAdapter() = default;
  ScreenFitAdapter(const ScreenFitAdapter&) = default;
  engine::Routine CorStart();
  bool done_ = false;
};

#define QO_SCREEN_ADAPTER(Name)                \
  class Name final : public ScreenFitAdapter { \
    QO_COMPONENT(Name)                         \
   public:                                     \
    void OnStart() override;

QO_SCREEN_ADAPTER(PanelOffset)
};
QO_SCREEN_ADAPTER(PanelOffsetBoxCollider)
}
;
QO_SCREEN_ADAPTER(PanelOffsetDrag)
}
;
QO_SCREEN_ADAPTER(PanelOffsetGrid)
PanelOffsetGrid() {
  percent = 0.5f;
}
PanelOffsetGrid(const PanelOffsetGrid&) = default;
}
;
QO_SCREEN_ADAPTER(PanelOffsetLabel)
}
;
QO_SCREEN_ADAPTER(PanelOffsetSize)
}
;
QO_SCREEN_ADAPTER(PanelOffsetIpad)
bool isChangeX = true, isTop = false, isScale = false;
core::Status SetTemplateField(std::string_view field, const core::Value& value,
                              engine::ui::TemplateContext& context) override;
}
;
QO_SCREEN_ADAPTER(PanelOffsetIpadScale)
}
;
QO_SCREEN_ADAPTER(PanelOffsetScale)
bool withZ = true;
core::Status SetTemplateField(std::string_view field, const core::Value& value,
                              engine::ui::TemplateContext& context) override;
}
;
QO_SCREEN_ADAPTER(PanelFixFullSrceen)
}
;
#undef QO_SCREEN_ADAPTER

// Notched screens: moves its object 50 units right when the host reports a notch (asked once per process).
class PanelOffsetIphoneX final : public engine::Component {
  QO_COMPONENT(PanelOffsetIphoneX)
 public:
  static int mIsLiuHai;
  static bool isLiuHai();
  void Start() override;
};

void RegisterScreenFit();

}  // namespace ui
