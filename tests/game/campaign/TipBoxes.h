// The campaign road tests' view of the floating tips: whether one shown now under the main root holds a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "ui/MessageBoxes.h"

namespace campaigntest {

inline void CollectTips(engine::GameObject* object, std::vector<std::string>& texts) {
  if (auto* tip = object->GetComponent<ui::OneTipsBox>(); tip && tip->labelTips())
    texts.push_back(tip->labelTips()->text());
  for (auto* child : object->children()) CollectTips(child, texts);
}
inline bool TipShown(std::string_view text) {
  std::vector<std::string> texts;
  if (auto* root = engine::GameObject::Find("MainMenuRoot")) CollectTips(root, texts);
  for (const auto& t : texts)
    if (t.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace campaigntest
