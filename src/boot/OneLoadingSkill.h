// One skill row of the duel loading screen: its type and name labels and its icon, filled by name from scripts.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"

namespace boot {

class OneLoadingSkill final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(OneLoadingSkill)

 public:
  engine::Handle<engine::ui::UILabel> skillType;
  engine::Handle<engine::ui::UILabel> skillName;
  engine::Handle<engine::ui::UITexture> icon;

  // Sets and shows both labels and loads the icon from the "Skill" image package.
  void SetData(std::string_view type, std::string_view name, std::string_view iconFile);

  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

void RegisterOneLoadingSkill();

}  // namespace boot
