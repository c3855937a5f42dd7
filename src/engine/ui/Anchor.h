// Keeps an object at a side of the screen (or of a container widget), so layouts follow wider or narrower screens.
#pragma once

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

}  // namespace engine::ui
