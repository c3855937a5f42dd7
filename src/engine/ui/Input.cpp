// Input field.
#include "engine/ui/Input.h"

#include "core/Utf.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

size_t CodePoints(std::string_view text) { return render::DecodeUtf8(text).size(); }

std::string Cut(std::string_view text, int maxChars) {
  std::u32string chars = render::DecodeUtf8(text);
  if (maxChars > 0 && chars.size() > static_cast<size_t>(maxChars)) chars.resize(maxChars);
  std::string out;
  for (char32_t c : chars) core::AppendUtf8(out, c);
  return out;
}

}  // namespace

void UIInput::SetLabel(UILabel* label) {
  label_ = Handle<UILabel>(label);
  UpdateLabel();
}

void UIInput::SetText(std::string text) {
  text = Cut(text, maxChars);
  if (text == text_) return;
  text_ = std::move(text);
  UpdateLabel();
  Changed();
}

void UIInput::SetDefaultText(std::string text) {
  defaultText_ = std::move(text);
  UpdateLabel();
}

void UIInput::UpdateLabel() {
  UILabel* label = label_.Get();
  if (label == nullptr) return;
  if (text_.empty() && !selected_) {
    label->SetPassword(false);
    label->SetText(defaultText_);
    label->SetColor(defaultColor.WithAlpha(label->alpha()));
    return;
  }
  label->SetColor(activeColor.WithAlpha(label->alpha()));
  label->SetPassword(false);
  // Typed text is shown literally: colour tags a player types stay visible text.
  std::string shown = isPassword ? std::string(CodePoints(text_), '*') : text_;
  if (selected_ && caretVisible_) shown += "|";
  label->SetLiteralText(shown);
}

void UIInput::OnSelect(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  caretVisible_ = selected;
  caretTime_ = Time::unscaledTime();
  if (EventSystem* events = EventSystem::Current()) events->SetTextInputActive(selected);
  UpdateLabel();
}

void UIInput::OnDisable() {
  if (selected_) {
    if (EventSystem* events = EventSystem::Current(); events != nullptr && events->selectedObject() == gameObject()) {
      events->Select(nullptr);
    } else {
      OnSelect(false);
    }
  }
}

void UIInput::Update() {
  if (!selected_) return;
  double now = Time::unscaledTime();
  if (now - caretTime_ >= 0.5) {
    caretTime_ = now;
    caretVisible_ = !caretVisible_;
    UpdateLabel();
  }
}

void UIInput::OnTextInput(std::string_view typed) {
  if (!selected_) return;
  bool changed = false;
  for (char32_t c : render::DecodeUtf8(typed)) {
    if (c < 0x20 || c == 0x7F) continue;
    if (maxChars > 0 && CodePoints(text_) >= static_cast<size_t>(maxChars)) break;
    if (validator) c = validator(text_, c);
    if (c == 0) continue;
    core::AppendUtf8(text_, c);
    changed = true;
  }
  if (changed) {
    UpdateLabel();
    Changed();
  }
}

void UIInput::OnKey(Key key) {
  if (!selected_) return;
  if (key == Key::Backspace && !text_.empty()) {
    std::u32string chars = render::DecodeUtf8(text_);
    chars.pop_back();
    text_.clear();
    for (char32_t c : chars) core::AppendUtf8(text_, c);
    UpdateLabel();
    Changed();
  } else if (key == Key::Enter) {
    Submit();
  }
}

void UIInput::Submit() {
  std::vector<SubmitCallback> callbacks = onSubmit_;
  for (SubmitCallback& callback : callbacks) callback(text_);
  if (member_.empty()) return;
  core::Value argument(text_);
  if (Component* target = receiver_.Get()) {
    core::Value result;
    target->InvokeMember(member_, std::span<const core::Value>(&argument, 1), result);
  } else {
    // No receiver named: the field's own object hears it (a panel behaviour sitting on the field).
    gameObject()->SendMessage(member_, argument);
  }
}

void UIInput::Changed() {
  std::vector<SubmitCallback> callbacks = onChange_;
  for (SubmitCallback& callback : callbacks) callback(text_);
}

void UIInput::RemapReferences(const CloneMap& map) {
  label_ = map.MapHandle(label_);
  receiver_ = map.MapHandle(receiver_);
}

}  // namespace engine::ui
