// BattleField set-up: a server fight's start message, the defender's mirror, combination skills and effects to
// warm up, the start of a fight with its skip rules, and the side HP bars.
#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/battle/scene/StoryDialoguePanel.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

// Column 0 returns the default rule, column 2 makes the offer conditional, and other values offer
// the skip outright. The countdown is worked out only for an offered skip. Its branches are tried
// in order and the first match wins, so the privileges above the stage rule override it.
SkipRule DecideSkip(const SkipInputs& in, int64_t skipLevelGate) {
  SkipRule rule;
  if (in.skipColumn == 0) return rule;
  if (in.skipColumn == 2) {
    // Progress counts only outside a tutorial. With progress 10012, battle 10010 is offered and
    // battle 10015 needs the second test below. Under column 2 a tutorial fails both tests, so it
    // gets no skip.
    rule.offered = in.progress >= in.battleId && !in.tutorial;
    // This test can only add an offer, never withdraw one. With the restriction off, every
    // non-tutorial battle passes. With it on, map type 1 needs a stage fight and normal time left,
    // while map type 2 needs elite time left whatever the kind.
    if (!in.tutorial && (!in.restricted || (in.mapType == 1 && in.kind == kStageKind && in.normalTimeLeft > 0) ||
                         (in.mapType == 2 && in.eliteTimeLeft > 0))) {
      rule.offered = true;
    }
    if (!rule.offered) return rule;
  } else {
    rule.offered = true;
  }
  if ((in.level >= skipLevelGate && in.kind == 3) || (in.vip > 4 && in.kind == 2)) {
    // The battle id range 35000 to 35999 is tested without regard to kind, so it must stay ahead
    // of the stage branch to take effect there.
    rule.countdown = 0;
  } else if (in.kind == 8 || (in.vip > 18 && in.battleId >= 35000 && in.battleId <= 35999)) {
    rule.countdown = 0;
  } else if (in.kind == kStageKind) {
    // Here t is only a yes or no: above zero means no wait, otherwise the player waits skipTime.
    // Unrestricted, vip 3 with a skipCount of 0 gives t = 0 and the full wait, while vip 5 gives t
    // = 1 and none.
    int64_t t = 0;
    if (!in.restricted) {
      t = in.vip > 4 ? 1 : in.skipCount;
    } else {
      // Elite time decides when normal time has run out or the battle id is above 19999. For
      // battle 10005 with normal time left t is 1; for battle 20005 t is the elite time, so normal
      // time alone does not remove the wait.
      t = (in.normalTimeLeft < 1 || in.battleId > 19999) ? in.eliteTimeLeft : 1;
    }
    rule.countdown = t <= 0 ? static_cast<float>(in.skipTime) : 0.0f;
  } else {
    rule.countdown = static_cast<float>(in.skipTime);
  }
  return rule;
}

// Looks in the global store first and falls back to the battlefield panel's own store. Returns
// null when neither holds a record, so callers must check the result.
const net::DynNetObject* BattleField::AllyWarArea() const {
  const Value stored = ui::GlobalStore().GetObject(protocol::store::AllyWarCurrentArea, Value());
  if (const net::DynNetObject* area = net::AsRecord(stored)) return area;
  // The battlefield keeps the area in its own store: it is taken back from there.
  auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(origin::kAllyWarBattlefield);
  if (!field) return nullptr;
  const Value kept = field->GetObject(std::string(protocol::store::AllyWarCurrentArea));
  if (!net::AsRecord(kept)) return nullptr;
  // The recovered area is written back so that later calls find it at the first lookup. The
  // pointer returned is taken from the global store's entry, not from the local value.
  ui::GlobalStore().SetObject(protocol::store::AllyWarCurrentArea, kept);
  return net::AsRecord(ui::GlobalStore().GetObject(protocol::store::AllyWarCurrentArea, Value()));
}

// A missing account and an expired privilege both give 0, so callers can test for time left
// without handling negative numbers.
int64_t BattleField::AccountTimeLeft(std::string_view key) const {
  const net::DynNetObject* account = protocol::StoredAccount();
  return account ? std::max<int64_t>(0, account->GetTimeLeft(key, 0)) : 0;
}

// Shifts the wanted bit down to the lowest place and masks off the rest. Without the global record
// the answer is false, which means unrestricted.
bool BattleField::SkipRestricted() {
  const net::DynNetObject* switches =
      net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
  return switches && ((switches->GetInt(store::kSwitchBits, 0) >> store::kSkipRestrictionBit) & 1) != 0;
}

// Map type 3 is settled first, by vip and kind alone, and ignores the restriction. Otherwise the
// marker needs a restricted stage fight and disappears only when time left and flag are both at
// least 1: 3600 seconds left with a flag of 0 still shows it.
bool SkipMarkerShown(const SkipMarkerInputs& in) {
  if (in.curMapType == 3) return in.vip < 19 && in.kind != 2;
  if (!in.restricted) return false;
  if (in.kind != kStageKind) return false;
  return !(in.timeLeft >= 1 && in.skipFlag >= 1);
}

// Depends on mBattleType_, so that field has to be set before the call. The two sides of the ally
// and duel comparisons have different defaults, 0 and -1, so two missing values do not count as a
// match.
bool BattleField::IsViewerDefender() {
  switch (mBattleType_) {
    case 12:
      // The west camp defends a country war.
      return AccountInt(rules::account::campSide, 0) == 1;
    case 5: {
      // The holder of the area defends it.
      const net::DynNetObject* area = AllyWarArea();
      return area && AccountInt(rules::account::allyId, 0) == area->GetInt("ownerAllyId", -1);
    }
    case 0:
      return AccountInt(rules::account::UID, 0) == GlobalInt(store::kPvpDesUid, -1);
    default:
      return false;
  }
}

// Unpacks the message into fields, prepares the warm-up lists from all waves, then starts the
// fight with the first wave. A message that is not a table is rejected before any field changes.
void BattleField::SetupServerBattle(const Value& message) {
  if (!message.IsMap()) {
    core::Logger::LogError("BattleField.SetupServerBattle: the start message is not a table");
    return;
  }
  const auto& m = message.AsMap();
  auto text = [&](const char* key) {
    const Value* v = m.Get(key);
    return v && v->IsString() ? v->AsString() : std::string();
  };
  // A missing or unconvertible number becomes 0, so the flags read with it below count as off and
  // an absent battleType is kind 0.
  auto integer = [&](const char* key) {
    const Value* v = m.Get(key);
    return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
  };
  leftName_ = text("nameL");
  rightName_ = text("nameR");
  leftHeadIcon_ = integer("headIconL");
  rightHeadIcon_ = integer("headIconR");
  leftLevel_ = integer("lvL");
  rightLevel_ = integer("lvR");
  mBattleType_ = integer("battleType");
  if (mBattleType_ == 7 || mBattleType_ == 8) {
    ShowObject(widget::kLeaveButton, false);
    ShowObject(widget::kAutoCheckbox, false);
    ShowObject(widget::kSpeedButton, false);
    ShowObject(widget::kSkipButton, true);
  }
  // Worked out once and used for both sides, so they are always mirrored together. SetupPveBattle
  // and BeginBattle regroup these records with false, because a second mirroring must not be
  // applied on top of this one.
  const bool mirror = IsViewerDefender();
  std::vector<Value> left = GroupRecords(m.Get("leftActors") ? *m.Get("leftActors") : Value(), mirror);
  Value waves = Value::MakeList();
  // Each right group needs its own key in the table, so there can't be more groups than entries.
  // The clamp bounds the loop: a count of 500 in a message of 20 entries runs 20 times, and a
  // negative count runs none.
  int64_t count = std::clamp<int64_t>(integer("rightActorCount"), 0, static_cast<int64_t>(m.size()));
  for (int64_t i = 0; i < count; ++i) {
    // An absent group still goes through as a wave of its own, which keeps the list index equal to
    // the number in the key.
    const Value* group = m.Get("rightActors" + std::to_string(i));
    Value list = Value::MakeList();
    for (Value& record : GroupRecords(group ? *group : Value(), mirror)) list.AsList().push_back(record);
    waves.AsList().push_back(list);
  }
  Value own = Value::MakeList();
  for (Value& record : left) own.AsList().push_back(record);
  // Gets every wave, whereas BeginBattle below gets only the first. This is where the actors of
  // later waves are recorded.
  SetupPveBattle(own, waves);
  isMaster_ = integer("master") > 0;
  SetGlobalInt(store::kPvpSrcUid, integer("srcUID"));
  SetGlobalInt(store::kPvpDesUid, integer("desUID"));
  speedLevel_ = integer("speedUp");
  SetSpeedUp();
  ShowSpeed();
  // With no right group the error is logged and the fight still begins, against an empty list.
  Value first = waves.AsList().empty() ? Value::MakeList() : waves.AsList()[0];
  if (waves.AsList().empty()) core::Logger::LogError("BattleField.SetupServerBattle: no right group");
  BeginBattle(own, first, integer("auto") > 0, integer("battleId"), integer("maxWave"), mBattleType_,
              integer("leftSpeed"), integer("rightSpeed"));
}

// For each fighter, looks for every partner its table row asks for within the same group. Either
// output may be null: SetupPveBattle wants only the skills, BeginBattle only the partners by
// position. Results are added to what is already there, so the caller clears the containers.
void BattleField::ComboPartnersOf(const std::vector<Value>& group, std::map<int64_t, std::vector<Value>>* out,
                                  std::vector<int64_t>* activeCombos) const {
  auto generalOf = [](const Value& r) { return RecordInt(r, keys::kCharId); };
  for (const Value& fighter : group) {
    const std::string general = std::to_string(generalOf(fighter));
    std::vector<int32_t> entries =
        ui::GlobalStore().GetCsvIntList(keys::kCharTable, general, "partnersHeTi").value_or(std::vector<int32_t>{});
    if (entries.empty()) continue;
    std::vector<Value> found;
    for (int32_t e : entries) {
      auto first = [&](int64_t id) -> const Value* {
        for (const Value& r : group) {
          if (generalOf(r) == id) return &r;
        }
        return nullptr;
      };
      // An entry of 10000 or more packs two alternative generals, and the first one present is
      // used. For 10231045 that is 1023 (10231045 / 10000), and 1045 (the remainder) is tried only
      // if 1023 is not in the group.
      const Value* partner = e < 10000 ? first(e) : first(e / 10000);
      if (!partner && e >= 10000) partner = first(e % 10000);
      if (partner) found.push_back(*partner);
    }
    // A combination needs all its partners. Two entries with one match leave found.size() at 1
    // against 2, and the fighter is skipped.
    if (found.empty() || found.size() != entries.size()) continue;
    if (out) (*out)[RecordInt(fighter, keys::kPosition)] = found;
    if (activeCombos) {
      std::vector<int32_t> skills =
          ui::GlobalStore().GetCsvIntList(keys::kCharTable, general, "skills").value_or(std::vector<int32_t>{});
      // The second skill in the row is the combination skill. SetupPveBattle relies on the same
      // index when it filters skills.
      if (skills.size() > 1) activeCombos->push_back(skills[1]);
    }
  }
}

// Builds the list of actors for later waves and the effects to warm up. It starts from a fixed set
// of effects and adds those of the skills the groups can use, so calling it again replaces the
// earlier lists.
void BattleField::SetupPveBattle(const Value& ownGroup, const Value& waveGroups) {
  laterWaveActors_.clear();
  preloadEffects_ = {"UIEffect_BiShaUsed", "UIEffect_RpMax", "bisha.P",     "HETIJI-fd-eff",
                     "bisha-eff",          "bisha_action",   "Battle-win.P"};
  activeComboSkills_.clear();
  std::vector<std::vector<Value>> groups{GroupRecords(ownGroup, false)};
  if (waveGroups.IsList()) {
    for (const Value& wave : waveGroups.AsList()) groups.push_back(GroupRecords(wave, false));
  }
  // Must finish for every group before skills are collected, since the filter below asks whether a
  // combination skill is active in any of them.
  for (const auto& group : groups) ComboPartnersOf(group, nullptr, &activeComboSkills_);
  // Index 0 is the own group and index 1 the first wave, so later waves start at 2. With three
  // waves, groups 2 and 3 are stored.
  for (size_t i = 2; i < groups.size(); ++i) {
    for (const Value& r : groups[i]) laterWaveActors_.push_back(r);
  }
  // The skills whose effects the fight can show, each remembering the first general it came from.
  std::vector<std::pair<int64_t, int64_t>> collected;
  for (const auto& group : groups) {
    for (const Value& fighter : group) {
      const int64_t general = RecordInt(fighter, keys::kCharId);
      std::vector<int32_t> skills = ui::GlobalStore()
                                        .GetCsvIntList(keys::kCharTable, std::to_string(general), "skills")
                                        .value_or(std::vector<int32_t>{});
      // The loop below reads indexes 0 to 3, so a general with fewer than four skills contributes
      // none.
      if (skills.size() < 4) continue;
      for (size_t k = 0; k < 4; ++k) {
        const int64_t skill = skills[k];
        // A skill shared by several generals is kept once, with the first general. That general
        // later picks the combination effect's row.
        if (std::any_of(collected.begin(), collected.end(), [&](const auto& c) { return c.first == skill; })) continue;
        // Index 1 is the combination skill, which is worth warming up only if some fighter has all
        // its partners present.
        if (k == 1 &&
            std::find(activeComboSkills_.begin(), activeComboSkills_.end(), skill) == activeComboSkills_.end())
          continue;
        collected.emplace_back(skill, general);
      }
    }
  }
  // Table cells may be empty or "0" for no effect. Both are dropped, as are names already listed,
  // and the order of first appearance is kept.
  auto add = [this](const std::string& effect) {
    if (!effect.empty() && effect != "0" &&
        std::find(preloadEffects_.begin(), preloadEffects_.end(), effect) == preloadEffects_.end())
      preloadEffects_.push_back(effect);
  };
  for (const auto& [skill, general] : collected) {
    const std::string row = std::to_string(skill);
    add(ui::GlobalStore().GetCsvString(keys::kSkillTable, row, "EffectAtk"));
    for (const std::string& e : ui::GlobalStore().GetCsvStringList(keys::kSkillTable, row, "EffectHurt")) add(e);
    if (std::find(activeComboSkills_.begin(), activeComboSkills_.end(), skill) != activeComboSkills_.end()) {
      // This row is keyed by general, unlike the two lookups above, which are keyed by skill. That
      // is why each collected skill carries its general.
      add(ui::GlobalStore().GetCsvString(keys::kHeTiJiTable, std::to_string(general), "effect"));
    }
  }
}

// Resets the per-fight state, works out the opening line and skip rules, then rebuilds totals,
// positions and roster from the two groups before loading starts. The order matters: later parts
// read fields set earlier, and the final kind check on the buttons overrides the skip rule.
void BattleField::BeginBattle(const Value& left, const Value& right, bool autoBattle, int64_t battleId, int64_t maxWave,
                              int64_t kind, int64_t leftSpeed, int64_t rightSpeed) {
  core::Logger::LogWarning("BattleField::BeginBattle start");
  mBattleType_ = kind;
  ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kChat, false);
  if (kind == 12 || kind == 5) {
    ShowChatStrip({0, 110, 0});
  } else {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kChatStrip, false);
  }
  for (std::string_view screen : {templates::kLoading, templates::kLoadingPvp}) {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(screen)) {
      // Only a loading screen that is currently shown is told the kind, and the pointer is checked
      // separately because the lookup may return null.
      if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(screen))
        panel->MemberCall(member::kSetBattleType, std::vector<Value>{Value(kind)});
    }
  }
  SetGlobalInt(store::kCurBattleType, kind);
  battleId_ = battleId;
  curWave_ = 1;
  maxWave_ = maxWave;
  leftGroup_ = GroupRecords(left, false);
  rightGroup_ = GroupRecords(right, false);
  curTurn_ = 1;
  SetBattleClock(0);
  maxTurn_ = getIntBattleCSV("maxTurn");
  loadStep_ = 0;
  waitedSeconds_ = 0;
  scenePhase_ = 0;
  // Positions and roster are emptied here and refilled further down, so no fighter of a previous
  // fight survives into this one.
  actorsByPos_.clear();
  recordsByPos_.clear();
  roster_.Clear();
  playOpeningLine_ = false;
  skipToEnd_ = false;
  forwardRecordId_.reset();
  victoryShown_ = defeatShown_ = victoryStarted_ = guideAtContinue_ = false;
  victoryWait_ = 0;
  idleTime_ = 0;
  SetGlobalInt(store::kCurBattleId, battleId_);
  SlideHud(HudSlide::kReset);
  openingLineId_ = getIntBattleCSV("saystart");
  closingLineId_ = getIntBattleCSV("sayend");
  const bool tutorial = GlobalInt(store::kGuideActive, 0) > 0;
  if (openingLineId_ > 0) {
    // A stored 0, also the default, means this account has not seen the line yet. The tests that
    // follow can only switch the line on, so a tutorial battle plays it even if it was seen.
    if (engine::Prefs::GetInt(AccountSeenLineKey(openingLineId_), 0) == 0) playOpeningLine_ = true;
  }
  if (tutorial && (battleId_ == 10000 || battleId_ == 10001 || battleId_ == 10003)) playOpeningLine_ = true;
  // The guide's lines 4 and 8 walk the player through the opening line.
  if (const int64_t guideLine = GlobalInt(store::kGuideLine, 0); guideLine == 4 || guideLine == 8)
    playOpeningLine_ = true;
  if (IsPlainServerKind(kind)) CallEngine(member::kEngineSetStopped, {Value(true)});
  if (tutorial && ((battleId_ >= 10000 && battleId_ <= 10004) || battleId_ == game::rules::guide::kGuideEliteStage))
    ShowObject(widget::kLeaveButton, false);
  resultRecord_ = Value();
  const bool isAuto = autoBattle;
  // The flag is captured by value because the callback runs after this method has returned.
  Later(0.1f, [this, isAuto] { SetGlobalInt(store::kIsPlayerAuto, isAuto ? 1 : 0); });

  // Skip rules.
  SkipInputs in;
  in.kind = kind;
  in.battleId = battleId_;
  in.skipColumn = getIntBattleCSV("skip");
  in.skipTime = getIntBattleCSV("skipTime");
  in.mapType = getIntBattleCSV("Map_Type");
  in.vip = AccountInt(rules::account::vip, 0);
  in.level = AccountInt(rules::account::LV, 0);
  in.restricted = SkipRestricted();
  in.tutorial = tutorial;
  // Progress is measured on the battle's own map type, so a normal stage is never compared with
  // elite progress.
  in.progress = in.mapType == 1   ? GlobalInt(store::kHighestNormalStage, 0)
                : in.mapType == 2 ? GlobalInt(store::kHighestEliteStage, 0)
                                  : GlobalInt("otherStageProgress", 0);
  // The account holds the privileges' expiry times: what counts is the time left.
  in.normalTimeLeft = AccountTimeLeft(rules::account::vipFLTime);
  in.eliteTimeLeft = AccountTimeLeft(rules::account::vipZZFLTime);
  // An account without this field counts as having 30, so in an unrestricted stage fight
  // DecideSkip gives it no countdown.
  in.skipCount = AccountInt(store::kSkipCount, 30);
  SkipRule skip = DecideSkip(in, skipLevelGate_);
  skipOffered_ = skip.offered;
  skipCountdown_ = skip.countdown;
  ShowObject(widget::kSkipButton, skipOffered_);
  if (skipOffered_) {
    SkipMarkerInputs marker;
    marker.kind = kind;
    // The marker goes by the map type in the global store, not by the battle table's type used for
    // DecideSkip. Type 1 selects the normal time and flag, any other type the elite pair.
    marker.curMapType = GlobalInt(store::kCurMapType, 0);
    marker.vip = in.vip;
    marker.restricted = in.restricted;
    marker.timeLeft = marker.curMapType == 1 ? in.normalTimeLeft : in.eliteTimeLeft;
    marker.skipFlag = AccountInt(marker.curMapType == 1 ? store::kSkipFlagNormal : store::kSkipFlagElite, 0);
    ShowObject(widget::kSkipRestriction, SkipMarkerShown(marker));
  }
  ShowSkipState();
  // Has to come after the skip button is set from the rule above, because for these kinds it is
  // hidden whatever the rule decided. Only the widgets change here; skipOffered_ keeps its value.
  if (kind == 0 || kind == 5 || kind == 12) {
    ShowObject(widget::kLeaveButton, false);
    ShowObject(widget::kSkipButton, false);
    ShowObject(widget::kSpeedButton, false);
  }

  // Side totals and records by position.
  leftHp_ = 0;
  leftHpMax_ = 0;
  leftSpeed_ = leftSpeed;
  rightSpeed_ = rightSpeed;
  for (const Value& record : leftGroup_) {
    const int64_t position = RecordInt(record, keys::kPosition);
    // A record with an invalid position is logged and left out of the position map and both
    // totals, so the bar matches the fighters that can be placed.
    if (!IsValidPosition(position)) {
      core::Logger::LogError("dno==null");
      continue;
    }
    recordsByPos_[position] = record;
    leftHp_ = Add(leftHp_, RecordInt(record, keys::kHp));
    leftHpMax_ = Add(leftHpMax_, RecordInt(record, keys::kMaxHp));
  }
  // Cleared once, then filled from both sides, since one map keyed by position serves the whole
  // field.
  comboPartners_.clear();
  ComboPartnersOf(leftGroup_, &comboPartners_, nullptr);
  ComboPartnersOf(rightGroup_, &comboPartners_, nullptr);
  rightHp_ = 0;
  rightHpMax_ = 0;
  int64_t speedSum = 0;
  for (const Value& record : rightGroup_) {
    const int64_t position = RecordInt(record, keys::kPosition);
    if (!IsValidPosition(position)) {
      core::Logger::LogError("dno==null");
      continue;
    }
    // A right speed of 0 means none was supplied, so the table speeds of the placed fighters are
    // summed. Speeds of 120, 95 and 110 give 325, while a supplied speed is left untouched.
    if (rightSpeed_ == 0) {
      speedSum += ui::GlobalStore()
                      .GetCsvInt(keys::kCharTable, std::to_string(RecordInt(record, keys::kCharId)), "speed")
                      .value_or(0);
    }
    recordsByPos_[position] = record;
    rightHp_ = Add(rightHp_, RecordInt(record, keys::kHp));
    rightHpMax_ = Add(rightHpMax_, RecordInt(record, keys::kMaxHp));
  }
  if (speedSum != 0) rightSpeed_ = speedSum;
  // Both bars start full; the first redraw below runs them to the sides' shares.
  for (const auto& name : {widget::kLeftHpBar, widget::kRightHpBar}) {
    if (engine::GameObject* bar = Child(name))
      if (auto* sprite = bar->GetComponent<engine::ui::UISprite>()) sprite->SetFillAmount(1.0f);
  }
  // The roster is built from the position map, so it holds both sides and excludes the records
  // rejected above.
  Value all = Value::MakeList();
  for (const auto& [position, record] : recordsByPos_) all.AsList().push_back(RecordTable(record));
  roster_.SetFighters(all);
  // A change of 0 leaves the totals alone and only redraws label and bar, so it must follow the
  // summing of both sides.
  ChangeSideHp(0, false);
  ChangeSideHp(0, true);
  if (engine::GameObject* layer = Child(widget::kFieldRoot)) {
    engine::DestroyChildren(layer);
  }
  if (auto* grid = Child(widget::kIconGrid)) {
    engine::DestroyChildren(grid);
  }
  ShowSidePlates();
  SetGlobalInt(store::kBattleStarted, 0);
  Later(0, [this] { LoadStep(); });
  if (kind == 12 || kind == 5) {
    if (auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(kind == 12 ? origin::kCountryWarField
                                                                           : origin::kAllyWarBattlefield))
      field->MemberCall(member::kFieldBattleBegin);
  }
  core::Logger::LogWarning("BattleField::BeginBattle end");
}

// The side plates are panels of their own: the left one is the viewer's, the right one the opponent of the kind
// (a duel's stored opponent for kind 0).
void BattleField::ShowSidePlates() {
  // A missing plate or one without a panel is skipped, and the other side is still filled. The
  // last argument tells the panel which side it is.
  for (size_t side = 0; side < 2; ++side) {
    engine::GameObject* plate = Child(widget::kSidePlates[side]);
    auto* panel = plate ? plate->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (!panel) continue;
    const bool left = side == 0;
    if (!left && mBattleType_ == 0) {
      panel->MemberCall(member::kShowOwnPlayer);
      continue;
    }
    const std::vector<Value> args{Value(mBattleType_),
                                  Value(battleId_),
                                  Value(left ? leftName_ : rightName_),
                                  Value(left ? leftHeadIcon_ : rightHeadIcon_),
                                  Value(left ? leftLevel_ : rightLevel_),
                                  Value(left)};
    panel->MemberCall(member::kSetData, args);
  }
}

// Adds a signed amount to one side's total and redraws that side. With 3000 of 4000 and an amount
// of -1000 the label reads 2000/4000 and the bar goes to 0.5. The fill is clamped to 0..1, but the
// label prints the total as it is.
void BattleField::ChangeSideHp(int64_t amount, bool left) {
  int64_t& total = left ? leftHp_ : rightHp_;
  const int64_t maximum = left ? leftHpMax_ : rightHpMax_;
  total = Add(total, amount);
  // A side without fighters has no maximum: its bar shows empty rather than dividing by zero.
  const double fill =
      maximum > 0 ? std::clamp(static_cast<double>(total) / static_cast<double>(maximum), 0.0, 1.0) : 0.0;
  SetText(left ? widget::kLeftHpLabel : widget::kRightHpLabel, std::to_string(total) + "/" + std::to_string(maximum));
  if (engine::GameObject* bar = Child(left ? widget::kLeftHpBar : widget::kRightHpBar)) {
    auto* sprite = bar->GetComponent<engine::ui::UISprite>();
    // The bar's own fill tween runs from where the bar is to the new share; a bar without one is set at once.
    if (auto* tween = bar->GetComponent<ui::TweenFillAmount>(); tween && sprite) {
      // Starting from the fill on screen lets a second hit during a running tween carry on from
      // there without a jump. The reset is needed so that a tween that has already finished plays
      // again.
      tween->from = sprite->fillAmount();
      tween->to = static_cast<float>(fill);
      tween->ResetToBeginning();
      tween->PlayForward();
    } else if (sprite) {
      sprite->SetFillAmount(static_cast<float>(fill));
    }
  }
}

// A position without a complete combination gives an empty list and no error, because that is an
// ordinary case.
Value BattleField::GetComboPartners(int64_t position) const {
  Value list = Value::MakeList();
  auto found = comboPartners_.find(position);
  if (found != comboPartners_.end())
    for (const Value& partner : found->second) list.AsList().push_back(partner);
  return list;
}

// Unlike the partner lookup, an unknown position is logged as an error and yields an empty value,
// which callers must expect.
Value BattleField::GetActorByOrder(int64_t position) {
  auto found = recordsByPos_.find(position);
  if (found == recordsByPos_.end()) {
    core::Logger::LogError("GetActorByOrder:can't find" + std::to_string(position));
    return Value();
  }
  return found->second;
}

}  // namespace game::battle::scene
