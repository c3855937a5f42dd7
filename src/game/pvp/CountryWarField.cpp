// The country war's field PanelCountryWarField (the scrolling map that follows the player's actor, the camps' bars,
// the minimap dots, the overview markers, the team grid, the join, line and revive areas with their countdowns and
// the war's end), its actor row OneCountryWarActor (a figure that marches the field's paths, faces the enemy and
// tells the field which area the player's own actor needs) and the war activity pop-up PanelWarActivity.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CountryWarRules.h"
#include "game/rules/WeeklyEventRules.h"
#include "game/social/SocialKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/RealTimeAnimation.h"

namespace game::pvp {

using core::Value;
using net::DynNetObject;
namespace cw = rules::countrywar;
namespace cf = rules::countrywar::field;
namespace k = countrywar;

namespace {

// Time that OnPanelTick has to gather before HalfSecondPass runs again.
constexpr float kStepSeconds = 0.5f;
// An actor at x 500 on the field has its minimap dot at 50 and its overview marker at 200. The
// cull values are half extents around the view's centre, and the horizontal one is widened by the
// stored fieldCullMargin.
constexpr float kMinimapScale = 0.1f, kOverviewScale = 0.4f, kCullY = 340, kCullX = 500;
// Both serve as the y position at which a new marker or dot is created, before Follow first moves
// it onto its actor.
constexpr float kMarkerDepth = 1000, kDotHeight = 500;
constexpr int kFigureDepth = 26;
constexpr int32_t kCountryWarType = 7;  // the weekly calendar's type of the country war
const engine::render::Color kWhite{1, 1, 1, 1}, kFoeRed{1, 0.3f, 0.3f, 1};

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
std::string Formatted(std::string_view key, std::string value) {
  return protocol::FormatMsg(Msg(key), std::vector<std::string>{std::move(value)});
}
// Gives 0 when no account is stored.
int64_t OwnUid() {
  auto* a = protocol::StoredAccount();
  return a ? a->GetInt64(protocol::field::playerId, 0) : 0;
}
// Null when the store has no partner map, when the id is not in it or when the entry is not a
// record, so callers need just the one check.
DynNetObject* General(int64_t id) {
  const Value map = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  if (!map.IsMap()) return nullptr;
  const Value* record = map.AsMap().Get(id);
  return record ? net::AsRecord(*record) : nullptr;
}
// An element that is not a number becomes 0 instead of being dropped, so positions are kept: {12,
// "x", 7} gives {12, 0, 7}, and the third general still has slot 2 in RefreshTeam.
std::vector<int64_t> Ints(const Value& list) {
  std::vector<int64_t> out;
  if (list.IsList())
    for (const Value& v : list.AsList()) out.push_back(DynNetObject::ToInt64(v).value_or(0));
  return out;
}
float StoreFloat(std::string_view key) {
  return static_cast<float>(ui::GlobalStore().GetFloat(key, 0));
}
ui::QoScirptBehaviour* Panel(std::string_view key) {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(key);
}
// Accepts null and leaves an object alone that is already in the wanted state, so the passes that
// repeat many times a minute do not switch it again.
void Activate(engine::GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
void TellCity(std::string_view front) {
  if (auto* city = Panel(key::MainCityPanel))
    city->MemberCall("SetData", std::vector<Value>{Value(std::string(front))});
}
void RestoreCity() {
  if (auto* city = Panel(key::MainCityPanel)) city->MemberCall("ReturnToMainScreen");
}
ui::QoScirptBehaviour* OpenOnMain(std::string_view key, float z) {
  return ui::QoScirptBehaviour::ShowHotUpdatePanel(key, home::MainLayer(), engine::Vector3{0, 0, z});
}
void CloseIfOpen(std::string_view key, bool deleteIt) {
  if (Panel(key)) ui::QoScirptBehaviour::CloseHotUpdatePanel(key, deleteIt);
}
engine::Vector3 V(cw::Point p) {
  return {p.x, p.y, p.z};
}
// The native panel of a behaviour of this file's classes, for the calls the field makes every pass.
template <typename T>
T* NativeOf(ui::QoScirptBehaviour* behaviour) {
  // Each step may come up empty: no behaviour, no helper, an instance that is not native, or a
  // panel of another class. All of them end in null.
  auto* proxy = behaviour ? behaviour->instanceHelper() : nullptr;
  auto* native = proxy ? dynamic_cast<ui::NativePanelInstance*>(proxy->instance()) : nullptr;
  return native ? dynamic_cast<T*>(&native->panel()) : nullptr;
}
// An actor template by name; a name that failed once is not asked for (nor logged) again.
boot::TemplatePtr LoadKnownActor(const std::string& name) {
  // The set is static, so every actor and every field shares it for the whole run: a name that
  // failed once stays refused until the program ends.
  static std::set<std::string, std::less<>> missing;
  if (name.empty() || missing.contains(name)) return nullptr;
  auto prefab = boot::QoResourceManager::LoadActor(name);
  if (!prefab) missing.insert(name);
  return prefab;
}
// Passed as the lookup function to the model rules in BuildFigure. The weapon type is read as text
// and converted, so an empty or non-numeric cell gives 0.
rules::allywar::CharModel CharRow(int64_t row) {
  const std::string id = std::to_string(row);
  auto& g = ui::GlobalStore();
  const std::string weapon = g.GetCsvString(key::ST_Char, id, "weaponType");
  return {g.GetCsvString(key::ST_Char, id, "modle"), g.GetCsvString(key::ST_Char, id, "testModle"),
          static_cast<int32_t>(std::strtol(weapon.c_str(), nullptr, 10))};
}

}  // namespace

// ---- an actor ----

class OneCountryWarActor : public ui::PanelBase {
  // The values are positions for GameObjectAt, so reordering them changes which object each call
  // gets.
  enum Object : size_t { kFigure, kMarkHalted, kMarkMarchingOn, kOverlay };

 public:
  static constexpr std::string_view kClassName = k::OneCountryWarActor;

  // The order of the steps matters: uid_ and viewerSide_ are needed by BuildFigure and Position,
  // and the position has to be set before ApplyRecord, which may plan a march from where the actor
  // stands.
  void SetData(Value record, int32_t viewerSide) {
    auto* r = net::AsRecord(record);
    auto* o = gameObject();
    if (!r || !o) return;
    record_ = record;
    viewerSide_ = viewerSide;
    // The actor's uid comes from actorUid, and from uid when the record has none.
    uid_ = r->GetInt64(cf::actorUid, r->GetInt64(cf::uid, 0));
    // The account's uid names the player's own actor (no other record says so).
    isOwn_ = uid_ == OwnUid();
    o->SetName(std::string(k::OneCountryWarActor) + std::to_string(uid_));
    if (auto* d = dsb()) d->SetObject(std::string(k::rowRecord), record_);
    const bool ownSide = viewerSide_ == r->GetInt(cf::warSide, cw::kEast);
    if (auto* caption = ListItem<engine::ui::UILabel>(labels, 0)) {
      // A player's name: shown as it stands, no colour tags read.
      caption->SetLiteralText(r->GetString(cf::caption, ""));
      caption->SetColor(ownSide ? kWhite : kFoeRed);
    }
    BuildFigure(*r);
    const float t = cw::IsBase(uid_) ? 0.5f : 0.7f;
    if (cw::IsBase(uid_))
      if (auto* mark = GameObjectAt(kMarkHalted); mark && mark->parent()) mark->parent()->SetLocalPosition({0, 160, 0});
    // A negative x scale mirrors the figure, so the two sides face each other: 0.7 for an actor of
    // the viewer's side, -0.7 for a foe, with 0.5 in place of 0.7 for a base.
    if (auto* holder = GameObjectAt(kFigure)) holder->SetLocalScale({ownSide ? t : -t, t, holder->localScale().z});
    o->SetLocalPosition(Position(*r));
    ApplyRecord();
  }
  // Takes no record: it reads record_ again, so an update has to land in that same object to be
  // seen here.
  void Refresh() { ApplyRecord(); }
  // The offset is the position of the map, so offset plus actor position is where the actor stands
  // in the view. With a margin of 0, an actor at x 1000 under an offset of -800 comes to 200,
  // within 500, and keeps its overlay; at x 1400 it comes to 600 and loses it. The player's own
  // actor is exempt.
  void UpdateVisibility(float offsetX, float offsetY) {
    if (isOwn_) return;
    auto* o = gameObject();
    if (!o) return;
    const engine::Vector3 at = o->localPosition();
    const bool inView =
        std::abs(offsetX + at.x) <= StoreFloat(k::fieldCullMargin) + kCullX && std::abs(offsetY + at.y) <= kCullY;
    Activate(GameObjectAt(kOverlay), inView);
  }
  // The form registered for calls by name: one list holding x and y. Anything that is not a list
  // of at least two elements counts as 0, 0.
  void UpdateVisibilityBy(Value offset) {
    const auto xy = Floats(offset);
    UpdateVisibility(xy.first, xy.second);
  }
  // Ends a march on the spot. The finish callback is cleared along with the path, so OnMoveEnd is
  // not called for a further leg.
  void Stop() {
    path_.count = 0;
    next_ = 0;
    if (auto* tween = Tween()) {
      tween->ClearOnFinished();
      tween->SetEnabled(false);
    }
    Play("relex");
  }
  // Starts each leg of a march as well as ending it: PlanPath calls it for the first leg, and the
  // finished tween calls it for the next until the path is used up and the figure goes back to
  // "relex".
  void OnMoveEnd() {
    auto* o = gameObject();
    if (!o) return;
    Activate(GameObjectAt(kFigure), true);
    if (next_ >= path_.count) {
      Play("relex");
      return;
    }
    // The index moves on as the leg starts, so next_ points at the waypoint after the one being
    // walked to.
    const cw::Point to = path_.points[next_++];
    const engine::Vector3 at = o->localPosition();
    // Duration is distance over speed, which keeps the pace equal on long and short legs: a leg of
    // 300 across and 400 up is 500 long and takes 500 / kMarchSpeed seconds.
    const float seconds = std::hypot(to.x - at.x, to.y - at.y) / cw::kMarchSpeed;
    auto* tween = engine::ui::TweenPosition::Begin(o, seconds, V(to));
    // Begin may hand back the tween of the previous leg. Its callback is removed before a new one
    // is added below, otherwise one finished leg would call OnMoveEnd more than once.
    tween->ClearOnFinished();
    tween->from = at;
    tween->ResetToBeginning();
    tween->PlayForward();
    if (auto* d = dsb()) tween->AddOnFinished(engine::Handle<engine::Component>(d), "OnMoveEnd");
    Play("move");
  }
  void OnPanelRemove() {
    // The record leaves the registry with its row: a later update of the actor makes a fresh one. The rows of a
    // field that a new entry replaced leave alone the records the new field's rows now share with them.
    auto* field = Panel(k::PanelCountryWarField);
    // Climbs from this row to the root. Meeting the open field's object clears `field`, so the row
    // belongs to that field and its record is deleted below. With no open field the record is
    // deleted as well; a field that is not an ancestor keeps it.
    for (auto* up = gameObject(); field && up; up = up->parent())
      if (up == field->gameObject()) field = nullptr;
    if (field) return;
    if (auto* r = net::AsRecord(record_)) DynNetObject::Delete(r);
  }

  // What tests and the field read.
  Value record() const { return record_; }
  // Counts the legs not yet begun: on a path of three points, with the first leg under way, it is
  // 2. The std::min keeps the subtraction of unsigned values from wrapping.
  int32_t pathLength() const { return static_cast<int32_t>(path_.count - std::min(path_.count, next_)); }
  // Index 0 is the waypoint after the current leg's goal. A negative index counts as 0, and one
  // past the end gives an empty value.
  Value waypoint(int32_t i) const {
    const size_t at = next_ + static_cast<size_t>(std::max(0, i));
    if (at >= path_.count) return Value();
    Value p = Value::MakeList();
    p.AsList().push_back(Value(static_cast<double>(path_.points[at].x)));
    p.AsList().push_back(Value(static_cast<double>(path_.points[at].y)));
    return p;
  }
  std::string animation() const { return animation_; }
  std::string modelName() const { return model_; }
  bool isOwn() const { return isOwn_; }

 private:
  static std::pair<float, float> Floats(const Value& v) {
    if (!v.IsList() || v.AsList().size() < 2) return {0, 0};
    return {static_cast<float>(v.AsList()[0].ToDouble().value_or(0)),
            static_cast<float>(v.AsList()[1].ToDouble().value_or(0))};
  }
  // The x coordinate is turned to the viewer's side by ViewX while y stays as it is. The z value
  // follows y, so y 250 gives z 2.5 and actors at different heights lie at different depths.
  engine::Vector3 Position(const DynNetObject& r) const {
    const float x = cw::ViewX(r.GetFloat(cf::posX, 0), viewerSide_), y = r.GetFloat(cf::posY, 0);
    return {x, y, y / 100};
  }
  engine::ui::TweenPosition* Tween() const {
    return gameObject() ? gameObject()->GetComponent<engine::ui::TweenPosition>() : nullptr;
  }
  // Clears the holder first, so a repeated SetData does not stack figures. An ordinary actor tries
  // up to three templates: the model for its weapon, the plain model and kFallbackActor. A base
  // has no plain model and keeps scale 1.
  void BuildFigure(const DynNetObject& r) {
    auto* holder = GameObjectAt(kFigure);
    if (!holder) return;
    app::Global::DestroyChildren(holder);
    const int64_t code = r.GetInt64(cf::appearance, 0);
    auto& g = ui::GlobalStore();
    float scale = 1;
    std::string plain;
    if (cw::IsBase(uid_)) {
      model_ = g.GetCsvString(key::ST_Char, k::kBaseCharRow, "modle");
    } else {
      model_ = cw::ModelNameForWeapon(CharRow, code);
      // A marching look the content lacks falls back to the general's plain model.
      plain = cw::ModelName(CharRow, code, 0);
      // A missing, zero or negative scale in the table leaves the figure at 1.
      auto read = g.GetCsvFloat(key::ST_Char, std::to_string(cw::ScaleRow(code)), "scale");
      if (read && read.value() > 0) scale = read.value();
    }
    // model_ is reassigned on each attempt, so modelName() reports the template that was tried
    // last and not the one first wanted.
    auto prefab = LoadKnownActor(model_);
    if (!prefab && !plain.empty()) prefab = LoadKnownActor(model_ = plain);
    if (!prefab) prefab = LoadKnownActor(model_ = std::string(k::kFallbackActor));
    if (!prefab) return;  // logged by the loader, once a name
    engine::GameObject* model = prefab->Instantiate(holder);
    if (!model) return;
    // A template with this component brings its own offset; others stand at the holder's origin.
    auto* anchor = model->GetComponent<ui::AnimationPerfabScript>();
    model->SetLocalPosition(anchor ? anchor->offset : engine::Vector3{0, 0, 0});
    model->SetLocalScale({scale, scale, 1});
    // Above the field's ground and below the caption plates.
    for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
      skeleton->SetDepth(kFigureDepth);
    if (auto* s = Skeleton()) {
      s->ignoreTimeScale = false;
      // The colour component is added just where the template has none of its own.
      if (!model->GetComponentInChildren<boot::SkeletonAnimationColor>(true))
        s->gameObject()->AddComponent<boot::SkeletonAnimationColor>()->Init();
    }
    // A figure rebuilt during a march goes on with the stored animation; the first one starts with
    // "relex".
    Play(animation_.empty() ? "relex" : animation_);
  }
  // The search includes inactive children, so a hidden figure's animation can be changed too. A
  // skeleton that is not valid is reported as null.
  engine::anim::SkeletonAnimation* Skeleton() const {
    auto* holder = GameObjectAt(kFigure);
    auto* s = holder ? holder->GetComponentInChildren<engine::anim::SkeletonAnimation>(true) : nullptr;
    return s && s->valid() ? s : nullptr;
  }
  // The name is stored even when there is no skeleton, so a figure built later can pick it up in
  // BuildFigure.
  void Play(std::string_view name) {
    animation_ = std::string(name);
    if (auto* s = Skeleton()) s->state().SetAnimation(0, name, true);
  }
  // The record's mask tells what has changed, and the steps below act on that part. SetData and
  // Refresh both end here.
  void ApplyRecord() {
    auto* r = net::AsRecord(record_);
    auto* o = gameObject();
    if (!r || !o) return;
    const int32_t s = r->GetInt(cf::actorState, cw::kInCamp);
    // A marching actor is moved by its tween, and setting the record's position as well would make
    // it jump; just the actors that do not march are put in place directly.
    if (r->HasMask(cw::kMaskPosition) && !cw::Marches(s)) o->SetLocalPosition(Position(*r));
    // A base has no states to follow: its caption is redrawn on each call and the rest is left
    // out.
    if (cw::IsBase(uid_)) {
      const std::string_view format = uid_ == cw::kWestBase ? k::MSG_COUNTRYWAR_WEST_BASE : k::MSG_COUNTRYWAR_EAST_BASE;
      if (auto* caption = ListItem<engine::ui::UILabel>(labels, 0))
        caption->SetText(Formatted(format, std::to_string(cw::ShownValue(r->GetInt64(cf::baseCaptionValue, 0),
                                                                         r->GetInt64(cf::baseCaptionUnit, 0)))));
      return;
    }
    // Without a change of state the march under way is left alone; going on would plan the path
    // again with every small update.
    if (!r->HasMask(cw::kMaskState)) return;
    if (cw::Marches(s)) {
      Activate(GameObjectAt(kMarkHalted), false);
      Activate(GameObjectAt(kMarkMarchingOn), s == cw::kMarchingOn);
      PlanPath(*r);
    } else {
      // The march is ended before the marks are set, so an actor that halts, returns to camp or
      // falls does not walk on along its old path.
      Stop();
      Activate(GameObjectAt(kMarkHalted), s == cw::kHalted);
      Activate(GameObjectAt(kMarkMarchingOn), false);
      if (s >= cw::kOut) Activate(GameObjectAt(kFigure), false);
      // Only the player's own actor steers the field's areas. The states exclude each other, so at
      // most one of these calls is made per update.
      if (isOwn_) {
        if (s == cw::kInCamp) TellField("ShowJoinArea");
        if (s == cw::kChoosingLine) TellField("ShowLineChoice");
        if (s >= cw::kOut) TellField("ShowReviveArea");
      }
    }
    const bool visible = s < cw::kOut;
    if (auto* overlay = GameObjectAt(kOverlay); overlay && overlay->activeSelf() != visible) {
      overlay->SetActive(visible);
      Activate(GameObjectAt(kFigure), visible);
    }
  }
  void PlanPath(const DynNetObject& r) {
    const engine::Vector3 at = gameObject()->localPosition();
    path_ = cw::MarchPath(at.x, at.y, r.GetInt(cf::warLine, 2),
                          cw::MarchesRight(viewerSide_, r.GetInt(cf::warSide, cw::kEast)));
    next_ = 0;
    if (path_.count == 0) return Stop();
    OnMoveEnd();
  }
  // Finds the open field by name, so the actor keeps no pointer to it; without an open field the
  // call falls away.
  static void TellField(std::string_view member) {
    if (auto* field = Panel(k::PanelCountryWarField)) field->MemberCall(member, std::vector<Value>{Value(true)});
  }

  Value record_;
  int32_t viewerSide_ = 255;
  int64_t uid_ = 0;
  bool isOwn_ = false;
  cw::Path path_;
  // Next waypoint to walk to; at path_.count or above nothing is left.
  size_t next_ = 0;
  std::string animation_, model_;
};

// ---- the field ----

class PanelCountryWarField : public ui::PanelBase {
  // Positions for GameObjectAt, as with the Label and Texture enums below for their own lists;
  // their order is part of the panel's layout.
  enum Object : size_t {
    kActorLayer,
    kDotLayer,
    kOwnBar,
    kOtherBar,
    kActionArea,
    kJoinArea,
    kLineArea,
    kReviveArea,
    kJoinHint,
    kMap,
    kEndOverlay,
    kHiddenAtEnd,
    kReviveReady,
    kReviveCounting,
    kMarkerLayer,
    kOverview,
    kChatBadge
  };
  enum Label : size_t { kOwnCaption, kOtherCaption, kLineCountdown, kReviveCountdown, kReviveStep, kChatCount };
  enum Texture : size_t { kGround, kGround2, kOverviewGround, kCentre };

 public:
  static constexpr std::string_view kClassName = k::PanelCountryWarField;

  void OnPanelInit() {
    LoadPicture(kCentre, k::kCentrePicture);
    LoadPicture(kGround, k::kFieldPicture);
    Later("LoadSecondBackground", 0);
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* hint = GameObjectAt(kJoinHint))
      if (auto* arrow = boot::QoResourceManager::LoadEffect(Msg(k::MSG_COUNTRYWAR_JOIN_EFFECT), hint,
                                                            engine::Vector3{-30, 30, 0}))
        arrow->SetLocalEulerAngles({0, 0, 180});
  }
  // The second half of the ground, once the first shows.
  void LoadSecondBackground() {
    auto* first = ListItem<engine::ui::UITexture>(texs, kGround);
    if (!first) return;
    // Tries again with no delay until the first ground is active in the hierarchy. The chain ends
    // when the texture is missing or once the second picture has been requested.
    if (!first->gameObject()->activeInHierarchy()) return Later("LoadSecondBackground", 0);
    LoadPicture(kGround2, k::kFieldPicture);
  }

  // The order carries the method: the own side is stored first, since rows and bars are drawn from
  // it; then the player's own actor gets its row, since MapOffset reads that row's position when
  // MergeList works out who is in view; the other actors come last.
  void SetData(Value group) {
    auto* account = protocol::StoredAccount();
    // Whatever is not west counts as east, including a missing account.
    ownCampSide_ = account && account->GetInt(rules::account::campSide, cw::kEast) == cw::kWest ? cw::kWest : cw::kEast;
    ui::GlobalStore().SetInt(k::countryWarOwnEast, ownCampSide_ == cw::kEast ? 1 : 0);
    std::vector<core::Ref<DynNetObject>> rest;
    // A copy of the list, so taking the own actor out below leaves the group itself unchanged.
    if (auto* g = net::AsGroup(group)) rest = g->mDatas;
    const int64_t me = OwnUid();
    for (auto it = rest.begin(); it != rest.end(); ++it) {
      if (!*it) continue;
      const int64_t uid = (*it)->GetInt64(cf::uid, 0);
      NoteBase(*it);
      if (uid != me) continue;
      ownActor_ = Value(*it);
      if (auto* row = MakeRow(ownActor_)) {
        ownRow_ = engine::Handle<ui::QoScirptBehaviour>(row);
        MakeDot(row, false);
      }
      // The own actor already has its row, so it is taken out before MergeList. The erase makes
      // the iterator invalid, which is why the loop has to end right after it.
      rest.erase(it);
      break;
    }
    // A list without the player's own actor, or with the bases after it: the bases are read from all of it.
    for (const auto& r : rest)
      if (r) NoteBase(r);
    RefreshBases();
    MergeList(rest);
    RefreshTeam(false);
    RefreshActivityMark();
  }
  void MergeActors(Value group) {
    if (auto* g = net::AsGroup(group)) MergeList(g->mDatas);
  }
  void MergeActor(Value record) {
    if (auto* r = net::AsRecord(record)) MergeList({core::Ref<DynNetObject>(r)});
  }
  // A move means that the choice is over: both areas are closed before the new state is applied,
  // which may open one of them again through the actor's own calls.
  void OnActorMoved(Value record) {
    ShowLineChoice(false);
    ShowReviveArea(false);
    MergeActor(record);
  }
  void BeginLineChoice() {
    RefreshTeam(false);
    Activate(GameObjectAt(kJoinHint), false);
    Activate(GameObjectAt(kJoinArea), false);
    ShowReviveArea(false);
    // Has to come after ShowReviveArea(false), which switches the shared action area off.
    Activate(GameObjectAt(kActionArea), true);
    Activate(GameObjectAt(kLineArea), true);
    StartLineCountdown();
  }
  void ResetReviveCountdown() {
    auto* r = net::AsRecord(ownActor_);
    if (!r) return;
    const int64_t end = r->GetInt64(cf::State, 0);
    // The end time minus the time left gives the current time on the record's own clock: an end of
    // 1000 with 20 left gives 980, and ReviveSeconds gets both.
    reviveSeconds_ = cw::ReviveSeconds(end, end - r->GetTimeLeft(cf::State, 0));
  }
  // The action area is the common parent state of the join, line and revive areas, so opening one
  // of them also closes the other two.
  void ShowJoinArea(bool on) {
    for (Object o : {kActionArea, kJoinArea, kJoinHint}) Activate(GameObjectAt(o), on);
    if (!on) return;
    Activate(GameObjectAt(kReviveArea), false);
    Activate(GameObjectAt(kLineArea), false);
  }
  void ShowLineChoice(bool on) {
    Activate(GameObjectAt(kActionArea), on);
    Activate(GameObjectAt(kLineArea), on);
    // Back in the camp after reaching the other base, the actor chooses again: the same 30 s and one line sent.
    if (on && lineChoiceSeconds_ <= 0) StartLineCountdown();
  }
  void ShowReviveArea(bool on) {
    Activate(GameObjectAt(kActionArea), on);
    Activate(GameObjectAt(kReviveArea), on);
    if (!on) return;
    // An actor beaten on its march chooses no line: the two areas never stand on each other.
    Activate(GameObjectAt(kLineArea), false);
    // Zero ends the line countdown, so HalfSecondPass does not send a random line for an actor
    // that is out.
    lineChoiceSeconds_ = 0;
    ResetReviveCountdown();
    // One second is more than the half-second step, so a pass runs at once and the revive labels
    // are drawn without delay. That pass also takes the time gathered, at least this second, off
    // the countdown.
    OnPanelTick(1);
  }
  // The own side's base goes to the own caption and bar whether it is east or west. A base whose
  // record has not come yet leaves its caption and bar as they are.
  void RefreshBases() {
    const bool ownEast = ui::GlobalStore().GetInt(k::countryWarOwnEast, 1) == 1;
    auto* own = net::AsRecord(ownEast ? eastBase_ : westBase_);
    auto* other = net::AsRecord(ownEast ? westBase_ : eastBase_);
    auto show = [&](DynNetObject* base, bool east, Label caption, Object bar) {
      if (!base) return;
      const int64_t value = cw::ShownValue(base->GetInt64(cf::baseValue, 0), base->GetInt64(cf::baseValueUnit, 0));
      SetLabel(caption,
               Formatted(east ? k::MSG_COUNTRYWAR_EAST_BASE : k::MSG_COUNTRYWAR_WEST_BASE, std::to_string(value)));
      FillTo(GameObjectAt(bar), cw::BarFill(base->GetInt64(cf::baseValue, 0), base->GetInt64(cf::baseValueMax, 0)));
    };
    show(own, ownEast, kOwnCaption, kOwnBar);
    show(other, !ownEast, kOtherCaption, kOtherBar);
  }
  // With redrawOnly the existing cells just receive the revive seconds; otherwise the cells are
  // thrown away and built again from the own actor's record.
  void RefreshTeam(bool redrawOnly) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    if (redrawOnly) {
      for (auto* cell : grid->gameObject()->GetComponentsInChildren<ui::QoScirptBehaviour>(true))
        cell->MemberCall("OneAllyWarTeamIcon.SetReviveSeconds",
                         std::vector<Value>{Value(static_cast<double>(reviveSeconds_))});
      return;
    }
    // The old cells have to be gone at once, because Reposition at the end lays out whatever the
    // grid holds; cells removed later would still take up places.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    auto* r = net::AsRecord(ownActor_);
    if (r) {
      const auto team = Ints(r->GetObject(cf::teamGenerals, Value()));
      // Empty slots and generals the player lacks take no cell but count towards the six.
      for (size_t slot = 0; slot < team.size() && slot < cw::kTeamMax; ++slot) {
        auto* general = team[slot] > 0 ? General(team[slot]) : nullptr;
        if (!general) continue;
        auto* cell = ui::QoScirptBehaviour::NewInstance(k::OneAllyWarTeamIcon, grid->gameObject());
        if (!cell) continue;
        Value args[] = {ownActor_, Value(core::Ref<DynNetObject>(general)), Value(static_cast<int32_t>(slot))};
        cell->MemberCall("SetData", args);
      }
    }
    grid->Reposition();
  }
  void RefreshActivityMark() {
    auto* a = protocol::StoredAccount();
    auto counter = [&](std::string_view n) { return a ? a->GetMapInt(rules::account::dailyCounters, n, 0) : 0; };
    const int32_t done = counter("108"), seen = counter("109");
    // The mark shows when counter "108" is above 0 and differs from "109": 2 and 1 show it, 2 and
    // 2 or 0 and 1 do not.
    const bool shown = done != seen && done > 0;
    auto* mark = ListItem<engine::ui::UISprite>(sprites, 0);
    if (!mark) return;
    Activate(mark->gameObject(), shown);
    if (!shown) {
      // The handle keeps the effect to one at a time: it is destroyed with the mark and loaded
      // again just when none is alive.
      if (auto* e = activityEffect_.Get()) engine::Destroy(e);
      activityEffect_ = {};
    } else if (!activityEffect_.Get()) {
      if (auto* e = boot::QoResourceManager::LoadEffect(k::kActivityEffect, mark->gameObject()->parent(),
                                                        engine::Vector3{0, -13, -350}))
        activityEffect_ = engine::Handle<engine::GameObject>(e);
    }
  }

  // Frame time is gathered until it passes half a second, and the pass then gets the whole sum:
  // two frames of 0.3 s run it with 0.6, so the countdowns lose no time. The map follows the actor
  // on each call until the war has ended.
  void OnPanelTick(float seconds) {
    tickAccumulator_ += seconds;
    const cw::Point offset = MapOffset();
    if (tickAccumulator_ > kStepSeconds) HalfSecondPass(offset);
    if (following_) Follow(offset);
  }

  void OnWarEnd(bool won, int32_t endType) {
    // Cleared first, because three things hang on it: MapOffset now returns the end offset,
    // OnPanelTick no longer moves the map against the tween below, and MergeList ignores later
    // updates.
    following_ = false;
    won_ = won;
    if (auto* d = dsb()) {
      d->SetInt(std::string(k::warWon), won ? 1 : 0);
      d->SetInt(std::string(k::warEndType), endType);
    }
    endMapOffset_ = cw::EndMapOffset(won, StoreFloat(k::fieldScrollTrim));
    if (auto* map = GameObjectAt(kMap)) {
      auto* tween = engine::ui::TweenPosition::Begin(map, 1.0f, V(endMapOffset_));
      // Callbacks of an earlier tween on the map are dropped before OnForceMoveEnd is added, which
      // runs when the one-second move is done.
      tween->ClearOnFinished();
      tween->from = map->localPosition();
      tween->ResetToBeginning();
      tween->PlayForward();
      if (auto* d = dsb()) tween->AddOnFinished(engine::Handle<engine::Component>(d), "OnForceMoveEnd");
    }
    for (Object o : {kActionArea, kLineArea, kJoinArea, kReviveArea, kJoinHint}) Activate(GameObjectAt(o), false);
    Activate(GameObjectAt(kEndOverlay), true);
    Activate(GameObjectAt(kHiddenAtEnd), false);
    CloseOverview();
    for (std::string_view key : {k::PopupAllyWarInfo, key::PanelFormation, k::PanelRanking}) CloseIfOpen(key, false);
    RestoreCity();
    StopAll();
  }
  void OnForceMoveEnd() {
    // Makes the closing steps run once, even if the move's end is reported again. The flag also
    // lets Close shut the panel without asking.
    if (ended_) return;
    ended_ = true;
    for (int64_t base : {cw::kEastBase, cw::kWestBase})
      if (auto it = rows_.find(base); it != rows_.end())
        if (auto* row = it->second.Get()) row->gameObject()->SetActive(false);
    // The effect hangs on the moving layer, so the map's shift is cancelled by its negative: an
    // end offset of (-300, 40) puts the effect at (300, -40), which is the middle of the view.
    if (auto* layer = GameObjectAt(kActorLayer))
      boot::QoResourceManager::LoadEffect(Msg(won_ ? k::MSG_COUNTRYWAR_WIN_EFFECT : k::MSG_COUNTRYWAR_LOSE_EFFECT),
                                          layer, engine::Vector3{-endMapOffset_.x, -endMapOffset_.y, -10});
    // A victory stays on screen for 4 s and a defeat for 2 s before the ranking is requested.
    Later("FinishWarEnd", won_ ? 4.0f : 2.0f);
    if (auto* d = dsb()) d->SetInt(std::string(k::warOver), 1);
    StopAll();
  }
  void FinishWarEnd() {
    RequestWarRanking();
    Activate(GameObjectAt(kEndOverlay), false);
    ui::GlobalStore().SetInt(k::countryWarEndStage, 2);
  }
  // Does nothing while the ranking is open, so a second request does not replace it. Without an
  // account the east ranking is asked for.
  void RequestWarRanking() {
    if (Panel(k::PanelRanking)) return;
    auto* a = protocol::StoredAccount();
    const bool east = !a || a->GetInt(rules::account::campSide, cw::kEast) == cw::kEast;
    CallNetwork("SendRankListRequest", {Value(east ? k::kEastRanking : k::kWestRanking), Value(1)});
  }
  void OnBattleBegin() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(k::PanelRanking)) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(k::PanelRanking, true);
      RestoreCity();
    }
    CloseOverview();
    for (std::string_view key : {k::PanelChat, k::PopupPlayerDetail}) CloseIfOpen(key, false);
  }
  // Moves each enabled actor tween on by one update; the search includes actors that are inactive.
  void AdvanceMoveTweens() {
    if (auto* layer = GameObjectAt(kActorLayer))
      for (auto* tween : layer->GetComponentsInChildren<engine::ui::TweenPosition>(true))
        if (tween->enabled()) tween->Update();
  }

  // Until the end sequence has run, closing asks first and returns. A confirmed answer calls
  // ConfirmLeave, which sends the request and leaves the panel open.
  void Close() {
    if (!ended_) {
      if (auto* d = dsb())
        app::QoMain::ShowConfirmBoxForScript("ConfirmLeave", Msg(k::MSG_COUNTRYWAR_LEAVE_CONFIRM), d);
      return;
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel(k::PanelCountryWarField, false);
    CloseIfOpen(k::PopupAllyWarInfo, false);
  }
  void ConfirmLeave() { CallNetwork("RequestCountryWarLeave", {}); }
  void ChooseLine(int32_t line) {
    // With the countdown at zero, HalfSecondPass sends no random line after the player's own
    // choice.
    lineChoiceSeconds_ = 0;
    CallNetwork("RequestCountryWarLine", {Value(line)});
  }
  // One method without arguments for each line, because these are the names registered for calls;
  // ChooseLine itself is not.
  void ChooseLine1() { ChooseLine(1); }
  void ChooseLine2() { ChooseLine(2); }
  void ChooseLine3() { ChooseLine(3); }
  void RequestRevive() { CallNetwork("RequestCountryWarReborn", {}); }
  void OpenFormation() {
    auto& global = ui::GlobalStore();
    // Both values are in the store before the formation panel opens, so it can read them from the
    // start.
    global.SetInt(k::pendingBattleFlag, 1);
    global.SetInt(k::activeBattleType, cw::kBattleType);
    OpenOnMain(key::PanelFormation, -1700);
    TellCity(key::PanelFormation);
  }
  void ShowHelp() {
    // The help is placed relative to the field: with the field at z 100 it opens at -200.
    const float z = gameObject() ? gameObject()->localPosition().z : 0;
    OpenOnMain(k::PopupAllyWarInfo, z - 300);
  }
  void OpenChat() { OpenOnMain(k::PanelChat, -1800); }
  void OpenWarActivity() {
    if (auto* p = ui::QoScirptBehaviour::ShowHotUpdatePanel(k::PanelWarActivity, home::PopLayer(),
                                                            engine::Vector3{0, 0, 100}))
      p->MemberCall("SetData", std::vector<Value>{Value(k::kCountryWarActivity)});
  }
  // Markers are made from the rows present at this moment. An actor that joins while the overview
  // is open gets a dot but no marker until the overview is opened anew.
  void OpenOverview() {
    Activate(GameObjectAt(kOverview), true);
    LoadPicture(kOverviewGround, k::kFieldPicture);
    auto* layer = GameObjectAt(kMarkerLayer);
    const int64_t me = OwnUid();
    for (auto& [uid, handle] : rows_) {
      auto* row = handle.Get();
      auto* r = row ? net::AsRecord(row->GetObject(std::string(k::rowRecord), Value())) : nullptr;
      // Bases get no marker, and neither does a row that is gone or carries no record.
      if (!r || cw::IsBase(uid) || !layer) continue;
      auto* marker = ui::QoScirptBehaviour::NewInstance(k::OneConditionRow, layer, engine::Vector3{0, kMarkerDepth, 0});
      if (!marker) continue;
      Value args[] = {Value(ownCampSide_ != r->GetInt(cf::campSide, cw::kEast)),
                      Value(EscapeTags(r->GetString(cf::actorName, ""))), Value(r->GetInt(cf::level, 0)),
                      Value(uid == me), Value(r->GetInt(cf::head, 0))};
      marker->MemberCall("SetData", args);
      markers_.push_back({engine::Handle<engine::GameObject>(marker->gameObject()),
                          engine::Handle<engine::GameObject>(row->gameObject())});
    }
    // Adds no time but runs Follow, so the markers stand on their actors at once instead of
    // showing at their starting position.
    OnPanelTick(0);
  }
  void CloseOverview() {
    Activate(GameObjectAt(kOverview), false);
    if (auto* layer = GameObjectAt(kMarkerLayer)) app::Global::DestroyChildren(layer);
    // The list is emptied together with the objects; CloseOverview and OpenOverview work as a pair
    // on it.
    markers_.clear();
  }
  void OnPanelRemove() {
    CallNetwork("CheckUnloadUnusedAssets", {Value(0)});
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(k::PanelRanking)) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(k::PanelRanking, false);
      RestoreCity();
    }
    // The alliance panel, if it exists, takes the field's place again: it is switched on, the city
    // panel is told and the main layer is hidden.
    if (auto* ally = Panel(k::PanelAllyMain)) {
      Activate(ally->gameObject(), true);
      TellCity(k::PanelAllyMain);
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    }
    CloseIfOpen(k::PopupAllyWarInfo, false);
  }

  // What tests read.
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
  int32_t dotCount() const { return static_cast<int32_t>(dots_.size()); }
  int32_t markerCount() const { return static_cast<int32_t>(markers_.size()); }
  bool following() const { return following_; }
  double lineChoiceSeconds() const { return lineChoiceSeconds_; }
  double reviveSeconds() const { return reviveSeconds_; }
  Value mapOffset() const {
    const cw::Point p = MapOffset();
    Value v = Value::MakeList();
    v.AsList().push_back(Value(static_cast<double>(p.x)));
    v.AsList().push_back(Value(static_cast<double>(p.y)));
    return v;
  }

 private:
  // Ties a dot or marker to the actor it stands for. Both ends are handles, so either object may
  // be destroyed and Follow then skips the pair.
  struct Follower {
    engine::Handle<engine::GameObject> marker, target;
  };

  // The label is written at once, as the next half-second pass would otherwise leave the old
  // number standing.
  void StartLineCountdown() {
    lineChoiceSeconds_ = cw::kLineChoiceSeconds;
    SetLabel(kLineCountdown,
             Formatted(k::MSG_COUNTRYWAR_LINE_COUNTDOWN, std::to_string(static_cast<int64_t>(cw::kLineChoiceSeconds))));
  }
  void LoadPicture(Texture index, std::string_view file) {
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, index))
      boot::QoResourceManager::LoadImage(k::AllyWarFolder, file, texture);
  }
  void Later(std::string_view member, float delay) {
    if (auto* d = dsb()) d->MemberCallDelayed(member, {}, delay);
  }
  // Inside this class the name hides the function of the namespace, so the call has to be
  // qualified; without pvp:: it would call itself.
  static void CallNetwork(std::string_view op, std::vector<Value> args) { pvp::CallNetwork(op, std::move(args)); }
  // The record must not be null; the callers check this. Uids other than the two bases are
  // ignored, so it can be run over the whole list.
  void NoteBase(const core::Ref<DynNetObject>& r) {
    auto* d = dsb();
    const int64_t uid = r->GetInt64(cf::uid, 0);
    if (uid == cw::kEastBase) {
      eastBase_ = Value(r);
      if (d) d->SetObject(std::string(k::eastBaseRecord), eastBase_);
    } else if (uid == cw::kWestBase) {
      westBase_ = Value(r);
      if (d) d->SetObject(std::string(k::westBaseRecord), westBase_);
    }
  }
  // Three cases: the fixed end offset once the war is over, no shift while the player's own row is
  // missing, and otherwise a shift worked out from that row's position.
  cw::Point MapOffset() const {
    if (!following_) return endMapOffset_;
    auto* row = ownRow_.Get();
    if (!row || !row->gameObject()) return {};
    const engine::Vector3 at = row->gameObject()->localPosition();
    return cw::MapOffset(at.x, at.y, StoreFloat(k::fieldScrollTrim));
  }
  void FillTo(engine::GameObject* bar, float value) {
    if (!bar) return;
    auto* sprite = bar->GetComponent<engine::ui::UISprite>();
    auto* tween = engine::ui::UITweener::Begin<engine::ui::TweenFill>(bar, 0.3f);
    // Starts from the fill now shown, so a new value that arrives during the 0.3 s carries on from
    // there instead of jumping.
    tween->from = sprite ? sprite->fillAmount() : 0;
    tween->to = value;
    tween->PlayForward();
  }
  ui::QoScirptBehaviour* MakeRow(const Value& record) {
    auto* r = net::AsRecord(record);
    auto* layer = GameObjectAt(kActorLayer);
    if (!r || !layer) return nullptr;
    auto* row = ui::QoScirptBehaviour::NewInstance(k::OneCountryWarActor, layer);
    if (!row) return nullptr;
    Value args[] = {record, Value(ownCampSide_)};
    // The row enters rows_ after this call. For the player's own actor SetData can already call
    // back into this field, to ShowJoinArea for one, and such a call does not find the row yet.
    row->MemberCall("SetData", args);
    rows_[r->GetInt64(cf::uid, 0)] = engine::Handle<ui::QoScirptBehaviour>(row);
    return row;
  }
  void MakeDot(ui::QoScirptBehaviour* row, bool enemy) {
    auto* layer = GameObjectAt(kDotLayer);
    if (!layer) return;
    auto* dot = ui::QoScirptBehaviour::NewInstance(k::OneStateDot, layer, engine::Vector3{0, kDotHeight, 0});
    if (!dot) return;
    dot->MemberCall("SetData", std::vector<Value>{Value(enemy)});
    // The dot gets its target as a weak value, so it does not keep the actor's row alive.
    dot->SetObject("dotTarget", Value::Weak(row->gameObject()));
    dots_.push_back(
        {engine::Handle<engine::GameObject>(dot->gameObject()), engine::Handle<engine::GameObject>(row->gameObject())});
  }
  void MergeList(const std::vector<core::Ref<DynNetObject>>& records) {
    // After the war's end the field stands still: later updates change nothing.
    if (!following_) return;
    // Worked out once for the batch, as the own actor's position serves all new rows.
    const cw::Point offset = MapOffset();
    for (const auto& record : records) {
      if (!record) continue;
      const int64_t uid = record->GetInt64(cf::uid, 0);
      if (auto it = rows_.find(uid); it != rows_.end()) {
        // The row is not handed the record: it already holds it and reads it again.
        if (auto* row = it->second.Get()) row->MemberCall("Refresh");
        if (cw::IsBase(uid)) {
          NoteBase(record);
          RefreshBases();
        }
      } else if (!cw::IsBase(uid) && rows_.size() >= cw::kMaxActors + 2) {
        // The limit leaves room for kMaxActors and the two bases. A base is let in even when the
        // limit is reached, and actors that already have a row are still refreshed.
        core::Logger::LogWarning("PanelCountryWarField: more than " + std::to_string(cw::kMaxActors) +
                                 " actors; actor " + std::to_string(uid) + " is left out");
        continue;
      } else if (auto* row = MakeRow(Value(record))) {
        // A new actor is checked against the view right away instead of showing its overlay until
        // the next half-second pass.
        if (auto* actor = NativeOf<OneCountryWarActor>(row)) actor->UpdateVisibility(offset.x, offset.y);
        if (cw::IsBase(uid)) {
          NoteBase(record);
          RefreshBases();
        } else {
          MakeDot(row, ownCampSide_ != record->GetInt(cf::campSide, cw::kEast));
        }
      }
      if (record.get() == net::AsRecord(ownActor_) && record->HasMask(cw::kMaskTeam)) RefreshTeam(true);
    }
  }
  void HalfSecondPass(cw::Point offset) {
    // Both countdowns use the same elapsed time, and the sum is set back to 0 after them.
    const double elapsed = tickAccumulator_;
    for (auto& [uid, handle] : rows_)
      if (auto* actor = NativeOf<OneCountryWarActor>(handle.Get())) actor->UpdateVisibility(offset.x, offset.y);
    if (lineChoiceSeconds_ > 0) {
      lineChoiceSeconds_ -= elapsed;
      if (lineChoiceSeconds_ > 0) {
        SetLabel(kLineCountdown,
                 Formatted(k::MSG_COUNTRYWAR_LINE_COUNTDOWN, std::to_string(cw::ShownSeconds(lineChoiceSeconds_))));
      } else {
        SetLabel(kLineCountdown, Formatted(k::MSG_COUNTRYWAR_LINE_COUNTDOWN, "0"));
        // Sent once, on the pass in which the countdown crosses zero, since later passes find it
        // no longer above 0. The upper bound is kLineCount + 1 so that the last line can be drawn
        // too.
        CallNetwork("RequestCountryWarLine", {Value(app::Global::RandomRange(1, cw::kLineCount + 1))});
      }
    }
    if (reviveSeconds_ > 0) {
      reviveSeconds_ -= elapsed;
      if (reviveSeconds_ > 0) {
        SetLabel(kReviveCountdown,
                 Formatted(k::MSG_COUNTRYWAR_REVIVE_COUNTDOWN, std::to_string(cw::ShownSeconds(reviveSeconds_))));
        // The step falls by one for every 5 s: with 12 s left, 12 / 5 = 2.4 goes through
        // ShownSeconds and 1 is added to the result.
        SetLabel(kReviveStep, std::to_string(cw::ShownSeconds(reviveSeconds_ / 5) + 1));
        Activate(GameObjectAt(kReviveCounting), true);
        Activate(GameObjectAt(kReviveReady), false);
      } else {
        // Unlike the line choice, nothing is sent at zero: the ready object replaces the counting
        // one, and the revival waits for RequestRevive.
        SetLabel(kReviveCountdown, Formatted(k::MSG_COUNTRYWAR_REVIVE_COUNTDOWN, "0"));
        Activate(GameObjectAt(kReviveCounting), false);
        Activate(GameObjectAt(kReviveReady), true);
      }
    }
    tickAccumulator_ = 0;
    auto& global = ui::GlobalStore();
    // Private and alliance messages share one badge, which is hidden when both counts are 0.
    const int64_t unread = global.GetInt(social::kUnreadPrivateCount, 0) + global.GetInt(social::kUnreadAllyCount, 0);
    SetLabel(kChatCount, rules::allywar::BadgeText(unread, 10));
    Activate(GameObjectAt(kChatBadge), unread > 0);
  }
  // Every frame: the map under the player's actor, the dots and markers on their actors.
  void Follow(cw::Point offset) {
    if (auto* map = GameObjectAt(kMap)) map->SetLocalPosition(V(offset));
    auto place = [](std::vector<Follower>& list, float scale) {
      for (auto& f : list) {
        auto* marker = f.marker.Get();
        auto* target = f.target.Get();
        if (!marker || !target) continue;
        // Actor positions are already turned to the viewer's side, so scaling them is enough: at
        // 0.1 an actor at (800, -120) has its dot at (80, -12).
        const engine::Vector3 at = target->localPosition();
        marker->SetLocalPosition({scale * at.x, scale * at.y, 0});
      }
    };
    place(dots_, kMinimapScale);
    // Markers are moved just while the overview is showing; the dots on every call.
    if (auto* overview = GameObjectAt(kOverview); overview && overview->activeSelf()) place(markers_, kOverviewScale);
  }
  void StopAll() {
    for (auto& [uid, handle] : rows_)
      if (auto* row = handle.Get()) row->MemberCall("Stop");
  }

  // Rows by uid, the bases and the player's own actor among them. A handle may outlive its row, so
  // users check Get() first.
  std::map<int64_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  engine::Handle<ui::QoScirptBehaviour> ownRow_;
  Value ownActor_, eastBase_, westBase_;
  int32_t ownCampSide_ = cw::kEast;
  std::vector<Follower> dots_, markers_;
  // A countdown above 0 is running; at 0 or below it is idle, and HalfSecondPass leaves it alone.
  double tickAccumulator_ = 0, lineChoiceSeconds_ = 0, reviveSeconds_ = 0;
  // following_ turns false when the war's end is announced, ended_ turns true when the map's last
  // move is done. In between the field no longer takes updates, but Close still asks for
  // confirmation.
  bool following_ = true, won_ = false, ended_ = false;
  cw::Point endMapOffset_{};
  engine::Handle<engine::GameObject> activityEffect_;
};

// ---- the war activity ----

class PanelWarActivity : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = k::PanelWarActivity;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The activity of a war: 11 the alliance war, 12 the bidding, 14 the country war; any other shows the last.
  void SetData(int32_t type) {
    if (type != k::kAllyWarActivity && type != k::kBiddingActivity) type = k::kCountryWarActivity;
    // The texts are found by key plus type number, so each activity needs a title and a text entry
    // ending in its number.
    SetLabel(0, Msg(std::string(k::MSG_WAR_ACTIVITY_TITLE_) + std::to_string(type)));
    SetLabel(1, Msg(std::string(k::MSG_WAR_ACTIVITY_TEXT_) + std::to_string(type)));
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(k::PanelWarActivity, false); }
};

// ---- the war menu ----

// The country war at a glance before entering: the two camps with the player's own marked, the time to the war's
// start or its end by the server record, the rules and the way in (3287; its reply hides this menu).
class PanelCountryWarMenu : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = k::PanelCountryWarMenu;
  enum Label { kOwnCamp, kStatus };
  enum Object { kEastOwn, kWestOwn };
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Refresh();
  }
  void OnPanelTick() {
    // Redraws when the clock value has changed, so several ticks within the same second cost just
    // the comparison.
    if (const int64_t now = net::DynNetObject::Now(); now != shownAt_) Refresh();
  }
  void Refresh() {
    const int64_t now = net::DynNetObject::Now();
    shownAt_ = now;
    auto* account = protocol::StoredAccount();
    const bool west = account && account->GetInt(rules::account::campSide, cw::kEast) == cw::kWest;
    SetLabel(kOwnCamp, Msg(west ? k::MSG_COUNTRYWAR_MENU_OWN_WEST : k::MSG_COUNTRYWAR_MENU_OWN_EAST));
    Activate(GameObjectAt(kEastOwn), !west);
    Activate(GameObjectAt(kWestOwn), west);
    auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    const Value* start = server ? server->Find(cw::field::CountryWarStartTime) : nullptr;
    const int64_t at = start ? net::DynNetObject::ToInt64(*start).value_or(0) : 0;
    // Relies on the weekly table having an entry for kCountryWarType, as the result is used
    // directly.
    const int64_t left = at - now, running = rules::weekly::Find(kCountryWarType)->runningSeconds;
    // With a running time of 3600 s: 90 s before the start left is 90 and the menu shows "starts"
    // with 00:01:30; 600 s after it left is -600, and 3600 - 600 = 3000 shows "ends" with
    // 00:50:00; at -3601 the war is over and counts as not set. A missing start time, or one of 0,
    // also counts as not set.
    if (at <= 0 || left < -running) {
      SetLabel(kStatus, Msg(k::MSG_COUNTRYWAR_MENU_NOT_SET));
    } else {
      const std::string clock = Clock(left > 0 ? left : running + left);
      SetLabel(kStatus, Formatted(left > 0 ? k::MSG_COUNTRYWAR_MENU_STARTS : k::MSG_COUNTRYWAR_MENU_ENDS, clock));
    }
  }
  void Enter() { CallNetwork("RequestCountryWarEnter", {}); }
  void OpenRules() {
    if (auto* p = ui::QoScirptBehaviour::ShowHotUpdatePanel(k::PanelWarActivity, home::PopLayer(),
                                                            engine::Vector3{0, 0, 100}))
      p->MemberCall("SetData", std::vector<Value>{Value(k::kCountryWarActivity)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(k::PanelCountryWarMenu, false); }

 private:
  // Hours are not wrapped into days: 90061 s gives 25:01:01. The seconds passed in by Refresh are
  // never negative.
  static std::string Clock(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
  }
  // Second of the last redraw; -1 until the first one.
  int64_t shownAt_ = -1;
};

// Registers the field's classes under the names used to create and call them. The delayed calls,
// the tween callbacks and TellField use these strings, so a method renamed here has to be renamed
// there as well.
void RegisterCountryWarField() {
  using engine::binding::ClassBinding;
  {
    using M = PanelCountryWarMenu;
    ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
        .Method("OnPanelInit", &M::OnPanelInit)
        .Method("OnPanelTick", &M::OnPanelTick)
        .Method("Refresh", &M::Refresh)
        .Method("Enter", &M::Enter)
        .Method("OpenRules", &M::OpenRules)
        .Method("Close", &M::Close);
  }
  using F = PanelCountryWarField;
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("LoadSecondBackground", &F::LoadSecondBackground)
      .Method("SetData", &F::SetData)
      .Method("MergeActors", &F::MergeActors)
      .Method("MergeActor", &F::MergeActor)
      .Method("OnActorMoved", &F::OnActorMoved)
      .Method("BeginLineChoice", &F::BeginLineChoice)
      .Method("ResetReviveCountdown", &F::ResetReviveCountdown)
      .Method("ShowJoinArea", &F::ShowJoinArea)
      .Method("ShowLineChoice", &F::ShowLineChoice)
      .Method("ShowReviveArea", &F::ShowReviveArea)
      .Method("RefreshBases", &F::RefreshBases)
      .Method("RefreshTeam", &F::RefreshTeam)
      .Method("RefreshActivityMark", &F::RefreshActivityMark)
      .Method("OnPanelTick", &F::OnPanelTick)
      .Method("OnWarEnd", &F::OnWarEnd)
      .Method("OnForceMoveEnd", &F::OnForceMoveEnd)
      .Method("FinishWarEnd", &F::FinishWarEnd)
      .Method("RequestWarRanking", &F::RequestWarRanking)
      .Method("OnBattleBegin", &F::OnBattleBegin)
      .Method("AdvanceMoveTweens", &F::AdvanceMoveTweens)
      .Method("Close", &F::Close)
      .Method("ConfirmLeave", &F::ConfirmLeave)
      .Method("ChooseLine1", &F::ChooseLine1)
      .Method("ChooseLine2", &F::ChooseLine2)
      .Method("ChooseLine3", &F::ChooseLine3)
      .Method("RequestRevive", &F::RequestRevive)
      .Method("OpenFormation", &F::OpenFormation)
      .Method("ShowHelp", &F::ShowHelp)
      .Method("OpenChat", &F::OpenChat)
      .Method("OpenWarActivity", &F::OpenWarActivity)
      .Method("OpenOverview", &F::OpenOverview)
      .Method("CloseOverview", &F::CloseOverview)
      .Method("OnPanelRemove", &F::OnPanelRemove)
      .Method("rowCount", &F::rowCount)
      .Method("dotCount", &F::dotCount)
      .Method("markerCount", &F::markerCount)
      .Method("following", &F::following)
      .Method("lineChoiceSeconds", &F::lineChoiceSeconds)
      .Method("reviveSeconds", &F::reviveSeconds)
      .Method("mapOffset", &F::mapOffset);
  using A = OneCountryWarActor;
  // "UpdateVisibility" is bound to UpdateVisibilityBy, the form that takes a list; the field
  // itself calls the two-number form directly through NativeOf.
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("SetData", &A::SetData)
      .Method("Refresh", &A::Refresh)
      .Method("UpdateVisibility", &A::UpdateVisibilityBy)
      .Method("Stop", &A::Stop)
      .Method("OnMoveEnd", &A::OnMoveEnd)
      .Method("OnPanelRemove", &A::OnPanelRemove)
      .Method("record", &A::record)
      .Method("pathLength", &A::pathLength)
      .Method("waypoint", &A::waypoint)
      .Method("animation", &A::animation)
      .Method("modelName", &A::modelName)
      .Method("isOwn", &A::isOwn);
  using W = PanelWarActivity;
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(W::kClassName)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("SetData", &W::SetData)
      .Method("Close", &W::Close);
}

}  // namespace game::pvp
