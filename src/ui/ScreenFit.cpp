// The screen-fit adapters.
#include "ui/ScreenFit.h"

#include "app/AppHost.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace ui {

// Moves, widens or scales UI objects so that a layout drawn for 960×640 fits the real screen. Each
// figure comes from ScreenMetrics, which reads the screen size afresh on each call.
// ScreenFitAdapter decides when to adapt: Start runs OnStart at once in landscape or leaves it to
// CorStart, and done_ keeps it to one run. Templates have to set percent, ost and the flags before
// that run, as nothing is recomputed later. PanelOffsetIphoneX stands apart with its own Start and
// a notch answer shared by its instances.
std::function<engine::render::SizeI()> ScreenMetrics::screenSize = [] {
  auto* events = engine::ui::EventSystem::Current();
  // With no event system the design size stands in, which gives an aspect of 1.5 and zero for S
  // and T, so the offsets vanish.
  return events ? events->screenSize() : engine::render::SizeI{960, 640};
};

namespace {
float W() {
  return static_cast<float>(ScreenMetrics::screenSize().width);
}
float H() {
  return static_cast<float>(ScreenMetrics::screenSize().height);
}
}  // namespace

float ScreenMetrics::A() {
  return W() / H();
}
float ScreenMetrics::S() {
  // The design width is first scaled to the real height, then half the difference is turned back
  // into design units. 1280×640 gives (1280 - 960) / 2 = 160; 1024×768 gives (1024 - 1152) / 2 *
  // 640 / 768, about -53.3. Negative means narrower than 3:2.
  return (W() + (H() / 640.0f) * -960.0f) * 0.5f * 640.0f / H();
}
float ScreenMetrics::T() {
  // 1024×768 gives (768 - 682.7) / 2 * 960 / 1024 = 40 units of spare height at top and bottom.
  return (H() - (W() / 960.0f) * 640.0f) * 0.5f * 960.0f / W();
}
// OnlyZoomIn admits screens no wider than 3:2, OnlyZoomOut those no narrower. The 0.001 tolerance
// absorbs rounding, so an exact 3:2 screen passes under each type.
bool ScreenMetrics::Passes(OffsetScaleType ost) {
  switch (ost) {
    case OffsetScaleType::Both:
      return true;
    case OffsetScaleType::OnlyZoomIn:
      return S() <= 0.001f;
    case OffsetScaleType::OnlyZoomOut:
      return S() >= -0.001f;
  }
  return false;
}

void ScreenFitAdapter::Start() {
  // A portrait size would give a large negative surplus, and since OnStart runs once, that wrong
  // layout would stay.
  if (W() < H()) {
    StartRoutine(CorStart());
    return;
  }
  if (!done_) {
    done_ = true;
    OnStart();
  }
}

engine::Routine ScreenFitAdapter::CorStart() {
  while (W() < H()) co_await engine::NextFrame();
  // Tested again after the wait, because many adapters add to the current value and a second run
  // would double the shift.
  if (!done_) {
    done_ = true;
    OnStart();
  }
}

core::Status ScreenFitAdapter::SetTemplateField(std::string_view field, const core::Value& value,
                                                engine::ui::TemplateContext&) {
  if (field == "percent") {
    auto number = value.ToDouble();
    if (!number) return core::Fail("percent expects a number");
    percent = static_cast<float>(*number);
    return {};
  }
  if (field == "ost") {
    auto number = value.ToInt32();
    // The range check keeps the cast within the three enumerators; Passes answers false for
    // anything else.
    if (!number || *number < 0 || *number > 2) return core::Fail("ost expects 0, 1 or 2");
    ost = static_cast<OffsetScaleType>(*number);
    return {};
  }
  if (field == "isLeft") {
    if (!value.IsBool()) return core::Fail("isLeft expects true or false");
    isLeft = value.AsBool();
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

namespace {
core::Status Flag(const core::Value& value, bool& out, std::string_view field) {
  if (!value.IsBool()) return core::Fail(std::string(field) + " expects true or false");
  out = value.AsBool();
  return {};
}
}  // namespace

// Own fields are tried first and the rest go to the base, which also reports unknown names.
core::Status PanelOffsetIpad::SetTemplateField(std::string_view field, const core::Value& value,
                                               engine::ui::TemplateContext& context) {
  if (field == "isChangeX") return Flag(value, isChangeX, field);
  if (field == "isTop") return Flag(value, isTop, field);
  if (field == "isScale") return Flag(value, isScale, field);
  return ScreenFitAdapter::SetTemplateField(field, value, context);
}
core::Status PanelOffsetScale::SetTemplateField(std::string_view field, const core::Value& value,
                                                engine::ui::TemplateContext& context) {
  if (field == "withZ") return Flag(value, withZ, field);
  return ScreenFitAdapter::SetTemplateField(field, value, context);
}

void PanelOffset::OnStart() {
  if (ScreenMetrics::A() < 1.5f) return;
  engine::Vector3 p = gameObject()->localPosition();
  // At 1136×640 S is 88, so a left object with percent 1 moves 88 units left and one with percent
  // 0.5 moves 44.
  p.x += (isLeft ? -1 : 1) * ScreenMetrics::S() * percent;
  gameObject()->SetLocalPosition(p);
}

void PanelOffsetBoxCollider::OnStart() {
  if (!ScreenMetrics::Passes(ost)) return;
  if (auto* collider = gameObject()->GetComponent<engine::ui::BoxCollider>()) {
    engine::Vector3 size = collider->size();
    // Twice S, since the surplus lies on both sides. Under Both, a screen narrower than 3:2 makes
    // S negative and the collider shrinks.
    size.x += 2 * ScreenMetrics::S() * percent;
    collider->SetSize(size);
  }
}

void PanelOffsetDrag::OnStart() {
  if (!ScreenMetrics::Passes(ost)) return;
  auto* panel = gameObject()->GetComponent<engine::ui::Panel>();
  // A panel that does not clip has no region worth widening and is left alone.
  if (!panel || !panel->clips()) return;
  auto range = panel->baseClipRegion();
  range.x += ScreenMetrics::S();
  range.width += 2 * ScreenMetrics::S() * percent;
  panel->SetBaseClipRegion(range);
}

void PanelOffsetGrid::OnStart() {
  if (!ScreenMetrics::Passes(ost)) return;
  if (auto* grid = gameObject()->GetComponent<engine::ui::UIGrid>()) {
    // Works from the aspect, not from S. With percent at this class's default of 0.5, an aspect of
    // 2 gives 0.5 * 0.5 + 1 = 1.25, so a 100-unit cell becomes 125. Reposition must follow to lay
    // the children out at the new width.
    grid->SetCellWidth(grid->cellWidth() * ((ScreenMetrics::A() - 1.5f) * percent + 1));
    grid->Reposition();
  }
}

// The cast cuts toward zero: at 1024×768 the change of -106.67 becomes -106.
void PanelOffsetLabel::OnStart() {
  if (!ScreenMetrics::Passes(ost)) return;
  if (auto* label = gameObject()->GetComponent<engine::ui::UILabel>())
    label->SetMaxLineWidth(label->maxLineWidth() + static_cast<int>(2 * ScreenMetrics::S() * percent));
}

void PanelOffsetSize::OnStart() {
  if (!ScreenMetrics::Passes(ost)) return;
  engine::Vector3 s = gameObject()->localScale();
  // Adds units to the scale itself, so it suits an object whose x scale is its width: at 1136×640,
  // 960 becomes 1136.
  s.x += 2 * ScreenMetrics::S() * percent;
  gameObject()->SetLocalScale(s);
}

void PanelOffsetIpad::OnStart() {
  if (ScreenMetrics::A() >= 1.5f) return;
  engine::Vector3 p = gameObject()->localPosition();
  // S is negative on these screens, so the signs turn round: at 1024×768 a left object moves about
  // 53 units right, towards the middle.
  if (isChangeX) p.x += (isLeft ? -1 : 1) * ScreenMetrics::S() * percent;
  // isScale switches the vertical shift on; no scale is touched. At 1024×768 a top object rises by
  // 40.
  if (isScale) p.y += (isTop ? 1 : -1) * ScreenMetrics::T() * percent;
  gameObject()->SetLocalPosition(p);
}

void PanelOffsetIpadScale::OnStart() {
  if (ScreenMetrics::A() >= 1.5f) return;
  const float r = ScreenMetrics::A() / 1.5f;
  if (r < 1) gameObject()->SetLocalScale({r, r, r});
  // Replaces the scale set just above: a percent other than 1 is the final scale, not a factor on
  // r.
  if (percent != 1) gameObject()->SetLocalScale({percent, percent, percent});
}

void PanelOffsetScale::OnStart() {
  if (ScreenMetrics::A() >= 1.5f) return;
  // Equals the aspect divided by 1.5, about 0.889 at 1024×768. Above 0.99 the difference is too
  // small to act on.
  const float r = 0.6666667f / (H() / W());
  if (r > 0.99f || ost == OffsetScaleType::OnlyZoomOut) return;
  engine::Vector3 s = gameObject()->localScale();
  // Overwrites the old x and y scale instead of multiplying it; z keeps its value unless withZ is
  // set.
  s.x = s.y = r * percent;
  if (withZ) s.z = r * percent;
  gameObject()->SetLocalScale(s);
}

void PanelFixFullSrceen::OnStart() {
  const float a = ScreenMetrics::A();
  if (a < 1.78125f) return;
  engine::Vector3 s = gameObject()->localScale();
  // Multiplies the existing scale, and the factor starts at 1 on the threshold, so there is no
  // jump. An aspect of 2 stretches x by about 1.123.
  s.x *= a / 1.78125f;
  gameObject()->SetLocalScale(s);
}

// -1 means not asked yet, 0 no notch, 1 notch.
int PanelOffsetIphoneX::mIsLiuHai = -1;

bool PanelOffsetIphoneX::isLiuHai() {
  if (mIsLiuHai < 0) {
    // Stored before the host is asked, so an exception leaves 0 behind and the question is not
    // repeated.
    mIsLiuHai = 0;
    // The host answers once; whatever goes wrong there reads as no notch.
    try {
      if (app::AppHost::Current().HasScreenNotch()) mIsLiuHai = 1;
    } catch (...) {
    }
  }
  return mIsLiuHai > 0;
}

// Not a ScreenFitAdapter, so it neither waits for landscape nor reads percent.
void PanelOffsetIphoneX::Start() {
  if (!isLiuHai()) return;
  engine::Vector3 p = gameObject()->localPosition();
  p.x += 50;
  gameObject()->SetLocalPosition(p);
}

// The abstract ScreenFitAdapter is not registered, only the concrete classes. A new adapter needs
// its own line here to be bound.
void RegisterScreenFit() {
  using engine::binding::Register;
  engine::binding::RegisterEnum<OffsetScaleType>()
      .Enumerator("Both", OffsetScaleType::Both)
      .Enumerator("OnlyZoomIn", OffsetScaleType::OnlyZoomIn)
      .Enumerator("OnlyZoomOut", OffsetScaleType::OnlyZoomOut);
  // Their fields come from templates; scripts and calls by name reach the component members.
  Register<PanelOffset>();
  Register<PanelOffsetBoxCollider>();
  Register<PanelOffsetDrag>();
  Register<PanelOffsetGrid>();
  Register<PanelOffsetLabel>();
  Register<PanelOffsetSize>();
  Register<PanelOffsetIpad>();
  Register<PanelOffsetIpadScale>();
  Register<PanelOffsetScale>();
  Register<PanelFixFullSrceen>();
  Register<PanelOffsetIphoneX>();
}

}  // namespace ui
