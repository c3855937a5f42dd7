// Built-in panel templates by class name and the star counter.
#include "ui/PanelKT.h"

namespace ui {

std::shared_ptr<engine::ui::UiTemplate> LoadPrefabUi(std::string_view className) {
  // The two dots are looked for anywhere in the name, so "a..b" is refused as well as "../a". A
  // refusal gives null, which Show and NewInstance pass on to their callers.
  if (className.empty() || className.find("..") != std::string_view::npos ||
      className.find('/') != std::string_view::npos || className.find('\\') != std::string_view::npos) {
    core::Logger::LogError("refused panel name " + std::string(className));
    return nullptr;
  }
  return app::AppHost::Current().LoadBuiltinTemplate(std::string(Name::kPrefabUiFolder) + std::string(className));
}

void XinNum::SetXin(int value) {
  // Star i is shown while i < value: 3 shows stars 0 to 2 and hides 3 and 4, 7 shows all five. An
  // unchanged value touches no star.
  if (value == mXin) return;
  mXin = value;
  for (int i = 0; i < MAX_XIN_COUNT; ++i)
    if (auto* star = xins[i].Get()) star->gameObject()->SetActive(i < value);
}

core::Status XinNum::SetTemplateField(std::string_view field, const core::Value& value,
                                      engine::ui::TemplateContext& context) {
  if (field != "xins") return core::Fail("unknown field " + std::string(field));
  if (!value.IsList()) return core::Fail("xins expects a list of references");
  core::Value resolved = context.ResolveReferences(value);
  const auto& list = resolved.AsList();
  // Walks the five slots, not the list: a short list leaves null handles, which SetXin skips, and
  // entries past the fifth are ignored.
  for (size_t i = 0; i < xins.size(); ++i) {
    auto* object = i < list.size() ? list[i].ObjectAs<engine::GameObject>() : nullptr;
    xins[i] = engine::Handle<engine::ui::UISprite>(object ? object->GetComponent<engine::ui::UISprite>() : nullptr);
  }
  return {};
}

}  // namespace ui
