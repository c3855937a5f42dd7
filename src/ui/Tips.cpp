// The short-lived texts and pops, and the toast and floating-text rows.
#include "ui/Tips.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "core/Utf.h"
#include "engine/ClassRegistry.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Tween.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {

// Builds short-lived texts and pops from built-in templates and removes them again. A NewInstance
// gets its object through NewBuiltinObject, which places it under the parent at unit scale, then
// finds the component, fills its labels or sprite and starts a clip or tween. Removal goes through
// DestoryDelay, started by a timer set at creation, by the OnAniEnd member or by a click.
// TemplateRefs keeps the objects a template's fields name and must be remapped when the template
// is cloned. RegisterTips makes the members callable by name and adds the toast and floating-text
// rows, whose whole behaviour is in its lambdas.
engine::GameObject* NewBuiltinObject(std::string_view path, engine::GameObject* parent, engine::Vector3 position) {
  auto prototype = app::AppHost::Current().LoadBuiltinTemplate(path);
  if (!prototype) return nullptr;
  engine::GameObject* object = prototype->Instantiate(parent);
  if (!object) return nullptr;
  object->SetLocalPosition(position);
  object->SetLocalScale(engine::Vector3::One());
  return object;
}

core::Status TemplateRefs::SetTemplateField(std::string_view field, const core::Value& value,
                                            engine::ui::TemplateContext& context) {
  // Only the names in fields_ are accepted, so a misspelt field in a template is reported rather
  // than stored where nothing would look it up.
  if (std::find(fields_.begin(), fields_.end(), field) == fields_.end())
    return core::Fail("unknown field " + std::string(field));
  std::vector<engine::Handle<engine::GameObject>> objects;
  if (value.IsList()) {
    // An entry that is no game object still takes its place in the list, so the indexes given to
    // RefObject keep matching the order in the template.
    core::Value resolved = context.ResolveReferences(value);
    for (const core::Value& entry : resolved.AsList()) objects.emplace_back(entry.ObjectAs<engine::GameObject>());
  } else {
    engine::GameObject* object = value.ObjectAs<engine::GameObject>();
    // A single value may be the object itself or a reference the context still has to resolve. A
    // null value is not resolved and ends in the error below.
    if (!object && !value.IsNull()) object = context.ResolveReference(value);
    if (!object) return core::Fail(std::string(field) + " names no object of the template");
    objects.emplace_back(object);
  }
  // Replaces whatever the field held before. The failures above return earlier, so a rejected
  // value leaves the previous objects in place.
  refs_[std::string(field)] = std::move(objects);
  return {};
}

// Replaces each held handle by its counterpart in the clone map, so a cloned component refers to
// objects of its own copy. The number and order of handles stay the same, so indexes remain valid.
void TemplateRefs::RemapReferences(const engine::CloneMap& map) {
  for (auto& [field, objects] : refs_)
    for (auto& object : objects) object = map.MapHandle(object);
}

// Gives null for a field that was never set and for an index past its list. A field set with a
// single object has it at index 0.
engine::GameObject* TemplateRefs::RefObject(std::string_view field, size_t index) const {
  auto it = refs_.find(field);
  if (it == refs_.end() || index >= it->second.size()) return nullptr;
  return it->second[index].Get();
}

namespace {

// Creates the template and finds its component; without it (or without a clip component when one is needed)
// the object is queued for destruction and null returned, logging `missing` when given.
template <typename T>
T* Spawn(std::string_view path, engine::GameObject* parent, engine::Vector3 position, bool needsClips,
         std::string_view missing = {}) {
  engine::GameObject* object = NewBuiltinObject(path, parent, position);
  if (!object) return nullptr;
  T* component = object->GetComponent<T>();
  // Callers that pass needsClips go on to use the result of Clips without a null check, so the
  // animation has to be confirmed here.
  if (component && (!needsClips || object->GetComponent<engine::ui::Animation>())) return component;
  if (!missing.empty()) core::Logger::LogWarning(std::string(missing));
  app::QoMain::DestoryDelay(object, 0);
  return nullptr;
}

engine::ui::Animation* Clips(const engine::Component& c) {
  return c.gameObject()->GetComponent<engine::ui::Animation>();
}

void SetLabel(engine::ui::UILabel* label, std::string_view text) {
  if (label) label->SetText(std::string(text));
}

// A null widget is ignored, as in SetLabel, so a template may leave out widgets without its
// callers having to check.
void SetShown(engine::Component* widget, bool shown) {
  if (widget) widget->gameObject()->SetActive(shown);
}

// Queues the object instead of deleting it on the spot, because the callers are members of a
// component on that very object.
void DestroyOwnObject(engine::Component& c) {
  app::QoMain::DestoryDelay(c.gameObject(), 0);
}

std::string Text(std::span<const core::Value> args, size_t i) {
  if (i >= args.size()) return {};
  auto text = args[i].ToString();
  return text ? *text : std::string();
}

// Publishes T's OnAniEnd under one shared member name, so the end of a clip is handled the same
// way for each type registered with it.
template <typename T>
void AddAniEnd(engine::NativeClass& type) {
  type.AddMember<T>(std::string(TipMember::kOnAniEnd), [](T& self, std::span<const core::Value>) {
    self.OnAniEnd();
    return core::Value();
  });
}

// Widget role of the toast and floating-text rows: their one label.
constexpr size_t kRowTextLabel = 0;

}  // namespace

// The clip name comes from the caller, so besides the component and the animation the clip itself
// is checked before anything plays. A failed check logs its own message, queues the half-built
// object for destruction and returns null. No timer is set: the text stays until OnAniEnd or
// another owner removes it.
OneShowText* OneShowText::NewInstance(engine::GameObject* parent, engine::Vector3 pos, std::string_view strText,
                                      std::string_view ani) {
  engine::GameObject* object = NewBuiltinObject(TipTemplate::kOneShowText, parent, pos);
  if (!object) return nullptr;
  auto fail = [object](std::string message) -> OneShowText* {
    core::Logger::LogWarning(message);
    app::QoMain::DestoryDelay(object, 0);
    return nullptr;
  };
  auto* text = object->GetComponent<OneShowText>();
  if (!text) return fail(std::string(LogText::kShowTextNoComponent));
  auto* clips = object->GetComponent<engine::ui::Animation>();
  if (!clips) return fail(std::string(LogText::kShowTextNoAnimation));
  if (!clips->HasClip(ani)) return fail(std::string(LogText::kShowTextNoClip) + std::string(ani));
  SetLabel(text->Text(), strText);
  clips->Play(ani);
  return text;
}
void OneShowText::OnAniEnd() {
  DestroyOwnObject(*this);
}

OneKTPopShowTxt* OneKTPopShowTxt::NewInstance(engine::GameObject* parent, engine::Vector3 pos,
                                              std::string_view strText) {
  auto* text = Spawn<OneKTPopShowTxt>(TipTemplate::kOneKTPopShowTxt, parent, pos, true);
  if (!text) return nullptr;
  SetLabel(text->Text(), strText);
  Clips(*text)->Play();
  // The timer removes the text even when OnAniEnd is never called; if both happen, the earlier one
  // decides.
  app::QoMain::DestoryDelay(text->gameObject(), kLifeSeconds);
  return text;
}
void OneKTPopShowTxt::OnAniEnd() {
  DestroyOwnObject(*this);
}

// Takes the same course as OneKTPopShowTxt, with the lifetime timer as well, but plays a fixed
// clip by name instead of the default one.
OneKTShowUseMoney* OneKTShowUseMoney::NewInstance(engine::GameObject* parent, engine::Vector3 pos,
                                                  std::string_view name) {
  auto* text = Spawn<OneKTShowUseMoney>(TipTemplate::kOneKTShowUseMoney, parent, pos, true);
  if (!text) return nullptr;
  SetLabel(text->Text(), name);
  Clips(*text)->Play(TipName::kUseMoneyClip);
  app::QoMain::DestoryDelay(text->gameObject(), kLifeSeconds);
  return text;
}
void OneKTShowUseMoney::OnAniEnd() {
  DestroyOwnObject(*this);
}

OneKTSpriteShowAnimation* OneKTSpriteShowAnimation::NewInstance(engine::GameObject* parent, engine::Vector3 pos,
                                                                int type) {
  auto* pop = Spawn<OneKTSpriteShowAnimation>(TipTemplate::kOneKTSpriteShowAnimation, parent, pos, true);
  // Types other than 1 and 2 get the object just as the template made it, with no sprite chosen,
  // no clip started and no timer set.
  if (!pop || (type != 1 && type != 2)) return pop;
  const bool money = type == 2;
  if (engine::ui::UISprite* sprite = pop->spriteShow()) {
    sprite->SetSpriteName(std::string(money ? TipName::kMoneySprite : TipName::kPassSprite));
    // Has to follow the name change, since the size is taken from the sprite now selected.
    sprite->MakePixelPerfect();
  }
  Clips(*pop)->Play(money ? TipName::kSpritePopClip2 : TipName::kSpritePopClip1);
  // Type 1 shows the pass sprite with the first clip for 1.2 seconds, type 2 the money sprite with
  // the second clip for 1 second.
  app::QoMain::DestoryDelay(pop->gameObject(), money ? 1.0f : 1.2f);
  return pop;
}
void OneKTSpriteShowAnimation::OnAniEnd() {
  DestroyOwnObject(*this);
}

// Starts no clip and no timer, so the object stays until its user removes it. The texts are filled
// in separately through SetData.
OneKTUpInfo* OneKTUpInfo::InitMenu(engine::GameObject* parent) {
  engine::GameObject* object = NewBuiltinObject(TipTemplate::kOneKTUpInfo, parent, {0, 0, -2});
  return object ? object->GetComponent<OneKTUpInfo>() : nullptr;
}

// Switches between two layouts. An empty nz shows the plain head label and hides the picture
// parts; otherwise the picture and its own head label take that place. Both directions set the
// visibility of the two head labels, so the same object can be filled again with the other layout.
void OneKTUpInfo::SetData(std::string_view nz, std::string_view headStr, std::string_view oldStr,
                          std::string_view newStr, bool bBG) {
  SetShown(spriteBG(), bBG);
  if (nz.empty()) {
    if (engine::GameObject* picture = nzOBJ()) picture->SetActive(false);
    SetShown(nzTexture(), false);
    SetShown(labelHeadNZ(), false);
    SetShown(labelHead(), true);
  } else {
    SetShown(labelHead(), false);
    if (engine::GameObject* picture = nzOBJ()) picture->SetActive(true);
    // Here nz is itself the name of the sprite to show.
    if (engine::ui::UISprite* occ = spriteOcc()) {
      occ->SetSpriteName(std::string(nz));
      occ->gameObject()->SetActive(true);
    }
    SetLabel(labelHeadNZ(), headStr);
    SetShown(labelHeadNZ(), true);
  }
  // Written in both layouts; with a picture this label is hidden but still holds the current text.
  SetLabel(labelHead(), headStr);
  SetLabel(labelNew(), newStr);
  SetLabel(labelOld(), oldStr);
}

// Cuts the message by UTF-16 units rather than bytes, so a character of several UTF-8 bytes
// doesn't use up the line sooner. With kLines of at least 2, a message of kCharsPerLine + 1 units
// gives two lines, the second one unit long. Text beyond kLines lines is dropped, and an empty
// message gives no lines.
std::vector<std::string> MoveFontAni::Lines(std::string_view msg) {
  const std::u16string units = core::Utf8ToUtf16Lossy(msg);
  std::vector<std::string> lines;
  for (size_t at = 0; at < units.size() && lines.size() < kLines; at += kCharsPerLine)
    lines.push_back(core::Utf16ToUtf8(std::u16string_view(units).substr(at, kCharsPerLine)));
  return lines;
}

MoveFontAni* MoveFontAni::NewInstance(engine::GameObject* parent, std::string_view msg) {
  // No animation component is asked for, because the movement comes from the tweens started below.
  auto* text = Spawn<MoveFontAni>(TipTemplate::kMoveFontAni, parent, {0, 0, -20}, false, LogText::kMoveFontAniNull);
  if (!text) return nullptr;
  const std::vector<std::string> lines = Lines(msg);
  for (size_t i = 0; i < kLines; ++i) {
    if (engine::ui::UILabel* label = text->labelFont(i)) {
      // Labels past the last line are emptied and hidden, so no template text shows through.
      label->SetText(i < lines.size() ? lines[i] : std::string());
      label->gameObject()->SetActive(i < lines.size());
    }
    engine::ui::UISprite* mask = text->spritemMask(i);
    if (!mask) continue;
    engine::GameObject* object = mask->gameObject();
    object->SetActive(true);
    // Every mask moves, an empty line's too, each starting when the one before has finished.
    const engine::Vector3 at = object->localPosition();
    // The x position is kept from the template; only y and z move to the end values.
    auto* tween = engine::ui::TweenPosition::Begin(object, kMaskSeconds, {at.x, kMaskEndY, kMaskEndZ});
    // Mask 0 starts at once, mask 1 after kMaskSeconds and mask 2 after twice that, so the lines
    // are uncovered one after another.
    tween->delay = kMaskSeconds * static_cast<float>(i);
  }
  return text;
}

// NewInstance sets no lifetime for this text, so within this class the click is what removes it.
void MoveFontAni::OnClick() {
  app::QoMain::DestoryDelay(gameObject(), 0.1f);
}

void RegisterTips() {
  auto& registry = engine::ClassRegistry::Instance();
  AddAniEnd<OneShowText>(registry.RegisterComponent<OneShowText>());
  AddAniEnd<OneKTPopShowTxt>(registry.RegisterComponent<OneKTPopShowTxt>());
  AddAniEnd<OneKTShowUseMoney>(registry.RegisterComponent<OneKTShowUseMoney>());
  AddAniEnd<OneKTSpriteShowAnimation>(registry.RegisterComponent<OneKTSpriteShowAnimation>());
  auto& upInfo = registry.RegisterComponent<OneKTUpInfo>();
  upInfo.AddMember<OneKTUpInfo>(
      std::string(TipMember::kSetData), [](OneKTUpInfo& self, std::span<const core::Value> a) {
        // Missing texts arrive as empty strings, so a call without a first argument selects the
        // layout without a picture. The background shows only when a fifth argument converts to
        // true.
        self.SetData(Text(a, 0), Text(a, 1), Text(a, 2), Text(a, 3), a.size() > 4 && a[4].ToBool().value_or(false));
        return core::Value();
      });
  registry.RegisterComponent<MoveFontAni>();

  using Args = std::span<const core::Value>;
  auto& toast = RegisterNativePanel<PanelBase>("OneToastText");
  toast.AddMember<PanelBase>(std::string(TipMember::kShow), [](PanelBase& p, Args a) {
    p.SetLabel(kRowTextLabel, Text(a, 0));
    // The removal is a delayed call by name, so the member registered below must keep this same
    // name. The row goes half a second after Show.
    if (QoScirptBehaviour* dsb = p.dsb()) dsb->MemberCallDelayed(TipMember::kDestroySelf, {}, 0.5f);
    return core::Value();
  });
  toast.AddMember<PanelBase>(std::string(TipMember::kDestroySelf), [](PanelBase& p, Args) {
    if (p.gameObject()) app::QoMain::DestoryDelay(p.gameObject(), 0);
    return core::Value();
  });

  auto& floating = RegisterNativePanel<PanelBase>("OneFloatingText");
  // The template's tweens end the row: each calls OnTweenEnd on the row's behaviour when it finishes.
  floating.AddMember<PanelBase>(std::string(Hook::kOnPanelCreate), [](PanelBase& p, Args) {
    // The finished tweens call back through a handle to the behaviour, so without one there is
    // nothing to attach them to.
    QoScirptBehaviour* dsb = p.dsb();
    if (!dsb || !p.gameObject()) return core::Value();
    // Each tween gets the callback, so the first to finish already queues the row for destruction:
    // with tweens ending after 1 and 2 seconds, the row goes after 1.
    for (auto* tween : p.gameObject()->GetComponentsInChildren<engine::ui::UITweener>(true))
      tween->AddOnFinished(engine::Handle<engine::Component>(dsb), std::string(TipMember::kOnTweenEnd));
    return core::Value();
  });
  floating.AddMember<PanelBase>(std::string(TipMember::kSetData), [](PanelBase& p, Args a) {
    p.SetLabel(kRowTextLabel, Text(a, 0));
    return core::Value();
  });
  // Must be registered under the name given to AddOnFinished above, or the finished tweens would
  // find no member and the row would stay.
  floating.AddMember<PanelBase>(std::string(TipMember::kOnTweenEnd), [](PanelBase& p, Args) {
    if (p.gameObject()) app::QoMain::DestoryDelay(p.gameObject(), 0);
    return core::Value();
  });
}

}  // namespace ui
