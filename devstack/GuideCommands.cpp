// The game server's guide reports (4014, 4020, 4021).
#include "devstack/GuideCommands.h"

#include "devstack/CommandHelpers.h"
#include "devstack/Holdings.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GuideRules.h"

namespace devstack {

namespace {

namespace acc = game::rules::account;
namespace guide = game::rules::guide;

// 4014 {"Step"}: the guide line the player resumes at.
core::Status GuideLine(CommandContext& c) {
  const int32_t line = c.Int("Step");
  if (line < 0) return c.Error(kRetBadGuideLine), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  SetInt(h.account(), acc::guideStep, line);
  h.AccountChanged();
  return h.Commit();
}

// 4020 {"dengJiZhiYinStep"}: level guide `line` is done; the mark moves to the next one (70 after the last).
core::Status LevelGuideDone(CommandContext& c) {
  const auto mark = guide::NextLevelGuideMark(c.Int("dengJiZhiYinStep"));
  if (!mark) return c.Error(kRetBadGuideLine), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Nested(h.account(), acc::values).Set(guide::kLevelGuideMarkEntry, core::Value(*mark));
  h.AccountChanged();
  return h.Commit();
}

// 4021 {"dengJiZhiYinZhiXianStep"}: a branch guide ran; its bit is set.
core::Status BranchGuideDone(CommandContext& c) {
  const int32_t bit = c.Int("dengJiZhiYinZhiXianStep");
  if (bit != guide::kAllianceBranchBit && bit != guide::kGeneralsBranchBit)
    return c.Error(kRetBadGuideBit), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  const int32_t bits = NestedInt(h.account(), acc::values, guide::kBranchGuideBitsEntry);
  Nested(h.account(), acc::values).Set(guide::kBranchGuideBitsEntry, core::Value(bits | bit));
  h.AccountChanged();
  return h.Commit();
}

}  // namespace

void RegisterGuideCommands(CommandTable& table) {
  table.Register(4014, GuideLine);
  table.Register(4020, LevelGuideDone);
  table.Register(4021, BranchGuideDone);
}

}  // namespace devstack
