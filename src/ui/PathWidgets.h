// Widgets of a panel by their paths under its object; a missing widget is left alone.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "engine/render/Types.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace ui {

struct PathWidgets {
  engine::GameObject* root = nullptr;
  engine::GameObject* At(std::string_view p) const { return root ? root->FindChild(p) : nullptr; }
  template <typename T>
  T* Get(std::string_view p) const {
    auto* o = At(p);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Show(std::string_view p, bool shown) const {
    if (auto* o = At(p)) o->SetActive(shown);
  }
  void Text(std::string_view p, std::string_view text) const {
    if (auto* l = Get<engine::ui::UILabel>(p)) l->SetText(text);
  }
  // A label's or a sprite's colour.
  void Color(std::string_view p, const engine::render::Color& c) const {
    if (auto* l = Get<engine::ui::UILabel>(p))
      l->SetColor(c);
    else if (auto* s = Get<engine::ui::UISprite>(p))
      s->SetColor(c);
  }
  void SpriteName(std::string_view p, std::string name) const {
    if (auto* s = Get<engine::ui::UISprite>(p)) s->SetSpriteName(std::move(name));
  }
};

}  // namespace ui
