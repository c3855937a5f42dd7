// Target choice: the facing enemy and the seventeen target ranges with their ranked picks.
#include <algorithm>

#include "game/battle/BattleEngine.h"

namespace game::battle {
namespace {

// A map sorted by int key; a taken key moves on by `step` until free.
class RankedPicks {
 public:
  // Keys are wide so that stepping never saturates, whatever the data.
  using Key = __int128;
  // On a tie the later actor steps aside: with a step of 1 it ranks behind the earlier one, with
  // -1 in front of it. Two actors at 500000 with step 1 take 500000 and 500001.
  void Insert(Key key, int step, Actor* actor) {
    while (Contains(key)) key += step;
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const std::pair<Key, Actor*>& e, Key k) { return e.first < k; });
    entries_.insert(at, {key, actor});
  }
  // At least one is taken whenever the map is not empty, even for a wanted count of 0.
  void TakeInto(std::vector<Actor*>& targets, int64_t wanted) const {
    for (const auto& entry : entries_) {
      targets.push_back(entry.second);
      // The test counts the whole list, so targets already in it on entry use up part of `wanted`.
      if (static_cast<int64_t>(targets.size()) >= wanted) break;
    }
  }

 private:
  bool Contains(Key key) const {
    for (const auto& e : entries_) {
      if (e.first == key) return true;
    }
    return false;
  }
  std::vector<std::pair<Key, Actor*>> entries_;
};

bool Alive(const Actor* a) {
  return a && a->hp > 0;
}

}  // namespace

// Walks the column's order of preference and returns the first living actor found. Only last
// digits are compared, so 13 and 23 are the same column. Nobody alive, or a column outside 1 to 6,
// logs an error and gives null.
Actor* BattleEngine::FindTargetByPosition(int64_t position, const Side& side) {
  const int64_t column = position % 10;
  if (column >= 1 && column <= 6) {
    for (int64_t slot : targetOrderTable[static_cast<size_t>(column)]) {
      for (Actor* actor : side) {
        if (Alive(actor) && actor->position % 10 == slot) return actor;
      }
    }
  }
  std::string text = "FindTarget:not find " + std::to_string(position);
  for (Actor* actor : side) {
    if (actor) text += " " + std::to_string(actor->position);
  }
  Error(text);
  return nullptr;
}

void BattleEngine::SelectTargets(std::vector<Actor*>& targets, Side& casterSide, Side& opposingSide, int64_t position,
                                 int64_t skillId, bool allyMode) {
  const SkillRow& skill = tables_.Skill(skillId);
  const int64_t t = skill.TargetType;
  const int64_t r = skill.TargetRange;
  const int64_t n = skill.TargetRangeCount;
  const int64_t slot = position % 10 - 1;
  Actor* caster = slot >= 0 && slot < 6 ? casterSide[static_cast<size_t>(slot)] : nullptr;
  Actor* facing = FindTargetByPosition(position, opposingSide);

  if (r == 1) {
    // Ally mode takes the first living ally other than the caster; with none left, the choice
    // falls through to the caster or the facing enemy below.
    if (allyMode) {
      for (Actor* actor : casterSide) {
        if (actor && actor != caster && actor->hp > 0) {
          targets.push_back(actor);
          return;
        }
      }
    }
    Actor* one = t == 1 ? caster : facing;
    if (one) targets.push_back(one);
    return;
  }
  const bool own = t == 1 || allyMode;
  Side& pool = own ? casterSide : opposingSide;
  Actor* reference = own ? caster : facing;

  auto row = [&](int64_t lowColumn) {
    std::vector<Actor*> picked;
    for (Actor* actor : pool) {
      const int64_t column = actor ? actor->position % 10 : 0;
      if (Alive(actor) && column >= lowColumn && column <= lowColumn + 2) picked.push_back(actor);
    }
    return picked;
  };
  switch (r) {
    case 2:
    case 3: {
      std::vector<Actor*> picked = row(r == 2 ? 1 : 4);
      // An empty row of three hands the skill over to the other row.
      if (picked.empty()) picked = row(r == 2 ? 4 : 1);
      targets.insert(targets.end(), picked.begin(), picked.end());
      return;
    }
    case 4: {
      if (!reference) return;
      // Columns 1 and 4, 2 and 5, 3 and 6 share a remainder: position 15 gives 5, then 2, and so
      // matches columns 2 and 5.
      const int64_t column = reference->position % 10 % 3;
      for (Actor* actor : pool) {
        if (Alive(actor) && actor->position % 10 % 3 == column) targets.push_back(actor);
      }
      return;
    }
    case 5:
      for (Actor* actor : pool) {
        if (Alive(actor)) targets.push_back(actor);
      }
      return;
    default:
      break;
  }
  if (r < 6 || r > 17) return;
  RankedPicks picks;
  int64_t wanted = n;
  for (Actor* actor : pool) {
    if (!Alive(actor)) continue;
    if (r <= 8) {
      // The smallest share of hp ranks first: 250 of 1000 hp gives key 250000.
      picks.Insert(Trunc(F(actor->hp) / F(actor->maxHp) * 1000000.0f), 1, actor);
    } else if (r <= 11) {
      picks.Insert(RandomRange(1, 1000000000), 1, actor);
    } else if (r <= 13) {
      const int64_t value = r == 12 ? actor->attribute[2] : actor->attribute[4];
      // The lowest value ranks first. The factor of 100 leaves room for ties to step up without
      // passing the next value.
      picks.Insert(static_cast<RankedPicks::Key>(value) * 100, 1, actor);
    } else {
      int64_t value = 0;
      switch (r) {
        case 14:
          value = actor->attribute[2];
          break;
        case 15:
          value = actor->extraAttribute;
          break;
        case 16:
          value = actor->attribute[1];
          break;
        default:
          value = actor->attribute[3];
          break;
      }
      // Subtracting puts the highest value first: 51 gives 99999490 and 50 gives 99999500. Ties
      // step down, and the gap of ten keeps up to ten equal values in front of the next lower one.
      picks.Insert(RankedPicks::Key{100000001} - static_cast<RankedPicks::Key>(value) * 10 - 1, -1, actor);
    }
  }
  if (r <= 8) {
    // These ranges carry their count in their number, 6 to 8 and 9 to 11 each meaning one to
    // three; 12 to 17 use the row's TargetRangeCount.
    wanted = r - 5;
  } else if (r <= 11) {
    wanted = r - 8;
  }
  picks.TakeInto(targets, wanted);
}

}  // namespace game::battle
