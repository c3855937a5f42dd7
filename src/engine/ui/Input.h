// Input field: typed text (SDL text input, IME text arrives as UTF-8), placeholder, max characters, per-character
// validator, submit, caret.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"

namespace engine::ui {

class UIInput final : public Component, public PointerHandler {
  QO_COMPONENT(UIInput)

 public:
  // Returns the character to insert (possibly changed) or 0 to refuse it; `text` is the text so far.
  using Validator = std::function<char32_t(const std::string& text, char32_t character)>;
  using SubmitCallback = std::function<void(const std::string&)>;

  const std::string& text() const { return text_; }
  // Sets the text as given (validation applies only to typing), cut to maxChars.
  void SetText(std::string text);
  const std::string& defaultText() const { return defaultText_; }
  void SetDefaultText(std::string text);
  // In characters; 0 or less means no limit.
  int maxChars = 0;
  // Characters U+4E00..U+9FA5 count 2 towards maxChars.
  bool maxCharsIsChinese = false;
  // Only login-name characters: ".", digits, "@", ASCII letters and "_".
  bool limitLoginName = false;
  Validator validator;
  Color defaultColor{0.6f, 0.6f, 0.6f, 1};
  Color activeColor = Color::White();
  bool isPassword = false;

  void SetLabel(UILabel* label);
  UILabel* label() const { return label_.Get(); }
  bool isSelected() const { return selected_; }
  void AddOnSubmit(SubmitCallback callback) { onSubmit_.push_back(std::move(callback)); }
  void AddOnChange(SubmitCallback callback) { onChange_.push_back(std::move(callback)); }
  // Calls member `member` (default "OnSubmit") of `target` with the text on submit; without a target the message
  // goes to every component of the field's own object.
  void SetSubmitReceiver(Handle<Component> target, std::string member = "OnSubmit") {
    receiver_ = std::move(target);
    member_ = std::move(member);
  }
  void Submit();
  // Shows the hint when the text is empty (unmasked, so it is readable), else the text (masked for passwords).
  void CheckIsEmpty();
  // Applies limitLoginName, then maxChars (with the Chinese weighting when set), cutting the text.
  void CheckMaxChars();
  // Cuts the text before its first character that is not allowed in a login name; true when it cut.
  bool CheckLimitLoginNameInvalid();
  // Refreshes the label from the text (placeholder when empty and not selected; caret when selected).
  void UpdateLabel();

  void Start() override { UpdateLabel(); }
  void Update() override;
  void OnDisable() override;
  void OnClick() override {}
  void OnSelect(bool selected) override;
  void OnTextInput(std::string_view text) override;
  // Shown after the text until the IME commits it (through OnTextInput) or cancels; never counted, validated or
  // submitted.
  void OnTextComposition(std::string_view text) override;
  const std::string& composition() const { return composition_; }
  void OnKey(Key key) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Changed();

  std::string text_;
  std::string defaultText_;
  std::string composition_;
  Handle<UILabel> label_;
  bool selected_ = false;
  bool caretVisible_ = false;
  double caretTime_ = 0;
  std::vector<SubmitCallback> onSubmit_;
  std::vector<SubmitCallback> onChange_;
  Handle<Component> receiver_;
  std::string member_ = "OnSubmit";
};

}  // namespace engine::ui
