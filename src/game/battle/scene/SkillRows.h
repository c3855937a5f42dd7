// The ST_Skill columns the scene's playback reads, parsed once per call from the loaded tables; a missing row
// reads as zeros and empty lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::battle::scene {

struct SkillRow {
  int64_t id = 0;
  int64_t type = 0, aniType = 0, place = 0, effectAtkType = 0, isZoomIn = 0;
  float attackRange = 0, effectAtkShowTime = 0, skillEffectTime = 0, soundAtkTime = 0, flySpeed = 0, flyWidth = 0;
  bool firstHurtShowHp = false;
  std::string effectAtk, effectAtkSpark, effectAtkFoot, soundAtk, soundHurt;
  std::vector<float> showHurtTime, screenShake;
  std::vector<std::string> effectHurt;
  std::vector<int64_t> effectHurtAni;
};

SkillRow ReadSkillRow(int64_t skillId);

}  // namespace game::battle::scene
