// Boxes, the waiting indicator, tip holders, the popup closer and the current-panel list.
#include "ui/MessageBoxes.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "core/Utf.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Tween.h"
#include "ui/Tips.h"
#include "ui/UiKeys.h"

namespace ui {
namespace {

// Fills the modal boxes from positional value lists and runs the life of tips, closing popups and
// current panels. A box receives its labels and objects through SetTemplateField, hooks its
// buttons in Awake and takes texts and actions in SetupMessageBox; a click then runs a callable or
// a script member by name and closes the box through QoMain. Tips come from static factories and
// schedule their own removal in Start. HidePopup spreads a close over frames, from hide() to
// Update(), while PanelCurrent instances share one static list. Other objects are held through
// handles and looked up at use, since they can disappear between calls.
std::string TextAt(std::span<const core::Value> setup, size_t index) {
  return index < setup.size() && setup[index].IsString() ? setup[index].AsString() : std::string();
}
core::Callable CallableAt(std::span<const core::Value> setup, size_t index) {
  return index < setup.size() && setup[index].IsCallable() ? setup[index].AsCallable() : core::Callable();
}
engine::Component* ComponentAt(std::span<const core::Value> setup, size_t index) {
  return index < setup.size() ? setup[index].ObjectAs<engine::Component>() : nullptr;
}
// Reads up to three numbers and ignores further ones. A list of {5, 7} sets x and y and leaves z
// as constructed; an entry that is no number counts as 0.
engine::Vector3 VectorAt(std::span<const core::Value> setup, size_t index) {
  engine::Vector3 v;
  if (index >= setup.size() || !setup[index].IsList()) return v;
  const auto& list = setup[index].AsList();
  float* parts[] = {&v.x, &v.y, &v.z};
  for (size_t i = 0; i < 3 && i < list.size(); ++i) parts[i][0] = static_cast<float>(list[i].ToDouble().value_or(0));
  return v;
}
void Show(engine::ui::UILabel* label, const std::string& text) {
  if (label) label->SetText(text);
}
// A given caption goes through BoxText, so it may itself be a message key; only an empty one takes
// the fallback key's message.
std::string Caption(const std::string& text, std::string_view fallbackKey) {
  return text.empty() ? app::QoMain::gGlobal().GetMsg(fallbackKey) : BoxText(text);
}
bool IsKey(std::string_view text) {
  // The mark counts at any position, the underscore only at the front. The empty test must precede
  // front(), which is undefined on an empty view.
  return text.find(MsgKey::kKeyMark) != std::string_view::npos || (!text.empty() && text.front() == '_');
}
// The script route: the member by name on the behaviour, when it still exists and a name was given.
void CallScript(const engine::Handle<engine::Component>& dsb, const std::string& member) {
  // The handle can still yield a behaviour whose destruction has begun, so destroying() is tested
  // as well as null.
  if (member.empty() || !dsb.Get() || dsb.Get()->destroying()) return;
  app::QoMain::MemberCall(dsb.Get(), member, {});
}

}  // namespace

std::string BoxText(std::string_view text) {
  return IsKey(text) ? app::QoMain::gGlobal().GetMsg(text) : std::string(text);
}

core::Status BoxLists::SetTemplateField(std::string_view field, const core::Value& value,
                                        engine::ui::TemplateContext& context) {
  // Both checks come before either list is cleared, so a rejected field or value leaves the lists
  // as they were.
  if (field != Slot::kLabels && field != Slot::kGameObjects) return core::Fail("unknown field " + std::string(field));
  if (!value.IsList()) return core::Fail(std::string(field) + " expects a list of references");
  core::Value resolved = context.ResolveReferences(value);
  const bool isLabels = field == Slot::kLabels;
  (isLabels ? labels_.clear() : objects_.clear());
  // Each entry adds exactly one slot, even an empty one, because labels and objects are addressed
  // by position. Skipping an unresolved content label at 1 would move the confirm caption from 2
  // to 1.
  for (const core::Value& entry : resolved.AsList()) {
    auto* object = entry.ObjectAs<engine::GameObject>();
    if (isLabels)
      labels_.emplace_back(object ? object->GetComponent<engine::ui::UILabel>() : nullptr);
    else
      objects_.emplace_back(object);
  }
  return {};
}

// The copy constructor takes over the handles unchanged, so a cloned box names its source's
// objects until this maps them. Without it the clone would write its texts into the source's
// labels.
void BoxLists::RemapReferences(const engine::CloneMap& map) {
  for (auto& label : labels_) label = map.MapHandle(label);
  for (auto& object : objects_) object = map.MapHandle(object);
}

engine::ui::UILabel* BoxLists::LabelAt(size_t index) const {
  return index < labels_.size() ? labels_[index].Get() : nullptr;
}
engine::GameObject* BoxLists::ObjectAt(size_t index) const {
  return index < objects_.size() ? objects_[index].Get() : nullptr;
}
void BoxLists::OnButton(size_t index, std::function<void()> action) {
  engine::GameObject* button = ObjectAt(index);
  if (!button) return;
  // Assigning replaces the handler set before, so each button has one action from here.
  engine::ui::UIEventListener::Get(button)->onClick = [action = std::move(action)](engine::GameObject*) { action(); };
}

// MessageBox: objects are the content and the OK button.
void MessageBox::Awake() {
  // The click handler is stored on the button's listener, not in the box, so it holds a handle
  // instead of a bare `this` and does nothing once the box is gone.
  engine::Handle<MessageBox> self(this);
  OnButton(kOkButtonObject, [self] {
    if (self.Get()) self.Get()->OnClickOK();
  });
}
void MessageBox::Start() {
  app::QoMain::PlaySound(kWarningSound);
}

void MessageBox::SetupMessageBox(std::span<const core::Value> setup) {
  Show(labelContent(), BoxText(TextAt(setup, 1)));
  // The count alone selects the form: with four values index 3 is a callable, with five it is a
  // member name and index 4 its behaviour. Each branch clears the other's state, so a box set up
  // again can't run an earlier action.
  if (setup.size() >= 5) {
    mStrOnOK = TextAt(setup, 3);
    mDsb = engine::Handle<engine::Component>(ComponentAt(setup, 4));
    onPopupConfirm = {};
  } else {
    onPopupConfirm = CallableAt(setup, 3);
    mDsb.reset();
    mStrOnOK.clear();
  }
  Show(labelConfirmButton(), Caption(TextAt(setup, 2), MsgKey::kButtonConfirm));
  Show(labelTitle(), BoxText(TextAt(setup, 0)));
}

// A callable takes precedence over the script member. With neither set, the click just closes the
// box.
void MessageBox::OnClickOK() {
  if (onPopupConfirm)
    onPopupConfirm.Call({});
  else
    CallScript(mDsb, mStrOnOK);
  app::QoMain::CloseMessageBox();
}

// MessageBox2: objects are the content, OK, cancel, the picture title and the picture.
engine::ui::UISprite* MessageBox2::spriteTitle() const {
  engine::GameObject* object = ObjectAt(kPictureTitleObject);
  return object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
}
engine::ui::UISprite* MessageBox2::spriteContent() const {
  engine::GameObject* object = ObjectAt(kPictureObject);
  return object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
}

void MessageBox2::Awake() {
  engine::Handle<MessageBox2> self(this);
  OnButton(kOkButtonObject, [self] {
    if (self.Get()) self.Get()->OnClickOK();
  });
  OnButton(kCancelButtonObject, [self] {
    if (self.Get()) self.Get()->OnClickCancel();
  });
}
void MessageBox2::Start() {
  app::QoMain::PlaySound(kWarningSound);
}

void MessageBox2::SetupMessageBox(std::span<const core::Value> setup) {
  // Ten values select the script form, whose picture at index 2 moves the captions to 3 and 4.
  // With fewer, the captions sit at 2 and 3 and the callables at 4 and 5.
  const bool script = setup.size() >= 10;
  Show(labelContent(), BoxText(TextAt(setup, 1)));
  std::string ok, cancel, picture;
  if (script) {
    picture = TextAt(setup, 2);
    ok = TextAt(setup, 3);
    cancel = TextAt(setup, 4);
    mStrOnOK = TextAt(setup, 5);
    mStrOnCancel = TextAt(setup, 6);
    mDsb = engine::Handle<engine::Component>(ComponentAt(setup, 9));
    onPopupConfirm = {};
    onPopupCancel = {};
  } else {
    ok = TextAt(setup, 2);
    cancel = TextAt(setup, 3);
    onPopupConfirm = CallableAt(setup, 4);
    onPopupCancel = CallableAt(setup, 5);
    mDsb.reset();
    mStrOnOK.clear();
    mStrOnCancel.clear();
  }
  Show(labelConfirmButton(), Caption(ok, MsgKey::kButtonConfirm));
  Show(labelCancelButton(), Caption(cancel, MsgKey::kButtonCancel));
  const std::string title = TextAt(setup, 0);
  // The key test comes first, so a title such as "_a.png" is looked up as a message and not taken
  // for a picture.
  if (IsKey(title)) {
    Show(labelTitle(), app::QoMain::gGlobal().GetMsg(title));
  } else if (title.find(".png") != std::string::npos) {
    std::string name = title;
    // Sprite names carry no extension: "win.png" becomes "win". The search restarts from the front
    // after each cut, so a ".png" formed by joining the remains is removed too.
    for (size_t at; (at = name.find(".png")) != std::string::npos;) name.erase(at, 4);
    if (engine::ui::UISprite* sprite = spriteTitle()) {
      sprite->SetSpriteName(name);
      sprite->MakePixelPerfect();
      sprite->gameObject()->SetActive(true);
    }
    if (labelTitle()) labelTitle()->gameObject()->SetActive(false);
  } else {
    Show(labelTitle(), title);
  }
  if (script && !picture.empty()) {
    if (engine::ui::UISprite* sprite = spriteContent()) {
      sprite->SetSpriteName(picture);
      sprite->gameObject()->SetLocalPosition(VectorAt(setup, 7));
      sprite->gameObject()->SetLocalScale(VectorAt(setup, 8));
      sprite->gameObject()->SetActive(true);
    }
  }
}

void MessageBox2::OnClickOK() {
  if (onPopupConfirm)
    onPopupConfirm.Call({});
  else
    CallScript(mDsb, mStrOnOK);
  app::QoMain::CloseMessageBox();
}

void MessageBox2::OnClickCancel() {
  if (onPopupCancel)
    onPopupCancel.Call({});
  else
    CallScript(mDsb, mStrOnCancel);
  app::QoMain::CloseMessageBox();
}

namespace {
template <typename T>
T* NewTip(engine::GameObject* parent, std::string_view path, const char* missing) {
  engine::GameObject* object = NewBuiltinObject(path, parent, {0, 0, -5200});
  if (!object) return nullptr;
  T* tip = object->GetComponent<T>();
  // An object without the expected component can't serve as a tip, so it is removed again and the
  // caller gets null.
  if (!tip) {
    core::LogWarning(missing);
    app::QoMain::DestoryDelay(object, 0);
  }
  return tip;
}
}  // namespace

OneTipsBox* OneTipsBox::NewInstance(engine::GameObject* parent, std::string_view strTips) {
  // The older tips are gathered before the new one is created under the same parent; afterwards
  // the new tip would be among the children and push itself up.
  std::vector<engine::Handle<OneTipsBox>> shown;
  if (parent)
    for (engine::GameObject* child : parent->children())
      if (auto* older = child->GetComponent<OneTipsBox>()) shown.emplace_back(older);
  OneTipsBox* tip = NewTip<OneTipsBox>(parent, app::Builtin::kOneTipsBox, "OneTipsBox==null");
  if (!tip) return nullptr;
  // The box grows with the text as handed in, before any key is looked up.
  const float length = static_cast<float>(core::Utf16Length(strTips));
  // Thirty UTF-16 units add 33: a text of 60 gives 100 + 33 * 60 / 30 = 166, an empty one 100.
  const float height = std::max(100.0f, 100 + 33 * length / 30);
  if (engine::GameObject* background = tip->bg()) background->SetLocalScale({374, height, 1});
  if (auto* label = tip->labelTips()) label->SetText(BoxText(strTips));
  // Kept for the next NewInstance call, which reads it as the height of the latest older plate.
  tip->height_ = height;
  // Every older tip moves by the same step: the new plate's half and the latest older plate's half.
  OneTipsBox* latest = nullptr;
  for (auto& handle : shown)
    if (handle.Get()) latest = handle.Get();
  if (!latest) return tip;
  // A new plate of 133 above... the centre meets an older one of 100 with a step of 66.5 + 50 + 8
  // = 124.5.
  const float step = height / 2 + latest->height_ / 2 + kStackGap;
  for (auto& handle : shown) {
    OneTipsBox* older = handle.Get();
    if (!older) continue;
    engine::GameObject* object = older->gameObject();
    const engine::Vector3 at = object->localPosition();
    // The target is the running total, not the current position plus a step, so a tip pushed again
    // in mid-tween still ends in the right place: two steps of 108 lead to 216.
    older->rise_ += step;
    engine::ui::TweenPosition::Begin(object, kStackSeconds, {at.x, older->rise_, at.z});
  }
  return tip;
}
void OneTipsBox::Start() {
  app::QoMain::DestoryDelay(gameObject(), kLifeSeconds);
}

OneTipsTop* OneTipsTop::NewInstance(engine::GameObject* parent, std::string_view strTips) {
  OneTipsTop* tip = NewTip<OneTipsTop>(parent, app::Builtin::kOneTipsTop, "OneTipsTop==null");
  if (tip && tip->labelTips()) tip->labelTips()->SetText(BoxText(strTips));
  return tip;
}
void OneTipsTop::Start() {
  float seconds = 0;
  if (auto* clips = gameObject()->GetComponent<engine::ui::Animation>())
    if (const auto* clip = clips->GetClip("OneTipsTop")) seconds = clip->length;
  app::QoMain::DestoryDelay(gameObject(), seconds);
}

float QoPanelWait::fTimeout = 10;

core::Status QoPanelWait::SetTemplateField(std::string_view field, const core::Value& value,
                                           engine::ui::TemplateContext& context) {
  if (field != "goContent") return core::Fail("unknown field " + std::string(field));
  // A value that already holds an object is used directly; only other values are resolved through
  // the template context.
  goContent = engine::Handle<engine::GameObject>(
      (value.ObjectAs<engine::GameObject>() ? value.ObjectAs<engine::GameObject>() : context.ResolveReference(value)));
  return {};
}

// HidePopup.
void HidePopup::hide() {
  if (engine::GameObject* panel = mainPanel.Get()) {
    isStart = true;
    // The tweens are gathered once, at the first hide(). Tweens added to the panel later are
    // neither reversed nor waited for.
    if (!collected_) {
      collected_ = true;
      for (auto* tween : panel->GetComponentsInChildren<engine::ui::UITweener>(false)) mTweens.emplace_back(tween);
    }
    for (const auto& tween : mTweens)
      if (tween.Get() && tween.Get()->tweenGroup == tweenGroup) tween.Get()->PlayReverse();
  }
  // Runs as soon as the reversal has started, not when it ends, and also when the panel no longer
  // exists.
  if (beginHide) beginHide();
}

void HidePopup::Update() {
  if (!isStart) return;
  // One enabled tween of the group keeps the panel visible. Destroyed tweens and other groups
  // don't count, so a group without tweens closes at the next Update.
  for (const auto& tween : mTweens)
    if (tween.Get() && tween.Get()->tweenGroup == tweenGroup && tween.Get()->enabled()) return;
  if (engine::GameObject* panel = mainPanel.Get()) panel->SetActive(false);
  isStart = false;
  if (isDestoryAfterHide) app::QoMain::DestoryDelay(gameObject(), 0);
}

void HidePopup::OnClick() {
  // These conditions guard clicks only; code that calls hide() directly bypasses both them and the
  // debounce.
  if (!mainPanel.Get() || !app::QoMain::popupCloseEnabled) return;
  app::QoMain::DebouncePopupClose();
  hide();
}

// PanelCurrent.
std::vector<engine::Handle<engine::GameObject>> PanelCurrent::mCurrentPanelGos;

bool PanelCurrent::hasCurrentPanel() {
  // A listed panel may have been destroyed, so a list that isn't empty proves nothing by itself.
  return std::any_of(mCurrentPanelGos.begin(), mCurrentPanelGos.end(), [](const auto& go) { return go.Get(); });
}

void PanelCurrent::OnEnable() {
  engine::GameObject* self = gameObject();
  // An object already listed returns early, so it is neither entered twice nor made to hide itself
  // as an older panel.
  for (const auto& go : mCurrentPanelGos)
    if (go.Get() == self) return;
  if (removeOldPanel && !mCurrentPanelGos.empty()) {
    // Deactivating a panel runs its OnDisable, which erases from mCurrentPanelGos. Looping over a
    // copy keeps the iterators valid.
    const auto older = mCurrentPanelGos;
    for (const auto& go : older)
      if (go.Get()) go.Get()->SetActive(false);
    mCurrentPanelGos.clear();
  }
  // Added after the clear, which would otherwise drop the new panel too.
  mCurrentPanelGos.emplace_back(self);
}

void PanelCurrent::OnDisable() {
  engine::GameObject* self = gameObject();
  // Entries of destroyed objects are swept out on the same pass.
  std::erase_if(mCurrentPanelGos, [&](const auto& go) { return !go.Get() || go.Get() == self; });
}

}  // namespace ui
