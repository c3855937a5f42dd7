// Dynamic texture widgets: made from their template, sized and faded in a frame later, faded out on request.
#include "boot/OneDynamicTexture.h"

#include "boot/BootCommon.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"

namespace boot {
using engine::GameObject;

namespace {

// Puts a textured object under a parent, sizes and colours it one frame later, and fades it in and
// out with an alpha tween. NewInstance instantiates the template and stores the settings in info,
// then Start runs ShowAfterOneFrame, which reads them. Hide plays the same tween backwards and
// destroys the object when it finishes. OneCommonBG takes its settings from template fields and
// makes or hides one such object through SetShow.
core::Status ReadVec2(const core::Value& value, engine::render::Vec2* out) {
  if (!value.IsList() || value.AsList().size() != 2) return core::Fail("expected [x, y]");
  auto x = value.AsList()[0].ToFloat(), y = value.AsList()[1].ToFloat();
  if (!x || !y) return core::Fail("expected numbers");
  *out = {*x, *y};
  return {};
}

core::Status ReadRect(const core::Value& value, engine::render::RectF* out) {
  if (!value.IsList() || value.AsList().size() != 4) return core::Fail("expected [x, y, width, height]");
  // The numbers are gathered here first, so a bad entry in any position fails with *out unchanged.
  float v[4];
  for (size_t i = 0; i < 4; ++i) {
    auto number = value.AsList()[i].ToFloat();
    if (!number) return core::Fail("expected numbers");
    v[i] = *number;
  }
  *out = {v[0], v[1], v[2], v[3]};
  return {};
}

}  // namespace

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, std::string_view pathName,
                                                  std::string_view fileName) {
  // Size, colour choice, UV rectangle, alpha and duration keep the defaults of initInfo.
  initInfo info;
  info.pathName = std::string(pathName);
  info.fileName = std::string(fileName);
  return NewInstance(parent, info);
}

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, std::string_view pathName,
                                                  std::string_view fileName, engine::render::Vec2 texSize, bool heibai,
                                                  const engine::render::RectF& rectUV, bool alpha, float duration) {
  // The values are matched by position, so their order must follow the field order of initInfo.
  return NewInstance(parent,
                     initInfo{std::string(pathName), std::string(fileName), texSize, heibai, rectUV, alpha, duration});
}

OneDynamicTexture* OneDynamicTexture::NewInstance(GameObject* parent, const initInfo& info) {
  auto prefab = QoResourceManager::LoadBuiltinTemplate(kTemplate);
  GameObject* object = prefab ? prefab->Instantiate(nullptr) : nullptr;
  if (object == nullptr) {
    core::Logger::LogWarning("OneDynamicTexture:NewInstance faild");
    return nullptr;
  }
  object->SetLocalPosition({0, 0, 5});
  object->SetParent(parent);
  // Set after parenting, so the object ends at its parent's origin with scale one, whatever the
  // template held.
  object->SetLocalPosition({});
  object->SetLocalScale(engine::Vector3::One());
  auto* component = object->GetComponent<OneDynamicTexture>();
  if (component == nullptr) {
    core::Logger::LogWarning("OneDynamicTexture:NewInstance faild");
    // The object already hangs under the parent, so it has to be removed here; returning null
    // alone would leave it there.
    DestroyDelayed(object, 0);
    return nullptr;
  }
  // Must be stored before ShowAfterOneFrame resumes, since that routine takes size, colour and
  // fade from it.
  component->info = info;
  return component;
}

void OneDynamicTexture::Start() {
  StartRoutine("ShowAfterOneFrame", ShowAfterOneFrame());
}

engine::Routine OneDynamicTexture::ShowAfterOneFrame() {
  // The caller puts the picture on the widget before this first frame ends.
  co_await engine::NextFrame();
  // Looked up only after the wait, because the widget may have gone during that frame; the routine
  // then ends without showing anything.
  auto* widget = tex.Get();
  if (widget == nullptr) co_return;
  widget->SetColor(info.heibai ? engine::render::Color{0, 0, 0, 1} : engine::render::Color::White());
  float width = info.texSize.x, height = info.texSize.y;
  // Only when both are zero is the texture's own size used: {0, 0} with a 512 by 256 texture gives
  // the scale {512, 256, 1}, while {300, 200} is taken as it stands.
  if (width == 0 && height == 0) {
    const auto size = widget->textureSize();
    width = static_cast<float>(size.width);
    height = static_cast<float>(size.height);
  }
  widget->SetUvRect(info.rectUV);
  widget->gameObject()->SetLocalScale({width, height, 1});
  widget->gameObject()->SetActive(true);
  // The tween is looked up only for a picture that fades; otherwise it appears at once and ta is
  // not set here.
  if (info.alpha) {
    ta = engine::Handle<engine::ui::TweenAlpha>(widget->gameObject()->GetComponent<engine::ui::TweenAlpha>());
    if (auto* tween = ta.Get()) {
      tween->duration = info.duration;
      // Rewinding first makes the fade run its whole length from the start, whatever state the
      // template left the tween in.
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  }
}

// Works through the tween alone: with no live tween it returns at once, and the object goes only
// when the reversed fade finishes.
void OneDynamicTexture::Hide() {
  auto* tween = ta.Get();
  if (tween == nullptr) return;
  // The callback runs later, so it keeps a handle, not a raw pointer that could dangle if the
  // object were destroyed sooner.
  engine::Handle<GameObject> self(gameObject());
  tween->SetOnFinished([self](engine::ui::UITweener&) { DestroyDelayed(self.Get(), 0); });
  tween->PlayReverse();
}

// Delay and duration are written before the reverse play starts, so they apply to this fade-out
// and replace the fade-in's duration.
void OneDynamicTexture::Hide(float delay, float duration) {
  if (auto* tween = ta.Get()) {
    tween->delay = delay;
    tween->duration = duration;
  }
  Hide();
}

bool OneDynamicTexture::isTaEnable() const {
  const auto* tween = ta.Get();
  return tween != nullptr && tween->enabled();
}

// A clone starts with handles to the source's widget and tween; mapping them makes it act on its
// own copies.
void OneDynamicTexture::RemapReferences(const engine::CloneMap& map) {
  tex = map.MapHandle(tex);
  ta = map.MapHandle(ta);
}

core::Status OneDynamicTexture::SetTemplateField(std::string_view field, const core::Value& value,
                                                 engine::ui::TemplateContext&) {
  // The one field a template may set; ta is found at show time on the same object as this widget.
  if (field == "tex") {
    auto* object = value.ObjectAs<GameObject>();
    auto* widget = object ? object->GetComponent<engine::ui::UITexture>() : nullptr;
    if (widget == nullptr) return core::Fail("tex must name an object with a texture widget");
    tex = engine::Handle<engine::ui::UITexture>(widget);
    return {};
  }
  return core::Fail("OneDynamicTexture has no field " + std::string(field));
}

// --- OneCommonBG ----------------------------------------------------------------------------------------------

void OneCommonBG::SetShow(bool show) {
  if (show) {
    // A live handle means the picture still exists, so repeated calls add no second one. Once the
    // fade-out has destroyed it, the handle reads null and the next call makes a new picture.
    if (tex.Get() == nullptr) {
      tex = engine::Handle<OneDynamicTexture>(
          OneDynamicTexture::NewInstance(gameObject(), pathName, fileName, texSize, heibai, rectUV, alpha, duration));
    }
  } else if (auto* shown = tex.Get()) {
    shown->Hide();
  }
}

bool OneCommonBG::isTaEnable() const {
  const auto* shown = tex.Get();
  return shown != nullptr && shown->isTaEnable();
}

core::Status OneCommonBG::SetTemplateField(std::string_view field, const core::Value& value,
                                           engine::ui::TemplateContext&) {
  // These two helpers check the type before writing, so a wrong value leaves the setting unchanged
  // and the error names the field.
  auto text = [&](std::string& out) -> core::Status {
    if (!value.IsString()) return core::Fail(std::string(field) + " must be a string");
    out = value.AsString();
    return {};
  };
  auto flag = [&](bool& out) -> core::Status {
    if (!value.IsBool()) return core::Fail(std::string(field) + " must be true or false");
    out = value.AsBool();
    return {};
  };
  if (field == "pathName") return text(pathName);
  if (field == "fileName") return text(fileName);
  if (field == "texSize") return ReadVec2(value, &texSize);
  if (field == "rectUV") return ReadRect(value, &rectUV);
  if (field == "heibai") return flag(heibai);
  if (field == "alpha") return flag(alpha);
  if (field == "duration") {
    auto number = value.ToFloat();
    if (!number) return core::Fail("duration must be a number");
    duration = *number;
    return {};
  }
  // An unknown field is an error, so a misspelt name in a template is reported instead of being
  // ignored.
  return core::Fail("OneCommonBG has no field " + std::string(field));
}

}  // namespace boot
