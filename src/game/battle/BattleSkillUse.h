// The working values of one skill use, shared by the files that resolve it.
#pragma once

#include "game/battle/BattleEngine.h"

namespace game::battle {

struct BattleEngine::Use {
  Side* casterSide = nullptr;
  Side* opposingSide = nullptr;
  Actor* user = nullptr;
  int64_t position = 0, skillId = 0, level = 0;
  bool rageFlag = false, extraAction = false;
  const SkillRow* skill = nullptr;
  int64_t type = 0, form = 0;
  bool ticking = false;
  std::array<int64_t, 10> eff{};  // effective offence attributes 1, 3, 5, 8, 9
  int64_t healBonus = 0;
  float t = 0;  // display time of the use
  float P = 0, K = 0, H = 0, S = 0;
  int64_t F = 0, L = 0;
  bool lifeSteal = false;
  int64_t hitCount = 0, targetBuffChance = 0;
  bool coinFlip = false, antiRevive = false, ran304 = false;
  bool showTimeTaken = false;
  float showTime = 0;
  bool revived = false, countered = false, result = false;
  float rageSum = 0;
  DisplayRecord* main = nullptr;
  std::vector<Actor*> targets;

  float ShowTime(BattleEngine& engine) {
    if (!showTimeTaken) {
      showTime = engine.GetSkillShowTime(skillId);
      showTimeTaken = true;
    }
    return showTime;
  }
};

}  // namespace game::battle
