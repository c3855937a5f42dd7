// Keeps an object at a side of the screen (or of a container widget), or stretches a widget's sides to the
// container's sides, so layouts follow wider or narrower screens.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/ui/Widget.h"

namespace engine::ui {

class UIAnchor final : public Component {
  QO_COMPONENT(UIAnchor)

 public:
  enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

  Side side = Side::Center;
  // Offset as a fraction of the container's size, then in design units.
  Vec2 relativeOffset;
  Vec2 pixelOffset;
  bool runOnlyOnce = false;
  void SetContainer(Widget* widget) { container_ = Handle<Widget>(widget); }

  // Moves the object now; the frame loop does it every update.
  void Apply();
  void Update() override;
  void RemapReferences(const CloneMap& map) override { container_ = map.MapHandle(container_); }

 private:
  Handle<Widget> container_;
  bool applied_ = false;
};

// Sizes and places the widget on the same object so that each enabled side sits at a point of the container (a
// widget, or the screen): `relative` 0 is the container's left (or bottom) side, 1 its right (or top), plus
// `absolute` design units. With both sides of an axis enabled the widget stretches along it; with one, it keeps
// its size and moves so that side lands; with none, that axis is left alone.
class UIStretch final : public Component {
  QO_COMPONENT(UIStretch)

 public:
  struct Side {
    bool enabled = false;
    float relative = 0;
    float absolute = 0;
  };
  Side left, right, bottom, top;
  bool runOnlyOnce = false;
  void SetContainer(Widget* widget) { container_ = Handle<Widget>(widget); }

  // Resizes and moves the widget now; the frame loop does it every update.
  void Apply();
  void Update() override;
  void RemapReferences(const CloneMap& map) override { container_ = map.MapHandle(container_); }

 private:
  Handle<Widget> container_;
  bool applied_ = false;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UIAnchor::Side>> BoundEnumNames(UIAnchor::Side) {
  static constexpr std::pair<std::string_view, UIAnchor::Side> kNames[] = {{"BottomLeft", UIAnchor::Side::BottomLeft},
                                                                           {"Left", UIAnchor::Side::Left},
                                                                           {"TopLeft", UIAnchor::Side::TopLeft},
                                                                           {"Top", UIAnchor::Side::Top},
                                                                           {"TopRight", UIAnchor::Side::TopRight},
                                                                           {"Right", UIAnchor::Side::Right},
                                                                           {"BottomRight", UIAnchor::Side::BottomRight},
                                                                           {"Bottom", UIAnchor::Side::Bottom},
                                                                           {"Center", UIAnchor::Side::Center}};
  return kNames;
}

}  // namespace engine::ui
