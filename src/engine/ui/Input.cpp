// Input field.
#include "engine/ui/Input.h"

#include "core/Utf.h"
#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// Keeps the text of an input field and shows it on a label. Typed text arrives in OnTextInput,
// passes the validator and the limits, and is appended to the stored text; the label is then
// redrawn and the change callbacks run. OnSelect opens and closes editing, and while the field is
// selected the label also shows the unfinished IME composition and a blinking caret. The label is
// output that UpdateLabel rebuilds from the field's state, so edits belong in the text and not in
// the label. Limits count code points, not bytes.
size_t CodePoints(std::string_view text) {
  return render::DecodeUtf8(text).size();
}

// Turns code points back into UTF-8, which lets the limits cut between characters and not inside a
// multi-byte sequence.
std::string Encode(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) core::AppendUtf8(out, c);
  return out;
}

bool IsLoginNameCharacter(char32_t c) {
  return c == U'.' || c == U'@' || c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
         (c >= U'A' && c <= U'Z');
}

// These characters weigh two when maxCharsIsChinese is set. Others weigh one, including wide
// punctuation such as U+3002.
bool IsChineseCharacter(char32_t c) {
  return c >= 0x4E00 && c <= 0x9FA5;
}

}  // namespace

void UIInput::SetLabel(UILabel* label) {
  label_ = Handle<UILabel>(label);
  UpdateLabel();
}

// The limits apply here, but the validator does not run. The comparison uses the uncut text: with
// a limit of 3 and "abc" stored, setting "abcd" ends at "abc" again and still reports a change.
void UIInput::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  CheckMaxChars();
  UpdateLabel();
  Changed();
}

void UIInput::SetDefaultText(std::string text) {
  UILabel* label = label_.Get();
  // Must be decided before the default text is replaced, because the old hint is recognised by
  // comparing it with the label.
  bool showingHint = label == nullptr || label->text().empty() || label->text() == defaultText_;
  defaultText_ = std::move(text);
  if (label != nullptr && showingHint) {
    label->SetPassword(false);
    label->SetText(defaultText_);
    label->SetColor(defaultColor.WithAlpha(label->alpha()));
  }
}

// Cuts the text at the first character not allowed and returns true if it did: "bob#1" becomes
// "bob", losing the valid 1 as well.
bool UIInput::CheckLimitLoginNameInvalid() {
  std::u32string chars = render::DecodeUtf8(text_);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (!IsLoginNameCharacter(chars[i])) {
      chars.resize(i);
      text_ = Encode(chars);
      return true;
    }
  }
  return false;
}

void UIInput::CheckMaxChars() {
  if (limitLoginName && CheckLimitLoginNameInvalid()) return;
  // Zero or less means no limit.
  if (maxChars <= 0) return;
  std::u32string chars = render::DecodeUtf8(text_);
  if (maxCharsIsChinese) {
    int sum = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      // With a limit of 4, a Latin letter, a Chinese one, a Latin one and a Chinese one add up to
      // 1, 3, 4, 6, so the first three are kept.
      sum += IsChineseCharacter(chars[i]) ? 2 : 1;
      if (sum > maxChars) {
        chars.resize(i);
        text_ = Encode(chars);
        return;
      }
    }
  } else if (chars.size() > static_cast<size_t>(maxChars)) {
    chars.resize(maxChars);
    text_ = Encode(chars);
  }
}

// Unlike UpdateLabel, this shows the hint for an empty text even while the field is selected.
void UIInput::CheckIsEmpty() {
  UILabel* label = label_.Get();
  if (label == nullptr) return;
  if (text_.empty()) {
    label->SetPassword(false);
    label->SetText(defaultText_);
    label->SetColor(defaultColor.WithAlpha(label->alpha()));
    return;
  }
  UpdateLabel();
}

void UIInput::UpdateLabel() {
  UILabel* label = label_.Get();
  if (label == nullptr) return;
  // A selected field drops the hint even when empty, leaving just the caret.
  if (text_.empty() && composition_.empty() && !selected_) {
    label->SetPassword(false);
    label->SetText(defaultText_);
    label->SetColor(defaultColor.WithAlpha(label->alpha()));
    return;
  }
  // The label's current alpha is carried over, so recolouring does not undo a fade.
  label->SetColor(activeColor.WithAlpha(label->alpha()));
  // Masking is done here with one star per code point, so the label's own password mode stays off;
  // otherwise the caret would be masked too.
  label->SetPassword(false);
  // Typed text is shown literally: colour tags a player types stay visible text.
  std::string shown = isPassword ? std::string(CodePoints(text_), '*') : text_;
  if (selected_) shown += isPassword ? std::string(CodePoints(composition_), '*') : composition_;
  if (selected_ && caretVisible_) shown += "|";
  label->SetLiteralText(shown);
}

void UIInput::OnSelect(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // An unfinished composition is discarded, not committed, when the selection changes.
  composition_.clear();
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
    // Restarts from now, not from the missed deadline, so a long frame causes one toggle and not a
    // burst of them.
    caretTime_ = now;
    caretVisible_ = !caretVisible_;
    UpdateLabel();
  }
}

// The composition is kept apart from the text: limits, validator and change callbacks wait for the
// commit in OnTextInput.
void UIInput::OnTextComposition(std::string_view text) {
  if (!selected_ || composition_ == text) return;
  // Control characters never show; the rest is the IME's business until it commits.
  composition_.clear();
  for (char32_t c : render::DecodeUtf8(text)) {
    if (c >= 0x20 && c != 0x7F) core::AppendUtf8(composition_, c);
  }
  UpdateLabel();
}

void UIInput::OnTextInput(std::string_view typed) {
  if (!selected_) return;
  // A commit ends the composition it came from.
  const bool composed = !composition_.empty();
  composition_.clear();
  bool changed = false;
  for (char32_t c : render::DecodeUtf8(typed)) {
    if (c < 0x20 || c == 0x7F) continue;
    // The validator sees the text including characters accepted earlier in this commit. It may
    // replace the character, or return 0 to reject it.
    if (validator) c = validator(text_, c);
    if (c == 0 || (limitLoginName && !IsLoginNameCharacter(c))) continue;
    std::string before = text_;
    core::AppendUtf8(text_, c);
    CheckMaxChars();
    // CheckMaxChars has just cut the new character off again. With a limit of 3, typing "abcd"
    // into an empty field stores "abc" and stops at the d.
    if (text_ == before) break;  // full: the rest is dropped too
    changed = true;
  }
  // One notification per commit, however many characters it brought.
  if (changed) {
    UpdateLabel();
    Changed();
  } else if (composed) {
    UpdateLabel();
  }
}

void UIInput::OnKey(Key key) {
  if (!selected_) return;
  if (key == Key::Backspace && !text_.empty()) {
    std::u32string chars = render::DecodeUtf8(text_);
    // Removes a whole code point; dropping one byte could leave invalid UTF-8.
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
  // Iterates over a copy, because a callback may register another one while the loop runs.
  std::vector<SubmitCallback> callbacks = onSubmit_;
  for (SubmitCallback& callback : callbacks) callback(text_);
  if (member_.empty()) return;
  // Read after the callbacks, so the named member receives any text they have set.
  core::Value argument(text_);
  if (Component* target = receiver_.Get()) {
    core::Value result;
    target->InvokeMember(member_, std::span<const core::Value>(&argument, 1), result);
  } else {
    // No receiver named: the field's own object hears it (a panel behaviour sitting on the field).
    gameObject()->SendMessage(member_, argument);
  }
}

// A callback may call SetText, which notifies again; the chain ends once the text it sets equals
// the stored one.
void UIInput::Changed() {
  std::vector<SubmitCallback> callbacks = onChange_;
  for (SubmitCallback& callback : callbacks) callback(text_);
}

// Points the handles of a cloned field at its own copies; otherwise it would write to the label of
// the field it was cloned from.
void UIInput::RemapReferences(const CloneMap& map) {
  label_ = map.MapHandle(label_);
  receiver_ = map.MapHandle(receiver_);
}

// The class binding: the members scripts and calls by name reach.
void BindInputClass() {
  using binding::Register;
  ClassRegistry::Instance().DeclareCallback({"SubmitCallback", "UIInput", {BoundType::Kind::String, {}}});
  // Writing text runs the limits and the change callbacks. Changing maxChars or limitLoginName
  // leaves the stored text alone until the next check.
  Register<UIInput>()
      .Property("text", &UIInput::text, &UIInput::SetText)
      .Property("defaultText", &UIInput::defaultText, &UIInput::SetDefaultText)
      // No limit below 0.
      .Property(
          "maxChars", [](UIInput& x) { return x.maxChars; },
          [](UIInput& x, int32_t count) { x.maxChars = std::max(0, count); })
      .Property("maxCharsIsChinese", &UIInput::maxCharsIsChinese)
      .Property("limitLoginName", &UIInput::limitLoginName)
      .Property("password", &UIInput::isPassword)
      .Property("defaultColor", &UIInput::defaultColor)
      .Property("label", &UIInput::label, &UIInput::SetLabel)
      .Method("CheckIsEmpty", &UIInput::CheckIsEmpty)
      .Method("CheckMaxChars", &UIInput::CheckMaxChars)
      .Method("CheckLimitLoginNameInvalid", &UIInput::CheckLimitLoginNameInvalid)
      .Method("AddOnSubmit",
              [](UIInput& input, std::function<void(std::string)> callback) {
                // An empty callback is ignored here, since calling one on submit would throw.
                if (callback) input.AddOnSubmit([callback](const std::string& text) { callback(text); });
              })
      .CallbackParameter(0, "UIInput.SubmitCallback");
}

}  // namespace engine::ui
