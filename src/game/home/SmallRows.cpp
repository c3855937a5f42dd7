// Small list rows and markers other panels fill by SetData: condition rows, an image animation player, the
// five-sprite state marker, a list that grows one row a frame, rank and text rows, and a state dot.
#include <array>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

// Message keys and sprite names of the rows.
namespace rows {
// Looked up in the message store with GetMsg, whereas displayName, rankValue and rowTexts below
// are field names read from records.
inline constexpr std::string_view msgConditionCountPrefix = "msgConditionCountPrefix";
inline constexpr std::string_view msgRankPlace = "msgRankPlace";
inline constexpr std::string_view msgRankValue = "msgRankValue";
inline constexpr std::string_view displayName = "displayName";
inline constexpr std::string_view rankValue = "rankValue";
// The position in this array is also the label index in OneTextRow, so the order of the names
// decides which label gets which field.
inline constexpr std::string_view rowTexts[3] = {"rowText1", "rowText2", "rowText3"};
inline constexpr std::string_view listRowTemplate = "OneListForwarderRow";
}  // namespace rows

namespace {

// The three readers below let a script call pass too few arguments or the wrong type. Here both
// cases give an empty string, so the callers need no checks of their own.
std::string Text(std::span<const Value> a, size_t i) {
  return i < a.size() && a[i].IsString() ? a[i].AsString() : "";
}
// Goes through ToInt, so whatever that cannot convert counts as 0, the same as a missing argument.
int32_t Int(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}
// Strict about the type: a number 1 is not a bool value and reads as false.
bool Bool(std::span<const Value> a, size_t i) {
  return i < a.size() && a[i].IsBool() && a[i].AsBool();
}

// Wraps a body that returns nothing in the Value-returning form AddPanelMember takes. The body is
// captured by value, so it outlives the registration call.
template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          // Every member added through this helper answers a null Value.
                          return Value();
                        }));
}

// The panel's own template key: its class name.
void CloseOwn(ui::PanelBase& p) {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(p.TypeName(), false);
}

// Which of the five marker sprites a state shows.
std::array<bool, 5> StateMarkerSprites(int32_t state) {
  // The result is indexed like the marker's sprite list. State 2 shows sprites 1 and 3, state 3
  // adds sprite 2 between them, and state 5 shows all of them. State 0 and unknown states hide
  // everything.
  switch (state) {
    case 1:
      return {false, false, true, false, false};
    case 2:
      return {false, true, false, true, false};
    case 3:
      return {false, true, true, true, false};
    case 4:
      return {false, true, true, true, true};
    case 5:
      return {true, true, true, true, true};
    default:
      return {false, false, false, false, false};
  }
}

}  // namespace

// One condition with its text, a count, a frame coloured by whether it is met, and an item icon
// that is filled in by a network-side member.
class OneConditionRow : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kConditionLabel = 0, kCountLabel = 1;
  // Label and sprite indices address separate widget lists, so the same number can appear in both.
  static constexpr size_t kFrameSprite = 0, kItemIconSprite = 1;

 public:
  // The flag is the negative sense: true means the condition is not met and gives the red frame.
  void SetData(bool unmet, const std::string& text, int32_t value, bool enlarge, int32_t itemId) {
    SetLabel(kConditionLabel, text);
    // The number is appended straight after the localised prefix, so any separator has to be part
    // of the message itself.
    SetLabel(kCountLabel, ui::GlobalStore().GetMsg(rows::msgConditionCountPrefix) + std::to_string(value));
    if (auto* frame = ListItem<engine::ui::UISprite>(sprites, kFrameSprite))
      frame->SetSpriteName(unmet ? "FrameRed" : "FrameGreen");
    // With the flag false the scale is left as it is. The z scale stays 1 because the row is flat.
    if (enlarge)
      if (auto* object = gameObject()) object->SetLocalScale({1.3f, 1.3f, 1});
    // The icon is handed on as the raw list entry and not as a sprite pointer, since it travels as
    // a call argument. A template with fewer than two sprites gives a null Value instead of an
    // out-of-range read.
    Value icon =
        sprites.IsList() && sprites.AsList().size() > kItemIconSprite ? sprites.AsList()[kItemIconSprite] : Value();
    HomeServices::Instance().callNetwork("SetPartnerIconSprite", {Value(itemId), icon, Value(0)});
  }
};

class OneAnimationPlayer : public ui::PanelBase {
 public:
  // Takes exactly three names, matched by position to the first three textures of the template.
  void PlayWithImages(const std::string (&names)[3]) {
    // An empty name leaves its texture as it is. For {"a", "", "c"} only textures 0 and 2 are
    // loaded.
    for (size_t i = 0; i < 3; ++i)
      if (!names[i].empty())
        if (auto* texture = ListItem<engine::ui::UITexture>(texs, i))
          boot::QoResourceManager::LoadImage("ST_Char", names[i], texture);
    // Started after the load requests, and skipped when the object has no Animation component.
    if (auto* animation = gameObject() ? gameObject()->GetComponent<engine::ui::Animation>() : nullptr)
      animation->Play();
  }
};

class OneStateMarker : public ui::PanelBase {
 public:
  void SetState(int32_t state) {
    const auto shown = StateMarkerSprites(state);
    // Writes all five sprites on every call, the hidden ones too, so nothing of the previous state
    // remains when the marker is reused.
    for (size_t i = 0; i < 5; ++i)
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, i)) sprite->gameObject()->SetActive(shown[i]);
  }
};

// Lists a group one row a frame; a new group restarts the list.
class OneListForwarder : public ui::PanelBase {
  static constexpr size_t kRowGrid = 0;  // widget role

 public:
  // Clears the old rows and resets the position before scheduling, so the first AddNextRow starts
  // at record 0 of the new group. A null or empty group just leaves the list empty.
  void SetData(const Value& group) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (grid) app::Global::DestroyChildren(grid->gameObject());
    next_ = 0;
    group_ = group;
    // Marks calls already scheduled as stale. If a call carrying 1 is pending when a second
    // SetData raises this to 2, that call finds a mismatch and returns, and only the chain
    // carrying 2 goes on.
    ++generation_;
    auto* records = net::AsGroup(group_);
    if (records && records->Count() > 0)
      if (auto* behaviour = dsb())
        behaviour->MemberCallDelayed("OneListForwarder.AddNextRow", {Value(generation_)}, 0.0f);
  }
  // Adds the row for next_, then schedules itself while records remain. With three records it runs
  // three times, and the third run schedules nothing. Group and grid are looked up again each time
  // because they may have changed since the call was scheduled.
  void AddNextRow(int32_t generation) {
    auto* records = net::AsGroup(group_);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    // A call scheduled for an earlier group is dropped.
    if (generation != generation_ || !records || !grid || next_ >= records->Count()) return;
    // If the row cannot be created, the position still advances below, so one failed row does not
    // stop the rest.
    if (auto* row = ui::QoScirptBehaviour::NewInstance(rows::listRowTemplate, grid->gameObject())) {
      Value record = Value(records->GetChild(next_));
      row->MemberCall("SetData", std::span<const Value>(&record, 1));
    }
    // Done after every row, so the partly built list is already laid out while it grows.
    grid->Reposition();
    if (++next_ < records->Count())
      if (auto* behaviour = dsb())
        behaviour->MemberCallDelayed("OneListForwarder.AddNextRow", {Value(generation_)}, 0.0f);
  }

 private:
  // Kept as a member because the records are read from it over several later calls.
  Value group_;
  // Index of the next record to show, from 0 up to the group's count.
  int32_t next_ = 0;
  // Only ever raised, once per SetData.
  int32_t generation_ = 0;
};

class OneRankTextRow : public ui::PanelBase {
  static constexpr size_t kPlaceLabel = 0, kNameLabel = 1, kValueLabel = 2;  // widget roles

 public:
  // The index is zero-based while the place shown is one-based, so index 0 is shown as place 1.
  void SetData(const Value& record, int32_t index) {
    auto* r = net::AsRecord(record);
    const std::string place[] = {std::to_string(index + 1)};
    SetLabel(kPlaceLabel, FormatMsg(ui::GlobalStore().GetMsg(rows::msgRankPlace), place));
    // Another player's name: shown literally.
    SetLabel(kNameLabel, engine::render::EscapeMarkup(r ? r->GetString(rows::displayName, "") : ""));
    // A missing record still fills the row: the place is kept, the name is empty and the value is
    // 0.
    const std::string value[] = {std::to_string(r ? r->GetInt(rows::rankValue, 0) : 0)};
    SetLabel(kValueLabel, FormatMsg(ui::GlobalStore().GetMsg(rows::msgRankValue), value));
  }
};

// Needs no code of its own: its SetData is registered below as a lambda that writes the three
// labels directly from the arguments.
class OneThreeTextRow : public ui::PanelBase {};

class OneStateDot : public ui::PanelBase {
  static constexpr size_t kDotSprite = 0;  // widget role

 public:
  void SetData(bool on) {
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kDotSprite)) dot->SetSpriteName(on ? "dotRed" : "DotGreen");
  }
};

class OneTextRow : public ui::PanelBase {
 public:
  // Takes one record and spreads its three fields over the labels, unlike OneThreeTextRow, which
  // gets the texts as separate arguments. Without a record all three labels are cleared, so a
  // reused row shows no old text.
  void SetData(const Value& record) {
    auto* r = net::AsRecord(record);
    for (size_t i = 0; i < 3; ++i) SetLabel(i, r ? r->GetString(rows::rowTexts[i], "") : "");
  }
};

// Ties each template name to its class and each member name to a method. Members are found by
// these strings at run time, so renaming one means changing its callers too.
void RegisterSmallRows() {
  auto& condition = ui::RegisterNativePanel<OneConditionRow>("OneConditionRow");
  Member<OneConditionRow>(condition, "SetData", [](OneConditionRow& p, std::span<const Value> a) {
    // Argument order: unmet flag, text, count, enlarge flag, item id.
    p.SetData(Bool(a, 0), Text(a, 1), Int(a, 2), Bool(a, 3), Int(a, 4));
  });

  auto& player = ui::RegisterNativePanel<OneAnimationPlayer>("OneAnimationPlayer");
  Member<OneAnimationPlayer>(player, "OneAnimationPlayer.PlayWithImages",
                             [](OneAnimationPlayer& p, std::span<const Value> a) {
                               const std::string names[3] = {Text(a, 0), Text(a, 1), Text(a, 2)};
                               p.PlayWithImages(names);
                             });
  Member<OneAnimationPlayer>(player, "Close", [](OneAnimationPlayer& p, auto) { CloseOwn(p); });

  auto& marker = ui::RegisterNativePanel<OneStateMarker>("OneStateMarker");
  Member<OneStateMarker>(marker, "SetState",
                         [](OneStateMarker& p, std::span<const Value> a) { p.SetState(Int(a, 0)); });

  auto& forwarder = ui::RegisterNativePanel<OneListForwarder>("OneListForwarder");
  Member<OneListForwarder>(forwarder, "SetData", [](OneListForwarder& p, std::span<const Value> a) {
    // A call without arguments passes a null Value, which clears the list.
    p.SetData(a.empty() ? Value() : a[0]);
  });
  // This name must match the string SetData and AddNextRow schedule, otherwise no row is ever
  // added.
  Member<OneListForwarder>(forwarder, "OneListForwarder.AddNextRow",
                           [](OneListForwarder& p, std::span<const Value> a) { p.AddNextRow(Int(a, 0)); });
  Member<OneListForwarder>(forwarder, "Close", [](OneListForwarder& p, auto) { CloseOwn(p); });

  auto& rank = ui::RegisterNativePanel<OneRankTextRow>("OneRankTextRow");
  // Runs when the panel is set up, so the template's fixed labels are translated apart from the
  // three that SetData fills.
  Member<OneRankTextRow>(rank, "OnPanelInit",
                         [](OneRankTextRow& p, auto) { ui::GlobalStore().LocalizeLabels(p.gameObject(), true); });
  Member<OneRankTextRow>(rank, "SetData", [](OneRankTextRow& p, std::span<const Value> a) {
    p.SetData(a.empty() ? Value() : a[0], Int(a, 1));
  });

  auto& three = ui::RegisterNativePanel<OneThreeTextRow>("OneThreeTextRow");
  Member<OneThreeTextRow>(three, "SetData", [](OneThreeTextRow& p, std::span<const Value> a) {
    for (size_t i = 0; i < 3; ++i) p.SetLabel(i, Text(a, i));
  });

  auto& dot = ui::RegisterNativePanel<OneStateDot>("OneStateDot");
  Member<OneStateDot>(dot, "SetData", [](OneStateDot& p, std::span<const Value> a) { p.SetData(Bool(a, 0)); });

  auto& text = ui::RegisterNativePanel<OneTextRow>("OneTextRow");
  Member<OneTextRow>(text, "SetData",
                     [](OneTextRow& p, std::span<const Value> a) { p.SetData(a.empty() ? Value() : a[0]); });
}

}  // namespace game::home
