// ShowTips: gates a button by account level; below it the button's own effect is off and a click shows a tip.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Template.h"

namespace game::home {

class ShowTips final : public engine::Component,
                       public engine::ui::PointerHandler,
                       public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(ShowTips)

 public:
  int32_t reqLv = 0;
  std::string notActiveTips = "编辑你的尚未达到指定等级时候的提示语,MSG_XXXXXX";
  std::string notActiveShow = "编辑你的尚未达到指定等级时候的显示词,MSG_XXXXXX";
  std::vector<engine::Handle<engine::GameObject>> goActiveShows;
  engine::Handle<engine::ui::UILabel> labelLimitLV;

  // The account record exists and its level is at least reqLv.
  bool LevelReached() const;
  // The objects shown only from the level and the caption shown only below it.
  void RefreshMenu();

  void Start() override;
  void OnEnable() override { RefreshMenu(); }
  void OnClick() override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

void RegisterShowTips();

}  // namespace game::home
