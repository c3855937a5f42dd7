// The modal feedback components: one- and two-button boxes, the waiting indicator, the tip holders, the popup
// closer and the list of current panels. The application core opens boxes and the indicator; these fill them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Tween.h"

namespace ui {

// A text is a message key when it contains "MSG_" or begins with "_"; keys show their localised text.
std::string BoxText(std::string_view text);

// Template lists of a box: labels and objects by position.
class BoxLists : public engine::Component, public engine::ui::TemplateFieldReceiver {
 public:
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  BoxLists() = default;
  BoxLists(const BoxLists& other)
      : engine::Component(other),
        engine::ui::TemplateFieldReceiver(),
        labels_(other.labels_),
        objects_(other.objects_) {}
  // Object roles of both boxes (the second adds a cancel button and a picture with its title).
  static constexpr size_t kContentObject = 0, kOkButtonObject = 1, kCancelButtonObject = 2, kPictureTitleObject = 3,
                          kPictureObject = 4;
  engine::ui::UILabel* LabelAt(size_t index) const;
  engine::GameObject* ObjectAt(size_t index) const;
  // Routes a click on the object at `index` to `action`.
  void OnButton(size_t index, std::function<void()> action);

  std::vector<engine::Handle<engine::ui::UILabel>> labels_;
  std::vector<engine::Handle<engine::GameObject>> objects_;
};

class MessageBox final : public BoxLists {
  QO_COMPONENT(MessageBox)

 public:
  // Native form (title, message, caption, callback or null) or script form (…, member name, behaviour).
  void SetupMessageBox(std::span<const core::Value> setup);
  void OnClickOK();
  void Awake() override;
  void Start() override;

  engine::ui::UILabel* labelTitle() const { return LabelAt(0); }
  engine::ui::UILabel* labelContent() const { return LabelAt(1); }
  engine::ui::UILabel* labelConfirmButton() const { return LabelAt(2); }
  core::Callable onPopupConfirm;
  engine::Handle<engine::Component> mDsb;
  std::string mStrOnOK;
};

class MessageBox2 final : public BoxLists {
  QO_COMPONENT(MessageBox2)

 public:
  // Native form (title, message, ok caption, cancel caption, ok callback, cancel callback) or the script form
  // (title, message, picture, ok caption, cancel caption, ok member, cancel member, picture position, picture
  // scale, behaviour).
  void SetupMessageBox(std::span<const core::Value> setup);
  void SetStrOnCancel(std::string onCancel) { mStrOnCancel = std::move(onCancel); }
  void OnClickOK();
  void OnClickCancel();
  void Awake() override;
  void Start() override;

  engine::ui::UILabel* labelTitle() const { return LabelAt(0); }
  engine::ui::UILabel* labelContent() const { return LabelAt(1); }
  engine::ui::UILabel* labelConfirmButton() const { return LabelAt(2); }
  engine::ui::UILabel* labelCancelButton() const { return LabelAt(3); }
  engine::ui::UISprite* spriteTitle() const;
  engine::ui::UISprite* spriteContent() const;
  core::Callable onPopupConfirm;
  core::Callable onPopupCancel;
  engine::Handle<engine::Component> mDsb;
  std::string mStrOnOK;
  std::string mStrOnCancel;
};

// The waiting indicator; the application core keeps its count-down and shows or hides `goContent`.
class QoPanelWait final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(QoPanelWait)

 public:
  static float fTimeout;
  engine::Handle<engine::GameObject> goContent;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override { goContent = map.MapHandle(goContent); }
};

// The tip box: its background grows with the text; it removes itself 3.1 s after its first frame. A new tip
// takes the middle and pushes the ones still shown up until they clear it, so they stack instead of covering.
class OneTipsBox final : public BoxLists {
  QO_COMPONENT(OneTipsBox)
 public:
  static constexpr float kLifeSeconds = 3.1f;
  static constexpr float kStackGap = 8;
  static constexpr float kStackSeconds = 0.15f;
  static OneTipsBox* NewInstance(engine::GameObject* parent, std::string_view strTips);
  engine::ui::UILabel* labelTips() const { return LabelAt(0); }
  engine::GameObject* bg() const { return ObjectAt(0); }
  void Start() override;

 private:
  float rise_ = 0;    // how far newer tips have pushed this one up
  float height_ = 0;  // its plate's height
};
// The top tip: removes itself after its clip "OneTipsTop" (at once without one).
class OneTipsTop final : public BoxLists {
  QO_COMPONENT(OneTipsTop)
 public:
  static OneTipsTop* NewInstance(engine::GameObject* parent, std::string_view strTips);
  engine::ui::UILabel* labelTips() const { return LabelAt(0); }
  void Start() override;
};

// Closes a popup by playing a tween group backwards, then hides it (and optionally destroys its own object).
class HidePopup final : public engine::Component, public engine::ui::PointerHandler {
  QO_COMPONENT(HidePopup)

 public:
  engine::Handle<engine::GameObject> mainPanel;
  int tweenGroup = 0;
  bool isTutorialDisableClick = false;
  bool isDestoryAfterHide = false;
  std::function<void()> beginHide;
  bool isStart = false;

  void hide();
  void ForceDisable() { isStart = false; }
  void Update() override;
  void OnDisable() override { isStart = false; }
  void OnClick() override;

 private:
  std::vector<engine::Handle<engine::ui::UITweener>> mTweens;
  bool collected_ = false;
};

// Keeps the objects of the active current panels; a newly shown one hides the older ones.
class PanelCurrent final : public engine::Component {
  QO_COMPONENT(PanelCurrent)

 public:
  static std::vector<engine::Handle<engine::GameObject>> mCurrentPanelGos;
  static bool hasCurrentPanel();
  bool removeOldPanel = true;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ui
