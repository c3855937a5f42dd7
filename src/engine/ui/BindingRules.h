// The binding rules of the toolkit's colour and rectangle. A colour is a list of three or four numbers, alpha 1 when
// left out, or a hex text ("RRGGBB" or "RRGGBBAA") as templates and markup write colours.
#pragma once

#include "engine/Binding.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Types.h"

namespace engine::binding {

template <>
struct Rule<render::Color> {
  using Stored = render::Color;
  static BoundType Type() { return {Kind::Color, {}}; }
  static constexpr std::string_view kExpected = "a list of three or four numbers or a hex colour";
  static bool From(const core::Value& v, render::Color& out) {
    if (v.IsString()) return render::ParseHexColor(v.AsString(), out);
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

// A rectangle is a list of four numbers: x, y, width, height.
template <>
struct Rule<render::RectF> {
  using Stored = render::RectF;
  static BoundType Type() { return {Kind::List, "float"}; }
  static constexpr std::string_view kExpected = "a list of four numbers";
  static bool From(const core::Value& v, render::RectF& out) {
    std::vector<float> parts;
    if (!Rule<std::vector<float>>::From(v, parts) || parts.size() != 4) return false;
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  static core::Value To(const render::RectF& r) { return Rule<std::vector<float>>::To({r.x, r.y, r.width, r.height}); }
};

}  // namespace engine::binding
