// The short-lived texts and pops over the UI beside the tip box: animated, popping and money texts, the sprite
// pop, the attribute-change row, the line-by-line revealed text, and the toast and floating-text rows.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"

namespace ui {

// Creates a built-in template under `parent` at a local position with scale 1; null (logged) when it is missing.
engine::GameObject* NewBuiltinObject(std::string_view path, engine::GameObject* parent, engine::Vector3 position);

// Template fields that name objects of the template, one reference or a list each; read back by field.
class TemplateRefs : public engine::Component, public engine::ui::TemplateFieldReceiver {
 public:
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override;
  engine::GameObject* RefObject(std::string_view field, size_t index = 0) const;
  template <typename W>
  W* RefWidget(std::string_view field, size_t index = 0) const {
    engine::GameObject* object = RefObject(field, index);
    return object ? object->GetComponent<W>() : nullptr;
  }

 protected:
  explicit TemplateRefs(std::vector<std::string_view> fields) : fields_(std::move(fields)) {}
  TemplateRefs(const TemplateRefs& other)
      : engine::Component(other), engine::ui::TemplateFieldReceiver(), fields_(other.fields_), refs_(other.refs_) {}

 private:
  std::vector<std::string_view> fields_;
  std::map<std::string, std::vector<engine::Handle<engine::GameObject>>, std::less<>> refs_;
};

// A text that plays one of its named clips; the clip's end calls OnAniEnd.
class OneShowText final : public TemplateRefs {
  QO_COMPONENT(OneShowText)
 public:
  OneShowText() : TemplateRefs({"Text"}) {}
  static OneShowText* NewInstance(engine::GameObject* parent, engine::Vector3 pos, std::string_view strText,
                                  std::string_view ani);
  engine::ui::UILabel* Text() const { return RefWidget<engine::ui::UILabel>("Text"); }
  void OnAniEnd();
};

// A popping text: its default clip, removed after 1.6 s (or at the clip's end).
class OneKTPopShowTxt final : public TemplateRefs {
  QO_COMPONENT(OneKTPopShowTxt)
 public:
  static constexpr float kLifeSeconds = 1.6f;
  OneKTPopShowTxt() : TemplateRefs({"Text"}) {}
  static OneKTPopShowTxt* NewInstance(engine::GameObject* parent, engine::Vector3 pos, std::string_view strText);
  engine::ui::UILabel* Text() const { return RefWidget<engine::ui::UILabel>("Text"); }
  void OnAniEnd();
};

// The money-spent text: the clip "UseMoney", removed after 1 s (or at the clip's end).
class OneKTShowUseMoney final : public TemplateRefs {
  QO_COMPONENT(OneKTShowUseMoney)
 public:
  static constexpr float kLifeSeconds = 1.0f;
  OneKTShowUseMoney() : TemplateRefs({"Text"}) {}
  static OneKTShowUseMoney* NewInstance(engine::GameObject* parent, engine::Vector3 pos, std::string_view name);
  engine::ui::UILabel* Text() const { return RefWidget<engine::ui::UILabel>("Text"); }
  void OnAniEnd();
};

// A sprite pop: type 2 the money picture (1 s), type 1 the pass picture (1.2 s); other types do nothing.
class OneKTSpriteShowAnimation final : public TemplateRefs {
  QO_COMPONENT(OneKTSpriteShowAnimation)
 public:
  OneKTSpriteShowAnimation() : TemplateRefs({"spriteShow"}) {}
  static OneKTSpriteShowAnimation* NewInstance(engine::GameObject* parent, engine::Vector3 pos, int type);
  engine::ui::UISprite* spriteShow() const { return RefWidget<engine::ui::UISprite>("spriteShow"); }
  void OnAniEnd();
};

// The attribute-change row: a heading (text, or a picture with its own heading), the old and the new value.
class OneKTUpInfo final : public TemplateRefs {
  QO_COMPONENT(OneKTUpInfo)
 public:
  OneKTUpInfo()
      : TemplateRefs(
            {"labelHead", "labelNew", "labelOld", "labelHeadNZ", "spriteBG", "spriteOcc", "nzTexture", "nzOBJ"}) {}
  // Returns whatever the template carries (null included).
  static OneKTUpInfo* InitMenu(engine::GameObject* parent);
  void SetData(std::string_view nz, std::string_view headStr, std::string_view oldStr, std::string_view newStr,
               bool bBG);
  engine::ui::UILabel* labelHead() const { return RefWidget<engine::ui::UILabel>("labelHead"); }
  engine::ui::UILabel* labelNew() const { return RefWidget<engine::ui::UILabel>("labelNew"); }
  engine::ui::UILabel* labelOld() const { return RefWidget<engine::ui::UILabel>("labelOld"); }
  engine::ui::UILabel* labelHeadNZ() const { return RefWidget<engine::ui::UILabel>("labelHeadNZ"); }
  engine::ui::UISprite* spriteBG() const { return RefWidget<engine::ui::UISprite>("spriteBG"); }
  engine::ui::UISprite* spriteOcc() const { return RefWidget<engine::ui::UISprite>("spriteOcc"); }
  engine::ui::UITexture* nzTexture() const { return RefWidget<engine::ui::UITexture>("nzTexture"); }
  engine::GameObject* nzOBJ() const { return RefObject("nzOBJ"); }
};

// A text revealed line by line: 16 characters a line, at most 5 lines; each line's mask slides away in 6 s,
// one after the other. A click removes it 0.1 s later.
class MoveFontAni final : public TemplateRefs, public engine::ui::PointerHandler {
  QO_COMPONENT(MoveFontAni)
 public:
  static constexpr int kLines = 5;
  static constexpr int kCharsPerLine = 16;
  static constexpr float kMaskSeconds = 6;
  static constexpr float kMaskEndY = -580;
  static constexpr float kMaskEndZ = -20;
  MoveFontAni() : TemplateRefs({"labelFont", "spritemMask"}) {}
  static MoveFontAni* NewInstance(engine::GameObject* parent, std::string_view msg);
  // The lines a text shows (UTF-16 code units, the last line up to the end of the text).
  static std::vector<std::string> Lines(std::string_view msg);
  engine::ui::UILabel* labelFont(size_t i) const { return RefWidget<engine::ui::UILabel>("labelFont", i); }
  engine::ui::UISprite* spritemMask(size_t i) const { return RefWidget<engine::ui::UISprite>("spritemMask", i); }
  void OnClick() override;
};

// Registers the classes above and the toast and floating-text rows (native panel classes by name).
void RegisterTips();

}  // namespace ui
