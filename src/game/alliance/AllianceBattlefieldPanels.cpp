// The alliance war's battlefield: PanelAllyWarBattlefield (the field with its two bases and three lines, the bars,
// the minimap, the overview, the team icons and the player's command panels), its troops OneAllyWarActor, the team
// icons OneAllyWarTeamIcon and the overview's plates OneFieldPlayerPlate.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CountryWarRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/social/SocialKeys.h"
#include "ui/RealTimeAnimation.h"
#include "ui/ScriptPanelProxy.h"

namespace game::alliance {

using namespace parts;
namespace aw = rules::allywar;
namespace wf = rules::allywar::field;
namespace cwf = rules::countrywar::field;
namespace gk = rules::general;

namespace {

// The timer in OnPanelTick must pass this, not just reach it, before a Step runs. Steps therefore
// come at the first tick after half a second, and each takes the whole time gathered, not a flat
// 0.5.
constexpr float kStepSeconds = 0.5f;
// Factors from a troop's field position to its mark: a troop at x = 1200 has its minimap dot at
// 120 and its overview plate at 480.
constexpr float kMinimapScale = 0.1f, kOverviewScale = 0.4f;
// Half of the 960 by 640 design screen is 480 by 320, so both limits leave a margin of 20 units
// before a plate is hidden. Wider screens add ScreenEdgeOffset to the horizontal limit.
constexpr float kPlateCullX = 500, kPlateCullY = 340;
constexpr std::string_view kFallbackActor = "mob_027_a.P";
constexpr int kModelDepth = 26;
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kFoeRed{1, 0.3f, 0.3f, 1};

int64_t OwnPlayerId() {
  auto* a = Stored(store::AccountRecord);
  return a ? a->GetInt64(protocol::field::playerId, 0) : 0;
}
// Gives 0 when no account record is stored. An area without an attacker also reads as 0, which is
// why the field's SetData asks for an id above 0 before it compares the two.
int32_t OwnAllyId() {
  auto* a = Stored(store::AccountRecord);
  return a ? a->GetInt(account::allyId, 0) : 0;
}
// How far the screen reaches beyond the 960-unit design width on each side (UI units, the height being 640).
float ScreenEdgeOffset() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // The screen height is the divisor below, so a screen without a size yet counts as having no
  // extra width.
  if (w <= 0 || h <= 0) return 0;
  // A 1136 by 640 screen gives (1136 - 960) / 2 = 88. A 1024 by 768 screen is only 853 units wide
  // at this height, and the negative result becomes 0.
  return std::max(0.0f, (640 * w / h - 960) / 2);
}
// The two bases are troops like the players' and share their id space, so this threshold alone
// tells them apart. Bases get no name plate text, culling, minimap dot or overview plate.
bool IsBase(int64_t playerId) {
  return playerId >= aw::kAttackerBase;
}
engine::Vector3 V(aw::Point p) {
  return {p.x, p.y, p.z};
}
aw::CharModel CharRow(int32_t general) {
  const std::string row = std::to_string(general);
  auto& g = ui::GlobalStore();
  return {g.GetCsvString(table::ST_Char, row, "modle"), g.GetCsvString(table::ST_Char, row, "testModle"),
          CsvInt(table::ST_Char, row, "weaponType")};
}
DynNetObject* General(int32_t id) {
  const Value map = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  // The result is null when the map or the general is absent. The pointer is borrowed from the
  // stored record, so a caller that keeps it has to wrap it in a Ref, as BuildTeamIcons does.
  if (!map.IsMap()) return nullptr;
  const Value* record = map.AsMap().Get(int64_t{id});
  return record ? net::AsRecord(*record) : nullptr;
}
int64_t ListAt(const DynNetObject& r, std::string_view key, size_t i) {
  // The list is converted anew on each call, and a slot beyond its end reads as 0. UpdateStrength
  // relies on this: a maximum of 0 gives an empty bar rather than a bad index.
  const auto list = Int64List(r.GetObject(key, Value()));
  return i < list.size() ? list[i] : 0;
}
float Clamp01(double v) {
  return static_cast<float>(std::clamp(v, 0.0, 1.0));
}
// The native panel of a behaviour of this file's classes, for the calls the field makes every step.
template <typename T>
T* NativeOf(ui::QoScirptBehaviour* behaviour) {
  // Each hop can fail: no behaviour, no helper, an instance that is not native, or a panel of
  // another class. All of these end in null, so callers need a single test.
  auto* proxy = behaviour ? behaviour->instanceHelper() : nullptr;
  auto* native = proxy ? dynamic_cast<ui::NativePanelInstance*>(proxy->instance()) : nullptr;
  return native ? dynamic_cast<T*>(&native->panel()) : nullptr;
}
engine::anim::SkeletonAnimation* Skeleton(engine::GameObject* holder) {
  // Hidden children are searched too, because the Model holder is switched off while a troop is
  // fallen and its animation can still be set then.
  auto* s = holder ? holder->GetComponentInChildren<engine::anim::SkeletonAnimation>(true) : nullptr;
  return s && s->valid() ? s : nullptr;
}

}  // namespace

// ---- a troop ----

class OneAllyWarActor : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyWarActor;

  void SetData(Value record, int64_t attackerAllyId) {
    // The record is held for the actor's whole life. Refresh takes no argument, so later changes
    // are seen only because they are written into this same record.
    record_ = record;
    attacker_ = attackerAllyId;
    auto* r = net::AsRecord(record_);
    auto* o = gameObject();
    if (!r || !o) return;
    // Set before anything below, as BuildModel, Position's use in RefreshState and the plate rules
    // all choose between base and player troop by this id.
    player_ = r->GetInt64(wf::playerId, 0);
    isPlayer_ = player_ == OwnPlayerId();
    Name(o, std::string(war::OneAllyWarActor) + std::to_string(player_));
    // OpenOverview and ShowRanking read the record back from the behaviour under this key, so it
    // has to be stored here for the troop to appear in either.
    if (auto* d = dsb()) d->SetObject(std::string(war::ActorRecord), record_);
    Literal(o, "Plate/Name", r->GetString(wf::name, ""));
    // The base troops carry no name: no plate.
    if (IsBase(player_)) Show(o, "Plate", false);
    Tint(o, "Plate/Name", r->GetInt64(wf::allyId, 0) == OwnAllyId() ? kWhite : kFoeRed);
    // Laid out now: a plate the camera brings into view later is drawn without building its text then.
    if (auto* plate = Root(o, "Plate/Name"))
      if (auto* label = plate->GetComponent<engine::ui::UILabel>()) label->printedSize();
    BuildModel(*r);
    if (auto* model = Root(o, "Model")) {
      auto s = model->localScale();
      // Attackers face the way the model is drawn and the other side is mirrored. Taking abs first
      // makes this repeatable: a holder left at -1 by an earlier call gives 1 for an attacker and
      // -1 for a defender, never a double flip.
      s.x = std::abs(s.x) * (r->GetInt64(wf::allyId, 0) == attacker_ ? 1.0f : -1.0f);
      model->SetLocalScale(s);
    }
    // Placed before RefreshState, since a marching troop builds its path from the object's current
    // position and is not moved to the record's position there.
    o->SetLocalPosition(Position(*r));
    RefreshState();
  }
  void Refresh() { RefreshState(); }
  void Stop() {
    // With no points left, a further OnMoveEnd can only idle. The finish callback is removed
    // before the tween is disabled, so nothing queued on it starts another leg.
    path_.count = 0;
    next_ = 0;
    if (auto* tween = gameObject() ? gameObject()->GetComponent<engine::ui::TweenPosition>() : nullptr) {
      tween->ClearOnFinished();
      tween->SetEnabled(false);
    }
    Play("relex");
  }
  // Both starts a march and continues it: RefreshState calls it once, then each leg's tween calls
  // it by name on finishing. With a path of three points, the first three calls start a leg each
  // and the fourth finds next_ equal to count and plays "relex".
  void OnMoveEnd() {
    auto* o = gameObject();
    if (!o) return;
    // A troop that fell had its model hidden, so the first leg of a new march brings it back.
    if (auto* model = Root(o, "Model"); model && !model->activeSelf()) model->SetActive(true);
    if (next_ >= path_.count) {
      Play("relex");
      return;
    }
    const aw::Point to = path_.points[next_++];
    const engine::Vector3 at = o->localPosition();
    // Timed from where the troop stands now rather than from the previous waypoint, so a march
    // that is rebuilt halfway does not jump or change pace on its first leg.
    const float seconds = aw::MarchSeconds({at.x, at.y, at.z}, to, IsBase(player_));
    auto* tween = engine::ui::TweenPosition::Begin(o, seconds, V(to));
    tween->from = at;
    tween->SetEnabled(true);
    // Cleared before adding, so that a leg has exactly one callback. Two of them would call
    // OnMoveEnd twice at one arrival and skip a waypoint.
    tween->ClearOnFinished();
    if (auto* d = dsb()) tween->AddOnFinished(engine::Handle<engine::Component>(d), "OnMoveEnd");
    Play("move");
  }
  // ApplyCameraOffset uses this only as a null test. The field makes the player's own troop in its
  // SetData without calling this, so that troop's row stays null and its plate is left alone.
  void SetPlayerActor(Value row) { playerRow_ = row; }
  // The name plate shows only near the screen; the player's own troop never hides it.
  void ApplyCameraOffset(float x, float y) {
    if (playerRow_.IsNull() || IsBase(player_)) return;
    auto* o = gameObject();
    auto* plate = Root(o, "Plate");
    if (!o || !plate) return;
    const engine::Vector3 at = o->localPosition();
    // The field is drawn at the camera offset, so the sum is the troop's place relative to the
    // screen's centre. With x = -600 a troop at 900 lies at 300 and shows its plate; one at 1200
    // lies at 600 and is hidden, even with an edge of 88, which makes the limit 588.
    const bool near = std::abs(x + at.x) <= ScreenEdgeOffset() + kPlateCullX && std::abs(y + at.y) <= kPlateCullY;
    if (plate->activeSelf() != near) plate->SetActive(near);
  }
  Value record() const { return record_; }
  // Counts the waypoints not yet started: next_ has already moved past the one being walked to.
  // The min keeps the unsigned subtraction from wrapping.
  int32_t pathLength() const { return static_cast<int32_t>(path_.count - std::min(path_.count, next_)); }
  Value waypoint(int32_t i) const {
    // The index counts from the next unstarted waypoint, and a negative one is taken as 0. With
    // next_ = 1 and three points, index 1 is the last point and index 2 gives a null Value.
    const size_t at = next_ + static_cast<size_t>(std::max(0, i));
    if (at >= path_.count) return Value();
    Value p = Value::MakeList();
    p.AsList().push_back(Value(static_cast<double>(path_.points[at].x)));
    p.AsList().push_back(Value(static_cast<double>(path_.points[at].y)));
    return p;
  }
  std::string animation() const { return animation_; }

 private:
  static engine::Vector3 Position(const DynNetObject& r) {
    const float x = r.GetFloat(wf::posX, 0), y = r.GetFloat(wf::posY, 0);
    // Depth follows height on the field, so troops overlap in a steady order: y = 200 gives z = 2
    // and y = -100 gives z = -1.
    return {x, y, y / 100};
  }
  void BuildModel(const DynNetObject& r) {
    auto* holder = Root(gameObject(), "Model");
    if (!holder) return;
    // The old model goes first, so calling SetData again on the same actor does not leave two
    // models under the holder.
    app::Global::DestroyChildren(holder);
    const int64_t code = r.GetInt64(wf::appearance, 0);
    std::string file;
    float scale = 1;
    if (player_ == aw::kAttackerBase || player_ == aw::kDefenderBase) {
      file = ui::GlobalStore().GetCsvString(table::ST_Char, player_ == aw::kAttackerBase ? "30001" : "30002", "modle");
    } else {
      const aw::TroopLook look = aw::DecodeTroopAppearance(code, r.GetInt(wf::weaponLook, 0));
      // A weapon look of 255 is the general's own weapon type, known only for a general the player has.
      const int32_t own =
          General(look.general) ? CsvInt(table::ST_Char, std::to_string(look.general), "weaponType") : 0;
      file = aw::TroopModelName(CharRow(look.general), look.general, look.weapon, look.grade, look.variant, look.skin,
                                own);
      auto read = ui::GlobalStore().GetCsvFloat(table::ST_Char, std::to_string(aw::TroopScaleRow(code)), "scale");
      // A missing, zero or negative table scale keeps 1, as a scale of 0 would make the troop
      // invisible.
      if (read && read.value() > 0) scale = read.value();
    }
    // A look the content lacks falls back to the general's plain model, then to the common soldier.
    std::string plain;
    // For a base the plain name stays empty. LoadKnownActor answers null to an empty name, so a
    // base goes from its own model straight to the common soldier.
    if (!IsBase(player_)) {
      const aw::TroopLook look = aw::DecodeTroopAppearance(code, r.GetInt(wf::weaponLook, 0));
      plain = aw::TroopBaseModelName(CharRow(look.general), look.general, look.variant, look.skin);
    }
    auto prefab = LoadKnownActor(file);
    if (!prefab) prefab = LoadKnownActor(plain);
    if (!prefab) prefab = LoadKnownActor(std::string(kFallbackActor));
    if (!prefab) return;  // logged by the loader, once a name
    engine::GameObject* model = prefab->Instantiate(holder);
    if (!model) return;
    model->SetLocalPosition({0, 0, -5});
    // The table's scale goes on the instance while SetData's mirroring goes on the holder. The two
    // multiply, so a 1.2 model on the defending side is drawn at -1.2 across and neither setting
    // overwrites the other.
    model->SetLocalScale({scale, scale, 1});
    model->AddComponent<ui::ParticleSystemScale>();
    // Above the field's ground and below the name plates.
    for (auto* skeleton : model->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
      skeleton->SetDepth(kModelDepth);
    if (!IsBase(player_))
      CallNetwork("AttachPartnerBoneEffects",
                  {Value::Weak(model), Value(static_cast<int32_t>(code)), Value(0), Value(0), Value(), Value(0)});
    // A fresh model plays nothing yet, so it takes up the current animation again. The conditional
    // yields a std::string copy, which matters: Play reassigns animation_, and a view straight
    // into that member could point at storage just replaced.
    Play(animation_.empty() ? "relex" : animation_);
  }
  // An actor template by name; a name that failed once is not asked for (nor logged) again.
  static boot::TemplatePtr LoadKnownActor(const std::string& name) {
    // Shared by all actors for the whole run. It has no lock, so models have to be built on one
    // thread, and a template that only becomes loadable later in the run is not picked up.
    static std::set<std::string, std::less<>> missing;
    if (name.empty() || missing.contains(name)) return nullptr;
    auto prefab = boot::QoResourceManager::LoadActor(name);
    if (!prefab) missing.insert(name);
    return prefab;
  }
  void Play(std::string_view name) {
    // The name is recorded even when there is no skeleton to play it, so that BuildModel can apply
    // it once a model exists.
    animation_ = std::string(name);
    if (auto* s = Skeleton(Root(gameObject(), "Model"))) s->state().SetAnimation(0, name, true);
  }
  void RefreshState() {
    auto* r = net::AsRecord(record_);
    auto* o = gameObject();
    if (!r || !o) return;
    const int32_t a = r->GetInt(wf::actorState, 0);
    // HasMask(4) lets the record's position through and HasMask(5) its state. A marching troop
    // ignores the position because its tween is carrying it; setting it here would make the troop
    // jump. A base stops after the position, having no marks or marches.
    const bool marching = a == aw::kMarching || a == aw::kMarchingOn;
    if (r->HasMask(4) && !marching) o->SetLocalPosition(Position(*r));
    if (IsBase(player_) || !r->HasMask(5)) return;
    if (marching) {
      Show(o, "Fighting", false);
      Show(o, "MarchOn", a == aw::kMarchingOn);
      const engine::Vector3 at = o->localPosition();
      // The path starts from where the troop is drawn, and the last argument says whether it walks
      // as an attacker or as a defender along the line.
      path_ = aw::MarchAlongLine(at.x, at.y, r->GetInt(wf::line, 0), r->GetInt64(wf::allyId, 0) == attacker_);
      next_ = 0;
      // Without points, Stop ends a tween left over from an earlier march. The OnMoveEnd below
      // then just shows the model and idles.
      if (path_.count == 0) Stop();
      OnMoveEnd();
    } else {
      Stop();
      Show(o, "Fighting", a == aw::kFighting);
      Show(o, "MarchOn", false);
      // Needed apart from the plate block at the end, which touches the model only if the plate
      // has to change. The plate of a troop that falls off screen is already hidden, so the model
      // would otherwise stay.
      if (a >= aw::kFallen) Show(o, "Model", false);
      // Only the player's own troop drives the command panels. Its state alone decides which one
      // opens, so these calls run whenever that state is refreshed.
      if (isPlayer_) {
        if (a == aw::kWaiting) Field("PanelAllyWarBattlefield.ShowJoinBar");
        if (a == aw::kChoosingLine) Field("PanelAllyWarBattlefield.ShowLinePanel");
        if (a >= aw::kFallen) Field("PanelAllyWarBattlefield.ShowRevivePanel");
      }
    }
    const bool alive = a < aw::kFallen;
    if (auto* plate = Root(o, "Plate"); plate && plate->activeSelf() != alive) {
      plate->SetActive(alive);
      Show(o, "Model", alive);
    }
  }
  static void Field(std::string_view member) {
    // Goes through the panel registry by name and does nothing while the field is not open. The
    // single argument is the panel's "on" flag.
    if (auto* field = Panel(war::PanelAllyWarBattlefield)) field->MemberCall(member, std::vector<Value>{Value(true)});
  }

  Value record_, playerRow_;
  int64_t attacker_ = 0, player_ = 0;
  bool isPlayer_ = false;
  aw::Path path_;
  size_t next_ = 0;
  std::string animation_;
};

// ---- a general of the player's troop ----

class OneAllyWarTeamIcon : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyWarTeamIcon;
  static constexpr int32_t kStars = 7;

  void OnPanelInit() { Name(gameObject(), std::string(war::OneAllyWarTeamIcon)); }
  void SetData(Value actor, Value general, int32_t slot) {
    // The actor's record is kept and not the general's, because strength and morale live in the
    // troop's lists and UpdateStrength reads them again each time. slot_ is the index into those
    // lists.
    actor_ = actor;
    slot_ = slot;
    auto* o = gameObject();
    auto* g = net::AsRecord(general);
    if (!o || !g) return;
    const int32_t id = g->GetInt(gk::partnerId, 0);
    Value diamonds = Value::MakeList();
    CallNetwork("SetQualityFrame", {Value(g->GetInt(gk::shengPin, 0)), Value::Weak(SpriteOf(o, "QualityBg")),
                                    Value::Weak(SpriteOf(o, "Frame")), diamonds, Value()});
    const int32_t stars = aw::ShownStars(g->GetInt64(gk::starValue, 0));
    for (int32_t i = 1; i <= kStars; ++i) Show(o, "Stars/Star" + std::to_string(i), stars >= i);
    if (auto* type = SpriteOf(o, "Type"))
      type->SetSpriteName("type" + std::to_string(CsvInt(table::ST_Char, std::to_string(id), "Type")));
    // The head picture's number is the general's id times 10000: id 27 asks for 270000. The
    // product fits int32_t for ids up to 214748.
    if (auto* head = Root(o, "Head"))
      CallNetwork("LoadPartnerImage",
                  {Value(id * 10000), Value::Weak(head->GetComponent<engine::ui::UITexture>()), Value(0)});
    // FillTo starts from the fill being shown, so emptying both bars first makes them grow from
    // zero on a new icon.
    for (const char* bar : {"Strength/Fill", "Morale/Fill"})
      if (auto* fill = SpriteOf(o, bar)) fill->SetFillAmount(0);
    UpdateStrength(0);
  }
  void UpdateStrength(int32_t highlight) {
    auto* o = gameObject();
    auto* r = net::AsRecord(actor_);
    // slot_ is -1 until SetData has run, and as an unsigned index that would be huge, so such an
    // icon is left alone.
    if (!o || !r || slot_ < 0) return;
    const size_t i = static_cast<size_t>(slot_);
    // A country-war actor carries its slots' values under their own names.
    const bool slots = !r->GetObject(cwf::slotValues, Value()).IsNull();
    const int64_t strength = ListAt(*r, slots ? cwf::slotValues : wf::troopStrength, i),
                  most = ListAt(*r, slots ? cwf::slotValuesFull : wf::troopMaxStrength, i);
    // A strength of 300 out of 1200 fills a quarter. Morale, below, is a percentage, so 75 becomes
    // 0.75. A maximum of 0 gives an empty bar instead of a division by zero.
    FillTo("Strength/Fill", most > 0 ? static_cast<double>(strength) / static_cast<double>(most) : 0);
    FillTo("Morale/Fill", static_cast<double>(ListAt(*r, slots ? cwf::slotPercents : wf::troopMorale, i)) / 100);
    const bool fallen = strength < 1;
    // Colours every widget of the icon, hidden ones included, so a fallen general turns black as a
    // whole. The "Fallen" mark is caught by this too and has to be set back to white afterwards.
    for (auto* w : o->GetComponentsInChildren<engine::ui::Widget>(true)) w->SetColor(fallen ? kBlack : kWhite);
    Show(o, "Fallen", fallen);
    if (fallen) Tint(o, "Fallen", kWhite);
    Show(o, "Highlight", highlight > 0);
  }
  // The bars redrawn from the record; a fallen slot's mark stands for the revival still counting down.
  void SetReviveSeconds(double) { UpdateStrength(0); }

 private:
  void FillTo(std::string_view path, double value) {
    auto* fill = Root(gameObject(), path);
    if (!fill) return;
    auto* sprite = fill->GetComponent<engine::ui::UISprite>();
    auto* tween = engine::ui::UITweener::Begin<engine::ui::TweenFill>(fill, 0.3f);
    // Starting at the fill on screen lets an update that arrives during the 0.3 seconds carry on
    // from there without a jump.
    tween->from = sprite ? sprite->fillAmount() : 0;
    tween->to = Clamp01(value);
    tween->PlayForward();
  }

  Value actor_;
  int32_t slot_ = -1;
};

// ---- a troop on the overview map ----

class OneFieldPlayerPlate : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneFieldPlayerPlate;
  void SetData(bool red, std::string name, int32_t level, bool isPlayer, int32_t appearance) {
    auto* o = gameObject();
    if (!o) return;
    if (auto* frame = SpriteOf(o, "Frame")) frame->SetSpriteName(red ? "FrameRed" : "FrameGreen");
    Literal(o, "Name", name);
    Text(o, "Level", std::to_string(level));
    if (isPlayer) o->SetLocalScale({1.3f, 1.3f, 1});
    if (auto* head = Root(o, "Head"))
      CallNetwork("LoadPartnerImage",
                  {Value(appearance), Value::Weak(head->GetComponent<engine::ui::UITexture>()), Value(0)});
  }
};

// ---- the field ----

class PanelAllyWarBattlefield : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelAllyWarBattlefield;

  void OnPanelInit() {
    auto* o = gameObject();
    // Kept before loading: a loaded picture renames its object.
    ground_ = engine::Handle<engine::GameObject>(Root(o, "Field/Bg0"));
    ground2_ = engine::Handle<engine::GameObject>(Root(o, "Field/Bg1"));
    LoadPicture(o, "Field/Center", war::AllyWarFolder, std::string(war::kFieldCenterPicture));
    LoadPicture(o, "Field/Bg0", war::AllyWarFolder, std::string(war::kFieldPicture));
    // LoadBackground puts itself in this queue again until the first ground is active, so the
    // second picture waits for as many turns as that takes.
    Later("PanelAllyWarBattlefield.LoadBackground", 0);
    ui::GlobalStore().LocalizeLabels(o, true);
    if (auto* hint = Root(o, "Command/JoinHint"))
      if (auto* arrow = boot::QoResourceManager::LoadEffect(Msg(war::MSG_ALLYWAR_JOIN_ARROW_EFFECT), hint,
                                                            engine::Vector3{-30, 30, 0}))
        arrow->SetLocalEulerAngles({0, 0, 180});
  }
  // The second half of the field's ground, once the first shows; a field closed meanwhile stops asking.
  void LoadBackground() {
    auto* first = ground_.Get();
    auto* second = ground2_.Get();
    if (!first || !second || !gameObject() || !gameObject()->activeInHierarchy()) return;
    if (!first->activeInHierarchy()) return Later("PanelAllyWarBattlefield.LoadBackground", 0);
    if (auto* texture = second->GetComponent<engine::ui::UITexture>())
      boot::QoResourceManager::LoadImage(war::AllyWarFolder, war::kFieldPicture, texture);
  }

  // Fills the field in a fixed order. The area and both alliance ids come first, since troops,
  // dots and names depend on them; then the player's own troop, since the camera and the other
  // troops refer to it; then everyone else, and last the team icons, which read the player's
  // record.
  void SetData(Value area, Value group) {
    auto* a = net::AsRecord(area);
    auto* o = gameObject();
    if (!a || !o) return;
    area_ = area;
    // ShowRanking takes the sides' names, flags and owner from this copy. The live record may
    // change when the area changes hands, and the ranking would then put troops under the wrong
    // side.
    snapshot_ = Value(a->Clone());
    auto& global = ui::GlobalStore();
    global.SetObject(war::AllyWarCurrentArea, area_);
    if (auto* d = dsb()) d->SetObject(std::string(war::AllyWarCurrentArea), area_);
    const int64_t mine = OwnAllyId();
    attackerAlly_ = a->GetInt64(wf::attackerAllyId, 0);
    // The test for an id above 0 keeps a player without an alliance from counting as the attacker
    // of an area whose attacker id is also 0.
    global.SetInt(war::AllyWarIsAttacker, mine > 0 && mine == attackerAlly_ ? 1 : 0);
    // With attacker 7 and owner 3, a member of 7 gets 3 as the enemy and anyone else gets 7. This
    // id makes dots and overview plates red.
    enemyAlly_ = global.GetInt(war::AllyWarIsAttacker, 0) == 0 ? attackerAlly_ : a->GetInt64(wf::ownerAllyId, 0);
    auto* ally = Stored(store::MyAlly);
    const std::string ownName = ally ? ally->GetString(field::Name, "") : "";
    // An area without an owner has no defending alliance to name, so its own name stands there.
    // The id is padded to two digits for the message key: 7 becomes "07" and 12 stays "12".
    if (a->GetInt64(wf::ownerAllyId, 0) < 1) {
      Literal(o, "Hud/AttackerName", ownName);
      const int32_t id = a->GetInt(wf::areaId, 0);
      Text(o, "Hud/DefenderName",
           Msg(std::string(war::MSG_ALLYWAR_AREA_) + (id >= 0 && id < 10 ? "0" : "") + std::to_string(id)));
    } else if (mine == attackerAlly_) {
      Literal(o, "Hud/AttackerName", ownName);
      Literal(o, "Hud/DefenderName", a->GetString(wf::ownerAllyName, ""));
    } else {
      Literal(o, "Hud/AttackerName", a->GetString(wf::attackerAllyName, ""));
      Literal(o, "Hud/DefenderName", ownName);
    }
    RefreshBars();
    std::vector<core::Ref<DynNetObject>> rest;
    // A copy of the list, so taking the player's record out below leaves the group that was passed
    // in unchanged.
    if (auto* g = net::AsGroup(group)) rest = g->mDatas;
    const int64_t me = OwnPlayerId();
    for (auto it = rest.begin(); it != rest.end(); ++it)
      if (*it && (*it)->GetInt64(wf::playerId, 0) == me) {
        // Set before MakeTroop: the new actor refreshes itself at once and, if it is fallen, opens
        // the revive panel, which reads its end time from playerRecord_.
        playerRecord_ = Value(*it);
        if (auto* row = MakeTroop(playerRecord_)) {
          playerRow_ = engine::Handle<ui::QoScirptBehaviour>(row);
          MakeDot(row, false);
        }
        // Taken out even if the troop could not be made, so AddActorList does not meet it again.
        // The iterator is invalid after this, hence the break.
        rest.erase(it);
        break;
      }
    AddActorList(rest);
    BuildTeamIcons(false);
    RefreshActivityMark();
  }
  void AddActors(Value group) {
    if (auto* g = net::AsGroup(group)) AddActorList(g->mDatas);
  }
  void AddActor(Value record) {
    if (auto* r = net::AsRecord(record)) AddActorList({core::Ref<DynNetObject>(r)});
  }
  void RefreshBars() {
    auto* a = net::AsRecord(area_);
    if (!a) return;
    auto ratio = [&](std::string_view value, std::string_view most) {
      const double m = static_cast<double>(a->GetInt64(most, 0));
      return m > 0 ? static_cast<double>(a->GetInt64(value, 0)) / m : 0.0;
    };
    BarTo("Hud/AttackerBar/Fill", ratio(wf::attackerStrength, wf::attackerStrengthMax));
    BarTo("Hud/DefenderBar/Fill", ratio(wf::defenderStrength, wf::defenderStrengthMax));
  }
  void BuildTeamIcons(bool update) {
    auto* grid = GridAt(gameObject(), "Hud/Team");
    if (!grid) return;
    // An update only redraws the icons that exist; it neither adds nor removes any. A change in
    // the team itself needs the full rebuild below.
    if (update) {
      for (auto* child : grid->gameObject()->children())
        if (auto* icon = child->GetComponent<ui::QoScirptBehaviour>())
          icon->MemberCall("OneAllyWarTeamIcon.UpdateStrength", std::vector<Value>{Value(0)});
      return;
    }
    ClearGrid(grid);
    auto* r = net::AsRecord(playerRecord_);
    if (!r) return;
    const auto team = Int64List(r->GetObject(wf::team, Value()));
    for (size_t slot = 0; slot < team.size() && slot < aw::kTeamMax; ++slot) {
      auto* general = team[slot] > 0 ? General(static_cast<int32_t>(team[slot])) : nullptr;
      // A skipped general leaves a gap in the slot numbers, not a shift. For a team of 12, 0 and
      // 15 the icons carry slots 0 and 2, which still match the strength and morale lists.
      if (!general) continue;
      auto* icon = ui::QoScirptBehaviour::NewInstance(war::OneAllyWarTeamIcon, grid->gameObject());
      if (!icon) continue;
      Value args[] = {playerRecord_, Value(core::Ref<DynNetObject>(general)), Value(static_cast<int32_t>(slot))};
      icon->MemberCall("SetData", args);
    }
    grid->repositionNow = true;
  }
  void RefreshActivityMark() {
    const int32_t p = DailyCounter(102), q = DailyCounter(103);
    // The mark shows while the first counter is above zero and differs from the second: 3 and 1
    // show it, 3 and 3 or 0 and 1 do not.
    const bool shown = p != q && p > 0;
    auto* mark = Root(gameObject(), "Hud/ActivityMark");
    if (!mark) return;
    mark->SetActive(shown);
    // The effect hangs on the mark's parent, so hiding the mark does not hide it. It is therefore
    // created once per showing, guarded by the handle, and destroyed when the mark goes.
    if (shown && !activityEffect_.Get()) {
      if (auto* e =
              boot::QoResourceManager::LoadEffect(war::kActivityEffect, mark->parent(), engine::Vector3{0, -13, -350}))
        activityEffect_ = engine::Handle<engine::GameObject>(e);
    } else if (!shown) {
      if (auto* e = activityEffect_.Get()) engine::Destroy(e);
      activityEffect_ = {};
    }
  }

  void OnPanelTick(float dt) {
    // Once the battle is over, ticks do nothing. Follow would otherwise put the field back under
    // the camera each frame and fight the closing tween.
    if (!live_) return;
    accumulator_ += dt;
    const aw::Point offset = CameraOffset();
    if (accumulator_ > kStepSeconds) Step(offset);
    Follow(offset);
  }

  void ShowJoinBar(bool on) {
    auto* o = gameObject();
    for (const char* path : {"Command", "Command/Join", "Command/JoinHint"}) Show(o, path, on);
    if (on) {
      Show(o, "Command/Fallen", false);
      Show(o, "Command/Lines", false);
    }
  }
  void ShowLinePanel(bool on) {
    Show(gameObject(), "Command", on);
    Show(gameObject(), "Command/Lines", on);
  }
  void ShowRevivePanel(bool on) {
    Show(gameObject(), "Command", on);
    Show(gameObject(), "Command/Fallen", on);
    if (!on) return;
    ResetReviveTime();
    // Step takes the accumulator as the time elapsed, so this runs a step right away and sets the
    // label and button without a half-second wait. It also takes one second off: 30 seconds left
    // first show as 29.
    accumulator_ = 1;
    Step(CameraOffset());
  }
  void OnJoined() {
    BuildTeamIcons(false);
    Show(gameObject(), "Command/JoinHint", false);
    Show(gameObject(), "Command/Join", false);
    ShowRevivePanel(false);
    // ShowRevivePanel(false) has just switched off the shared "Command" parent as well, so it has
    // to be shown again before its lines can be seen.
    Show(gameObject(), "Command", true);
    Show(gameObject(), "Command/Lines", true);
    // If the player picks nothing in this time, Step asks for a random line. The label is written
    // here at once, as Step would first do so half a second later.
    lineCountdown_ = aw::kLineChoiceSeconds;
    ShowLineSeconds(static_cast<int64_t>(aw::kLineChoiceSeconds));
  }
  void HideCommandPanels() {
    ShowLinePanel(false);
    ShowRevivePanel(false);
  }
  void ResetReviveTime() {
    auto* r = net::AsRecord(playerRecord_);
    if (!r) return;
    const int64_t end = r->GetInt64(wf::State, 0);
    // The second argument is the end minus the time left, which gives the present on the end's own
    // clock: an end of 1000 with 30 left gives 970.
    revive_ = aw::ReviveSeconds(end, static_cast<double>(end - r->GetTimeLeft(wf::State, 0)));
  }
  void ChooseLine(int32_t line) {
    // Stops the countdown so that Step does not send a random line after the player's choice.
    lineCountdown_ = 0;
    CallNetwork("RequestAllyWarLine", {Value(AreaId()), Value(line)});
  }
  void ChooseLine1() { ChooseLine(1); }
  void ChooseLine2() { ChooseLine(2); }
  void ChooseLine3() { ChooseLine(3); }
  void Revive() { CallNetwork("RequestAllyWarReborn", {Value(AreaId())}); }
  void OpenFormation() {
    auto& global = ui::GlobalStore();
    global.SetInt(store::BattleLaunchMode, 1);
    global.SetInt(store::BattleLaunchKind, aw::kBattleType);
    global.SetObject(war::AllyWarBattleArea, area_);
    OpenMain(panel::PanelFormation, -1700);
  }
  // Opened again while open, it remakes its plates rather than stacking a second set.
  void OpenOverview() {
    auto* o = gameObject();
    DropPlates();
    // Shown before the plates are made because Follow, at the end, skips the plates while the
    // overview is inactive. They are created at y = 1000, and that last call moves them onto their
    // troops. Troops that join afterwards get no plate until the overview is opened again.
    Show(o, "Overview", true);
    LoadPicture(o, "Overview/Map", war::AllyWarFolder, std::string(war::kFieldPicture));
    auto* layer = Root(o, "Overview/Plates");
    for (auto& [id, row] : troops_) {
      auto* troop = row.Get();
      auto* r = troop ? net::AsRecord(troop->GetObject(std::string(war::ActorRecord), Value())) : nullptr;
      if (!r || IsBase(id) || !layer) continue;
      auto* plate = ui::QoScirptBehaviour::NewInstance(war::OneFieldPlayerPlate, layer, engine::Vector3{0, 1000, 0});
      if (!plate) continue;
      Value args[] = {Value(r->GetInt64(wf::allyId, 0) == enemyAlly_), Value(r->GetString(wf::name, "")),
                      Value(r->GetInt(wf::level, 0)), Value(id == OwnPlayerId()), Value(r->GetInt(wf::appearance, 0))};
      plate->MemberCall("SetData", args);
      plates_.push_back({engine::Handle<engine::GameObject>(plate->gameObject()),
                         engine::Handle<engine::GameObject>(troop->gameObject())});
    }
    Follow(CameraOffset());
  }
  void CloseOverview() {
    Show(gameObject(), "Overview", false);
    DropPlates();
  }
  void DropPlates() {
    for (auto& plate : plates_)
      if (auto* p = plate.marker.Get()) engine::Destroy(p);
    plates_.clear();
  }
  void ClosePopups() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(war::PanelRanking)) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PanelRanking, true);
      if (auto* city = Panel(panel::MainCityPanel)) city->MemberCall("ReturnToMainScreen");
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarInfo, false);
    CloseOverview();
    for (std::string_view key : {std::string_view("PanelChat"), std::string_view("PanelPlayerDetail")})
      if (Panel(key)) ui::QoScirptBehaviour::CloseHotUpdatePanel(key, false);
  }

  void OnBattleEnd(bool win, int32_t endType) {
    // Cleared first, because the rest depends on it: ticks stop moving the field, AddActorList
    // drops late updates that could start new marches, and CameraOffset answers with endOffset_.
    live_ = false;
    won_ = win;
    endType_ = endType;
    if (auto* d = dsb()) {
      d->SetInt(std::string(war::BattleWon), win ? 1 : 0);
      d->SetInt(std::string(war::BattleEndType), endType);
    }
    endOffset_ = aw::EndOffset(win, ScreenEdgeOffset());
    auto* o = gameObject();
    if (auto* root = Root(o, "Field")) {
      // The field glides for one second from where it stands to the end offset. Its finish
      // callback, OnForceMoveEnd, carries on the closing sequence.
      auto* tween = engine::ui::TweenPosition::Begin(root, 1.0f, V(endOffset_));
      tween->from = root->localPosition();
      tween->SetEnabled(true);
      tween->ClearOnFinished();
      if (auto* d = dsb()) tween->AddOnFinished(engine::Handle<engine::Component>(d), "OnForceMoveEnd");
    }
    for (const char* path : {"Command", "Command/Lines", "Command/Join", "Command/Fallen", "Command/JoinHint", "Hud"})
      Show(o, path, false);
    Show(o, "Panning", true);
    CloseOverview();
    ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarInfo, false);
    for (std::string_view key : {panel::PanelFormation, war::PanelRanking})
      if (Panel(key)) ui::QoScirptBehaviour::CloseHotUpdatePanel(key, false);
    if (auto* city = Panel(panel::MainCityPanel)) city->MemberCall("ReturnToMainScreen");
    StopAll();
  }
  void OnForceMoveEnd() {
    // The effect, the delayed result and the final stop must happen once, so a second call is
    // ignored.
    if (ended_) return;
    for (int64_t base : {aw::kAttackerBase, aw::kDefenderBase})
      if (auto it = troops_.find(base); it != troops_.end())
        if (auto* row = it->second.Get()) row->gameObject()->SetActive(false);
    if (auto* layer = Root(gameObject(), "Field/Troops")) {
      const std::string effect = Msg(won_ ? war::MSG_ALLYWAR_WIN_EFFECT : war::MSG_ALLYWAR_LOSE_EFFECT);
      // The layer lies under the field, which now rests at endOffset_, so the opposite offset puts
      // the effect at the screen's centre: a field moved by 400 holds it at -400.
      boot::QoResourceManager::LoadEffect(effect, layer, engine::Vector3{-endOffset_.x, -endOffset_.y, -10});
    }
    // The result waits four seconds after a win and two after a loss, leaving the effect time on
    // screen.
    Later("PanelAllyWarBattlefield.ShowEndResult", won_ ? 4.0f : 2.0f);
    ended_ = true;
    if (auto* d = dsb()) d->SetInt(std::string(war::BattleEnded), 1);
    StopAll();
  }
  void ShowEndResult() {
    ShowRanking();
    Show(gameObject(), "Panning", false);
    ui::GlobalStore().SetInt(war::AllyWarEndStage, 2);
    if (endType_ == 2) app::QoMain::ShowMessageBox(Msg(war::MSG_ALLYWAR_END_1));
    if (endType_ == 1) app::QoMain::ShowMessageBox(Msg(war::MSG_ALLYWAR_END_2));
  }
  // The players' troops by score, the earlier joiner first on a tie; each row carries its side's name and flag.
  void ShowRanking() {
    auto* snap = net::AsRecord(snapshot_);
    if (!snap) return;
    std::vector<std::pair<std::string, DynNetObject*>> ranked;
    for (auto& [id, row] : troops_) {
      auto* troop = row.Get();
      auto* r = troop ? net::AsRecord(troop->GetObject(std::string(war::ActorRecord), Value())) : nullptr;
      // Leaves out the bases, and any other id beyond the players' range.
      if (!r || id > aw::kLastPlayerId) continue;
      std::string key = aw::RankingKey(r->GetInt64(wf::score, 0), r->GetInt64(wf::joinSerial, 0));
      r->SetString(war::SortName, key);
      ranked.emplace_back(std::move(key), r);
    }
    // Keys are compared as text, highest first, so RankingKey has to give keys whose text order
    // matches the numbers; as plain text "9" would beat "10". Equal keys keep the map's order, the
    // lower player id first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    auto all = core::MakeRef<net::DynNetGroup>(), own = core::MakeRef<net::DynNetGroup>();
    int32_t myRank = 0;
    const int64_t me = OwnPlayerId();
    const int64_t owner = snap->GetInt64(wf::ownerAllyId, 0);
    // Both sides fight on the player's server.
    auto* ally = Stored(store::MyAlly);
    const int32_t server = ally ? ally->GetInt(field::serverId, 0) : 0;
    for (size_t i = 0; i < ranked.size(); ++i) {
      const DynNetObject& r = *ranked[i].second;
      const bool holder = r.GetInt64(wf::allyId, 0) == owner;
      // Each row is a new record, so the ranking panel's extra names, side and flag are not
      // written onto the live troop records.
      auto row = core::MakeRef<DynNetObject>();
      row->SetObject(wf::playerId, Value(r.GetInt64(wf::playerId, 0)));
      row->SetObject(wf::allyId, Value(r.GetInt64(wf::allyId, 0)));
      row->SetString(wf::name, r.GetString(wf::name, ""));
      row->SetObject(wf::score, Value(r.GetInt64(wf::score, 0)));
      // The ranking panel's own names for the player and the figure it ranks by.
      row->SetString(social::ranking::playerName, r.GetString(wf::name, ""));
      row->SetObject(social::ranking::rankValue, Value(r.GetInt64(wf::score, 0)));
      row->SetInt(social::ranking::serverNo, server);
      row->SetObject(wf::rankFigureA, Value(r.GetInt64(wf::rankFigureA, 0)));
      row->SetObject(wf::rankFigureB, Value(r.GetInt64(wf::rankFigureB, 0)));
      row->SetString(war::allyName, snap->GetString(holder ? wf::ownerAllyName : wf::attackerAllyName, ""));
      row->SetInt(war::flagId, snap->GetInt(holder ? wf::ownerFlagId : wf::attackerFlagId, 0));
      row->SetInt(war::flagStyle, snap->GetInt(holder ? wf::ownerFlagStyle : wf::attackerFlagStyle, 0));
      all->mDatas.push_back(row);
      if (r.GetInt64(wf::playerId, 0) == me) {
        own->mDatas.push_back(row);
        // Ranks count from 1. A player without a troop here keeps rank 0 and an empty own group.
        myRank = static_cast<int32_t>(i) + 1;
      }
    }
    const int32_t count = static_cast<int32_t>(all->mDatas.size());
    auto* ranking = Panel(war::PanelRanking);
    if (!ranking) ranking = OpenMain(war::PanelRanking, -1700);
    if (!ranking) return;
    Value args[] = {Value(1),     Value(myRank), Value(war::kRankingType), Value(own), Value(all), Value(1),
                    Value(count), Value(count)};
    ranking->MemberCall("PanelRanking.FillRanking", args);
  }

  void Close() {
    // Until the end sequence has run, closing only asks. The confirm box calls ConfirmLeave by
    // name, which sends the request to leave; this method does not close the panel in that case.
    if (!ended_) {
      if (auto* d = dsb())
        app::QoMain::ShowConfirmBoxForScript("PanelAllyWarBattlefield.ConfirmLeave",
                                             Msg(war::MSG_ALLYWAR_LEAVE_CONFIRM), d);
      return;
    }
    if (Panel(panel::PanelAllyMain)) OpenMain(panel::PanelAllyMain, -200);
    if (Panel(war::PanelAllyWarHome)) OpenMain(war::PanelAllyWarHome, -650);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PanelAllyWarBattlefield, false);
    if (won_ && ui::GlobalStore().GetInt(war::AllyWarIsAttacker, 0) > 0) {
      const std::string name = ui::GlobalStore().GetCsvString(war::ST_AllyWar, std::to_string(AreaId()), "name");
      app::QoMain::ShowMessageBox("", protocol::FormatMsg(Msg(war::MSG_ALLYWAR_CONQUERED), std::vector{name}),
                                  Msg(war::MSG_ALLYWAR_TO_SHOP), core::Callable([](std::span<const Value>) {
                                    // Looked up when the button is pressed, with nothing captured,
                                    // because the battlefield panel is closed by the time this
                                    // message is answered.
                                    if (auto* home = Panel(war::PanelAllyWarHome))
                                      home->MemberCall("PanelAllyWarHome.OpenWarShop");
                                    return Value();
                                  }));
    }
  }
  void ConfirmLeave() { CallNetwork("RequestAllyWarLeaveArea", {Value(AreaId())}); }
  void OnPanelRemove() {
    CallNetwork("CheckUnloadUnusedAssets", {Value(0)});
    if (Panel(war::PanelAllyWarHome)) {
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(war::PanelRanking)) {
        ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PanelRanking, false);
        if (auto* city = Panel(panel::MainCityPanel))
          city->MemberCall("ForgetPanel", std::vector<Value>{Value(std::string(war::PanelRanking))});
      }
      if (auto* city = Panel(panel::MainCityPanel))
        city->MemberCall("SetData", std::vector<Value>{Value(std::string(war::PanelAllyWarHome))});
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel(war::PopupAllyWarInfo, false);
  }
  void ShowHelp() { OpenPopup(war::PanelAllyWarHelp, 100); }
  void ShowRules() {
    if (auto* help = OpenPopup(war::PopupHelpText, 100)) help->MemberCall("SetData", std::vector<Value>{Value(11)});
  }
  void OpenChat() { OpenMain("PanelChat", -1800); }
  // Every enabled position tween under the field layer, hidden ones too, by one update.
  void TickTweens() {
    if (auto* layer = Root(gameObject(), "Field/Troops"))
      for (auto* tween : layer->GetComponentsInChildren<engine::ui::TweenPosition>(true))
        if (tween->enabled()) tween->Update();
  }

  // What tests read.
  int32_t troopCount() const { return static_cast<int32_t>(troops_.size()); }
  int32_t stepCount() const { return steps_; }
  int32_t dotCount() const { return static_cast<int32_t>(dots_.size()); }
  bool live() const { return live_; }
  double lineCountdown() const { return lineCountdown_; }
  double reviveCountdown() const { return revive_; }
  Value cameraOffset() const {
    const aw::Point p = CameraOffset();
    Value v = Value::MakeList();
    v.AsList().push_back(Value(static_cast<double>(p.x)));
    v.AsList().push_back(Value(static_cast<double>(p.y)));
    return v;
  }

 private:
  // Ties a dot or an overview plate to its troop through handles. Either object may vanish on its
  // own, and Follow then skips the pair.
  struct Follower {
    engine::Handle<engine::GameObject> marker, troop;
  };

  int32_t AreaId() const {
    auto* a = net::AsRecord(area_);
    return a ? a->GetInt(wf::areaId, 0) : 0;
  }
  aw::Point CameraOffset() const {
    // After the end this is the target of the closing glide, not the field's place during it.
    // Without a player's troop the offset is zero, which shows the field at its origin.
    if (!live_) return endOffset_;
    auto* row = playerRow_.Get();
    if (!row || !row->gameObject()) return {};
    const engine::Vector3 at = row->gameObject()->localPosition();
    return aw::CameraOffset(at.x, at.y, ScreenEdgeOffset());
  }
  // The countdowns write their labels only when the whole number changes, formatting into buffers the field keeps:
  // the half-second step allocates nothing.
  void ShowLineSeconds(int64_t seconds) {
    if (seconds == lineShown_) return;
    lineShown_ = seconds;
    protocol::FormatCountdownInto(lineText_, ui::GlobalStore().GetMsgView(war::MSG_ALLYWAR_LINE_COUNTDOWN), seconds,
                                  protocol::CountdownForm::kSeconds);
    SetLabel("Command/Lines/Countdown", lineText_);
  }
  void ShowReviveSeconds(int64_t seconds, int64_t figure) {
    if (seconds != reviveShown_) {
      reviveShown_ = seconds;
      protocol::FormatCountdownInto(reviveText_, ui::GlobalStore().GetMsgView(war::MSG_ALLYWAR_REVIVE_COUNTDOWN),
                                    seconds, protocol::CountdownForm::kSeconds);
      SetLabel("Command/Fallen/ReviveCountdown/Seconds", reviveText_);
    }
    // The figure is compared on its own because it can change while the rounded seconds stay the
    // same, and each label is rewritten only for its own change.
    if (figure != reviveFigureShown_) {
      reviveFigureShown_ = figure;
      // The longest int64_t takes 20 characters with its sign, so 24 always suffice and the error
      // code needs no check. to_chars writes no terminator, hence the explicit length.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, figure).ptr;
      SetLabel("Command/Fallen/ReviveCountdown/Figure", std::string_view(digits, static_cast<size_t>(end - digits)));
    }
  }
  void SetLabel(std::string_view path, std::string_view text) {
    if (auto* at = Root(gameObject(), path))
      if (auto* label = at->GetComponent<engine::ui::UILabel>()) label->SetText(text);
  }
  void BarTo(std::string_view path, double value) {
    auto* bar = Root(gameObject(), path);
    if (!bar) return;
    auto* sprite = bar->GetComponent<engine::ui::UISprite>();
    auto* tween = engine::ui::UITweener::Begin<engine::ui::TweenFill>(bar, 0.3f);
    // Starts from the fill on screen, so a new strength arriving during the animation continues
    // smoothly.
    tween->from = sprite ? sprite->fillAmount() : 0;
    tween->to = Clamp01(value);
    tween->PlayForward();
  }
  ui::QoScirptBehaviour* MakeTroop(const Value& record) {
    auto* r = net::AsRecord(record);
    auto* layer = Root(gameObject(), "Field/Troops");
    if (!r || !layer) return nullptr;
    auto* row = ui::QoScirptBehaviour::NewInstance(war::OneAllyWarActor, layer);
    if (!row) return nullptr;
    Value args[] = {record, Value(attackerAlly_)};
    // The actor builds its model and applies its state in this call, before it is entered in
    // troops_. A Step triggered from there, as by the revive panel, does not yet see it.
    row->MemberCall("SetData", args);
    troops_[r->GetInt64(wf::playerId, 0)] = engine::Handle<ui::QoScirptBehaviour>(row);
    return row;
  }
  void MakeDot(ui::QoScirptBehaviour* troop, bool red) {
    auto* layer = Root(gameObject(), "Hud/Minimap/Dots");
    if (!layer) return;
    // Created at y = 500 and moved onto its troop by the next Follow.
    auto* dot = ui::QoScirptBehaviour::NewInstance("OneStateDot", layer, engine::Vector3{0, 500, 0});
    if (!dot) return;
    dot->MemberCall("SetData", std::vector<Value>{Value(red)});
    dots_.push_back({engine::Handle<engine::GameObject>(dot->gameObject()),
                     engine::Handle<engine::GameObject>(troop->gameObject())});
  }
  void AddActorList(const std::vector<core::Ref<DynNetObject>>& records) {
    // A finished field takes no more updates, so the stopped troops stay still and no new ones
    // appear.
    if (!live_) return;
    const int32_t area = AreaId();
    const aw::Point offset = CameraOffset();
    for (const auto& record : records) {
      if (!record) continue;
      if (record->GetInt(wf::areaId, 0) != area) {
        core::Logger::LogWarning("PanelAllyWarBattlefield: a troop of area " +
                                 std::to_string(record->GetInt(wf::areaId, 0)) + " on the field of area " +
                                 std::to_string(area) + "; the rest of the update is left out");
        return;
      }
      const int64_t id = record->GetInt64(wf::playerId, 0);
      // A known troop is only told to refresh, without being given the record, as it already holds
      // the one that changed. No second actor, dot or map entry is made for the same id.
      if (auto it = troops_.find(id); it != troops_.end()) {
        if (auto* row = it->second.Get()) row->MemberCall("Refresh");
      } else if (auto* row = MakeTroop(Value(record))) {
        row->MemberCall("OneAllyWarActor.SetPlayerActor",
                        std::vector<Value>{playerRow_.Get() ? Value::Weak(playerRow_.Get()) : Value()});
        Value args[] = {Value(static_cast<double>(offset.x)), Value(static_cast<double>(offset.y))};
        row->MemberCall("OneAllyWarActor.ApplyCameraOffset", args);
        if (!IsBase(id)) MakeDot(row, record->GetInt64(wf::allyId, 0) == enemyAlly_);
      }
      // Compares the record itself rather than an id. Mask 6 on the player's record leads to the
      // icons being redrawn in place.
      if (record.get() == net::AsRecord(playerRecord_) && record->HasMask(6)) BuildTeamIcons(true);
    }
  }
  // The half-second step: plates culled, the countdowns and the chat badge.
  void Step(aw::Point offset) {
    ++steps_;
    // The whole gathered time is used, so a long frame of 1.2 seconds takes 1.2 from both
    // countdowns and they stay in line with real time.
    const double elapsed = accumulator_;
    for (auto& [id, row] : troops_)
      if (auto* troop = NativeOf<OneAllyWarActor>(row.Get())) troop->ApplyCameraOffset(offset.x, offset.y);
    auto* o = gameObject();
    if (lineCountdown_ > 0) {
      lineCountdown_ -= elapsed;
      if (lineCountdown_ > 0) {
        // Rounded to the nearest second: 4.6 shows as 5, and 0.4 shows as 0 slightly before the
        // line is drawn.
        ShowLineSeconds(std::lround(lineCountdown_));
      } else {
        // Setting exactly 0 closes this branch, so the random line is requested once. The bound of
        // kLineCount + 1 is there so that the last line can be drawn too.
        lineCountdown_ = 0;
        ShowLineSeconds(0);
        CallNetwork("RequestAllyWarLine",
                    {Value(AreaId()), Value(static_cast<int32_t>(app::Global::RandomRange(1, aw::kLineCount + 1)))});
      }
    }
    if (revive_ > 0) {
      revive_ -= elapsed;
      if (revive_ > 0) {
        ShowReviveSeconds(std::lround(revive_), aw::ReviveFigure(revive_));
        Show(o, "Command/Fallen/ReviveCountdown", true);
        Show(o, "Command/Fallen/ReviveButton", false);
      } else {
        revive_ = 0;
        // The old figure is passed back so that only the seconds label is rewritten; the button
        // replaces the whole countdown right after.
        ShowReviveSeconds(0, reviveFigureShown_);
        Show(o, "Command/Fallen/ReviveCountdown", false);
        Show(o, "Command/Fallen/ReviveButton", true);
      }
    }
    accumulator_ = 0;
    auto& global = ui::GlobalStore();
    const int64_t unread = global.GetInt(social::kUnreadPrivateCount, 0) + global.GetInt(social::kUnreadAllyCount, 0);
    // unreadShown_ starts at 0, so with nothing unread the badge is never touched and has to be
    // hidden in the layout to begin with.
    if (unread != unreadShown_) {
      unreadShown_ = unread;
      Text(o, "ChatBadge/Count", aw::BadgeText(unread, 10));
      Show(o, "ChatBadge", unread > 0);
    }
  }
  // Every tick: the field under the camera, the dots and plates on their troops (positions copied, nothing looked up).
  void Follow(aw::Point offset) {
    // The camera does not move; the field is shifted under it instead. Troop positions stay in
    // field coordinates, which is why dots and plates can use them directly, only scaled.
    if (auto* root = Root(gameObject(), "Field")) root->SetLocalPosition(V(offset));
    for (auto& f : dots_) {
      auto* dot = f.marker.Get();
      auto* troop = f.troop.Get();
      if (!dot || !troop) continue;
      const engine::Vector3 at = troop->localPosition();
      dot->SetLocalPosition({kMinimapScale * at.x, kMinimapScale * at.y, 0});
    }
    if (plates_.empty()) return;
    auto* overview = Root(gameObject(), "Overview");
    if (!overview || !overview->activeSelf()) return;
    for (auto& f : plates_) {
      auto* plate = f.marker.Get();
      auto* troop = f.troop.Get();
      if (!plate || !troop) continue;
      const engine::Vector3 at = troop->localPosition();
      plate->SetLocalPosition({kOverviewScale * at.x, kOverviewScale * at.y, 0});
    }
  }
  void StopAll() {
    for (auto& [id, row] : troops_)
      if (auto* troop = row.Get()) troop->MemberCall("Stop");
  }
  void Later(std::string_view member, float delay) {
    // The member is found by its registered name when the delay ends, so the string has to match
    // an entry in RegisterAllianceBattlefieldPanels.
    if (auto* d = dsb()) d->MemberCallDelayed(member, {}, delay);
  }

  Value area_, snapshot_, playerRecord_;
  engine::Handle<ui::QoScirptBehaviour> playerRow_;
  // Keyed by player id, bases included. The handles do not keep the rows alive, so each use tests
  // Get for null.
  std::map<int64_t, engine::Handle<ui::QoScirptBehaviour>> troops_;
  std::vector<Follower> dots_, plates_;
  engine::Handle<engine::GameObject> activityEffect_, ground_, ground2_;
  int64_t attackerAlly_ = 0, enemyAlly_ = 0, unreadShown_ = 0;
  // live_ drops when the battle ends and ended_ rises when the closing glide is over. In between,
  // the field is frozen but Close still asks for confirmation.
  bool live_ = true, won_ = false, ended_ = false;
  int32_t endType_ = 0;
  aw::Point endOffset_{};
  double accumulator_ = 0, lineCountdown_ = 0, revive_ = 0;
  int32_t steps_ = 0;
  // What the countdown labels show (-1: not written yet) and the buffers their texts are formatted into.
  int64_t lineShown_ = -1, reviveShown_ = -1, reviveFigureShown_ = -1;
  std::string lineText_, reviveText_;
};

// The names given here are how scripts, tweens, delayed calls and other panels reach these
// methods. Some carry the class name as a prefix and some do not, and callers use exactly these
// forms, so renaming one means changing each string that calls it.
void RegisterAllianceBattlefieldPanels() {
  using engine::binding::ClassBinding;
  using F = PanelAllyWarBattlefield;
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelTick", &F::OnPanelTick)
      .Method("OnPanelRemove", &F::OnPanelRemove)
      .Method("SetData", &F::SetData)
      .Method("Close", &F::Close)
      .Method("ShowHelp", &F::ShowHelp)
      .Method("OnForceMoveEnd", &F::OnForceMoveEnd)
      .Method("PanelAllyWarBattlefield.LoadBackground", &F::LoadBackground)
      .Method("PanelAllyWarBattlefield.AddActors", &F::AddActors)
      .Method("PanelAllyWarBattlefield.AddActor", &F::AddActor)
      .Method("PanelAllyWarBattlefield.RefreshBars", &F::RefreshBars)
      .Method("PanelAllyWarBattlefield.BuildTeamIcons", &F::BuildTeamIcons)
      .Method("PanelAllyWarBattlefield.RefreshActivityMark", &F::RefreshActivityMark)
      .Method("PanelAllyWarBattlefield.OnJoined", &F::OnJoined)
      .Method("PanelAllyWarBattlefield.HideCommandPanels", &F::HideCommandPanels)
      .Method("PanelAllyWarBattlefield.ResetReviveTime", &F::ResetReviveTime)
      .Method("PanelAllyWarBattlefield.OnBattleEnd", &F::OnBattleEnd)
      .Method("PanelAllyWarBattlefield.ShowEndResult", &F::ShowEndResult)
      .Method("PanelAllyWarBattlefield.ShowRanking", &F::ShowRanking)
      .Method("PanelAllyWarBattlefield.ShowJoinBar", &F::ShowJoinBar)
      .Method("PanelAllyWarBattlefield.ShowLinePanel", &F::ShowLinePanel)
      .Method("PanelAllyWarBattlefield.ShowRevivePanel", &F::ShowRevivePanel)
      .Method("PanelAllyWarBattlefield.ChooseLine1", &F::ChooseLine1)
      .Method("PanelAllyWarBattlefield.ChooseLine2", &F::ChooseLine2)
      .Method("PanelAllyWarBattlefield.ChooseLine3", &F::ChooseLine3)
      .Method("PanelAllyWarBattlefield.Revive", &F::Revive)
      .Method("PanelAllyWarBattlefield.OpenFormation", &F::OpenFormation)
      .Method("PanelAllyWarBattlefield.OpenOverview", &F::OpenOverview)
      .Method("PanelAllyWarBattlefield.CloseOverview", &F::CloseOverview)
      .Method("PanelAllyWarBattlefield.ClosePopups", &F::ClosePopups)
      .Method("PanelAllyWarBattlefield.TickTweens", &F::TickTweens)
      .Method("PanelAllyWarBattlefield.ConfirmLeave", &F::ConfirmLeave)
      .Method("PanelAllyWarBattlefield.ShowRules", &F::ShowRules)
      .Method("PanelAllyWarBattlefield.OpenChat", &F::OpenChat)
      .Method("troopCount", &F::troopCount)
      .Method("stepCount", &F::stepCount)
      .Method("dotCount", &F::dotCount)
      .Method("live", &F::live)
      .Method("lineCountdown", &F::lineCountdown)
      .Method("reviveCountdown", &F::reviveCountdown)
      .Method("cameraOffset", &F::cameraOffset);
  using A = OneAllyWarActor;
  // "OnMoveEnd" is called by the march's own tween and "Refresh" and "Stop" by the field, so a
  // march would halt after one leg without the first.
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("SetData", &A::SetData)
      .Method("Refresh", &A::Refresh)
      .Method("Stop", &A::Stop)
      .Method("OnMoveEnd", &A::OnMoveEnd)
      .Method("OneAllyWarActor.SetPlayerActor", &A::SetPlayerActor)
      .Method("OneAllyWarActor.ApplyCameraOffset", &A::ApplyCameraOffset)
      .Method("record", &A::record)
      .Method("pathLength", &A::pathLength)
      .Method("waypoint", &A::waypoint)
      .Method("animation", &A::animation);
  using T = OneAllyWarTeamIcon;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("SetData", &T::SetData)
      .Method("OneAllyWarTeamIcon.UpdateStrength", &T::UpdateStrength)
      .Method("OneAllyWarTeamIcon.SetReviveSeconds", &T::SetReviveSeconds);
  using P = OneFieldPlayerPlate;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName))).Method("SetData", &P::SetData);
}

}  // namespace game::alliance
