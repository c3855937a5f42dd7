// OneMainShowPartner: a general of the player standing on the main screen (model, idle animation, name, level,
// stars, camp marks, badges); OneBadgeGroup, its badge row; MainShortcutButton, a general head of another player.
#include <algorithm>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/home/GeneralDisplay.h"
#include "game/home/HomePanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

// Gives no place for a slot outside the table, such as 0 or 3; PlaceAtSlot then leaves the object
// where it is. On screens wider than kWidest only x is stretched, by the ratio of the two aspects.
// At 1710 by 800 the aspect is 2.1375, f is 1.2, and slot 4 moves from x 240 to 288 while y stays
// -175.
std::optional<std::pair<float, float>> ShowSlotPosition(int32_t slot, int32_t screenWidth, int32_t screenHeight) {
  static constexpr std::pair<int32_t, std::pair<float, float>> kSlots[] = {
      {1, {-38, -181}}, {2, {138, -127}}, {4, {240, -175}}, {5, {-332, -168}}, {6, {420, -175}}};
  constexpr float kWidest = 1.78125f;
  // A height of zero gives aspect 0, which is below kWidest, so the table's x values are used
  // unchanged instead of dividing by zero.
  const float aspect = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 0;
  const float f = aspect > kWidest ? aspect / kWidest : 1.0f;
  for (const auto& [s, place] : kSlots)
    if (s == slot) return std::pair<float, float>{place.first * f, place.second};
  return std::nullopt;
}

// Components run from 0 to 255 here and SetGeneral scales them to 0..1 for the engine. A camp
// outside 0..3 gets opaque white instead of an index past the table.
Rgba CampTint(int32_t camp) {
  static constexpr Rgba kTints[] = {{99, 11, 11, 150}, {20, 90, 139, 150}, {148, 103, 5, 150}, {29, 104, 43, 150}};
  return camp >= 0 && camp < 4 ? kTints[camp] : Rgba{255, 255, 255, 255};
}

// Moves the row right by half a cell for each star missing from seven. With 3 stars and a cell
// width of 20 the result is (7 - 3) * 20 * 0.5 = 40; seven stars or more give 0.
float StarRowX(int32_t stars, float cellWidth) {
  return static_cast<float>(7 - std::clamp(stars, 0, 7)) * cellWidth * 0.5f;
}

// Accepts two encodings: a value below 11 is the star count itself, a larger one holds the count
// in its ten-thousands. So 5 and 50000 both give 5, while 11 to 9999 give 0.
int32_t ShortcutStars(int32_t star) {
  return star < 11 ? star : star / 10000;
}

// Slot 0 has no idle animation, and PlayIdle leaves before asking for it. In slot 4 a selector of
// 0 to 2 picks the pose, so 1 gives relex5; a selector outside that range falls through to relex3,
// as do the other slots. The views point at string literals, so they outlive the call.
std::string_view IdleAnimation(int32_t slot, int32_t poseSelector) {
  if (slot == 0) return {};
  if (slot == 4) {
    static constexpr std::string_view kPoses[] = {"relex4", "relex5", "relex6"};
    if (poseSelector >= 0 && poseSelector < 3) return kPoses[poseSelector];
  }
  return "relex3";
}

namespace {

// The general records' fields the display reads.
namespace general {
// Holds the star count in its ten-thousands; ShowRecord divides it by 10000.
inline constexpr std::string_view starValue = "starValue";
// The name in its grade's colour, written by the sync (the name inside is escaped there).
inline constexpr std::string_view displayName = "displayName";
inline constexpr std::string_view promotionGrade = "shengPin";  // the weapon value of the model name
// A map inside the record; the two entries below are its string keys.
inline constexpr std::string_view values = "extraValues";
inline constexpr std::string_view skinEntry = "1";
inline constexpr std::string_view lookGradeEntry = "42";
inline constexpr std::string_view badges = "followerIds";  // the follower slots, one spelling with the red-dot pass
}  // namespace general

// The position in this array matches the account's leaderKind: 0 for the first entry, 1 for the
// second.
constexpr int32_t kLeaders[2] = {rules::kFirstLeader, rules::kSecondLeader};
constexpr std::string_view kDefaultActor = "general";
// Dividing the account's headIcon by this unit leaves the title number: 300000012 gives 3.
constexpr int32_t kTitleUnit = 100000000;

// Looks the record up in the store on each call and returns null when the map is absent, the id is
// not in it or the entry is no record. The callers here use the pointer within one method and look
// it up again later, because a sync may have changed the store between two queued calls.
net::DynNetObject* General(int32_t id) {
  Value map = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  if (!map.IsMap()) return nullptr;
  const Value* record = map.AsMap().Get(int64_t{id});
  return record ? net::AsRecord(*record) : nullptr;
}

// True when the id belongs to the leader chosen by the account. Without an account record, or with
// a leaderKind other than 0 and 1, no general counts as the own leader, so ModelName uses neither
// skin nor title.
bool IsOwnLeader(int32_t id) {
  auto* account = StoredAccount();
  if (!account) return false;
  const int32_t choice = account->GetInt(protocol::field::leaderKind, 0);
  return (choice == 0 && id == kLeaders[0]) || (choice == 1 && id == kLeaders[1]);
}

// A missing argument or one that does not convert to an integer counts as 0, so a member called
// with too few arguments still runs.
int32_t IntArg(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}

// Accepts an object or one of its components, in which case the component's object is taken. Other
// values give null, which LoadModel answers by returning and PlayIdle by not queuing another try.
engine::GameObject* ObjectArg(std::span<const Value> a, size_t i) {
  if (i >= a.size()) return nullptr;
  if (auto* object = a[i].ObjectAs<engine::GameObject>()) return object;
  if (auto* component = a[i].ObjectAs<engine::Component>()) return component->gameObject();
  return nullptr;
}

// Adapts a body without a result to the member signature, which must return a Value; the caller
// gets an empty one. GetModelName has a result and is therefore registered without this helper.
template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          return Value();
                        }));
}

// The skeleton renderer of a model object (on it or on a child).
boot::SkeletonRenderer* RendererOf(engine::GameObject* model) {
  if (!model) return nullptr;
  if (auto* renderer = model->GetComponent<boot::SkeletonRenderer>()) return renderer;
  // With no renderer on the object itself, the first one found among its children is used.
  auto found = model->GetComponentsInChildren<boot::SkeletonRenderer>(true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

// The badge row that LoadModel hangs under a model. SetData only switches sprites on, so a second
// list would add to the first one; this works because LoadModel makes a new group for each model
// and the old group goes away with the old model.
class OneBadgeGroup : public ui::PanelBase {
 public:
  // Takes zero-based sprite indexes, as LoadModel collects them: the list 0, 2 lights the first
  // and third sprites. A negative or unreadable entry is treated as index 0, and a value that is
  // no list changes nothing.
  void SetData(const Value& list) {
    if (!list.IsList()) return;
    for (const Value& n : list.AsList())
      if (auto* sprite = ListItem<engine::ui::UISprite>(
              sprites, static_cast<size_t>(std::max(0, IntArg(std::span<const Value>(&n, 1), 0)))))
        sprite->gameObject()->SetActive(true);
  }
  // The parameter is a reference to an array of exactly three places, so a layout with another
  // number of places does not compile. Labels and sprites missing from the panel are skipped.
  void Layout(const engine::Vector3 (&places)[3]) {
    for (size_t i = 0; i < 3; ++i) {
      if (auto* label = ListItem<engine::ui::UILabel>(labels, i)) label->gameObject()->SetLocalScale({10, 10, 0});
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, i)) sprite->gameObject()->SetLocalPosition(places[i]);
    }
  }
  void ApplyDefaultLayout() { Layout({{12, 10, 0}, {23, 10, 0}, {34, 10, 0}}); }
  // Spaces the badges 13 apart instead of 11 and brings them to z -50.
  void ApplyLargeLayout() { Layout({{50, 5, -50}, {63, 5, -50}, {76, 5, -50}}); }
};

// SetGeneral stores the id, paints the camp marks and calls Refresh, which places the object and
// queues ShowRecord once the general has a record. The table's weaponType decides who starts the
// model: SetGeneral when it is 0, ShowRecord when it is 1 or more, as the weapon in the model name
// then comes from the record. LoadModel builds the model and PlayIdle waits for its skeleton. The
// queued steps run through the member names registered at the end, so a name must change in both
// places.
class OneMainShowPartner : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kNameLabel = 0;
  // The camp marks are a run of two sprites from index 0, which SetGeneral walks; the plate and
  // the star mark follow in the same list.
  static constexpr size_t kCampMarkSprite = 0, kCampMarkCount = 2, kCampPlateSprite = 2, kStarMarkSprite = 3;
  static constexpr size_t kStarGrid = 0;
  // LoadModel destroys the children of the model holder before it adds a model, and Refresh takes
  // the first child as the model, so nothing else may be placed under the holder.
  static constexpr size_t kModelHolderObject = 0, kSelectionMarkObject = 1, kLevelDigitsObject = 2;

 public:
  void SetGeneral(int32_t id, int32_t index, int32_t slot) {
    // Set before the steps below, since WeaponType, LoadModelLater and Refresh read generalId_ and
    // not the argument.
    generalId_ = id;
    slot_ = slot;
    if (auto* behaviour = dsb()) behaviour->SetInt(std::string(display::rowGeneralId), id);
    // A general without a row in the table gets camp 0, and with it the sprite type0 and the first
    // tint.
    camp_ = ui::GlobalStore().GetCsvInt("ST_Char", std::to_string(id), "Type").value_or(0);
    for (size_t i = 0; i < kCampMarkCount; ++i)
      if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kCampMarkSprite + i))
        mark->SetSpriteName("type" + std::to_string(camp_));
    if (auto* plate = ListItem<engine::ui::UISprite>(sprites, kCampPlateSprite)) {
      // Scales the 0..255 components to 0..1; the tints' alpha of 150 becomes about 0.59.
      Rgba tint = CampTint(camp_);
      plate->SetColor(engine::render::Color{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f});
    }
    // This load does not wait for a record. A general missing from the table also reads as
    // weaponType 0 and so gets here, where LoadModel can fall back to the default actor.
    if (WeaponType() == 0) LoadModelLater();
    Refresh(index, slot);
  }

  // The general stands at its slot, with its plate, whether or not its model loads.
  void PlaceAtSlot() {
    // The place is worked out from the current screen size on each call, so calling again after a
    // size change moves the object. Slots without a place keep their position.
    if (auto place = ShowSlotPosition(slot_, engine::Screen::width(), engine::Screen::height()))
      if (auto* object = gameObject()) object->SetLocalPosition({place->first, place->second, 500});
  }

  // Can be called again for the same general when its index or slot changes. The index goes only
  // into the object's name; the slot decides both the position and the idle animation.
  void Refresh(int32_t index, int32_t slot) {
    if (auto* object = gameObject()) object->SetName("OneMainShowPartner" + std::to_string(index));
    slot_ = slot;
    PlaceAtSlot();
    // Queued with no delay instead of called directly. Without a record nothing is queued, and the
    // name, level and stars stay as they are until a later Refresh.
    if (General(generalId_))
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("OneMainShowPartner.ShowRecord", {}, 0.0f);
    // A model that already stands is given the idle of the new slot. While the holder is empty
    // there is nothing to do, because LoadModel starts the idle itself.
    if (auto* holder = GameObjectAt(kModelHolderObject); holder && !holder->children().empty())
      PlayIdle(holder->children().front());
  }

  void ShowRecord() {
    // Looked up again because this runs from the queue and the record may have gone since Refresh
    // saw it.
    auto* record = General(generalId_);
    if (!record) return;
    if (auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel))
      name->SetText(record->GetString(general::displayName, ""));
    app::Global::ShowDigitSprites(GameObjectAt(kLevelDigitsObject), record->GetInt(protocol::field::level, 0), 0);
    // Ten thousand per star, rounded down: 35000 shows 3 stars. The clamp matches the seven star
    // cells.
    const int32_t stars = std::clamp(record->GetInt(general::starValue, 0) / 10000, 0, 7);
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kStarGrid)) {
      size_t i = 0;
      // With 3 stars, children 0 to 2 are switched on and 3 to 6 off. Children after the seventh
      // are left as they are.
      for (auto* child : grid->gameObject()->children()) {
        if (i >= 7) break;
        child->SetActive(static_cast<int32_t>(i) < stars);
        ++i;
      }
      grid->Reposition();
      // The level digits and the star mark stay at fixed distances to the left of the row's
      // origin. With 5 stars and a cell width of 20, k is 20, the digits stand at x -6 and the
      // mark at -25.
      const float k = StarRowX(stars, grid->cellWidth());
      grid->gameObject()->SetLocalPosition({k, -10, -60});
      if (auto* digits = GameObjectAt(kLevelDigitsObject)) digits->SetLocalPosition({k - 26, -10, -60});
      if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kStarMarkSprite))
        mark->gameObject()->SetLocalPosition({k - 45, -10, -60});
    }
    // For these generals the record supplies the weapon part of the model name. As Refresh queues
    // this method, a Refresh also rebuilds their model, which picks up a changed weapon.
    if (WeaponType() >= 1) LoadModelLater();
  }

  // Collects what the model name depends on: the skin and title only for the account's own leader,
  // the look grade and weapon for any general with a record. It also stores the weapon in weapon_,
  // which LoadModel passes to the bone effects, so it must run before that call.
  std::string ModelName(int32_t id) {
    const bool leader = IsOwnLeader(id);
    auto* record = General(id);
    auto* account = StoredAccount();
    const int32_t look = leader && record ? record->GetMapInt(general::values, general::skinEntry, 0) : 0;
    // Integer division keeps only the part above the unit, so a headIcon below 100000000 means
    // title 0.
    const int32_t title = leader && account ? account->GetInt(account::headIcon, 0) / kTitleUnit : 0;
    const int32_t grade = record ? record->GetMapInt(general::values, general::lookGradeEntry, 0) : 0;
    weapon_ = record ? record->GetInt(general::promotionGrade, 0) : 0;
    return protocol::GetModelNameForWeapon(protocol::CharColumnsFromGlobal(), id, weapon_, grade, look, title);
  }

  // Replaces the model under the parent. The old one is destroyed before the name is known, so
  // when the prefab cannot be loaded the holder stays empty, but the object still stands at its
  // slot.
  void LoadModel(engine::GameObject* parent, int32_t id, float z) {
    if (!parent) return;
    PlaceAtSlot();
    app::Global::DestroyChildren(parent);
    std::string name = ModelName(id);
    if (name.empty()) {
      // A general the character table does not describe stands as the default actor.
      if (missingLogged_ != id)
        core::Logger::LogWarning("OneMainShowPartner: no model name for general " + std::to_string(id));
      // Remembered so that loading the same general again does not repeat the warning; a different
      // id is logged again.
      missingLogged_ = id;
      name = kDefaultActor;
    }
    auto prefab = boot::QoResourceManager::LoadActor(name);
    if (!prefab) return;  // logged by the loader
    engine::GameObject* model = prefab->Instantiate(parent);
    // A random fraction is added to the depth, which makes it unlikely that two models stand at
    // exactly the same z. With z -10 and r 250 the model stands at -9.75.
    const float r = static_cast<float>(app::Global::RandomRange(1, 1000));
    model->SetLocalPosition({0, 0, r / 1000 + z});
    model->SetLocalScale({1, 1, 1});
    if (auto* record = General(id)) {
      // Collects the positions of the filled slots, not their contents: the badge values 0, 7, 12
      // give the list 1, 2, which OneBadgeGroup uses as sprite indexes.
      Value list = Value::MakeList();
      Value badges = record->GetObject(general::badges, Value());
      if (badges.IsList()) {
        for (size_t i = 0; i < badges.AsList().size(); ++i)
          if (net::DynNetObject::ToInt(badges.AsList()[i]).value_or(0) > 0)
            list.AsList().push_back(Value(static_cast<int32_t>(i)));
      }
      // No group is created for a general without filled slots.
      if (list.AsList().size() > 0) {
        // The group is a child of the model, so the next LoadModel removes it together with the
        // model.
        if (auto* group = ui::QoScirptBehaviour::NewInstance("OneBadgeGroup", model)) {
          group->gameObject()->SetLocalPosition({-53.2f, 15, 0});
          group->gameObject()->SetLocalScale({0.75f, 0.75f, 1});
          group->MemberCall("OneBadgeGroup.ApplyDefaultLayout");
          // The layout is applied at once, while the badges are switched on a tenth of a second
          // later.
          group->MemberCallDelayed("SetData", {list}, 0.1f);
        }
      }
    }
    // Slot 0 gets bone effects here and no idle, since PlayIdle returns at once for it. weapon_
    // holds the value that ModelName has just read for this id. The model is handed over as a weak
    // value, so the call does not keep it alive.
    if (slot_ == 0) {
      HomeServices::Instance().callNetwork(
          "AttachPartnerBoneEffects", {Value::Weak(model), Value(id), Value(weapon_), Value(0), Value(), Value(0)});
    }
    PlayIdle(model);
  }

  // Waits (for at most 10 s) until the model's skeleton is ready, then loops its idle animation on track 0.
  void PlayIdle(engine::GameObject* model) {
    // IdleAnimation has no name for slot 0, so nothing is played or waited for.
    if (slot_ == 0) return;
    auto* renderer = RendererOf(model);
    auto* widget = renderer && renderer->valid() ? renderer->skeletonAnimation() : nullptr;
    if (!widget || !widget->valid()) {
      // One hundred tries at 0.1 s make the ten seconds. Each try looks for the renderer again,
      // because it may appear after the model object does. Without a model no further try is
      // queued.
      if (++idleWaits_ <= 100) {
        if (auto* behaviour = dsb(); behaviour && model)
          behaviour->MemberCallDelayed("OneMainShowPartner.PlayIdle", {Value::Weak(model)}, 0.1f);
      } else if (idleWaits_ == 101) {
        // Tested for exactly 101, so that calls after the limit do not log again.
        core::Logger::LogWarning("OneMainShowPartner: the model of general " + std::to_string(generalId_) +
                                 " never became ready; no idle animation");
      }
      return;
    }
    // A ready skeleton resets the count, which gives the next model its full waiting time.
    idleWaits_ = 0;
    // The default of -1 lies outside 0..2, so slot 4 shows relex3 while no pose is stored.
    const std::string_view idle = IdleAnimation(slot_, ui::GlobalStore().GetInt(display::idlePose, -1));
    // The second call runs only if the first animation could not be set. The warning appears when
    // both fail, and it names the first one.
    if (!widget->state().SetAnimation(0, idle, true) && !widget->state().SetAnimation(0, "relex", true))
      core::Logger::LogWarning("OneMainShowPartner: the model of general " + std::to_string(generalId_) + " has no " +
                               std::string(idle));
  }

  void SetMarkVisible(bool shown) {
    // SetActive is called only when the state really changes.
    if (auto* mark = GameObjectAt(kSelectionMarkObject); mark && mark->activeSelf() != shown) mark->SetActive(shown);
  }

  // The selection is stored before the menu is shown, so that it is already in place when the menu
  // opens. The main city panel is then told which panel is in front, and the main layer is hidden
  // last.
  void OnPanelClick() {
    // A guide step still on the screen is hidden before the menu opens.
    if (ui::GlobalStore().GetInt(display::guideActive, 0) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide)) guide->MemberCall("HideStep");
    ui::GlobalStore().SetInt(display::selectedGeneralId, generalId_);
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerMenu", MainLayer(), engine::Vector3{0, 0, -300});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key("PanelPartnerMenu");
      city->MemberCall("SetData", std::span<const Value>(&key, 1));
    }
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  int32_t generalId() const { return generalId_; }

 private:
  // Reads the table again on each call. A general without a row gives 0, the value for which
  // SetGeneral loads the model without waiting for a record.
  int32_t WeaponType() const {
    return ui::GlobalStore().GetCsvInt("ST_Char", std::to_string(generalId_), "weaponType").value_or(0);
  }
  // Queues the load with the id as it is now; the holder travels as a weak value and is therefore
  // not kept alive by the queue. The -10 is the base depth to which LoadModel adds its random
  // fraction.
  void LoadModelLater() {
    if (auto* behaviour = dsb())
      behaviour->MemberCallDelayed("OneMainShowPartner.LoadModel",
                                   {Value::Weak(GameObjectAt(kModelHolderObject)), Value(generalId_), Value(-10.0)},
                                   0.0f);
  }

  int32_t generalId_ = 0;
  int32_t slot_ = 0;
  int32_t camp_ = 0;
  // Written by ModelName and read when LoadModel attaches the bone effects.
  int32_t weapon_ = 0;
  // Failed tries since a skeleton was last ready.
  int idleWaits_ = 0;
  // The id last logged as having no model name.
  int32_t missingLogged_ = 0;
};

// A general head of another player's lineup: portrait, quality frame, level digits, stars; a click opens that
// general's view in front of the panel that shows the player.
class MainShortcutButton : public ui::PanelBase {
  // Widget roles: sprites 2, 3, 4, 12 and 13 are the quality diamonds, 5..11 the stars.
  static constexpr size_t kPortraitTexture = 0;
  // The seven stars are consecutive sprites from index 5, which lets SetHead address them as
  // kFirstStarSprite + k.
  static constexpr size_t kQualityBackgroundSprite = 0, kQualityFrameSprite = 1, kFirstStarSprite = 5, kStarCount = 7;
  static constexpr size_t kQualityDiamondSprites[] = {2, 3, 4, 12, 13};
  static constexpr size_t kDiamondRowObject = 0, kLevelDigitsObject = 1;

 public:
  void SetHead(int32_t code, int32_t level, int32_t star, int32_t quality) {
    // Kept for OnPanelClick, which opens the view of this general.
    generalId_ = code;
    HomeServices::Instance().callNetwork("LoadPartnerImage",
                                         {Value(code), ItemValue(texs, kPortraitTexture), Value(0)});
    app::Global::ShowDigitSprites(GameObjectAt(kLevelDigitsObject), level, 4);
    // The diamond sprites are passed as one list in the order of kQualityDiamondSprites, since
    // their indexes are not consecutive.
    Value diamonds = Value::MakeList();
    for (size_t i : kQualityDiamondSprites) diamonds.AsList().push_back(ItemValue(sprites, i));
    HomeServices::Instance().callNetwork(
        "SetQualityFrame",
        {Value(quality), ItemValue(sprites, kQualityBackgroundSprite), ItemValue(sprites, kQualityFrameSprite),
         diamonds, ItemValue(gameObjects, kDiamondRowObject)});
    // Both star encodings end up as a count here. With 50000 the count is 5, so sprites 5 to 9 are
    // shown and 10 and 11 hidden.
    const int32_t stars = ShortcutStars(star);
    for (size_t k = 0; k < kStarCount; ++k)
      if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kFirstStarSprite + k))
        sprite->gameObject()->SetActive(stars >= static_cast<int32_t>(k) + 1);
  }
  // Reads the portrait code from headIcon, while SetHeadFromRecord reads it from head; the other
  // three fields are the same. An entry that is no record leaves the head unchanged.
  void SetData(const Value& entry) {
    auto* record = net::AsRecord(entry);
    if (!record) return;
    SetHead(record->GetInt("headIcon", 0), record->GetInt(protocol::field::level, 0), record->GetInt(kStar, 0),
            record->GetInt(kQuality, 0));
  }
  void SetHeadFromRecord(const Value& entry) {
    auto* record = net::AsRecord(entry);
    if (!record) return;
    SetHead(record->GetInt("head", 0), record->GetInt(protocol::field::level, 0), record->GetInt(kStar, 0),
            record->GetInt(kQuality, 0));
  }

  void OnPanelClick() {
    // During a battle the click is answered with a message; the refusals further down are silent.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(protocol::panel::BattleServer) ||
        engine::GameObject::Find("BattleField")) {
      HomeServices::Instance().tips(ui::GlobalStore().GetMsg("tipNoViewInBattle"));
      return;
    }
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelRankedSeason")) return;
    auto* viewed = net::AsRecord(ui::GlobalStore().GetObject(display::viewedPlayer, Value()));
    // The view opens only over a stored player whose detail flag is set, with an id of at most
    // 100000000, and not while the tourney panel is shown.
    if (!viewed || ui::GlobalStore().GetInt(display::playerDetailOpen, 0) == 0 ||
        viewed->GetInt64(display::viewedPlayerId, 0) > 100000000 ||
        ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelTourney"))
      return;
    // Another player's general: the player's own selection stays as it is.
    auto& g = ui::GlobalStore();
    g.SetInt(display::viewedGeneralId, generalId_);
    const Value teams = g.GetObject(display::viewedTeams, Value());
    g.SetObject(display::viewedGenerals, teams);
    // Built anew on each click and stored even when empty, so the lineup of a player viewed
    // earlier does not remain. An entry without generalTypeId uses its partnerId, and 0 if it has
    // neither.
    Value lineup = Value::MakeList();
    if (auto* group = net::AsGroup(teams))
      for (const auto& team : group->mDatas)
        if (team) lineup.AsList().push_back(Value(team->GetInt("generalTypeId", team->GetInt("partnerId", 0))));
    g.SetObject(display::viewedLineupIds, lineup);
    // The callback reports the z of a host panel that is shown, and nothing for one that is hidden
    // or has no object; ShortcutDepth derives the depth of the view from these answers.
    const float z = ShortcutDepth([](std::string_view host) -> std::optional<float> {
      if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(host)) return std::nullopt;
      auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(host);
      return panel && panel->gameObject() ? std::optional<float>(panel->gameObject()->localPosition().z) : std::nullopt;
    });
    ui::QoScirptBehaviour::ShowHotUpdatePanel(display::viewedGeneralPanel, MainLayer(), engine::Vector3{0, 0, z});
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key{std::string(display::viewedGeneralPanel)};
      city->MemberCall("SetData", std::span<const Value>(&key, 1));
    }
    // Closed only after the depth has been read and the view is open, because a closed panel no
    // longer counts as shown in the depth callback.
    for (std::string_view name :
         {protocol::panel::PanelPlayerDetail, protocol::panel::PopupInfoCard, protocol::panel::PanelPlayerInfo})
      ui::QoScirptBehaviour::CloseHotUpdatePanel(name, true);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::panel::PanelChat, false);
  }

 private:
  static constexpr std::string_view kStar = "starValue";
  static constexpr std::string_view kQuality = "quality";
  int32_t generalId_ = 0;
};

// Makes the three classes and their members callable by name. The queued calls above use these
// exact strings, and a member registered with its class prefix must be called with that prefix.
void RegisterGeneralDisplay() {
  auto& badges = ui::RegisterNativePanel<OneBadgeGroup>("OneBadgeGroup");
  // A call without arguments passes an empty Value, which SetData ignores because it is no list.
  Member<OneBadgeGroup>(badges, "SetData",
                        [](OneBadgeGroup& p, std::span<const Value> a) { p.SetData(a.empty() ? Value() : a[0]); });
  Member<OneBadgeGroup>(badges, "OneBadgeGroup.ApplyDefaultLayout",
                        [](OneBadgeGroup& p, auto) { p.ApplyDefaultLayout(); });
  Member<OneBadgeGroup>(badges, "OneBadgeGroup.ApplyLargeLayout", [](OneBadgeGroup& p, auto) { p.ApplyLargeLayout(); });

  using P = OneMainShowPartner;
  auto& show = ui::RegisterNativePanel<P>("OneMainShowPartner");
  // The arguments are id, index and slot; Refresh below takes index and slot without the id.
  Member<P>(show, "OneMainShowPartner.SetGeneral",
            [](P& p, std::span<const Value> a) { p.SetGeneral(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2)); });
  Member<P>(show, "Refresh", [](P& p, std::span<const Value> a) { p.Refresh(IntArg(a, 0), IntArg(a, 1)); });
  Member<P>(show, "OneMainShowPartner.ShowRecord", [](P& p, auto) { p.ShowRecord(); });
  // The depth arrives as a double and is narrowed to float; a missing or unreadable one counts as
  // 0.
  Member<P>(show, "OneMainShowPartner.LoadModel", [](P& p, std::span<const Value> a) {
    p.LoadModel(ObjectArg(a, 0), IntArg(a, 1), a.size() > 2 ? static_cast<float>(a[2].ToDouble().value_or(0)) : 0.0f);
  });
  Member<P>(show, "OneMainShowPartner.PlayIdle", [](P& p, std::span<const Value> a) { p.PlayIdle(ObjectArg(a, 0)); });
  // Only a boolean true shows the mark; a missing argument or another type hides it.
  Member<P>(show, "OneMainShowPartner.SetMarkVisible",
            [](P& p, std::span<const Value> a) { p.SetMarkVisible(!a.empty() && a[0].IsBool() && a[0].AsBool()); });
  Member<P>(show, "OnPanelClick", [](P& p, auto) { p.OnPanelClick(); });
  // Calling this also stores the weapon of the requested id in weapon_; LoadModel is not affected,
  // since it calls ModelName itself before it reads the field.
  ui::AddPanelMember<P>(show, "GetModelName",
                        std::function<Value(P&, std::span<const Value>)>(
                            [](P& p, std::span<const Value> a) { return Value(p.ModelName(IntArg(a, 0))); }));

  using S = MainShortcutButton;
  auto& shortcut = ui::RegisterNativePanel<S>("MainShortcutButton");
  Member<S>(shortcut, "MainShortcutButton.SetHead",
            [](S& p, std::span<const Value> a) { p.SetHead(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), IntArg(a, 3)); });
  Member<S>(shortcut, "SetData", [](S& p, std::span<const Value> a) { p.SetData(a.empty() ? Value() : a[0]); });
  Member<S>(shortcut, "MainShortcutButton.SetHeadFromRecord",
            [](S& p, std::span<const Value> a) { p.SetHeadFromRecord(a.empty() ? Value() : a[0]); });
  Member<S>(shortcut, "OnPanelClick", [](S& p, auto) { p.OnPanelClick(); });
}

}  // namespace game::home
