// OneDynamicTexture: a texture widget made from a built-in template at run time, sized to its picture, faded in
// and out; OneCommonBG shows or hides one of them through a flag.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/render/Types.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"

namespace boot {

struct initInfo {
  std::string pathName;
  std::string fileName;
  engine::render::Vec2 texSize;  // zero: the picture's own size
  bool heibai = false;           // tinted black instead of white
  engine::render::RectF rectUV{0, 0, 1, 1};
  bool alpha = true;  // fade in
  float duration = 0.5f;
};

class OneDynamicTexture final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(OneDynamicTexture)

 public:
  static constexpr std::string_view kTemplate = "Prefab/UI/OneDynamicTexture";

  engine::Handle<engine::ui::UITexture> tex;
  initInfo info;
  engine::Handle<engine::ui::TweenAlpha> ta;

  static OneDynamicTexture* NewInstance(engine::GameObject* parent, std::string_view pathName,
                                        std::string_view fileName);
  static OneDynamicTexture* NewInstance(engine::GameObject* parent, std::string_view pathName,
                                        std::string_view fileName, engine::render::Vec2 texSize, bool heibai,
                                        const engine::render::RectF& rectUV, bool alpha, float duration);
  static OneDynamicTexture* NewInstance(engine::GameObject* parent, const initInfo& info);

  // Fades out, then the object destroys itself; nothing without a fade tween.
  void Hide();
  void Hide(float delay, float duration);
  bool isTaEnable() const;

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

 private:
  engine::Routine ShowAfterOneFrame();
};

class OneCommonBG final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(OneCommonBG)

 public:
  std::string pathName = "KT/BattleMap/";
  std::string fileName = "commonBg.jpg";
  engine::render::Vec2 texSize;
  bool heibai = false;
  engine::render::RectF rectUV{0, 0, 1, 1};
  bool alpha = true;
  float duration = 0.3f;
  engine::Handle<OneDynamicTexture> tex;

  // True makes the instance unless one exists; false fades it out (it then destroys itself).
  void SetShow(bool show);
  bool isTaEnable() const;
  void SetTexNull() { tex = {}; }

  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

}  // namespace boot
