// The martial-soul panel PanelHeroWuHun (generals, four beast blocks, eight skill slots, the overview), the beast
// block OneWuHunBeast, the rules pop-up PanelWuHunInfo, and what the soul panels share.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/gear/GearKeys.h"
#include "game/gear/GemSlots.h"
#include "game/gear/SoulPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace soul = rules::soul;
namespace gk = rules::general;

namespace souls {

// May be null, when nothing is selected or the id is unknown. BeastLevels and SkillOf accept that
// null and answer with zeros.
net::DynNetObject* ShownGeneral() {
  return generals::General(ShownGeneralId());
}
// The selection is the one the gem panel uses too, so a general chosen there is also the one shown
// here. 0 means none.
int32_t ShownGeneralId() {
  return ui::GlobalStore().GetInt(store::selectedPartnerId, 0);
}
std::array<int32_t, soul::kBeasts> BeastLevels(const net::DynNetObject* general) {
  std::array<int32_t, soul::kBeasts> levels{};
  // The general is tested in the loop condition: without one the loop never starts and all levels
  // stay 0, which reads as not active.
  for (int32_t b = 0; b < soul::kBeasts && general; ++b)
    levels[static_cast<size_t>(b)] = general->GetMapInt(soul::kGeneralEntries, soul::LevelEntry(b), 0);
  return levels;
}
// 0 stands both for an empty slot and for no general, so users test for a skill above 0.
int32_t SkillOf(const net::DynNetObject* general, int32_t slot) {
  return general ? general->GetMapInt(soul::kGeneralEntries, soul::SkillEntry(slot), 0) : 0;
}
int32_t Stock(int32_t beast) {
  auto account = generals::Account();
  return account ? account->GetMapInt(soul::kAccountEntries, soul::StockEntry(beast), 0) : 0;
}
// A missing row or column counts as 0. The function itself is handed to soul::ValuesAt as its
// table reader, so its parameters have to suit that call.
int32_t WuHunCell(int32_t level, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(soul::ST_WuHun, std::to_string(level), column).value_or(0);
}
soul::BeastValues BeastValuesOf(int32_t generalId, int32_t beast, int32_t level) {
  // The values come from two sources, the level table through WuHunCell and the general's own
  // figures through the lambda. The lambda holds the id by value.
  return soul::ValuesAt(beast, level, WuHunCell,
                        [generalId](std::string_view column) { return generals::CharInt(generalId, column); });
}
std::string BookText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(id), column);
}
// Reads as 0 when the item or the column is missing, where BookText works with text from the same
// table.
int32_t BookInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(gk::ST_Item, std::to_string(id), column).value_or(0);
}
int32_t HeldCount(int32_t id) {
  return generals::ItemCount(id);
}
// Qualities 4 and 3 have colours of their own; any other value, 0 included, falls through to the
// last one.
engine::render::Color QualityColour(int32_t quality) {
  if (quality == 4) return {202 / 255.0f, 100 / 255.0f, 1.0f, 1};
  if (quality == 3) return {195 / 255.0f, 152 / 255.0f, 125 / 255.0f, 1};
  return {1.0f, 216 / 255.0f, 110 / 255.0f, 1};
}
int64_t Gold() {
  // Each part is raised to at least 0 before adding, so a negative one cannot eat into the other.
  // The sum is 64 bits wide: twice 2000000000 is 4000000000, more than an int32_t holds.
  return int64_t{std::max(0, generals::AccountInt(rules::account::gmoney))} +
         std::max(0, generals::AccountInt(rules::account::gmoneyFree));
}
// An id of 0 or less, or an item without an icon, hides the texture, so a reused cell does not
// keep the picture of the book it showed before.
void LoadBookIcon(engine::ui::UITexture* texture, int32_t id) {
  const std::string icon = id > 0 ? BookText(id, "icon") : std::string();
  if (!texture) return;
  texture->gameObject()->SetActive(!icon.empty());
  if (!icon.empty()) boot::QoResourceManager::LoadImage(image::items, icon, texture);
}
// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Counting the bytes
// that differ from it counts the characters: "a【" has four bytes and gives 2.
size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
// Both from and n count characters, not bytes, so a cut never splits one. From "a【b", start 1 and
// length 1 give "【", which is three bytes long. A start past the end gives an empty string.
std::string CodePoints(std::string_view text, size_t from, size_t n) {
  std::string out;
  size_t index = 0;
  for (size_t i = 0; i < text.size();) {
    // Grows over the continuation bytes that follow, so length covers one whole character and i
    // lands on the next first byte.
    size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    if (index >= from && index < from + n) out.append(text.substr(i, length));
    ++index;
    i += length;
  }
  return out;
}

}  // namespace souls

namespace {

const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1},
    kNotActive{220 / 255.0f, 30 / 255.0f, 0, 1}, kActive{0, 180 / 255.0f, 4 / 255.0f, 1};
// Waiting time before the first general cell; the cells after it follow with no delay.
constexpr float kBuildDelay = 0.5f;
constexpr int32_t kHintLow = 113, kHintHigh = 9998;
// How many times Refresh posts itself again while no general is selected.
constexpr int32_t kRefreshRounds = 300;
// The guide rows this screen places (the martial-soul guide line).
constexpr int32_t kFirstBeastRow = 291, kCatalogueRow = 295, kSkillBookRow = 299;

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// The text of a skill book's description before its first "[", else before its first "【"; empty without either.
std::string CutDescription(const std::string& text) {
  // "[" wins wherever it stands: "Hit【x】[y]" gives "Hit【x】", not "Hit". A text that begins with
  // the bracket gives an empty string.
  if (text.empty()) return {};
  if (auto at = text.find('['); at != std::string::npos) return text.substr(0, at);
  if (auto at = text.find("【"); at != std::string::npos) return text.substr(0, at);
  return {};
}

}  // namespace

// One beast of the shown general: its values now and at the next level, the next level's costs, its button.
class OneWuHunBeast : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Rebuilds the whole block from the store on each call, so it can be repeated after any change.
  // The panel's Refresh calls it by name, and the type it leaves in type_ is what LevelUp sends
  // later.
  void SetData(int32_t type) {
    type_ = type;
    const int32_t id = souls::ShownGeneralId();
    auto* general = generals::General(id);
    // The clamp keeps the index inside the array of levels; the formats below are guarded in the
    // same way.
    const int32_t level = souls::BeastLevels(general)[static_cast<size_t>(std::clamp(type, 0, soul::kBeasts - 1))];
    w().Text("Name", Msg(std::string(souls::msg::beastName) + std::to_string(type)));
    const auto& formats = souls::msg::beastFormats[std::clamp(type, 0, 3)];
    // Puts a value into the beast's own wording; k is 0 for the first value and 1 for the second.
    // The present and the next level share it.
    auto line = [&](int k, int64_t v) { return generals::Format(Msg(formats[k]), {std::to_string(v)}); };
    // Level 0 means the beast is not active yet. Both lines then say so in their own colour, since
    // there are no values to show.
    if (level < 1) {
      for (std::string_view p : {"Value0", "Value1"}) {
        w().Text(p, Msg(souls::msg::notActive));
        w().Color(p, kNotActive);
      }
    } else {
      const auto now = souls::BeastValuesOf(id, type, level);
      w().Text("Value0", line(0, now.first));
      w().Text("Value1", line(1, now.second));
      w().Color("Value0", kActive);
      w().Color("Value1", kActive);
    }
    const bool below = level < soul::kTopLevel;
    w().Show("Next", below);
    if (below) {
      const auto next = souls::BeastValuesOf(id, type, level + 1);
      w().Text("Next/Value0", line(0, next.first));
      w().Text("Next/Value1", line(1, next.second));
    }
    w().Text("Level", "(Lv." + std::to_string(level) + ")");
    w().Show("Costs", below);
    w().Show("Max", !below);
    w().Show("Arrow", below);
    w().Show("LevelUp", below);
    // At the top level there is no next row in the table, so the method ends before it looks for
    // costs. The parts that depend on them were hidden just above.
    if (!below) return;
    // Costs stand in the row of the level to be reached: going from 3 to 4 reads row 4, and the
    // first activation reads row 1.
    const int32_t need = souls::WuHunCell(level + 1, soul::column::wuHun);
    const int32_t cost = souls::WuHunCell(level + 1, soul::column::money);
    // The same button activates at level 0 and raises after that; only the sprite on its face
    // differs.
    if (auto* face = w().Get<engine::ui::UISprite>("LevelUp/Face"))
      face->SetSpriteName(level > 0 ? "levelUp" : "beActive");
    // Weighs the held soul stock and money against the two costs. Here the result does no more
    // than tint the button.
    const bool can = soul::CanRaise(level, souls::Stock(type), generals::AccountInt(rules::account::money), need, cost);
    w().Color("LevelUp/Face", can ? kWhite : kBlack);
    w().Color("LevelUp/Back", can ? kWhite : kBlack);
    // The cost cells show the next level's material and coins.
    Cell("Costs/Material", material_, soul::kFirstMaterialItem + type, need, 0);
    // The spare cell is hidden and the coin cell moves to its place, so the cost cells stand
    // without a gap. Repeating this is harmless, because the spare itself never moves.
    w().Show("Costs/Spare", false);
    Cell("Costs/Coin", coin_, soul::kCoinItem, cost, 2);
    if (auto* coin = w().At("Costs/Coin"))
      if (auto* spare = w().At("Costs/Spare")) coin->SetLocalPosition(spare->localPosition());
  }
  // During the guide line the guide advances and no request is sent. Otherwise the request carries
  // beast and general, and the block keeps its old level until it is filled again.
  void LevelUp() {
    if (TutorialLine59()) return;
    generals::CallProcessNetwork("SendMartialSoulUpgrade", {Value(type_), Value(souls::ShownGeneralId())});
  }
  // During the martial-soul guide line the guide takes the step.
  static bool TutorialLine59() {
    auto& g = ui::GlobalStore();
    // Both conditions must hold: a guide is active and its line is the soul line. The result stays
    // true even if the guide panel is not found, so a caller that tests it skips its own action in
    // that case too.
    if (g.GetInt(souls::tutorialActive, 0) <= 0 || g.GetInt(souls::tutorialLine, 0) != souls::kSoulGuideLine)
      return false;
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(souls::TutorialGuide))
      guide->MemberCall("NextTutorial");
    return true;
  }

 private:
  // Built anew on each use from the present game object, so no widget pointers are held between
  // calls.
  generals::PathWidgets w() const { return {gameObject()}; }
  void Cell(std::string_view holderPath, engine::Handle<ui::QoScirptBehaviour>& cell, int32_t item, int32_t count,
            int32_t mode) {
    auto* holder = w().At(holderPath);
    if (!holder) return;
    // The item cell is made on first use and then refilled. Without this test each refresh would
    // put another cell into the holder.
    if (!cell.Get())
      if (auto* made = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, holder, {0, 0, 0}))
        cell = engine::Handle<ui::QoScirptBehaviour>(made);
    if (auto* c = cell.Get()) {
      Value args[] = {Value(item), Value(count), Value(mode)};
      c->MemberCall("SetData", args);
    }
  }

  // The beast set by the last SetData; 0 until then.
  int32_t type_ = 0;
  engine::Handle<ui::QoScirptBehaviour> material_, coin_;
};

// A showing starts two independent chains of delayed calls: BuildNextCell adds one general cell
// per call, and Refresh repeats itself until a general is selected. Refresh then reads the levels
// once and hands them to the beast blocks and skill slots. levelSum_ is left behind for
// OpenSkillBook, so it is as recent as the last Refresh. The overview reads the store itself each
// time it opens.
class PanelHeroWuHun : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(souls::folder, souls::levelBackground,
                                       w().Get<engine::ui::UITexture>("LevelBackground"));
    boot::QoResourceManager::LoadImage(souls::folder, souls::background, w().Get<engine::ui::UITexture>("Background"));
    // The four blocks and the eight slots, made once.
    for (int32_t t = 0; t < soul::kBeasts; ++t)
      if (auto* holder = w().At("Beasts/Beast" + std::to_string(t)); holder && holder->children().empty())
        ui::QoScirptBehaviour::NewInstance(souls::OneWuHunBeast, holder, {0, 0, 0});
    if (auto* skills = w().At("Skills"); skills && skills->children().empty()) {
      // Slot numbers are given by child order, which Refresh relies on when it deals out skills
      // and gates.
      for (int32_t s = 0; s < soul::kSlots; ++s)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(souls::OneSoulSkillCell, skills, {0, 0, 0}))
          cell->gameObject()->SetName("Slot" + std::to_string(s));
      if (auto* grid = skills->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    }
    HideOverview();
  }
  void OnPanelShow() {
    // A new showing lists the generals anew: the cells of an earlier showing go first.
    if (auto* grid = w().At("Generals/Clip/Grid")) app::Global::DestroyChildren(grid);
    cells_.clear();
    // The position is a count within the list being built, so it starts again with the list; an
    // old one would scroll to the wrong cell.
    built_ = 0;
    selectedPosition_ = 0;
    pending_ = GeneralsBySortKey();
    // With nothing selected the first general in list order is chosen here, so that Refresh
    // normally finds one on its first run.
    if (souls::ShownGeneralId() == 0 && !pending_.empty())
      if (auto* first = net::AsRecord(pending_.begin()->second))
        ui::GlobalStore().SetInt(store::selectedPartnerId, first->GetInt(gk::partnerId, 0));
    if (auto* b = dsb()) {
      b->MemberCallDelayed("BuildNextCell", {}, kBuildDelay);
      b->MemberCallDelayed("Refresh", {}, 0);
    }
    generals::CallProcessNetwork("RefreshTutorialStep", {});
    const int32_t hint = generals::AccountInt("wuHunHintValue");
    // The fourth child is hidden while the account value lies between 113 and 9998: 112 and 9999
    // both show it. The size test in front keeps the index valid.
    if (auto* holder = w().At("OverviewHolder"); holder && holder->children().size() > 3)
      holder->children()[3]->SetActive(hint < kHintLow || hint > kHintHigh);
  }
  void BuildNextCell() {
    auto* grid = w().Get<engine::ui::UIGrid>("Generals/Clip/Grid");
    // The last call of the chain, with nothing pending, or an early end when the grid is missing.
    // Only now do all cells exist, so the dots and the final scroll position are done here.
    if (pending_.empty() || !grid) {
      RefreshCells();
      SettleScroll();
      if (auto* clip = w().Get<engine::ui::Panel>("Generals/Clip")) {
        // Works on a copy of the region and changes x alone, so the height position and the size
        // of the clip survive.
        auto range = clip->baseClipRegion();
        range.x = 0;
        clip->SetBaseClipRegion(range);
      }
      return;
    }
    // Key and record are copied before the erase, which would otherwise leave them pointing into a
    // removed entry.
    auto [key, record] = *pending_.begin();
    pending_.erase(pending_.begin());
    auto* r = net::AsRecord(record);
    const int32_t id = r ? r->GetInt(gk::partnerId, 0) : 0;
    if (auto* cell = MakeGeneralCell(grid->gameObject(), key, record)) {
      cells_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
      ++built_;
    }
    grid->Reposition();
    // Posted while this cell is still being handled; the call after the last cell finds pending_
    // empty and ends the chain.
    if (auto* b = dsb()) b->MemberCallDelayed("BuildNextCell", {}, 0);
    // Taken after built_ was raised, so the first cell has position 1.
    if (id == souls::ShownGeneralId()) selectedPosition_ = built_;
    // Repeated after each cell because the share of the selected position shrinks as built_ grows.
    SettleScroll();
  }
  void RefreshCells() {
    for (auto& [id, cell] : cells_)
      if (auto* c = cell.Get()) c->MemberCall("ShowSoulDot");
  }
  void Refresh() {
    if (souls::ShownGeneralId() == 0) {
      // A selected general normally comes with the first cells; without one the retries stop, logged.
      if (++rounds_ > kRefreshRounds) {
        core::Logger::LogWarning("PanelHeroWuHun.Refresh: no general to show");
        rounds_ = 0;
        return;
      }
      if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0);
      return;
    }
    rounds_ = 0;
    RefreshCells();
    auto* general = souls::ShownGeneral();
    const auto levels = souls::BeastLevels(general);
    // Kept in a field because OpenSkillBook decides by it without reading the levels again.
    levelSum_ = soul::LevelSum(levels);
    for (int32_t t = 0; t < soul::kBeasts; ++t)
      for (auto* block : generals::ScriptChildren(w().At("Beasts/Beast" + std::to_string(t)))) {
        Value type(t);
        block->MemberCall("SetData", std::span<const Value>(&type, 1));
      }
    w().Text("LevelSum", generals::Format(Msg(souls::msg::totalLevel), {std::to_string(levelSum_)}));
    int32_t s = 0;
    for (auto* cell : generals::ScriptChildren(w().At("Skills"))) {
      // The first four slots open by the level of their own beast, the later ones by the sum. With
      // levels 3, 0, 1, 2, slot 1 gets gate 0 and slot 5 gets gate 6.
      const int32_t gate = s < soul::kBeasts ? levels[static_cast<size_t>(s)] : levelSum_;
      Value args[] = {Value(souls::SkillOf(general, s)), Value(gate), Value(s)};
      cell->MemberCall("ShowPanelSlot", args);
      ++s;
    }
    const bool active = levelSum_ >= 1;
    // Published in the global store as 1 or 0, besides being used for the colours below.
    ui::GlobalStore().SetInt("wuHunActive", active ? 1 : 0);
    w().Color("SkillBook/Caption", active ? kWhite : kGrey);
    w().Color("SkillBook/Back", active ? kWhite : kBlack);
    w().Text("SkillBook/Caption", Msg(souls::msg::skillEntry));
    ShowTitle();
    // The label and the marker are filled in by the called function. They are passed as weak
    // references, so the call does not own them.
    generals::CallProcessNetwork("SetFollowerTypeLabel", {Value(souls::ShownGeneralId()),
                                                          Value::Weak(w().Get<engine::ui::UILabel>("Follower/Label")),
                                                          Value::Weak(w().At("Follower/Marker"))});
  }
  void ShowTitle() {
    const int32_t id = souls::ShownGeneralId();
    auto* general = generals::General(id);
    // An unknown general leaves the name empty, and the title is still written.
    const std::string name = general ? generals::DisplayName(*general, id) : std::string();
    w().Text("Title",
             generals::Format(Msg(souls::msg::title),
                              {name, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "WenshenSkill")}));
  }
  void SelectPartner(int32_t id) {
    // Only a general whose cell has been built can be selected. The overview closes in any case,
    // since its figures belong to one general and Refresh does not fill it.
    if (id != souls::ShownGeneralId() && cells_.count(id)) {
      ui::GlobalStore().SetInt(store::selectedPartnerId, id);
      Refresh();
    }
    HideOverview();
  }
  void OpenSkillBook() {
    // The guide comes first: while its line runs, the click only advances it. After that at least
    // one active beast is needed, which is a level sum of 1 or more; otherwise a tip explains it.
    if (OneWuHunBeast::TutorialLine59()) return;
    if (levelSum_ < 1) {
      app::QoMain::ShowTips(Msg(souls::msg::needActiveBeast));
      return;
    }
    generals::ShowOn(home::MainLayer(), souls::PanelWuHunSkillBook, {0, 0, -600});
  }
  void OpenBookCatalogue() { generals::ShowOn(home::MainLayer(), souls::PanelSoulSkillBook, {0, 0, -600}); }
  void OpenInfo() {
    // The result is ignored on purpose of order: the guide moves on if its line runs, and the
    // rules open either way.
    OneWuHunBeast::TutorialLine59();
    generals::ShowOn(home::PopLayer(), souls::PanelWuHunInfo, {0, 0, -100});
  }
  void OpenCompound() {
    // The depth is relative to this panel, unlike the fixed depths of the other openings: at z
    // -100 the new panel goes to -350.
    const float z = gameObject() ? gameObject()->localPosition().z : 0;
    generals::ShowOn(home::MainLayer(), souls::PanelSoulSkillCompound, {0, 0, z - 250});
  }
  void ShowOverview() {
    auto* overview = w().At("OverviewHolder/Overview");
    // An overview that is already open is left alone, so a second click does not scroll it back to
    // the top.
    if (!overview || overview->activeSelf()) return;
    w().Show("OverviewHolder", true);
    overview->SetActive(true);
    ResetOverviewScroll();
    FillBeastValues();
    FillSkillTexts();
  }
  void HideOverview() {
    w().Show("OverviewHolder/Overview", false);
    w().Show("OverviewHolder", false);
  }
  void ResetOverviewScroll() {
    auto* scroll = w().At("OverviewHolder/Overview/Scroll");
    if (!scroll) return;
    // The view is reset first and the fixed position and clip region are written afterwards, so
    // the values below are the ones that remain.
    if (auto* view = scroll->GetComponent<engine::ui::UIScrollView>()) view->ResetPosition();
    scroll->SetLocalPosition({10, 36, 0});
    if (auto* panel = scroll->GetComponent<engine::ui::Panel>()) {
      panel->SetBaseClipRegion({0, 0, 360, 330});
      panel->SetClipOffset({0, 0});
    }
  }
  void FillBeastValues() {
    const int32_t id = souls::ShownGeneralId();
    auto* general = generals::General(id);
    if (!general) return;
    const auto levels = souls::BeastLevels(general);
    for (int32_t t = 0; t < soul::kBeasts; ++t) {
      const int32_t level = levels[static_cast<size_t>(t)];
      // A beast that is not active shows the values of an empty BeastValues instead of asking the
      // table for level 0.
      const auto values = level >= 1 ? souls::BeastValuesOf(id, t, level) : soul::BeastValues{};
      const auto& formats = souls::msg::beastFormats[t];
      // Two labels per beast, numbered 2t and 2t + 1: beast 2 fills Value4 and Value5.
      w().Text("OverviewHolder/Overview/Scroll/Value" + std::to_string(2 * t),
               generals::Format(Msg(formats[0]), {std::to_string(values.first)}));
      w().Text("OverviewHolder/Overview/Scroll/Value" + std::to_string(2 * t + 1),
               generals::Format(Msg(formats[1]), {std::to_string(values.second)}));
    }
    if (soul::LevelSum(levels) == 0) app::QoMain::ShowTips(Msg(souls::msg::noValues));
  }
  void FillSkillTexts() {
    auto* general = souls::ShownGeneral();
    std::string text;
    for (int32_t s = 0; s < soul::kSlots; ++s) {
      // Empty slots add nothing, and without a general every slot reads as empty, so the text
      // stays empty and its label is hidden.
      const int32_t skill = souls::SkillOf(general, s);
      if (skill <= 0) continue;
      text += generals::Format(Msg(souls::msg::skillText),
                               {souls::BookText(skill, "name"), CutDescription(souls::BookText(skill, "desc1"))}) +
              "\n\n";
    }
    auto* grid = w().At("OverviewHolder/Overview/Scroll/SkillTexts");
    // One label, the first child of the grid, takes the text of all skills; a blank line follows
    // each of them.
    auto* label = grid && !grid->children().empty() ? grid->children()[0] : nullptr;
    if (!label) return;
    label->SetActive(!text.empty());
    if (auto* l = label->GetComponent<engine::ui::UILabel>()) l->SetText(text);
    // The layout runs last, once the label has its text and its active state.
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
  }
  // The guide's rows over this screen go onto its own controls: rows 291 to 294 the four beasts' level-up
  // buttons, 295 the skill-book catalogue, 299 the skill-book entry. The frame goes onto the control and the hand
  // keeps its place beside the frame; false (nothing moved) while the control is not there.
  bool PlaceGuideMarkers(int32_t row, engine::GameObject* hand, engine::GameObject* frame) {
    engine::GameObject* control = GuideControl(row);
    auto* space = frame ? frame->parent() : nullptr;
    // A control that exists but is hidden counts as not there: the level-up button of a beast at
    // the top level gives false.
    if (!control || !space || !control->activeInHierarchy()) return false;
    // The control and the frame may have different parents, so the control's world position is
    // turned into the space of the frame's parent.
    const engine::Vector3 at = space->InverseTransformPoint(control->position());
    // Read before the frame moves, because the hand is shifted by the difference. A frame going
    // from (10, 20) to (110, 50) takes a hand at (30, 0) to (130, 30). Both keep their own z.
    const engine::Vector3 was = frame->localPosition();
    frame->SetLocalPosition({at.x, at.y, was.z});
    if (hand) {
      const engine::Vector3 h = hand->localPosition();
      hand->SetLocalPosition({h.x + at.x - was.x, h.y + at.y - was.y, h.z});
    }
    return true;
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(souls::PanelHeroWuHun, true); }

  // What the road and its checks read.
  int32_t levelSum() const { return levelSum_; }
  int32_t cellCount() const { return static_cast<int32_t>(cells_.size()); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  engine::GameObject* GuideControl(int32_t row) const {
    // The offset from row 291 is the number of the beast, so 293 leads to Beast2. Any row that is
    // not handled here gives null, and nothing is moved.
    if (row >= kFirstBeastRow && row < kFirstBeastRow + soul::kBeasts) {
      const auto blocks = generals::ScriptChildren(w().At("Beasts/Beast" + std::to_string(row - kFirstBeastRow)));
      return blocks.empty() ? nullptr : blocks[0]->gameObject()->FindChild("LevelUp");
    }
    if (row == kCatalogueRow) return w().At("CatalogueButton");
    if (row == kSkillBookRow) return w().At("SkillBook");
    return nullptr;
  }
  void SettleScroll() {
    // With four cells or fewer the bar is left untouched. Position 6 of 8 sets it to 0.75, and a
    // position up to 4 sets it to 0.
    if (built_ <= 4) return;
    if (auto* bar = w().Get<engine::ui::UIScrollBar>("Generals/ScrollBar"))
      bar->SetValue(selectedPosition_ > 4 ? static_cast<float>(selectedPosition_) / static_cast<float>(built_) : 0.0f);
  }

  // Generals still without a cell, in list order; BuildNextCell takes them from the front.
  std::map<int32_t, Value> pending_;
  // Cells by general id. An id that is present here is also the test for whether SelectPartner
  // accepts it.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cells_;
  // built_ counts the cells of this showing and selectedPosition_ counts from 1, with 0 while the
  // selected general has no cell yet. rounds_ counts the repeats of Refresh in a row.
  int32_t built_ = 0, selectedPosition_ = 0, levelSum_ = 0, rounds_ = 0;
};

// A plain text pop-up that holds no state; OpenInfo puts it on the pop-up layer above the panel.
class PanelWuHunInfo : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(souls::PanelWuHunInfo, false); }
};

void RegisterSoulCells();
void RegisterSoulBookPanels();

// Called from RegisterGearPanels. The cells and book panels have register functions of their own,
// which run first.
void RegisterSoulPanels() {
  RegisterSoulCells();
  RegisterSoulBookPanels();
  using engine::binding::ClassBinding;
  using P = PanelHeroWuHun;
  // BuildNextCell and Refresh call themselves through these strings, so a changed name would stop
  // the list or the retries without a compile error. CutDescription is a free function and is
  // bound through a lambda that ignores the panel.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(souls::PanelHeroWuHun)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("BuildNextCell", &P::BuildNextCell)
      .Method("RefreshCells", &P::RefreshCells)
      .Method("Refresh", &P::Refresh)
      .Method("ShowTitle", &P::ShowTitle)
      .Method("SelectPartner", &P::SelectPartner)
      .Method("OpenSkillBook", &P::OpenSkillBook)
      .Method("OpenBookCatalogue", &P::OpenBookCatalogue)
      .Method("OpenInfo", &P::OpenInfo)
      .Method("OpenCompound", &P::OpenCompound)
      .Method("ShowOverview", &P::ShowOverview)
      .Method("HideOverview", &P::HideOverview)
      .Method("ResetOverviewScroll", &P::ResetOverviewScroll)
      .Method("FillBeastValues", &P::FillBeastValues)
      .Method("FillSkillTexts", &P::FillSkillTexts)
      .Method("PlaceGuideMarkers", &P::PlaceGuideMarkers)
      .Method("CutDescription", [](P&, const std::string& text) { return CutDescription(text); })
      .Method("Close", &P::Close)
      .Method("levelSum", &P::levelSum)
      .Method("cellCount", &P::cellCount);
  using B = OneWuHunBeast;
  // SetData is reached by this name from the panel's Refresh, which passes the beast number as its
  // one argument.
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(souls::OneWuHunBeast)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("SetData", &B::SetData)
      .Method("LevelUp", &B::LevelUp);
  using I = PanelWuHunInfo;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(souls::PanelWuHunInfo)))
      .Method("OnPanelInit", &I::OnPanelInit)
      .Method("Close", &I::Close);
}

}  // namespace game::gear
