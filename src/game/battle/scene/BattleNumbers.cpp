// The floating numbers: digits into sprites, stacking over a fighter, totals and the digit reel.
#include "game/battle/scene/BattleNumbers.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Binding.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/battle/scene/HudSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
// Turns signed amounts into digit sprites and runs the pop-ups that carry them over the field.
// Register binds SetData by name for each class; it fills the sprites and, for hurt, heal, buff
// name and drop objects, also schedules their destruction. Hurt numbers work on a stack list: a
// new one lifts the entries already there, and OnPanelRemove takes it out again. The stat bar
// instead keeps a running total between calls, and the reel queues delayed calls to its own
// ShowDigitSprite. DigitsOf drops the sign, so the sprite prefix or caption has to tell a loss
// from a heal.
std::string DigitsOf(int64_t amount) {
  // The magnitude of the most negative number still has its digits.
  const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  std::string text = std::to_string(magnitude);
  // Keeps the lowest ten digits, the same limit that bounds the sprite loop in
  // OneHurtNumber::SetData: 123456789012 becomes 3456789012.
  if (text.size() > kMaxNumberDigits) text = text.substr(text.size() - kMaxNumberDigits);
  return text;
}
// Null is let through, so callers can pass gameObject() unchecked.
void DestroyAfterLife(engine::GameObject* object) {
  if (object) engine::Destroy(object, kNumberLifeSeconds);
}
}  // namespace

// One name per digit, highest place first: 305 with "hurt" gives hurt3, hurt0, hurt5. Zero still
// gives one name.
std::vector<std::string> DigitSprites(int64_t amount, std::string_view prefix) {
  std::vector<std::string> out;
  for (char c : DigitsOf(amount)) out.push_back(std::string(prefix) + c);
  return out;
}

// The scale falls as tags are added. Any other count gets the neutral layout, which
// OneHurtNumber::SetData does not apply, since it hides the tag grid at zero tags.
TagGridLayout TagLayout(int tags) {
  switch (tags) {
    case 1:
      return {1, -10, 0};
    case 2:
      return {0.6f, -13, 10};
    case 3:
      return {0.4f, -13, 15};
    default:
      return {1, 0, 0};
  }
}

// Holds ten entries with the wanted digit last, so the reel rolls through every digit and stops on
// it: 3 gives 4 5 6 7 8 9 0 1 2 3. For 9 the first loop adds nothing and the order is plain 0 to
// 9.
std::vector<int> ReelOrder(int digit) {
  digit = std::clamp(digit, 0, 9);
  std::vector<int> order;
  for (int d = digit + 1; d <= 9; ++d) order.push_back(d);
  for (int d = 0; d <= digit; ++d) order.push_back(d);
  return order;
}

// ---- OneHurtNumber ----

void OneHurtNumber::SetData(int64_t amount, bool crit, bool tag1, bool tag2, bool crit2, const Value& stack) {
  stack_ = stack;
  if (stack_.IsList()) {
    // Lifting comes before this number joins the list, so the newest stays at its own place. After
    // three hits at one spot the oldest stands 40 higher, the second 20, the newest 0. Entries
    // that no longer resolve to an object are passed over.
    for (const Value& entry : stack_.AsList())
      if (auto* other = entry.ObjectAs<ui::QoScirptBehaviour>())
        if (auto* object = other->gameObject()) {
          engine::Vector3 at = object->localPosition();
          at.y += kNumberStackStep;
          object->SetLocalPosition(at);
        }
    // Held weakly, so the list does not keep a destroyed number alive.
    stack_.AsList().push_back(Value::Weak(dsb()));
  }
  int tags = 0;
  const bool shown[3] = {crit, tag1, tag2};
  for (size_t i = 0; i < 3; ++i)
    if (auto* tag = GameObjectAt(i)) {
      tag->SetActive(shown[i]);
      // Counts a tag only when its object exists, so the layout fits what is really shown.
      tags += shown[i] ? 1 : 0;
    }
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kDigitGrid)) grid->Reposition();
  if (auto* tagGrid = ListItem<engine::ui::UIGrid>(grids, kTagGrid)) {
    tagGrid->gameObject()->SetActive(tags > 0);
    const TagGridLayout layout = TagLayout(tags);
    if (tags > 0) {
      tagGrid->gameObject()->SetLocalScale({layout.scale, layout.scale, 1});
      tagGrid->gameObject()->SetLocalPosition({layout.x, layout.y, 0});
    }
  }
  // crit2 selects the critical digits without lighting a tag, as it is not among the shown flags.
  const std::string prefix = crit2 || crit ? "Crit" : "hurt";
  const std::string digits = DigitsOf(amount);
  if (sprites.IsList()) {
    // Slots past the last digit are switched off: 57 lights slots 0 and 1 and hides the rest up to
    // the tenth.
    for (size_t i = 0; i < sprites.AsList().size() && i < kMaxNumberDigits; ++i) {
      auto* sprite = ListItem<engine::ui::UISprite>(sprites, i);
      if (!sprite) continue;
      const bool on = i < digits.size();
      sprite->gameObject()->SetActive(on);
      if (on) {
        sprite->SetSpriteName(prefix + digits[i]);
        sprite->MakePixelPerfect();
      }
    }
  }
  // Runs after the slots were switched, so the row is laid out for the final set of digits.
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kDigitGrid)) grid->Reposition();
  DestroyAfterLife(gameObject());
}

void OneHurtNumber::OnPanelRemove() {
  if (!stack_.IsList()) return;
  auto& list = stack_.AsList();
  auto* self = dsb();
  // Also sweeps out entries whose object is gone. After an erase the index steps back because the
  // next entry has moved into this slot; at 0 the unsigned index wraps and the loop's increment
  // brings it back to 0.
  for (size_t i = 0; i < list.size(); ++i) {
    auto* entry = list[i].ObjectAs<ui::QoScirptBehaviour>();
    if (entry == self || entry == nullptr) {
      list.erase(i);
      --i;
    }
  }
}

void OneHurtNumber::Register() {
  using N = OneHurtNumber;
  const Value no(false);
  engine::binding::ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(kClassName)))
      .Method("SetData", &N::SetData)
      .Defaults({Value(0), no, no, no, no, Value()})
      .Method("OnPanelRemove", &N::OnPanelRemove);
}

// ---- HealNumberPopup ----

void HealNumberPopup::SetData(int64_t amount) {
  auto* grid = ListItem<engine::ui::UIGrid>(grids, kDigitGrid);
  const size_t count = ShowDigits(grid, DigitsOf(amount), "heal");
  if (grid) {
    engine::Vector3 at = grid->gameObject()->localPosition();
    // Shifts the grid left by half the row's width to centre it: four digits in cells 30 wide put
    // it at -60.
    at.x = -0.5f * grid->cellWidth() * static_cast<float>(count);
    grid->gameObject()->SetLocalPosition(at);
    grid->Reposition();
  }
  DestroyAfterLife(gameObject());
}

void HealNumberPopup::Register() {
  using N = HealNumberPopup;
  engine::binding::ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(kClassName)))
      .Method("SetData", &N::SetData)
      .Defaults({Value(0)});
}

// ---- OneBattleStatBar ----

void OneBattleStatBar::SetData(int64_t amount, bool red, bool heal) {
  // Totals saturate rather than wrap.
  if (amount > 0 && total_ > INT64_MAX - amount) {
    total_ = INT64_MAX;
  } else if (amount < 0 && total_ < INT64_MIN - amount) {
    total_ = INT64_MIN;
  } else {
    total_ += amount;
  }
  // Red sticks once any call has asked for it, while the heal style follows the latest call.
  redStyle_ = redStyle_ || red;
  healStyle_ = heal;
  if (auto* caption = ListItem<engine::ui::UISprite>(sprites, kCaptionSprite)) {
    if (redStyle_) caption->SetSpriteName("ZongShangHaiRed");
    // Set after the red name, so heal wins when both apply.
    if (heal) caption->SetSpriteName("ZongZhiLiao");
    caption->MakePixelPerfect();
  }
  ShowDigits(ListItem<engine::ui::UIGrid>(grids, kDigitGrid), DigitsOf(total_), "", true);
  if (auto* object = gameObject())
    if (auto* pop = object->GetComponent<engine::ui::Animation>()) pop->Play();
}

void OneBattleStatBar::Register() {
  using N = OneBattleStatBar;
  engine::binding::ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(kClassName)))
      .Method("SetData", &N::SetData)
      .Defaults({Value(0), Value(false), Value(false)});
}

// ---- BattleDigitReel ----

void BattleDigitReel::SetData(int digit, bool crit, bool heal, float duration) {
  digit = std::clamp(digit, 0, 9);
  if (heal || crit) {
    const std::string name = std::string(heal ? "heal" : "Crit") + std::to_string(digit);
    for (size_t i = 0; i < 10; ++i)
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, i)) sprite->SetSpriteName(name);
  }
  reelOrder_ = ReelOrder(digit);
  // The order has ten entries, so each gets a tenth of the duration. With a duration of 1 the
  // first appears at 0 and the wanted digit at 0.9.
  const float step = duration / 10;
  for (size_t k = 0; k < reelOrder_.size(); ++k)
    if (auto* b = dsb())
      b->MemberCallDelayed("ShowDigitSprite", {ItemValue(sprites, static_cast<size_t>(reelOrder_[k]))},
                           static_cast<float>(k) * step);
  auto* object = gameObject();
  if (!object) return;
  // The true argument includes inactive children, needed because digits are hidden until their
  // turn.
  for (auto* fade : object->GetComponentsInChildren<engine::ui::TweenAlpha>(true)) fade->duration = step * 0.5f;
  for (auto* move : object->GetComponentsInChildren<engine::ui::TweenPosition>(true)) {
    // A digit rests for half a step, then moves for a whole one, so it is still leaving when the
    // next appears.
    move->delay = step * 0.5f;
    move->duration = step;
    // The callback holds a handle and not a raw pointer, because the object may be destroyed
    // before the tween ends.
    engine::Handle<engine::GameObject> target(move->gameObject());
    move->SetOnFinished([target](engine::ui::UITweener&) {
      if (auto* o = target.Get()) o->SetActive(false);
    });
  }
  // The wanted digit must stay in view: with its move disabled, ShowDigitSprite shows it without
  // playing the tween that would end by hiding it.
  if (auto* last = ListItem<engine::ui::UISprite>(sprites, static_cast<size_t>(digit)))
    if (auto* move = last->gameObject()->GetComponent<engine::ui::TweenPosition>()) move->SetEnabled(false);
}

void BattleDigitReel::ShowDigitSprite(const Value& sprite) {
  if (auto* s = sprite.ObjectAs<engine::ui::UISprite>()) {
    s->gameObject()->SetActive(true);
    if (auto* move = s->gameObject()->GetComponent<engine::ui::TweenPosition>(); move && move->enabled()) {
      move->ResetToBeginning();
      move->PlayForward();
    }
  }
}

void BattleDigitReel::OnEndTweenPosition(const Value& tween) {
  if (auto* t = tween.ObjectAs<engine::ui::TweenPosition>()) t->gameObject()->SetActive(false);
}

void BattleDigitReel::Register() {
  using R = BattleDigitReel;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(kClassName)))
      .Method("SetData", &R::SetData)
      .Defaults({Value(0), Value(false), Value(false), Value(1.0)})
      .Method("ShowDigitSprite", &R::ShowDigitSprite)
      .Defaults({Value()})
      .Method("OnEndTweenPosition", &R::OnEndTweenPosition)
      .Defaults({Value()});
}

// ---- buff names and dropped items ----

void OneBuffNamePopup::SetData(const std::string& name) {
  if (auto* label = ListItem<engine::ui::UILabel>(labels, kNameLabel)) label->SetLiteralText(name);
  DestroyAfterLife(gameObject());
}

void OneBuffNamePopup::Register() {
  using P = OneBuffNamePopup;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kClassName)))
      .Method("SetData", &P::SetData)
      .Defaults({Value("")});
}

void OneBattleDropItem::SetData(int64_t itemId) {
  itemId_ = itemId;
  // Uses the class's own life of 1.5 seconds, not the 2 seconds of the numbers.
  if (auto* object = gameObject()) engine::Destroy(object, kLifeSeconds);
}

void OneBattleDropItem::Register() {
  using P = OneBattleDropItem;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kClassName)))
      .Method("SetData", &P::SetData)
      .Defaults({Value(0)});
}

}  // namespace game::battle::scene
