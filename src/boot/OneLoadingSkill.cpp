// The duel loading screen's skill row.
#include "boot/OneLoadingSkill.h"

#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"

namespace boot {
namespace {

// A null label is skipped, so a row without one of its labels still fills the rest. The text is
// set before the object is switched on, so it does not appear with its previous text.
void Show(engine::ui::UILabel* label, std::string_view text) {
  if (!label) return;
  label->SetText(std::string(text));
  if (!label->gameObject()->activeSelf()) label->gameObject()->SetActive(true);
}

}  // namespace

void OneLoadingSkill::SetData(std::string_view type, std::string_view name, std::string_view iconFile) {
  Show(skillType.Get(), type);
  Show(skillName.Get(), name);
  // With an empty file name no load is started, and the texture keeps the picture it had.
  if (auto* texture = icon.Get(); texture && !iconFile.empty())
    QoResourceManager::LoadImage("Skill", iconFile, texture);
}

// Puts every handle of the row through the clone map; a new handle field needs its own line here.
void OneLoadingSkill::RemapReferences(const engine::CloneMap& map) {
  skillType = map.MapHandle(skillType);
  skillName = map.MapHandle(skillName);
  icon = map.MapHandle(icon);
}

core::Status OneLoadingSkill::SetTemplateField(std::string_view field, const core::Value& value,
                                               engine::ui::TemplateContext& context) {
  if (field == "skillType") return engine::ui::ReferenceField(value, context, skillType);
  if (field == "skillName") return engine::ui::ReferenceField(value, context, skillName);
  if (field == "icon") return engine::ui::ReferenceField(value, context, icon);
  // A field name outside the three above is an error, not silently ignored.
  return core::Fail("OneLoadingSkill has no field " + std::string(field));
}

void RegisterOneLoadingSkill() {
  // The static local runs its initializer once, so repeated calls do not register the class again.
  static const bool registered = [] {
    engine::binding::Register<OneLoadingSkill>().Method("SetData", &OneLoadingSkill::SetData);
    return true;
  }();
  (void)registered;
}

}  // namespace boot
