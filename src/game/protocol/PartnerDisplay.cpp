// Model names, general counters and the hunt and server-opening senders.
#include "game/protocol/PartnerDisplay.h"

#include <algorithm>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "engine/GameObject.h"
#include "engine/ui/Template.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/RealTimeAnimation.h"

namespace game::protocol {
namespace {

// Works out which model file shows a general, spawns it, counts generals that reach a threshold,
// and registers these along with a set of request senders. A name starts from the "modle" column
// of ST_Char and is rewritten by look, skin, relic or grade; the candidates are then tried in
// order until one loads. The naming and counting functions take their tables and maps as
// arguments, and the registered operations fetch these from Global. Spawning ends by calling
// AttachPartnerBoneEffectsScaled by name, so that operation has to be registered on the same
// ProcessNetwork.
constexpr std::string_view kCharTable = "ST_Char";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text. Replacing ".P" with "_a.P" puts a new ".P" in, and
  // searching again from the same place would never end.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

template <typename F>
void ForEachRecord(const core::Value& map, F visit) {
  if (!map.IsMap()) return;
  // Values that aren't DynNetObject records are passed over, so they don't add to any counter.
  for (const auto& [key, value] : map.AsMap())
    if (auto* record = value.template ObjectAs<net::DynNetObject>()) visit(*record);
}

// Called for relic 1 and up. Level 1 has a suffix of its own, and the later steps share the bounds
// of RelicTier: level 5 gives "_sq2.P_relex", tier 2 there.
std::string RelicSuffix(int32_t relic) {
  if (relic == 1) return "_sq.P_relex";
  if (relic <= 4) return "_sq1.P_relex";
  if (relic <= 6) return "_sq2.P_relex";
  if (relic <= 8) return "_sq3.P_relex";
  if (relic <= 10) return "_sq4.P_relex";
  return "_sq5.P_relex";
}

// Uses the same grade ranges as LightTier, so a model and its light change at the same grades;
// grade 7 gives 4 in both. A change to one range belongs in the other too.
std::string GradeSuffix(int32_t grade) {
  if (grade == 0) return "_1.P_relex";
  if (grade >= 1 && grade <= 2) return "_2.P_relex";
  if (grade >= 3 && grade <= 5) return "_3.P_relex";
  if (grade >= 6 && grade <= 9) return "_4.P_relex";
  if (grade == 10) return "_5.P_relex";
  if (grade == 11) return "_6.P_relex";
  if (grade >= 12 && grade <= 14) return "_7.P_relex";
  return "_8.P_relex";
}

}  // namespace

CharColumns CharColumnsFromGlobal() {
  CharColumns columns;
  columns.text = [](int32_t id, std::string_view column) {
    return app::QoMain::gGlobal().GetCsvString(kCharTable, std::to_string(id), column);
  };
  columns.number = [](int32_t id, std::string_view column) {
    return app::QoMain::gGlobal().GetCsvInt(kCharTable, std::to_string(id), column).value_or(0);
  };
  return columns;
}

// The look is replaced first, because the skin letter goes in between "_1" and ".P" and would hide
// the "_1.P" searched for. From "mob_5_1.P", look 1 gives "mob_5_2.P" and skin 2 then gives
// "mob_5_2_b.P".
std::string GetModelName(const CharColumns& table, int32_t id, int32_t look, int32_t skin) {
  std::string name = table.text(id, "modle");
  if (look > 0) ReplaceAll(name, "_1.P", "_" + std::to_string(look + 1) + ".P");
  if (skin >= 1 && skin <= 3) ReplaceAll(name, ".P", std::string("_") + static_cast<char>('a' + skin - 1) + ".P");
  return name;
}

// A filled testModle wins over everything else. With a weaponType below 1 the plain name is used;
// otherwise the skin outranks the relic and the relic outranks the grade, and a skin above 3 keeps
// the base name. The base is built with skin 0, as the skin letter comes in through the suffix.
// "mob_5_1.P" with look 0, skin 0 and relic 5 becomes "mob_5_1_sq2.P_relex".
std::string GetModelNameForWeapon(const CharColumns& table, int32_t id, int32_t grade, int32_t relic, int32_t look,
                                  int32_t skin) {
  if (std::string test = table.text(id, "testModle"); !test.empty()) return test;
  if (table.number(id, "weaponType") < 1) return GetModelName(table, id, look, skin);
  std::string base = GetModelName(table, id, look, 0);
  std::string suffix;
  if (skin >= 1 && skin <= 3)
    suffix = std::string("_") + static_cast<char>('a' + skin - 1) + ".P_relex";
  else if (skin >= 1)
    return base;
  else if (relic >= 1)
    suffix = RelicSuffix(relic);
  else
    suffix = GradeSuffix(grade);
  // The old ".P" has to go before the suffix is added, since the suffix holds a ".P" of its own.
  ReplaceAll(base, ".P", "");
  return base + suffix;
}

// Without a testModle and with weaponType, look and skin at 0, the first two names are equal, so
// one is dropped and the default follows directly. The default isn't empty, so the list never is.
std::vector<std::string> PartnerModelCandidates(const CharColumns& table, int32_t id, int32_t grade, int32_t relic,
                                                int32_t look, int32_t skin) {
  std::vector<std::string> names;
  for (std::string name : {GetModelNameForWeapon(table, id, grade, relic, look, skin), table.text(id, "modle"),
                           std::string(kDefaultPartnerModel)})
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  return names;
}

engine::GameObject* SpawnPartnerModel(ProcessNetwork& pn, engine::GameObject* parent, int32_t id, int32_t grade,
                                      int32_t relic, int32_t look, int32_t skin, const ModelPlacement& at) {
  boot::TemplatePtr prefab;
  for (const std::string& name : PartnerModelCandidates(CharColumnsFromGlobal(), id, grade, relic, look, skin))
    if (!prefab && !name.empty()) prefab = boot::QoResourceManager::LoadActor(name);  // misses logged by the loader
  if (!prefab) return nullptr;
  engine::GameObject* model =
      engine::GameObject::Instantiate(prefab->prototype(), engine::Vector3{0, 0, -5}, {0, 0, 0});
  if (!model) return nullptr;
  // The parent comes first, so that the local position and scale are set within it and replace the
  // spawn position.
  model->SetParent(parent);
  model->SetLocalPosition({at.x, at.y, at.z});
  model->SetLocalScale({at.scaleX, at.scaleY, at.scaleZ});
  model->AddComponent<ui::ParticleSystemScale>();
  core::Value skeleton;
  // Without a renderer on the model itself the value stays empty, and the effects are requested
  // without a skeleton.
  if (auto* renderer = model->GetComponent<boot::SkeletonRenderer>()) skeleton = core::Value::Weak(renderer);
  pn.Call("AttachPartnerBoneEffectsScaled", {core::Value::Weak(model), core::Value(id), core::Value(grade),
                                             core::Value(relic), skeleton, core::Value(skin), core::Value(false)});
  return model;
}

// starValue is divided by 10000 as whole numbers, so 39999 counts as 3 and reaches n = 3 but not
// 4. A record without the field counts as 0.
int32_t CountPartnersByStar(const core::Value& map, int32_t n) {
  int32_t count = 0;
  ForEachRecord(map, [&](const net::DynNetObject& r) { count += r.GetInt("starValue", 0) / 10000 >= n ? 1 : 0; });
  return count;
}

bool HasPartnersByStar(const core::Value& map, int32_t n, int32_t m) {
  return CountPartnersByStar(map, n) >= m;
}

int32_t CountPartnersByPromotion(const core::Value& map, int32_t n) {
  int32_t count = 0;
  ForEachRecord(map, [&](const net::DynNetObject& r) { count += r.GetInt("shengPin", 0) >= n ? 1 : 0; });
  return count;
}

// Counts generals, not pieces: one with grades 3, 5 and 5 adds 1 for n = 5. The return after the
// first match leaves only the visitor, and the next record follows.
int32_t CountPartnersByEquipGrade(const core::Value& map, int32_t n) {
  int32_t count = 0;
  ForEachRecord(map, [&](const net::DynNetObject& r) {
    const core::Value grades = r.GetObject("equipsShengPins", core::Value());
    if (!grades.IsList()) return;
    for (const auto& grade : grades.AsList()) {
      // An unreadable grade takes the lowest int, so it doesn't reach any ordinary threshold.
      if (grade.ToInt32().value_or(INT32_MIN) >= n) {
        ++count;
        return;
      }
    }
  });
  return count;
}

int32_t GetDefeatedAllianceBoss(const core::Value& allyRecord, int32_t n,
                                const std::function<int32_t(const core::Value&, int32_t)>& stateValue) {
  auto* record = allyRecord.ObjectAs<net::DynNetObject>();
  if (!record) return 0;
  const core::Value states = record->GetObject("bossStates", core::Value());
  if (!states.IsList() || states.AsList().size() == 0) return 0;
  // A number outside the list is no defeated boss (it would read as state 0, "defeated").
  if (n < 1 || static_cast<size_t>(n) > states.AsList().size()) return 0;
  return stateValue(states, n) < 1 ? n : 0;
}

void RegisterPartnerDisplay(ProcessNetwork& pn) {
  // Read anew on each call, so the counters see the generals as Global holds them at that moment.
  auto partners = [] { return app::QoMain::gGlobal().GetObject(store::PartnerMap, core::Value()); };
  pn.RegisterOperation("GetModelName", [](int32_t id, int32_t look, int32_t skin) {
    return GetModelName(CharColumnsFromGlobal(), id, look, skin);
  });
  pn.RegisterOperation("GetModelNameForWeapon",
                       [](int32_t id, int32_t grade, int32_t relic, int32_t look, int32_t skin) {
                         return GetModelNameForWeapon(CharColumnsFromGlobal(), id, grade, relic, look, skin);
                       });
  ProcessNetwork* network = &pn;
  // The parent is an object or a component of it; the placement's position and scale may be left out.
  // Also answers as SpawnGeneralModel, the name the generals' panels were first given, and ShowGeneralModel with
  // its member name, as the content calls it.
  for (const char* name : {"SpawnPartnerModel", "SpawnGeneralModel", "ShowGeneralModel", "_e1jj"})
    pn.RegisterOperation(
          name,
          [network](engine::GameObject* parent, int32_t id, int32_t grade, int32_t relic, int32_t look, int32_t skin,
                    float x, float y, float z, float scaleX, float scaleY, float scaleZ) -> core::Value {
            ModelPlacement at{x, y, z, scaleX, scaleY, scaleZ};
            engine::GameObject* model = SpawnPartnerModel(*network, parent, id, grade, relic, look, skin, at);
            return model ? core::Value::Weak(model) : core::Value();
          })
        .defaults = {core::Value(0.0f), core::Value(0.0f), core::Value(0.0f),
                     core::Value(1.0f), core::Value(1.0f), core::Value(1.0f)};
  pn.RegisterOperation("CountPartnersByStar",
                       [partners](int32_t star) { return CountPartnersByStar(partners(), star); });
  pn.RegisterOperation("HasPartnersByStar",
                       [partners](int32_t star, int32_t count) { return HasPartnersByStar(partners(), star, count); });
  pn.RegisterOperation("CountPartnersByPromotion",
                       [partners](int32_t grade) { return CountPartnersByPromotion(partners(), grade); });
  pn.RegisterOperation("CountPartnersByEquipGrade",
                       [partners](int32_t grade) { return CountPartnersByEquipGrade(partners(), grade); });
  ProcessNetwork* self = &pn;
  pn.RegisterOperation("GetDefeatedAllianceBoss", [self](int32_t n) {
    const core::Value ally = app::QoMain::gGlobal().GetObject(store::AllyRecord, core::Value());
    return GetDefeatedAllianceBoss(ally, n, [self](const core::Value& states, int32_t boss) {
      return self->Call("GetAllyBossStateValue", {states, core::Value(boss)}).ToInt32().value_or(0);
    });
  });
  // Each sender by its name and, where the content calls it by one, its member name.
  struct Sender {
    const char* name;
    const char* member;
    int32_t func;
    std::vector<const char*> members;
  };
  const Sender senders[] = {
      {"SendHuntRankPageRequest", "_w_iZ", 3414, {"startPage"}},
      {"SendHuntRewardClaim", "_ZONQ", 3412, {"battleId"}},
      {"SendHuntAction", "_Jwcp", 3417, {}},
      {"SendGloryThroneRequest", nullptr, 4023, {}},
      {"SendServerOpenRewardClaim", nullptr, 4025, {"id", "kaifuType"}},
      {"SendDiamondRebateClaim", nullptr, 4026, {}},
      {"SendOpeningRankRequest", nullptr, 4028, {"kaifuType"}},
  };
  for (const Sender& sender : senders) {
    // sender is captured by value because the array ends with this function while the operation
    // lives on. members.size() is also the argument count registered below, which is what keeps
    // a[i] in range.
    auto send = [self, sender](std::vector<int32_t> a) {
      ProcessNetwork::Payload payload;
      for (size_t i = 0; i < sender.members.size(); ++i) payload.emplace_back(sender.members[i], core::Value(a[i]));
      // SendServerOpenRewardClaim with 7 and 2 sends 4025 with id 7 and kaifuType 2; a sender
      // without members, such as SendHuntAction, takes the empty form.
      self->SendCommand(payload.empty() ? self->MakeFuncJsonEmpty(sender.func)
                                        : self->MakeFuncJson(sender.func, payload));
    };
    pn.RegisterUniformOperation<int32_t>(sender.name, sender.members.size(), send);
    if (sender.member) pn.RegisterUniformOperation<int32_t>(sender.member, sender.members.size(), send);
  }
}

}  // namespace game::protocol
