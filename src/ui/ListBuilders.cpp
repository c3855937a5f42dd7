// The list builders, the digit reel, the rolling number effect and its digit row.
#include "ui/ListBuilders.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {
namespace {

using Args = std::span<const core::Value>;

template <typename T>
void Member(engine::NativeClass& type, std::string_view name, std::function<void(T&, Args)> body) {
  type.AddMember<T>(std::string(name), [body](T& self, Args a) {
    body(self, a);
    return core::Value();
  });
}

int32_t Int(Args a, size_t i) {
  return i < a.size() ? a[i].ToInt32().value_or(0) : 0;
}
float Float(Args a, size_t i) {
  return i < a.size() ? static_cast<float>(a[i].ToDouble().value_or(0)) : 0;
}

// Widget roles: every list builder fills grid 0; the number-roll effect titles itself with sprite 0, and its digit
// rows show their digit in sprite 0.
constexpr size_t kRowGrid = 0, kRollTitleSprite = 0, kDigitSprite = 0;

engine::ui::UIGrid* RowGrid(const PanelBase& p) {
  return p.ListItem<engine::ui::UIGrid>(p.grids, kRowGrid);
}

void Localize(PanelBase& p) {
  if (p.gameObject()) app::QoMain::gGlobal().LocalizeLabels(p.gameObject(), true);
}

void CloseSelf(PanelBase& p) {
  if (QoScirptBehaviour* dsb = p.dsb()) QoScirptBehaviour::CloseHotUpdatePanel(dsb->scriptFileName, false);
}

// A row of `rowTemplate` under the grid; null (logged by the panel cache) when it cannot be made.
QoScirptBehaviour* NewRow(std::string_view rowTemplate, engine::ui::UIGrid* grid) {
  return grid ? QoScirptBehaviour::NewInstance(rowTemplate, grid->gameObject()) : nullptr;
}

// Adds one row per frame: each add-row queues the next through a 0 s delayed call on the panel's behaviour.
class ListBuilderTwoGrids final : public PanelBase {
 public:
  core::Ref<net::DynNetGroup> group;
  int next = 0;

  void Start(const core::Value& records, std::string_view addRow) {
    net::DynNetGroup* found = net::AsGroup(records);
    group = core::Ref<net::DynNetGroup>(found);
    next = 0;
    if (engine::ui::UIGrid* grid = RowGrid(*this)) app::Global::DestroyChildren(grid->gameObject());
    if (group && group->Count() > 0)
      if (QoScirptBehaviour* self = dsb()) self->MemberCallDelayed(addRow, {}, 0);
  }

  void AddRow(std::string_view rowTemplate, std::string_view addRow) {
    // A queued add-row continues on whatever group is current; past its end there is nothing to add.
    if (!group || next >= group->Count()) return;
    engine::ui::UIGrid* grid = RowGrid(*this);
    if (QoScirptBehaviour* row = NewRow(rowTemplate, grid)) {
      const core::Value record[] = {core::Value(group->GetChild(next))};
      row->MemberCall(TipMember::kSetData, record);
    }
    if (grid) grid->repositionNow = true;
    ++next;
    if (next < group->Count())
      if (QoScirptBehaviour* self = dsb()) self->MemberCallDelayed(addRow, {}, 0);
  }
};

// Stops on digit d after t seconds: the ten digit sprites appear one after another, each sliding in.
class DigitRollReel final : public PanelBase {
 public:
  static constexpr int kDigits = 10;
  std::vector<engine::Handle<engine::ui::UISprite>> order;

  void SetData(int digit, float seconds) {
    if (digit < 0 || digit > 9 || !(seconds > 0)) {
      core::Logger::LogWarning("DigitRollReel: digit " + std::to_string(digit) + " in " + std::to_string(seconds) +
                               " s cannot be rolled");
      return;
    }
    std::vector<engine::ui::UISprite*> digits;
    for (int k = 0; k < kDigits; ++k) digits.push_back(ListItem<engine::ui::UISprite>(sprites, k));
    for (engine::ui::UISprite* sprite : digits) {
      if (!sprite) {
        core::Logger::LogWarning("DigitRollReel: the reel needs ten digit sprites");
        return;
      }
    }
    for (int k = 0; k < kDigits; ++k)
      digits[k]->SetSpriteName(std::string(TipName::kReelSpritePrefix) + std::to_string(k));
    // The reel always ends on d: the digits after it first, then 0 up to d (for 9 simply 0 to 9). A second roll
    // replaces the order instead of appending a second copy.
    order.clear();
    if (digit != 9)
      for (int k = digit + 1; k <= 9; ++k) order.emplace_back(digits[k]);
    for (int k = 0; k <= digit; ++k) order.emplace_back(digits[k]);

    const float step = seconds / kDigits, half = step / 2;
    QoScirptBehaviour* self = dsb();
    for (size_t k = 0; k < order.size(); ++k) {
      engine::ui::UISprite* sprite = order[k].Get();
      sprite->SetDepth(static_cast<int>(k));
      const float at = step * static_cast<float>(k + 1) - half;
      if (self) self->MemberCallDelayed(TipMember::kShowDigit, {core::Value::Weak(sprite)}, at);
    }
    engine::GameObject* reel = gameObject();
    if (!reel) return;
    for (auto* alpha : reel->GetComponentsInChildren<engine::ui::TweenAlpha>(true)) alpha->duration = half;
    for (auto* slide : reel->GetComponentsInChildren<engine::ui::TweenPosition>(true)) {
      slide->delay = half;
      slide->duration = step;
      slide->ClearOnFinished();
      if (self)
        slide->AddOnFinished(engine::Handle<engine::Component>(self), std::string(TipMember::kOnEndTweenPosition));
    }
    // The final digit stays where it is.
    if (auto* last = order.back().Get())
      if (auto* slide = last->gameObject()->GetComponent<engine::ui::TweenPosition>()) slide->SetEnabled(false);
  }
};

// Decimal digits of |n|, most significant first.
std::vector<int> Digits(int64_t n) {
  uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::vector<int> digits;
  do {
    digits.insert(digits.begin(), static_cast<int>(v % 10));
    v /= 10;
  } while (v > 0);
  return digits;
}

}  // namespace

void RegisterListBuilders() {
  auto& two = RegisterNativePanel<ListBuilderTwoGrids>("ListBuilderTwoGrids");
  Member<ListBuilderTwoGrids>(two, Hook::kOnPanelInit, [](ListBuilderTwoGrids& p, Args) { Localize(p); });
  Member<ListBuilderTwoGrids>(two, TipMember::kSetData, [](ListBuilderTwoGrids& p, Args a) {
    p.Start(a.empty() ? core::Value() : a[0], TipMember::kAddNextRow);
  });
  Member<ListBuilderTwoGrids>(two, TipMember::kSetList, [](ListBuilderTwoGrids& p, Args a) {
    p.Start(a.empty() ? core::Value() : a[0], TipMember::kAddNextListRow);
  });
  Member<ListBuilderTwoGrids>(two, TipMember::kAddNextRow, [](ListBuilderTwoGrids& p, Args) {
    p.AddRow(RowTemplate::kArenaRecord, TipMember::kAddNextRow);
  });
  Member<ListBuilderTwoGrids>(two, TipMember::kAddNextListRow, [](ListBuilderTwoGrids& p, Args) {
    p.AddRow(RowTemplate::kWhackAMoleLog, TipMember::kAddNextListRow);
  });
  Member<ListBuilderTwoGrids>(two, TipMember::kClose, [](ListBuilderTwoGrids& p, Args) { CloseSelf(p); });

  auto& grid = RegisterNativePanel<PanelBase>("ListBuilderGrid");
  Member<PanelBase>(grid, Hook::kOnPanelInit, [](PanelBase& p, Args) { Localize(p); });
  Member<PanelBase>(grid, TipMember::kSetData, [](PanelBase& p, Args a) {
    net::DynNetGroup* group = a.empty() ? nullptr : net::AsGroup(a[0]);
    if (!group) return;
    engine::ui::UIGrid* list = RowGrid(p);
    for (int i = 0; i < group->Count(); ++i) {
      core::Ref<net::DynNetObject> record = group->GetChild(i);
      if (!record) continue;  // an absent record still takes its position
      if (QoScirptBehaviour* row = NewRow(RowTemplate::kListRow, list)) {
        const core::Value args[] = {core::Value(record), core::Value(i + 1)};
        row->MemberCall(TipMember::kSetData, args);
      }
    }
    if (list) list->Reposition();
  });
  Member<PanelBase>(grid, TipMember::kClose, [](PanelBase& p, Args) { CloseSelf(p); });

  auto& reel = RegisterNativePanel<DigitRollReel>("DigitRollReel");
  Member<DigitRollReel>(reel, TipMember::kSetData, [](DigitRollReel& p, Args a) { p.SetData(Int(a, 1), Float(a, 2)); });
  Member<DigitRollReel>(reel, TipMember::kOnEndTweenPosition, [](DigitRollReel&, Args a) {
    auto* tween = a.empty() ? nullptr : a[0].ObjectAs<engine::ui::UITweener>();
    if (tween && tween->gameObject()) tween->gameObject()->SetActive(false);
  });
  Member<DigitRollReel>(reel, TipMember::kShowDigit, [](DigitRollReel&, Args a) {
    auto* sprite = a.empty() ? nullptr : a[0].ObjectAs<engine::ui::UISprite>();
    if (sprite) sprite->gameObject()->SetActive(true);
  });

  auto& effect = RegisterNativePanel<PanelBase>("EffectNumberRoll");
  Member<PanelBase>(effect, Hook::kOnPanelShow,
                    [](PanelBase&, Args) { app::QoMain::PlaySoundSingle(TipName::kNumberRollSound); });
  Member<PanelBase>(effect, TipMember::kSetData, [](PanelBase& p, Args a) {
    if (auto* title = p.ListItem<engine::ui::UISprite>(p.sprites, kRollTitleSprite)) {
      auto name = a.size() > 2 ? a[2].ToString() : core::Result<std::string>(std::string());
      title->SetSpriteName(name ? *name : std::string());
    }
    const int64_t first = a.empty() ? 0 : a[0].ToInt64().value_or(0);
    const int64_t second = a.size() > 1 ? a[1].ToInt64().value_or(0) : 0;
    const std::vector<int> shape = Digits(first);
    std::vector<int> shown = Digits(second);
    // A shorter second value is padded with leading zeros, so every digit position has a digit.
    if (shown.size() < shape.size()) shown.insert(shown.begin(), shape.size() - shown.size(), 0);
    const size_t n = shape.size();
    engine::ui::UIGrid* list = RowGrid(p);
    for (size_t i = 0; i < n; ++i) {
      QoScirptBehaviour* row = NewRow(RowTemplate::kRollDigit, list);
      if (!row) continue;
      const core::Value args[] = {core::Value(shown[i]), core::Value(true),
                                  core::Value(static_cast<float>(i + 1) * 0.8f / static_cast<float>(n)),
                                  core::Value(false)};
      row->MemberCall(TipMember::kSetData, args);
    }
    if (list) list->repositionNow = true;
    if (p.gameObject()) app::QoMain::DestoryDelay(p.gameObject(), 1.2f);
  });

  // The effect's digit row: its sprite shows the digit's picture once the delay has passed (hidden when not
  // shown), popping in with the row's tweens. The last flag (keep rolling) is not used by the effect.
  auto& digit = RegisterNativePanel<PanelBase>(std::string(RowTemplate::kRollDigit));
  Member<PanelBase>(digit, TipMember::kSetData, [](PanelBase& p, Args a) {
    auto* sprite = p.ListItem<engine::ui::UISprite>(p.sprites, kDigitSprite);
    if (!sprite) return;
    const int32_t value = Int(a, 0);
    sprite->SetSpriteName(std::string(TipName::kDigitRowSpritePrefix) +
                          std::to_string(value < 0 || value > 9 ? 0 : value));
    sprite->MakePixelPerfect();
    sprite->gameObject()->SetActive(false);
    const bool shown = a.size() > 1 && a[1].ToBool().value_or(false);
    if (QoScirptBehaviour* self = p.dsb(); self && shown)
      self->MemberCallDelayed(TipMember::kShowDigit, {}, Float(a, 2));
  });
  Member<PanelBase>(digit, TipMember::kShowDigit, [](PanelBase& p, Args) {
    auto* sprite = p.ListItem<engine::ui::UISprite>(p.sprites, kDigitSprite);
    if (!sprite) return;
    sprite->gameObject()->SetActive(true);
    for (auto* tween : sprite->gameObject()->GetComponentsInChildren<engine::ui::UITweener>(true)) {
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  });
}

}  // namespace ui
