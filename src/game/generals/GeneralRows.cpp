// The general menu's rows and pop-up: OnePartnerCell (a general of the list, also a follower cell),
// OnePartnerSkill (a skill row with its upgrade button) and PopupAttributeCompare (attributes before and after).
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/rules/GeneralKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          return Value();
                        }));
}

// The list frame of an aptitude.
std::string_view FrameOf(int32_t aptitude) {
  switch (aptitude) {
    case 14:
      return "partnerBg1";
    case 16:
      return "partnerBg2";
    case 18:
      return "partnerBg3";
    case 20:
    case 22:
      return "partnerBg4";
    default:
      return "partnerBg0";
  }
}

}  // namespace

class OnePartnerCell : public ui::PanelBase {
  static constexpr size_t kTypeSprite = 2, kFirstStar = 3, kLineupMark = 10, kHintDot = 11, kFrame = 12;
  static constexpr size_t kNameLabel = 0, kHeadTexture = 0, kLevelGrid = 0;

 public:
  void SetData(const Value& recordValue) {
    if (!localized_) ui::GlobalStore().LocalizeLabels(gameObject(), true);
    localized_ = true;
    record_ = recordValue;
    Refresh();
  }
  void Refresh() {
    auto* record = net::AsRecord(record_);
    if (!record) return;
    id_ = record->GetInt(gk::partnerId, 0);
    if (auto* behaviour = dsb()) behaviour->SetInt("generalId", id_);
    SetLabel(kNameLabel, DisplayName(*record, id_));
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(id_, "Type")));
    SetSpriteAt(sprites, kFrame, FrameOf(CharInt(id_, "zizhi")));
    const int32_t stars = std::clamp(record->GetInt(gk::starValue, 0) / gk::kStarUnit, 0, gk::kMaxStars);
    for (int32_t i = 0; i < gk::kMaxStars; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFirstStar + static_cast<size_t>(i)))
        s->gameObject()->SetActive(i < stars);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kLineupMark)) mark->gameObject()->SetActive(InLineup(id_));
    if (auto* digits = ListItem<engine::ui::UIGrid>(grids, kLevelGrid))
      app::Global::ShowDigitSprites(digits->gameObject(), record->GetInt(gk::level, 0), 0);
    CallProcessNetwork("LoadOwnPartnerImage", {Value(id_), ItemValue(texs, kHeadTexture), Value(0)});
  }
  void RefreshSelected(const Value& recordValue) {
    if (net::AsRecord(recordValue)) record_ = recordValue;
    Refresh();
  }
  // The hint entry: the row's marks; the development checks set the menu's flags (none read true without them).
  void CheckHints(const Value& menu, int32_t selected) {
    (void)menu;
    (void)selected;
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kHintDot)) dot->gameObject()->SetActive(false);
  }
  void SetFollowerCell() {
    follower_ = true;
    if (auto* toggle = gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr)
      toggle->SetEnabled(false);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kLineupMark)) mark->gameObject()->SetActive(false);
  }
  void OnPanelClick() {
    if (follower_) return;
    if (auto* menu = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerMenu)) {
      Value args[] = {Value(id_), Value(0)};
      menu->MemberCall("SelectGeneral", args);
    }
    if (auto* toggle = gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr)
      toggle->Set(true, false);
  }

 private:
  Value record_;
  int32_t id_ = 0;
  bool follower_ = false;
  bool localized_ = false;
};

class OnePartnerSkill : public ui::PanelBase {
  static constexpr size_t kBadgeSprite = 0, kBackgroundSprite = 1, kIconTexture = 0;
  static constexpr size_t kNameLabel = 0, kLevelLabel = 2, kCostLabel = 3, kLockLabel = 4, kCombinedLabel = 5;
  static constexpr size_t kLockObject = 0, kCombinedObject = 1, kUpgradeBlock = 2, kUpgradeButton = 3, kCostObject = 4;
  static constexpr float kRepeatSeconds = 0.5f;

 public:
  void SetData(const Value& recordValue, int32_t kind) {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    kind_ = kind;
    Refresh(recordValue);
    static constexpr const char* kBadges[] = {"OuYi", "heTi", "jueJi", "biSha"};
    if (auto* badge = ListItem<engine::ui::UISprite>(sprites, kBadgeSprite)) {
      badge->gameObject()->SetActive(kind >= 0 && kind <= 3);
      if (kind >= 0 && kind <= 3) {
        badge->SetSpriteName(kBadges[kind]);
        badge->MakePixelPerfect();
      }
    }
    if (auto* object = gameObject()) object->SetName("OnePartnerSkill" + std::to_string(kind));
  }

  void Refresh(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record || kind_ < 0) return;
    const int32_t id = record->GetInt(gk::partnerId, 0);
    const std::vector<int32_t> skills = CharList(id, "skills");
    skillId_ = At(skills, kind_);
    auto* object = gameObject();
    if (kind_ == 1) {
      const std::vector<int32_t> partners = CharList(id, "partnersHeTi");
      if (partners.empty()) {
        if (object) object->SetActive(false);
        return;
      }
      skillId_ = CombinedSkillId(id, skillId_, partners);
    } else if (kind_ == 0 && SkillInt("ouYi") == 0) {
      if (object) object->SetActive(false);
      return;
    }
    if (skillId_ < 1) {  // a kind the general has no skill of
      if (object) object->SetActive(false);
      return;
    }
    if (object) object->SetActive(true);
    const std::string row = std::to_string(skillId_);
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "name"));
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture))
      LoadSkillIcon(icon, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "icon"));
    const std::vector<int32_t> levels = IntList(record->GetObject(gk::skillLevels, Value()));
    skillLevel_ = At(levels, kind_);
    const engine::render::Color tint =
        skillLevel_ < 1 ? engine::render::Color{0, 0, 0, 1} : engine::render::Color{1, 1, 1, 1};
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture)) icon->SetColor(tint);
    if (auto* bg = ListItem<engine::ui::UISprite>(sprites, kBackgroundSprite)) {
      bg->SetColor(tint);
      bg->SetSpriteName(kind_ == 0 ? "followerBg1" : kind_ == 1 ? "skillbg_heti" : "skillbg");
    }
    ShowLabel(kLevelLabel, skillLevel_ >= 1);
    Show(kLockObject, skillLevel_ < 1);
    if (skillLevel_ < 1) {
      if (kind_ != 1) {
        SetLabel(kLockLabel, ui::GlobalStore().GetMsg(std::string(msg::skillUnlockTips) + std::to_string(kind_)));
      } else {
        SetLabel(kLockLabel, PartnerList(*record, id));
        ShowLabel(kCombinedLabel, false);
      }
    } else {
      SetLabel(kLevelLabel, "Lv." + std::to_string(skillLevel_));
      if (kind_ == 1) {
        SetLabel(kCombinedLabel, Format(ui::GlobalStore().GetMsg(msg::skillCombinedLevel),
                                        {std::to_string(skillLevel_ + 1), std::to_string(skillLevel_ + 1)}));
        ShowLabel(kCombinedLabel, true);
      }
    }
    if (kind_ >= 2) {
      Show(kCombinedObject, false);
      Show(kUpgradeBlock, true);
      Show(kUpgradeButton, skillLevel_ >= 1 && skillLevel_ < record->GetInt(gk::level, 0));
      Show(kCostObject, skillLevel_ > 0);
      SetLabel(kCostLabel,
               std::to_string(
                   ui::GlobalStore()
                       .GetCsvInt(gk::ST_SkillMoney, std::to_string(skillLevel_ + 1) + "_" + SkillText("Type"), "money")
                       .value_or(0)));
    } else {
      Show(kCombinedObject, kind_ == 1);
      Show(kUpgradeBlock, false);
    }
    record_ = recordValue;
  }

  void Upgrade() {
    if (SkillPoints() < 1) {
      ShowOn(home::PopLayer(), key::PopupBuySkillPoints, {0, 0, -300});
      return;
    }
    auto* record = net::AsRecord(record_);
    if (record && skillId_ > 0)
      CallProcessNetwork("SendPartnerSkillUp", {Value(record->GetInt(gk::partnerId, 0)), Value(skillId_)});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideStep, 0) == 10)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel("TutorialGuide")) guide->MemberCall("NextTutorial");
  }
  void StartRepeatUpgrade() {
    if (net::AsRecord(record_) && skillId_ > 0)
      if (auto* b = dsb()) b->MemberCallDelayed("RepeatUpgrade", {}, kRepeatSeconds);
  }
  void RepeatUpgrade() {
    auto* record = net::AsRecord(record_);
    if (SkillPoints() <= 0 || !record || skillId_ <= 0) return;
    CallProcessNetwork("SendPartnerSkillUp", {Value(record->GetInt(gk::partnerId, 0)), Value(skillId_)});
    if (auto* b = dsb()) b->MemberCallDelayed("RepeatUpgrade", {}, kRepeatSeconds);
  }
  void StopRepeatUpgrade() {
    if (auto* b = dsb()) b->StopAllRoutines();
  }
  void OnPanelShow() { ui::GlobalStore().SetInt(menustore::skillTipBlocked, 0); }
  void OnPanelPress(bool pressed) {
    if (!pressed || ui::GlobalStore().GetInt(menustore::skillTipBlocked, 0) != 0) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupSkillTip, false);
      return;
    }
    auto* record = net::AsRecord(record_);
    if (auto* tip = ShowOn(home::PopLayer(), key::PopupSkillTip, {0, 0, -300})) {
      Value args[] = {Value(ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skillId_), "name")),
                      Value(skillLevel_), Value(skillId_), Value(record ? record->GetInt(gk::partnerId, 0) : 0)};
      tip->MemberCall("SetData", args);
    }
  }

 private:
  // The combined skill: the general's id followed by the digits of the partner it has (or the alternative).
  static int32_t CombinedSkillId(int32_t id, int32_t skillId, const std::vector<int32_t>& partners) {
    for (int32_t entry : partners) {
      if (entry < 10001) continue;
      const int32_t first = entry / 10000, second = entry % 10000;
      const int32_t partner = General(first) ? first : second;
      const std::string digits = std::to_string(id) + std::to_string(partner);
      auto n = net::CsvTable::ParseInt(digits);
      skillId = n ? n.value() : skillId;
    }
    return skillId;
  }
  std::string PartnerList(const net::DynNetObject& record, int32_t id) {
    std::string text = ui::GlobalStore().GetMsg(msg::skillNeeds) + record.GetString(gk::attributeText, "");
    const std::vector<int32_t> partners = CharList(id, "partnersHeTi");
    for (size_t i = 1; i < partners.size(); ++i) {
      const int32_t entry = partners[i];
      auto name = [](int32_t g) { return ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(g), "name"); };
      if (entry >= 10000)
        text += "," + name(entry / 10000) + ui::GlobalStore().GetMsg(msg::skillOr) + name(entry % 10000);
      else
        text += "," + name(entry);
    }
    return text;
  }
  int32_t SkillInt(std::string_view column) const {
    return ui::GlobalStore().GetCsvInt(gk::ST_Skill, std::to_string(skillId_), column).value_or(0);
  }
  std::string SkillText(std::string_view column) const {
    return ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skillId_), column);
  }
  static int32_t SkillPoints() {
    auto account = Account();
    return account ? account->GetMapInt("values", gk::skillPointsEntry, gk::kMaxSkillPoints) : 0;
  }
  static void LoadSkillIcon(engine::ui::UITexture* icon, const std::string& file) {
    if (!file.empty()) boot::QoResourceManager::LoadImage("Skill", file, icon);
  }
  void ShowLabel(size_t index, bool shown) const {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) const {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  int32_t kind_ = -1;
  Value record_;
  int32_t skillId_ = 0;
  int32_t skillLevel_ = 0;
};

class PopupAttributeCompare : public ui::PanelBase {
  static constexpr size_t kFirstBefore = 0, kFirstAfter = 5, kGradeBefore = 10, kGradeAfter = 11, kTextBefore = 12,
                          kTextAfter = 13;

 public:
  void SetValues(size_t first, size_t gradeLabel, size_t textLabel, std::span<const Value> a) {
    for (size_t i = 0; i < 5; ++i) SetLabel(first + i, std::to_string(ArgInt(a, i)));
    SetLabel(gradeLabel, "+" + std::to_string(std::max(0, ArgInt(a, 5))));
    SetLabel(textLabel, a.size() > 6 && a[6].IsString() ? engine::render::EscapeMarkup(a[6].AsString()) : "");
  }
  void ShowGrade(int32_t grade) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kGradeAfter)) {
      l->SetText("+" + std::to_string(grade));
      l->gameObject()->SetActive(true);
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupAttributeCompare, false); }
  static constexpr size_t firstBefore = kFirstBefore, firstAfter = kFirstAfter, gradeBefore = kGradeBefore,
                          gradeAfter = kGradeAfter, textBefore = kTextBefore, textAfter = kTextAfter;
};

void RegisterPartnerMenu();

void RegisterGeneralPanels() {
  RegisterPartnerMenu();
  using C = OnePartnerCell;
  for (const char* name : {"OnePartnerCell", "OnePartnerRow"}) {
    auto& cell = ui::RegisterNativePanel<C>(name);
    Member<C>(cell, "SetData", [](C& p, std::span<const Value> a) { p.SetData(ArgValue(a, 0)); });
    Member<C>(cell, "Refresh", [](C& p, auto) { p.Refresh(); });
    Member<C>(cell, "RefreshSelected", [](C& p, std::span<const Value> a) { p.RefreshSelected(ArgValue(a, 0)); });
    Member<C>(cell, "CheckHints", [](C& p, std::span<const Value> a) { p.CheckHints(ArgValue(a, 0), ArgInt(a, 1)); });
    Member<C>(cell, "SetFollowerCell", [](C& p, auto) { p.SetFollowerCell(); });
    Member<C>(cell, "OnPanelClick", [](C& p, auto) { p.OnPanelClick(); });
  }
  using S = OnePartnerSkill;
  auto& skill = ui::RegisterNativePanel<S>("OnePartnerSkill");
  Member<S>(skill, "SetData", [](S& p, std::span<const Value> a) { p.SetData(ArgValue(a, 0), ArgInt(a, 1)); });
  Member<S>(skill, "Refresh", [](S& p, std::span<const Value> a) { p.Refresh(ArgValue(a, 0)); });
  Member<S>(skill, "Upgrade", [](S& p, auto) { p.Upgrade(); });
  Member<S>(skill, "StartRepeatUpgrade", [](S& p, auto) { p.StartRepeatUpgrade(); });
  Member<S>(skill, "RepeatUpgrade", [](S& p, auto) { p.RepeatUpgrade(); });
  Member<S>(skill, "StopRepeatUpgrade", [](S& p, auto) { p.StopRepeatUpgrade(); });
  Member<S>(skill, "OnPanelHide", [](S& p, auto) { p.StopRepeatUpgrade(); });
  Member<S>(skill, "OnPanelShow", [](S& p, auto) { p.OnPanelShow(); });
  Member<S>(skill, "OnPanelPress", [](S& p, std::span<const Value> a) { p.OnPanelPress(ArgBool(a, 0)); });
  using A = PopupAttributeCompare;
  auto& compare = ui::RegisterNativePanel<A>("PopupAttributeCompare");
  Member<A>(compare, "SetBeforeValues",
            [](A& p, std::span<const Value> a) { p.SetValues(A::firstBefore, A::gradeBefore, A::textBefore, a); });
  Member<A>(compare, "SetAfterValues",
            [](A& p, std::span<const Value> a) { p.SetValues(A::firstAfter, A::gradeAfter, A::textAfter, a); });
  Member<A>(compare, "ShowGrade", [](A& p, std::span<const Value> a) { p.ShowGrade(ArgInt(a, 0)); });
  Member<A>(compare, "Close", [](A& p, auto) { p.Close(); });
}

}  // namespace game::generals
