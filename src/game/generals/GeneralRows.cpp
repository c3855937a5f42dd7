// The general menu's rows and pop-up: OnePartnerCell (a general of the list, also a follower cell),
// OnePartnerSkill (a skill row with its upgrade button) and PopupAttributeCompare (attributes before and after).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GemRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/SoulRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

namespace soul = rules::soul;

using core::Value;
namespace gk = rules::general;

namespace {

// A skill's table values by column.
SkillValues SkillValuesOf(int32_t skillId) {
  const std::string row = std::to_string(skillId);
  SkillValues values;
  // Both lambdas copy the row key, because they are kept in the returned value and run after this
  // function's locals are gone.
  values.number = [row](std::string_view column) {
    const std::string text = ui::GlobalStore().GetCsvString(gk::ST_Skill, row, column);
    // strtod gives 0 for empty text or text that does not start with a number, so such a cell
    // counts as zero in the sums of SkillValueText.
    return std::strtod(text.c_str(), nullptr);
  };
  values.list = [row](std::string_view column) {
    std::vector<double> out;
    // Empty parts are dropped, so the length of the list counts filled parts. SkillValueText
    // relies on that length when it asks for exactly two.
    for (const std::string& part : ui::GlobalStore().GetCsvStringList(gk::ST_Skill, row, column))
      if (!part.empty()) out.push_back(std::strtod(part.c_str(), nullptr));
    return out;
  };
  return values;
}

std::string CsvName(int32_t general) {
  return ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(general), "name");
}

}  // namespace

// Builds the id of a combined skill by writing the general's digits and the partner's digits side
// by side. With id 1001 and the packed entry 10021003, a held 1002 gives 10011002, otherwise the
// result is 10011003. The caller passes the ownership test, so the same rule serves the player's
// own generals and another player's. With several packed entries the last one decides.
int32_t CombinedSkillId(int32_t id, int32_t skillId, const std::vector<int32_t>& partners,
                        const std::function<bool(int32_t)>& held) {
  for (int32_t entry : partners) {
    // An entry up to 10000 is a single general id and offers no alternative, so it leaves the
    // skill id as it is.
    if (entry < 10001) continue;
    const int32_t first = entry / 10000, second = entry % 10000;
    // The second general is taken without asking whether it is held, so a packed entry yields an
    // id even when neither partner is owned.
    const int32_t partner = held(first) ? first : second;
    // If the joined digits do not parse as an int, the skill id found so far is kept.
    auto n = net::CsvTable::ParseInt(std::to_string(id) + std::to_string(partner));
    if (n) skillId = n.value();
  }
  return skillId;
}

// Joins the names behind the "needs" text. Entry 0 is skipped because ownName stands in its place:
// {1001, 1002, 10031004} gives the own name, then the name of 1002, then the names of 1003 and
// 1004 with orText between them. An empty list gives just the needs text and the own name.
std::string CombinedPartnerList(const std::string& ownName, const std::vector<int32_t>& partners,
                                const std::string& needs, const std::string& orText) {
  std::string text = needs + ownName;
  for (size_t i = 1; i < partners.size(); ++i) {
    const int32_t entry = partners[i];
    if (entry >= 10000)
      text += "," + CsvName(entry / 10000) + orText + CsvName(entry % 10000);
    else
      text += "," + CsvName(entry);
  }
  return text;
}

// Computes one figure of a skill as its start value plus a growth step for each level above the
// first. Percent kinds are divided by 100 and keep two decimals: a start of 15000 with a growth of
// 500 at level 3 is (15000 + 2 * 500) / 100, shown as 160.00.
std::string SkillValueText(const SkillValues& skill, int32_t valueKind, int32_t level) {
  // Level 1 has no growth yet. Level 0 and below use the same zero steps, so a locked skill shows
  // its level 1 figures.
  const double a = level > 0 ? level - 1 : 0;
  auto fixed2 = [](double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", v);
    return std::string(text);
  };
  // The cast cuts the fraction off instead of rounding, so 12.9 becomes "12".
  auto whole = [](double v) { return std::to_string(static_cast<int64_t>(v)); };
  auto pair = [&](std::string_view column, double divisor, bool decimals) -> std::string {
    const std::vector<double> xy = skill.list(column);
    // The two parts are the start value and the growth per level: 20 and 5 at level 4 give 20 + 3
    // * 5 = 35. With a different number of parts the text stays empty.
    if (xy.size() != 2) return {};
    const double v = (xy[0] + a * xy[1]) / divisor;
    return decimals ? fixed2(v) : whole(v);
  };
  switch (valueKind) {
    case 1:
      return fixed2((skill.number("AtkPercentSt") + a * skill.number("AtkPercentUp")) / 100);
    case 2:
      return whole(skill.number("AtkSt") + a * skill.number("AtkUp"));
    // This kind has no growth column, so its figure is the same at each level.
    case 3:
      return fixed2(skill.number("BJ") / 100);
    case 4:
      return whole(skill.number("XiXueSt") + a * skill.number("XiXueUp"));
    case 5:
      return pair("argEx", 1, false);
    case 6:
      return whole(skill.number("addValues") + a * skill.number("addValueExs"));
    case 7:
      return pair("argEx2", 1, false);
    case 8:
      return pair("argExP", 100, true);
    case 9:
      return pair("argExP2", 100, true);
    // An unknown kind gives empty text rather than a zero that would read like a real value.
    default:
      return {};
  }
}

// A cell is fed a record (SetData, SetPartnerRecord) or a bare id (SetPartnerId), keeps it, and
// redraws from it in Refresh. A choice, by toggle or click, leaves through PassChoice, which looks
// up the panel that should receive it. The hint rules all end in SetDot, which remembers what was
// drawn last.
class OnePartnerCell : public ui::PanelBase {
  static constexpr std::string_view kGemPanel = "PanelHeroGems";
  static constexpr std::string_view kRelicPanel = "PanelRelic";
  static constexpr std::string_view kGemRefinePanel = "PanelGemRefine";
  static constexpr std::string_view kSoulPanel = "PanelHeroWuHun";
  static constexpr std::string_view kDevelopPanel = "PanelPartnerDevelop";
  static constexpr std::string_view kGeneralList = "PanelPartnerList";
  // Positions in the cell's sprite list, which must match the order in the prefab. Runs take
  // consecutive places: five diamonds from 14 fill 14 to 18, so the arrow follows at 19, and the
  // stars from 3 must end before the line-up mark at 10.
  static constexpr size_t kHighlightSprite = 1, kTypeSprite = 2, kFirstStar = 3, kLineupMark = 10, kHintDot = 11,
                          kFrame = 12, kQualityBackground = 13, kFirstDiamond = 14, kDiamonds = 5, kArrow = 19;
  static constexpr size_t kNameLabel = 0, kHeadTexture = 0, kLevelGrid = 0, kDiamondRow = 0;
  static constexpr std::string_view kHeadGroup = "CharHead", kLineupSprite = "active", kFollowerSprite = "yibeiyong";
  static constexpr int32_t kEquipSlots = 6;

 public:
  void SetData(const Value& recordValue) {
    // Localizing runs once per cell; later records reuse the labels already translated.
    if (!localized_) ui::GlobalStore().LocalizeLabels(gameObject(), true);
    localized_ = true;
    record_ = recordValue;
    Refresh();
  }
  void Refresh() {
    // The martial-soul panel marks its choice with the arrow; every other list pulses the chosen cell.
    const bool soulPanel = ui::QoScirptBehaviour::HasHotUpdatePanel(kSoulPanel);
    if (auto* highlight = ListItem<engine::ui::UISprite>(sprites, kHighlightSprite))
      if (auto* tween = highlight->gameObject()->GetComponent<engine::ui::TweenScale>()) {
        // Stopping the tween leaves the sprite at whatever scale the pulse had reached, hence the
        // reset to 1 below.
        tween->SetEnabled(!soulPanel);
        if (soulPanel) highlight->gameObject()->SetLocalScale({1, 1, 1});
      }
    // In the martial-soul panel the arrow is left alone, so a redraw does not lose the choice that
    // OnToggle marked.
    if (!soulPanel) ShowArrow(false);
    auto* record = net::AsRecord(record_);
    // A cell that has just an id ends here and keeps the head that Init loaded; id_ is not touched
    // either.
    if (!record) return;
    id_ = record->GetInt(gk::partnerId, 0);
    // The id is also stored on the behaviour under "generalId", where code outside this class can
    // read it.
    if (auto* behaviour = dsb()) behaviour->SetInt("generalId", id_);
    SetLabel(kNameLabel, DisplayName(*record, id_));
    // The sprite name is "type" plus the table's number, for example "type2" for Type 2.
    SetSpriteAt(sprites, kTypeSprite, "type" + std::to_string(CharInt(id_, "Type")));
    if (auto* digits = ListItem<engine::ui::UIGrid>(grids, kLevelGrid)) {
      digits->gameObject()->SetLocalPosition({10, 2, 0});
      app::Global::ShowDigitSprites(digits->gameObject(), record->GetInt(gk::level, 0), 5);
    }
    ShowQualityFrame(record->GetInt(gk::shengPin, 0));
    // Integer division: progress towards the next star does not light it.
    ShowStars(record->GetInt(gk::starValue, 0) / gk::kStarUnit);
    ShowMark();
    CallProcessNetwork("LoadOwnPartnerImage", {Value(id_), ItemValue(texs, kHeadTexture), Value(0)});
  }
  // A fresh cell of a list by its record or only its id: the head, the toggle in the list's radio group (ticked
  // for the selected general, without raising its event: the lists select their remembered general themselves),
  // then the redraw.
  void SetPartnerRecord(const Value& recordValue) {
    if (!localized_) ui::GlobalStore().LocalizeLabels(gameObject(), true);
    localized_ = true;
    record_ = recordValue;
    // The id has to be set before Init, which compares it with the remembered selection before
    // Refresh reads the record.
    if (auto* record = net::AsRecord(record_)) id_ = record->GetInt(gk::partnerId, 0);
    Init();
  }
  // Meant for a cell without a record. If a record is already kept, Refresh takes the id from that
  // record again.
  void SetPartnerId(int32_t id) {
    id_ = id;
    Init();
  }
  void Init() {
    // With a record the head is loaded at the end of Refresh, so loading it here as well would do
    // the work twice.
    if (!net::AsRecord(record_))
      CallProcessNetwork("LoadOwnPartnerImage", {Value(id_), ItemValue(texs, kHeadTexture), Value(0)});
    if (auto* toggle = Toggle()) {
      // The cells share their parent as radio group, so ticking one unticks the others of the same
      // list.
      if (auto* parent = gameObject()->parent()) toggle->SetRadioButtonRoot(parent);
      // The event is delivered by name through the behaviour, so this string must stay equal to a
      // name bound in RegisterGeneralPanels.
      toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OnToggle");
      // From here on OnPanelClick leaves clicks to the toggle.
      toggleBound_ = true;
      // The zero test matters because an unset selection also reads as 0 and would otherwise tick
      // a cell that has no id.
      if (id_ != 0 && id_ == ui::GlobalStore().GetInt(protocol::generalstore::selectedGeneralId, 0))
        toggle->Set(true, false);
    }
    Refresh();
  }
  // The toggle's event: a choice plays the general's voice (not while the guide runs) and goes to the shown panel.
  void OnToggle(bool on) {
    // This comes before the early return because the cell that loses the choice must hide its
    // arrow too.
    if (ui::QoScirptBehaviour::HasHotUpdatePanel(kSoulPanel)) ShowArrow(on);
    // Changing the choice raises an event on the old cell as well. That one has on == false and
    // stops here, so the choice is passed on once.
    if (!on || follower_) return;
    if (ui::GlobalStore().GetInt(items::global::tutorialActive, 0) == 0)
      app::QoMain::PlaySoundSingle(ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id_), "Char_Sound"));
    PassChoice();
  }
  // Keeps a new record (a fresh cell of a development list gets its first one this way) and redraws.
  void RefreshSelected(const Value& recordValue) {
    // A value without a record leaves the kept record in place and merely redraws it.
    if (net::AsRecord(recordValue)) return SetData(recordValue);
    Refresh();
  }
  // The hint entry: the development checks of this general light its dot; for the menu's selected general every
  // check runs and each flag found is also set in the menu's own store, which its tab marks read.
  void CheckHints(const Value& menu, int32_t selected) {
    auto* record = net::AsRecord(record_);
    std::vector<std::string_view> found;
    // The last argument asks for the full set of checks. For other generals it is false, since one
    // found flag is enough to light the dot.
    if (record) found = DevelopHintsOf(id_, *record, id_ == selected);
    // Flags are written as true and not cleared here: a check that finds nothing leaves the menu's
    // earlier value standing.
    if (auto* panel = menu.ObjectAs<ui::QoScirptBehaviour>(); panel && id_ == selected)
      for (std::string_view flag : found) panel->SetBool(std::string(flag), true);
    // SetDot runs first and updates the cell whether or not the list is shown. It returns true
    // just when the state changed, so the list is not told again about a dot it already knows.
    if (SetDot(!found.empty()) && ui::QoScirptBehaviour::IsHotUpdatePanelShown(kGeneralList))
      if (auto* list = ui::QoScirptBehaviour::FindHotUpdatePanel(kGeneralList)) {
        Value args[] = {Value(id_), Value(!found.empty())};
        list->MemberCall("SetPartnerDot", args);
      }
  }
  // Turns the cell into a display of a follower. The flag makes OnToggle, OnPanelClick and
  // ShowMark return early, and nothing in this class sets it back, so the change lasts for the
  // cell's life.
  void SetFollowerCell() {
    follower_ = true;
    if (auto* toggle = gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr)
      toggle->SetEnabled(false);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kLineupMark)) mark->gameObject()->SetActive(false);
  }
  // The development hints, then the dot rule of the gem or relic panel while it is shown (they draw the same dot).
  void CheckDevelopHints(const Value& panel, int32_t selected) {
    // The rules below write the same dot one after another, so the last one that applies decides.
    // With the development and gem panels both shown, ShowGemDot overrides ShowDevelopDot, so the
    // order of these lines is the order of precedence.
    CheckHints(panel, selected);
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kDevelopPanel)) ShowDevelopDot();
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kGemPanel)) ShowGemDot();
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kRelicPanel)) ShowRelicDot();
  }
  // The development panel's dot: a lineup general with an equipment, tally or relic hint.
  void ShowDevelopDot() {
    // The test is repeated here because this method is also bound by name and can be called
    // without CheckDevelopHints.
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(kDevelopPanel)) return;
    // The hint keys end in the general's id, for example "relicHint1001". These two are cheap to
    // ask and come before the slot loop, which is skipped when one of them is set.
    bool any = NetworkFlag(std::string(protocol::reddot::tallyHint) + std::to_string(id_)) ||
               NetworkFlag("relicHint" + std::to_string(id_));
    // Equipment hints are kept per slot, for wearing and for awakening. The loop stops at the
    // first one that is set.
    for (int32_t slot = 0; slot < kEquipSlots && !any; ++slot)
      any = NetworkFlag(protocol::EquipHintKey("equipHint", id_, slot)) ||
            NetworkFlag(protocol::EquipHintKey("awakenHint", id_, slot));
    // A general outside the line-up gets its dot switched off even if hints are set for it.
    SetDot(InLineup(id_) && any);
  }
  // Any general from plain values (rows of other players' generals): no choice, no name.
  void ShowPartnerIcon(int32_t id, int32_t number, int32_t grade, int32_t stars) {
    // Only the id is stored; the kept record is left alone, and the grade and stars are drawn
    // straight from the arguments.
    id_ = id;
    // Disabled because these rows show generals that cannot be chosen.
    if (auto* toggle = Toggle()) toggle->SetEnabled(false);
    CallProcessNetwork("LoadOwnPartnerImage", {Value(id), ItemValue(texs, kHeadTexture), Value(0)});
    // Then the general's own head picture over it, when the table names one.
    const std::string head = ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "CharHead");
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, kHeadTexture); texture && !head.empty())
      boot::QoResourceManager::LoadImage(kHeadGroup, head, texture);
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kNameLabel)) label->gameObject()->SetActive(false);
    if (auto* digits = ListItem<engine::ui::UIGrid>(grids, kLevelGrid)) {
      // Shorter numbers start further right, 5 units per missing digit, so they stay centred in a
      // space for three: 7 is placed at x = 27, 45 at 22 and 100 at 17.
      const int32_t width = static_cast<int32_t>(std::to_string(number).size());
      app::Global::ShowDigitSprites(digits->gameObject(), number, 0);
      digits->gameObject()->SetLocalPosition({static_cast<float>((3 - width) * 5 + 17), 6, 0});
    }
    ShowQualityFrame(grade);
    // The count is used as it is here, while Refresh first divides the record's star value by the
    // star unit.
    ShowStars(stars);
  }
  // The gem panel's dot, while it is shown: the general wears fewer than six gems while some gem is loose.
  void ShowGemDot() {
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(kGemPanel)) return;
    Value stones = ui::GlobalStore().GetObject(protocol::store::StoneMap, Value());
    int32_t worn = 0;
    bool loose = false;
    // Without a stone map nothing is worn and nothing is loose, so the dot goes off.
    if (stones.IsMap())
      for (const auto& [uid, value] : stones.AsMap())
        if (auto* stone = net::AsRecord(value)) {
          const int32_t wearer = stone->GetInt(rules::gem::field::partnerId, 0);
          // The comparison adds 1 when true. The zero test keeps a cell without an id from
          // counting loose gems as its own, because a wearer of 0 means that nobody wears the gem.
          worn += wearer == id_ && id_ != 0;
          loose = loose || wearer == 0;
        }
    // Both halves are needed: four gems worn and one loose lights the dot, a full set does not,
    // and neither does a free slot with no loose gem to fill it.
    SetDot(worn < rules::gem::kSlots && loose);
  }
  // The relic panel's dot: a lineup general whose relic hint is set.
  void ShowRelicDot() {
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(kRelicPanel)) return;
    SetDot(InLineup(id_) && NetworkFlag("relicHint" + std::to_string(id_)));
  }
  // The martial-soul panel's dot: a lineup general with a beast that can be raised.
  void ShowSoulDot() {
    if (!ui::QoScirptBehaviour::HasHotUpdatePanel(kSoulPanel)) return;
    // CanRaiseABeast reads the kept record, so a cell that was given just an id shows no dot here.
    SetDot(InLineup(id_) && CanRaiseABeast());
  }
  void OnPanelClick() {
    // A bound toggle raises OnToggle on the same click.
    if (follower_ || (toggleBound_ && Toggle())) return;
    // Reached when no toggle event will do the work. The choice is passed first, then the tick is
    // set without raising the event, so the panel does not receive the choice twice.
    PassChoice();
    if (auto* toggle = Toggle()) toggle->Set(true, false);
  }

 private:
  engine::ui::UIToggle* Toggle() const {
    return gameObject() ? gameObject()->GetComponent<engine::ui::UIToggle>() : nullptr;
  }
  void ShowArrow(bool shown) {
    if (auto* arrow = ListItem<engine::ui::UISprite>(sprites, kArrow)) arrow->gameObject()->SetActive(shown);
  }
  // The promotion grade's background, frame and diamonds.
  void ShowQualityFrame(int32_t grade) {
    // The diamonds travel as one list in sprite order, because the grade decides in
    // SetQualityFrame how they are drawn.
    Value diamonds = Value::MakeList();
    for (size_t i = 0; i < kDiamonds; ++i) diamonds.AsList().push_back(ItemValue(sprites, kFirstDiamond + i));
    CallProcessNetwork("SetQualityFrame", {Value(grade), ItemValue(sprites, kQualityBackground),
                                           ItemValue(sprites, kFrame), diamonds, ItemValue(gameObjects, kDiamondRow)});
  }
  void ShowStars(int32_t stars) {
    // Each star is set either way, so a reused cell loses the stars of its former general. A count
    // of 3 shows the first three; a count above the maximum shows them all.
    for (int32_t i = 0; i < gk::kMaxStars; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFirstStar + static_cast<size_t>(i)))
        s->gameObject()->SetActive(i < stars);
  }
  // A line-up general is marked active; one that follows a line-up general is marked taken.
  void ShowMark() {
    auto* mark = ListItem<engine::ui::UISprite>(sprites, kLineupMark);
    // A follower cell had its mark hidden by SetFollowerCell; returning here keeps a later Refresh
    // from showing it again.
    if (!mark || follower_) return;
    const bool inLineup = InLineup(id_);
    // Being in the line-up wins over following, and the walk through the followers is skipped in
    // that case.
    const bool following = !inLineup && FollowsALineupGeneral(id_);
    if (inLineup || following) {
      mark->SetSpriteName(std::string(inLineup ? kLineupSprite : kFollowerSprite));
      // Has to follow the name change, since the size is taken from the sprite now set.
      mark->MakePixelPerfect();
    }
    mark->gameObject()->SetActive(inLineup || following);
  }
  static bool FollowsALineupGeneral(int32_t id) {
    // Without this test an id of 0 would match a zero entry in a follower list.
    if (id == 0) return false;
    // Looks through the followers of each line-up member. A member for which no general record is
    // found is skipped.
    for (int32_t member : IntList(AccountObject(rules::account::lineup)))
      if (auto* general = General(member)) {
        const std::vector<int32_t> followers = IntList(general->GetObject(gk::followerIds, Value()));
        if (std::find(followers.begin(), followers.end(), id) != followers.end()) return true;
      }
    return false;
  }
  void PassChoice() {
    // The panels that list generals with these cells, each above the general menu while shown (the refine panel
    // hides the gem panel); the first shown takes the choice.
    struct Route {
      std::string_view panel, member;
    };
    // The order is the rule: an upper panel must stand before the one it covers. The refine panel
    // comes before the gem panel for this reason. The member names differ, so each route carries
    // its own.
    static constexpr Route kRoutes[] = {{kSoulPanel, "SelectPartner"},
                                        {kRelicPanel, "SelectPartner"},
                                        {kGemRefinePanel, "SelectGeneral"},
                                        {kGemPanel, "SelectGeneral"}};
    for (const Route& route : kRoutes) {
      if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(route.panel)) continue;
      if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(route.panel)) {
        Value id(id_);
        panel->MemberCall(route.member, std::span<const Value>(&id, 1));
      }
      // The choice ends at the first shown panel, even if its object was not found, so a covered
      // panel does not react to it.
      return;
    }
    // Kept out of the table because this panel's SelectPartner is called with two arguments, while
    // the routes pass just the id.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kDevelopPanel)) {
      if (auto* develop = ui::QoScirptBehaviour::FindHotUpdatePanel(kDevelopPanel)) {
        Value args[] = {Value(id_), Value(false)};
        develop->MemberCall("SelectPartner", args);
      }
      return;
    }
    // The fallback when none of the panels above is shown. The menu is looked up without asking
    // whether it is shown.
    if (auto* menu = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerMenu)) {
      Value args[] = {Value(id_), Value(0)};
      menu->MemberCall("SelectGeneral", args);
    }
  }
  // The dot object changes only when its state does.
  bool SetDot(bool shown) {
    // Before the first call the optional is empty and equals neither true nor false, so the first
    // state is drawn even when it is false. That matters because the prefab's dot may start in
    // either state.
    if (shown == dotShown_) return false;
    dotShown_ = shown;
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kHintDot)) dot->gameObject()->SetActive(shown);
    return true;
  }
  // One of the four beasts can be raised with the stocks and coins at hand, while no item of the general's is
  // counted below zero.
  bool CanRaiseABeast() const {
    auto* record = net::AsRecord(record_);
    auto account = Account();
    if (!record || !account) return false;
    if (ItemCount(id_) < 0) return false;
    const int32_t coins = account->GetInt(rules::account::money, 0);
    // One beast that can be raised is enough, so the loop returns at the first.
    for (int32_t k = 0; k < soul::kBeasts; ++k) {
      const int32_t level = record->GetMapInt(soul::kGeneralEntries, soul::LevelEntry(k), 0);
      // The price stands in the row of the level to be reached: a beast at level 3 is checked
      // against row "4".
      const std::string row = std::to_string(level + 1);
      // A missing row reads as a need and a cost of 0, so the stock and coins alone would not hold
      // the raise back; soul::CanRaise gets the level as well.
      const int32_t need = ui::GlobalStore().GetCsvInt(soul::ST_WuHun, row, soul::column::wuHun).value_or(0);
      const int32_t cost = ui::GlobalStore().GetCsvInt(soul::ST_WuHun, row, soul::column::money).value_or(0);
      if (soul::CanRaise(level, account->GetMapInt(soul::kAccountEntries, soul::StockEntry(k), 0), coins, need, cost))
        return true;
    }
    return false;
  }

  // The general's record as last given. It may hold no record at all, so each use goes through
  // net::AsRecord and tests the result.
  Value record_;
  // 0 while no general is set.
  int32_t id_ = 0;
  // Once true it stays true for this cell.
  bool follower_ = false;
  bool localized_ = false;
  bool toggleBound_ = false;      // the toggle's event reaches OnToggle
  std::optional<bool> dotShown_;  // the dot as last drawn
};

// One row shows the skill of a fixed kind, and that kind is the index into both the general's
// skill list and the record's level list. Kinds 0 and 1 are display only, while kinds 2 and up
// have the upgrade block. Upgrading sends a request and changes nothing here; the new level is
// seen when Refresh is called again with the same record.
class OnePartnerSkill : public ui::PanelBase {
  static constexpr size_t kBadgeSprite = 0, kBackgroundSprite = 1, kIconTexture = 0, kEffectPicture = 1;
  static constexpr size_t kNameLabel = 0, kLevelLabel = 2, kCostLabel = 3, kLockLabel = 4, kCombinedLabel = 5;
  static constexpr size_t kLockObject = 0, kCombinedObject = 1, kUpgradeBlock = 2, kUpgradeButton = 3, kCostObject = 4;
  static constexpr float kRepeatSeconds = 0.5f;

 public:
  void SetData(const Value& recordValue, int32_t kind) {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Set before Refresh, which does nothing while the kind is negative.
    kind_ = kind;
    Refresh(recordValue);
    static constexpr const char* kBadges[] = {"OuYi", "heTi", "jueJi", "biSha"};
    if (auto* badge = ListItem<engine::ui::UISprite>(sprites, kBadgeSprite)) {
      // The same range test guards the array access below: four badges, so kinds 0 to 3. Other
      // kinds hide the badge.
      badge->gameObject()->SetActive(kind >= 0 && kind <= 3);
      if (kind >= 0 && kind <= 3) {
        badge->SetSpriteName(kBadges[kind]);
        badge->MakePixelPerfect();
      }
    }
    // The object's name carries the kind, for example "OnePartnerSkill2", which tells the rows of
    // one general apart.
    if (auto* object = gameObject()) object->SetName("OnePartnerSkill" + std::to_string(kind));
  }

  void Refresh(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record || kind_ < 0) return;
    const int32_t id = record->GetInt(gk::partnerId, 0);
    const std::vector<int32_t> skills = CharList(id, "skills");
    // Stored in the member at once, because SkillInt and SkillText look up their table row through
    // it.
    skillId_ = At(skills, kind_);
    auto* object = gameObject();
    if (kind_ == 1) {
      const std::vector<int32_t> partners = CharList(id, "partnersHeTi");
      if (partners.empty()) {
        if (object) object->SetActive(false);
        return;
      }
      // For the combined kind the id depends on which partner the player holds, so it is worked
      // out again on each refresh.
      skillId_ = CombinedSkillId(id, skillId_, partners, [](int32_t g) { return General(g) != nullptr; });
    } else if (kind_ == 0 && SkillInt("ouYi") == 0) {
      if (object) object->SetActive(false);
      return;
    }
    if (skillId_ < 1) {  // a kind the general has no skill of
      if (object) object->SetActive(false);
      return;
    }
    // Needed because an earlier refresh may have hidden the row for a general without this skill.
    if (object) object->SetActive(true);
    const std::string row = std::to_string(skillId_);
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "name"));
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture))
      LoadSkillIcon(icon, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "icon"));
    const std::vector<int32_t> levels = IntList(record->GetObject(gk::skillLevels, Value()));
    skillLevel_ = At(levels, kind_);
    // A locked skill is tinted black, so its icon shows as a silhouette; white leaves the
    // picture's own colours.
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
        // The kind is appended to the message key, so each kind has its own text on how it is
        // unlocked.
        SetLabel(kLockLabel, ui::GlobalStore().GetMsg(std::string(msg::skillUnlockTips) + std::to_string(kind_)));
      } else {
        SetLabel(kLockLabel, PartnerList(*record, id));
        ShowLabel(kCombinedLabel, false);
      }
    } else {
      SetLabel(kLevelLabel, "Lv." + std::to_string(skillLevel_));
      if (kind_ == 1) {
        // Both places in the message get the next level: a skill at level 3 fills in "4" twice.
        SetLabel(kCombinedLabel, Format(ui::GlobalStore().GetMsg(msg::skillCombinedLevel),
                                        {std::to_string(skillLevel_ + 1), std::to_string(skillLevel_ + 1)}));
        ShowLabel(kCombinedLabel, true);
      }
    }
    if (kind_ >= 2) {
      Show(kCombinedObject, false);
      Show(kUpgradeBlock, true);
      // A skill may not pass its general's level: with the general at 10, a skill at 9 shows the
      // button and a skill at 10 hides it. A locked skill has no button either.
      Show(kUpgradeButton, skillLevel_ >= 1 && skillLevel_ < record->GetInt(gk::level, 0));
      Show(kCostObject, skillLevel_ > 0);
      // The cost row is keyed by the level to be reached and the skill's type: level 4 with Type
      // "2" reads "5_2". A missing row shows 0.
      SetLabel(kCostLabel,
               std::to_string(
                   ui::GlobalStore()
                       .GetCsvInt(gk::ST_SkillMoney, std::to_string(skillLevel_ + 1) + "_" + SkillText("Type"), "money")
                       .value_or(0)));
    } else {
      Show(kCombinedObject, kind_ == 1);
      Show(kUpgradeBlock, false);
    }
    // Kept for Upgrade, RepeatUpgrade and the tip, which run later and need the general's id.
    record_ = recordValue;
    // A level risen on the record shown before plays the upgrade effect; a new record only remembers its level.
    if (net::AsRecord(shownRecord_) != record) {
      // Records are compared by object, not by content. An upgrade is recognised because the same
      // record object comes back with another level; a different object starts a new comparison
      // and plays nothing.
      shownRecord_ = recordValue;
      shownLevel_ = skillLevel_;
    } else if (skillLevel_ != shownLevel_) {
      // Stored before the effect starts, so it plays once: after a rise from 4 to 5 the next
      // refresh compares 5 with 5 and stays quiet.
      shownLevel_ = skillLevel_;
      PlayUpgradeEffect();
      ShowFloatingText(SkillText("desc3"));
    }
  }

  // Called by name after the delay set in PlayUpgradeEffect, so it has to stay bound under this
  // name.
  void HideEffectPicture() {
    if (auto* picture = ListItem<engine::ui::UITexture>(texs, kEffectPicture)) picture->gameObject()->SetActive(false);
  }

  void Upgrade() {
    // With no points left the purchase pop-up opens instead, no request is sent, and the guide
    // stays on its step.
    if (SkillPoints() < 1) {
      ShowOn(home::PopLayer(), key::PopupBuySkillPoints, {0, 0, -300});
      return;
    }
    auto* record = net::AsRecord(record_);
    // Just the request goes out; the level and the points on show are not changed in advance.
    if (record && skillId_ > 0)
      CallProcessNetwork("SendPartnerSkillUp", {Value(record->GetInt(gk::partnerId, 0)), Value(skillId_)});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == 10)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel("TutorialGuide")) guide->MemberCall("NextTutorial");
  }
  void StartRepeatUpgrade() {
    // The first repeat comes after kRepeatSeconds, so a press that is ended sooner sends no
    // request from here.
    if (net::AsRecord(record_) && skillId_ > 0)
      if (auto* b = dsb()) b->MemberCallDelayed("RepeatUpgrade", {}, kRepeatSeconds);
  }
  void RepeatUpgrade() {
    auto* record = net::AsRecord(record_);
    // Checked anew on each round, so the chain ends by itself when the points run out. Unlike
    // Upgrade it does not open the purchase pop-up.
    if (SkillPoints() <= 0 || !record || skillId_ <= 0) return;
    CallProcessNetwork("SendPartnerSkillUp", {Value(record->GetInt(gk::partnerId, 0)), Value(skillId_)});
    // Each round schedules the next one, which gives about two requests per second until
    // StopRepeatUpgrade or the test above ends it.
    if (auto* b = dsb()) b->MemberCallDelayed("RepeatUpgrade", {}, kRepeatSeconds);
  }
  void StopRepeatUpgrade() {
    // The repeat lives as a delayed call on the behaviour, so it is ended there. The method is
    // also bound as OnPanelHide, so that a hidden row does not go on spending points.
    if (auto* b = dsb()) b->StopAllRoutines();
  }
  void OnPanelShow() { ui::GlobalStore().SetInt(menustore::skillTipBlocked, 0); }
  void OnPanelPress(bool pressed) {
    // Letting go closes the tip, and so does a press while tips are blocked. OnPanelShow lifts the
    // block when the row appears.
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
  // The figures follow the skill now shown, while the level is free, so the caller can also ask
  // for the next level's value.
  std::string ValueText(int32_t valueKind, int32_t level) const {
    return SkillValueText(SkillValuesOf(skillId_), valueKind, level);
  }

 private:
  // The combined skill: the general's id followed by the digits of the partner it has (or the alternative).
  // The partner list of a locked combined skill, starting with the general's own name.
  static std::string PartnerList(const net::DynNetObject& record, int32_t id) {
    // The same partner column serves here as in Refresh, so the names listed match the entries
    // from which the skill id was built.
    return CombinedPartnerList(DisplayName(record, id), CharList(id, "partnersHeTi"),
                               ui::GlobalStore().GetMsg(msg::skillNeeds), ui::GlobalStore().GetMsg(msg::skillOr));
  }
  int32_t SkillInt(std::string_view column) const {
    // A missing cell reads as 0, so a skill without an "ouYi" entry hides the row of kind 0.
    return ui::GlobalStore().GetCsvInt(gk::ST_Skill, std::to_string(skillId_), column).value_or(0);
  }
  std::string SkillText(std::string_view column) const {
    return ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skillId_), column);
  }
  // Without an account the count is 0, so no upgrade request is sent.
  static int32_t SkillPoints() { return Account() ? HeldSkillPoints().points : 0; }
  static void LoadSkillIcon(engine::ui::UITexture* icon, const std::string& file) {
    // With no file named in the table the icon keeps the picture it had.
    if (!file.empty()) boot::QoResourceManager::LoadImage("Skill", file, icon);
  }
  void ShowLabel(size_t index, bool shown) const {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) const {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  // The effect plays on the particle render texture, one at a time: the row shows it through its effect picture,
  // the picture's window cut from the middle of the screen-sized render; the effect's end frees the rig.
  void PlayUpgradeEffect() {
    // The particle render texture is shared, so a second upgrade during a running effect plays
    // none; its level and floating text are still shown.
    if (boot::RenderTextureRoot::showingParticle) return;
    auto* badge = ListItem<engine::ui::UISprite>(sprites, kBadgeSprite);
    // The effect hangs beside the badge when there is one, otherwise under the row itself.
    engine::GameObject* parent = badge ? badge->gameObject()->parent() : gameObject();
    if (!parent) return;
    auto* effect = boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(msg::skillUpgradeEffect), parent,
                                                       {0, 0, 0}, 1, kUpgradeEffectSeconds);
    // A result of 0 means that no particle view was set up, so the picture stays hidden rather
    // than showing an empty texture.
    if (!effect || boot::RenderTextureRoot::NewInstanceParticle(effect, effect) == 0) return;
    auto* picture = ListItem<engine::ui::UITexture>(texs, kEffectPicture);
    if (!picture) return;
    picture->SetShaderName(std::string(kRenderTextureMaterial));
    const engine::Vector3 size = picture->gameObject()->localScale();
    // The rectangle is x, y, width and height as shares of a 960 by 640 screen, with the local
    // scale as the picture's size. A picture of 192 by 128 gives 0.4, 0.4, 0.2 and 0.2, which is
    // the centre of the render at its original size.
    picture->SetUvRect({(960 - size.x) / 960 * 0.5f, (640 - size.y) / 640 * 0.5f, size.x / 960, size.y / 640});
    picture->gameObject()->SetActive(true);
    // The picture goes after 0.5 seconds, while the effect behind it is given 1.1, so it is hidden
    // before its source disappears.
    if (auto* b = dsb()) b->MemberCallDelayed("HideEffectPicture", {}, kEffectPictureSeconds);
  }
  // The skill's new effect in words, rising from the row and fading.
  void ShowFloatingText(const std::string& text) {
    if (text.empty()) return;
    if (auto* row = ShowPassingEffect(key::OneSkillFloatText, gameObject(), {160, 0, -100}, kFloatingTextSeconds))
      PathWidgets{row}.Text("Text", text);
  }

  static constexpr std::string_view kRenderTextureMaterial = "Static/RenderTextureRoot/RenderTextureMat";
  static constexpr float kUpgradeEffectSeconds = 1.1f, kEffectPictureSeconds = 0.5f, kFloatingTextSeconds = 1.5f;
  // -1 until SetData has run; Refresh ignores the row until then.
  int32_t kind_ = -1;
  Value record_;
  int32_t skillId_ = 0;
  int32_t skillLevel_ = 0;
  // The record and level as last drawn, used to tell an upgrade from a change of general. record_
  // alone would not do, since it is overwritten on each refresh.
  Value shownRecord_;
  int32_t shownLevel_ = -1;
};

// A display-only skill row for the player's own generals or another player's. The flag
// otherPlayerSkillView decides where the records come from, and it must be set before SetData
// reads it. The tip opens while the row is pressed.
class OneSkillInfo : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kLevelLabel = 1, kIconTexture = 0;

 public:
  void SetData(int32_t generalId, int32_t kind) {
    generalId_ = generalId;
    // Reset first, so the tip does not repeat the level of the skill shown earlier when the new
    // one is locked.
    shownLevel_ = 0;
    auto* object = gameObject();
    const std::vector<int32_t> skills = CharList(generalId, "skills");
    skillId_ = At(skills, kind);
    const bool otherPlayer = ui::GlobalStore().GetInt(menustore::otherPlayerSkillView, 0) == 1;
    const Value others = ui::GlobalStore().GetObject(menustore::otherPlayerSkillGenerals, Value());
    // The ownership test for CombinedSkillId looks at the player whose generals are on show, so
    // the partner picked is one that this player holds.
    auto held = [&](int32_t g) { return otherPlayer ? OtherRecord(others, g) != nullptr : General(g) != nullptr; };
    const std::vector<int32_t> partners = CharList(generalId, "partnersHeTi");
    if (kind == 0 && SkillInt("ouYi") == 0) {
      if (object) object->SetActive(false);
      return;
    }
    if (kind == 1) skillId_ = CombinedSkillId(generalId, skillId_, partners, held);
    if (skillId_ < 1) {  // a kind the general has no skill of
      if (object) object->SetActive(false);
      return;
    }
    if (object) object->SetActive(true);
    // The table name is the starting point and stays if no record of the general is found.
    std::string name = CsvName(generalId);
    int32_t level = 0;
    if (otherPlayer) {
      auto* account = net::AsRecord(ui::GlobalStore().GetObject(menustore::otherPlayerAccount, Value()));
      const int32_t leaderKind = account ? account->GetInt("otherLeaderKind", 0) : 0;
      // The other player's leader appears under the player's name. Leader kind 0 goes with
      // kSecondLeader and kind 1 with kFirstLeader; any other general keeps its table name, as
      // does a leader whose account has no playerName.
      if (account && ((leaderKind == 0 && generalId == rules::kSecondLeader) ||
                      (leaderKind == 1 && generalId == rules::kFirstLeader)))
        name = account->GetString("playerName", name);
      if (auto* record = OtherRecord(others, generalId))
        level = At(IntList(record->GetObject(gk::skillLevels, Value())), kind);
    } else if (auto* record = General(generalId)) {
      name = DisplayName(*record, generalId);
      level = At(IntList(record->GetObject(gk::skillLevels, Value())), kind);
    }
    bool dark = false;
    if (level > 0) {
      shownLevel_ = level;
      SetLabel(kLevelLabel, "Lv." + std::to_string(level));
    } else {
      dark = true;
      // These kinds show "Lv.1" even while locked, and the tip gets level 1 as well. The darkened
      // icon is what tells them from a skill really at level 1.
      if (kind == 0 || kind == 3) {
        shownLevel_ = 1;
        SetLabel(kLevelLabel, "Lv.1");
      } else if (kind == 1) {
        // Without partners there is nothing to list, so the row is hidden again after having been
        // switched on above.
        if (partners.empty()) {
          if (object) object->SetActive(false);
          return;
        }
        // The level label is reused for the requirement, since a locked skill has no level to
        // show. The tip is then opened with level 0.
        SetLabel(kLevelLabel, CombinedPartnerList(name, partners, ui::GlobalStore().GetMsg(msg::skillInfoNeeds),
                                                  ui::GlobalStore().GetMsg(msg::skillInfoOr)));
      } else if (kind == 2) {
        SetLabel(kLevelLabel, name + ui::GlobalStore().GetMsg(msg::skillInfoSpecial));
      } else {
        SetLabel(kLevelLabel, ui::GlobalStore().GetMsg(std::string(msg::skillUnlockTips) + std::to_string(kind)));
      }
    }
    const std::string row = std::to_string(skillId_);
    SetLabel(kNameLabel, ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "name"));
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture)) {
      const std::string file = ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "icon");
      if (!file.empty()) boot::QoResourceManager::LoadImage("Skill", file, icon);
      // Set in both cases, because a reused row may still be black from a locked skill.
      icon->SetColor(dark ? engine::render::Color{0, 0, 0, 1} : engine::render::Color{1, 1, 1, 1});
    }
  }
  void ShowTip() {
    if (auto* tip = ShowOn(home::PopLayer(), key::PopupSkillTip, {0, 0, -300})) {
      Value args[] = {Value(ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skillId_), "name")),
                      Value(shownLevel_), Value(skillId_), Value(generalId_)};
      tip->MemberCall("SetData", args);
    }
  }
  void OnPanelPress(bool pressed) {
    // The tip lives as long as the press: down opens it, release closes it.
    if (pressed)
      ShowTip();
    else
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupSkillTip, false);
  }

 private:
  // Another player's general by id (a packed id keeps the general in its digits 5..8).
  static net::DynNetObject* OtherRecord(const Value& generals, int32_t id) {
    auto match = [id](const Value& value) -> net::DynNetObject* {
      auto* record = net::AsRecord(value);
      if (!record) return nullptr;
      int32_t other = record->GetInt(gk::partnerId, 0);
      // Drops the last four digits and keeps the four before them: 310025001 becomes 31002 and
      // then 1002. Ids up to 9999 are compared as they are.
      if (other > 9999) other = (other / 10000) % 10000;
      return other == id ? record : nullptr;
    };
    // The generals may come as a list or as a map, and the first match is returned. The result is
    // a bare pointer, so the caller keeps the generals value while using it, as SetData does.
    if (generals.IsList())
      for (const Value& v : generals.AsList())
        if (auto* record = match(v)) return record;
    if (generals.IsMap())
      for (const auto& [key, v] : generals.AsMap())
        if (auto* record = match(v)) return record;
    return nullptr;
  }
  int32_t SkillInt(std::string_view column) const {
    return ui::GlobalStore().GetCsvInt(gk::ST_Skill, std::to_string(skillId_), column).value_or(0);
  }

  // shownLevel_ is the level handed to the tip, which can differ from the record's: a locked skill
  // of kind 0 or 3 passes 1.
  int32_t generalId_ = 0, skillId_ = 0, shownLevel_ = 0;
};

// Two columns of labels in one list: five values before at 0 to 4, five after at 5 to 9, then the
// pairs for grade and text. Both setters share SetValues and differ just in the starting
// positions, so the two sides cannot drift apart in order.
class PopupAttributeCompare : public ui::PanelBase {
  static constexpr size_t kFirstBefore = 0, kFirstAfter = 5, kGradeBefore = 10, kGradeAfter = 11, kTextBefore = 12,
                          kTextAfter = 13;

 public:
  // Hit points, the four attacks and defences, the grade and the attribute text.
  void SetBeforeValues(int32_t hp, int32_t physicalAttack, int32_t physicalDefence, int32_t magicAttack,
                       int32_t magicDefence, int32_t grade, const std::string& text) {
    // The order in the braces decides the label: hit points go to label 0 and magic attack to
    // label 3. SetAfterValues must use the same order for the columns to line up.
    SetValues(kFirstBefore, kGradeBefore, kTextBefore, {hp, physicalAttack, physicalDefence, magicAttack, magicDefence},
              grade, text);
  }
  void SetAfterValues(int32_t hp, int32_t physicalAttack, int32_t physicalDefence, int32_t magicAttack,
                      int32_t magicDefence, int32_t grade, const std::string& text) {
    SetValues(kFirstAfter, kGradeAfter, kTextAfter, {hp, physicalAttack, physicalDefence, magicAttack, magicDefence},
              grade, text);
  }
  // Writes the grade after the change by itself and makes sure its label is visible; the values of
  // both columns stay as they are.
  void ShowGrade(int32_t grade) {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kGradeAfter)) {
      l->SetText("+" + std::to_string(grade));
      l->gameObject()->SetActive(true);
    }
  }
  // The promotion's last display: the guide's promotion step goes on only now (its next row is on the city).
  void Close() {
    // The pop-up is closed before the guide moves, so the next step does not start beneath it.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupAttributeCompare, false);
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == kPromotionGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }

 private:
  void SetValues(size_t first, size_t gradeLabel, size_t textLabel, const std::array<int32_t, 5>& values, int32_t grade,
                 const std::string& text) {
    // The values fill consecutive labels: for the after column, which starts at 5, the fourth
    // value goes to label 8.
    for (size_t i = 0; i < values.size(); ++i) SetLabel(first + i, std::to_string(values[i]));
    // A negative grade is shown as "+0".
    SetLabel(gradeLabel, "+" + std::to_string(std::max(0, grade)));
    // Escaped so that characters with a markup meaning appear as written instead of changing the
    // label's format.
    SetLabel(textLabel, engine::render::EscapeMarkup(text));
  }
};

// Declared here so that RegisterGeneralPanels can call them; each registers its own group of
// panels.
void RegisterPartnerMenu();
void RegisterGeneralCells();
void RegisterGeneralPopups();
void RegisterSidePanels();
void RegisterWeaponPanels();

// Binds the members to the names by which they are called. The strings given to MemberCall,
// MemberCallDelayed and SetEventReceiver must match these, and the compiler does not check it:
// renaming "RepeatUpgrade" or "OnToggle" in one place alone would break the call at run time.
void RegisterGeneralPanels() {
  RegisterPartnerMenu();
  RegisterGeneralCells();
  RegisterGeneralPopups();
  RegisterSidePanels();
  RegisterWeaponPanels();
  using engine::binding::ClassBinding;
  using C = OnePartnerCell;
  // Both panel names create the same class. Several members are bound twice, such as OnToggle as
  // "OnCheck" and CheckDevelopHints as "RefreshHints", so a change to one of them affects callers
  // of either name.
  for (const char* name : {"OnePartnerCell", "OnePartnerRow"})
    ClassBinding<C>(ui::RegisterNativePanel<C>(name))
        .Method("SetData", &C::SetData)
        .Method("Refresh", &C::Refresh)
        .Method("RefreshSelected", &C::RefreshSelected)
        .Method("CheckHints", &C::CheckHints)
        .Defaults({Value(0)})
        .Method("SetFollowerCell", &C::SetFollowerCell)
        .Method("MarkFollowerCell", &C::SetFollowerCell)
        // The same members under the names the cell's own description gives them.
        .Method("SetPartnerRecord", &C::SetPartnerRecord)
        .Method("SetPartnerId", &C::SetPartnerId)
        .Method("Init", &C::Init)
        .Method("OnToggle", &C::OnToggle)
        .Method("OnCheck", &C::OnToggle)
        .Method("ShowDevelopDot", &C::ShowDevelopDot)
        .Method("ShowPartnerIcon", &C::ShowPartnerIcon)
        .Method("SetPartner", &C::RefreshSelected)
        .Method("CheckDevelopHints", &C::CheckDevelopHints)
        .Method("RefreshHints", &C::CheckDevelopHints)
        .Method("ShowGemDot", &C::ShowGemDot)
        .Method("RefreshGemDot", &C::ShowGemDot)
        .Method("ShowRelicDot", &C::ShowRelicDot)
        .Method("ShowSoulDot", &C::ShowSoulDot)
        .Method("OnPanelClick", &C::OnPanelClick);
  using S = OnePartnerSkill;
  // Besides the calls from outside, the delayed calls of the row itself need their names here:
  // "RepeatUpgrade" for the held button and "HideEffectPicture" for the end of the effect.
  ClassBinding<S>(ui::RegisterNativePanel<S>("OnePartnerSkill"))
      .Method("SetData", &S::SetData)
      .Method("Refresh", &S::Refresh)
      .Method("Upgrade", &S::Upgrade)
      .Method("StartRepeatUpgrade", &S::StartRepeatUpgrade)
      .Method("RepeatUpgrade", &S::RepeatUpgrade)
      .Method("StopRepeatUpgrade", &S::StopRepeatUpgrade)
      .Method("HideEffectPicture", &S::HideEffectPicture)
      .Method("OnPanelHide", &S::StopRepeatUpgrade)
      .Method("OnPanelShow", &S::OnPanelShow)
      .Method("OnPanelPress", &S::OnPanelPress)
      .Method("ValueText", &S::ValueText);
  ClassBinding<OneSkillInfo>(ui::RegisterNativePanel<OneSkillInfo>("OneSkillInfo"))
      .Method("SetData", &OneSkillInfo::SetData)
      .Method("ShowTip", &OneSkillInfo::ShowTip)
      .Method("OnPanelPress", &OneSkillInfo::OnPanelPress);
  using A = PopupAttributeCompare;
  ClassBinding<A>(ui::RegisterNativePanel<A>("PopupAttributeCompare"))
      .Method("SetBeforeValues", &A::SetBeforeValues)
      .Method("SetAfterValues", &A::SetAfterValues)
      .Method("ShowGrade", &A::ShowGrade)
      .Method("Close", &A::Close);
}

}  // namespace game::generals
