// The binding rule of the toolkit's colour: a list of three or four numbers, alpha 1 when left out.
#pragma once

#include "engine/Binding.h"
#include "engine/render/Types.h"

namespace engine::binding {

template <>
struct Rule<render::Color> {
  using Stored = render::Color;
  static BoundType Type() { return {Kind::Color, {}}; }
  static constexpr std::string_view kExpected = "a list of three or four numbers";
  static bool From(const core::Value& v, render::Color& out) {
    if (!v.IsList() || v.AsList().size() < 3 || v.AsList().size() > 4) return false;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.AsList().size(); ++i) {
      if (!Rule<float>::From(v.AsList()[i], parts[i])) return false;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  static core::Value To(const render::Color& c) {
    return core::Value(core::ValueList{core::Value(c.r), core::Value(c.g), core::Value(c.b), core::Value(c.a)});
  }
};

}  // namespace engine::binding
