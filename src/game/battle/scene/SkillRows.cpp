// ST_Skill rows for the playback, read from the application's loaded tables.
#include "game/battle/scene/SkillRows.h"

#include "app/Global.h"
#include "game/battle/BattleKeys.h"
#include "ui/PanelInstance.h"

namespace game::battle::scene {

// Builds one SkillRow by looking up each column of the skill's row, keyed by the id as text. The
// readers fall back to 0, 0.0 or an empty list, so a bad cell leaves a default instead of failing
// the row. An id of 0 or below returns the defaults before the store is touched. A positive id is
// copied in before any lookup, so a nonzero id doesn't prove that the table has the row.
SkillRow ReadSkillRow(int64_t skillId) {
  SkillRow row;
  if (skillId <= 0) return row;
  const app::Global& g = ui::GlobalStore();
  const std::string key = std::to_string(skillId);
  const char* t = keys::kSkillTable;
  row.id = skillId;
  auto i = [&](const char* c) { return static_cast<int64_t>(g.GetCsvInt(t, key, c).value_or(0)); };
  auto f = [&](const char* c) { return g.GetCsvFloat(t, key, c).value_or(0.0f); };
  auto s = [&](const char* c) { return g.GetCsvString(t, key, c); };
  row.type = i("Type");
  row.aniType = i("AniType");
  row.place = i("place");
  row.effectAtkType = i("EffectAtkType");
  row.isZoomIn = i("isZoomIn");
  row.attackRange = f("attckRange");
  row.effectAtkShowTime = f("EffectAtk_ShowTime");
  row.skillEffectTime = f("SkillEffectTime");
  row.soundAtkTime = f("SoundAtkTime");
  row.flySpeed = f("FlySpeed");
  row.flyWidth = f("FlyWidth");
  row.firstHurtShowHp = i("FirstHurtShowHp") > 0;
  row.effectAtk = s("EffectAtk");
  row.effectAtkSpark = s("EffectAtkSpark");
  row.effectAtkFoot = s("EffectAtkFoot");
  row.soundAtk = s("SoundAtk");
  row.soundHurt = s("SoundHurt");
  row.showHurtTime = g.GetCsvFloatList(t, key, "ShowHurtTime").value_or(std::vector<float>{});
  row.screenShake = g.GetCsvFloatList(t, key, "Screen_Shake").value_or(std::vector<float>{});
  for (std::string& e : g.GetCsvStringList(t, key, "EffectHurt")) {
    // Empty and "0" entries are dropped, so later ones move up: "a", "0", "b" becomes "a", "b".
    // The effectHurtAni numbers keep their zeros.
    if (!e.empty() && e != "0") row.effectHurt.push_back(std::move(e));
  }
  for (int32_t v : g.GetCsvIntList(t, key, "EffectHurtAni").value_or(std::vector<int32_t>{}))
    row.effectHurtAni.push_back(v);
  return row;
}

}  // namespace game::battle::scene
