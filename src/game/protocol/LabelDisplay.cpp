// Item colours, grade names, aptitude sprites and titles.
#include "game/protocol/LabelDisplay.h"

#include <cstdio>

#include "app/QoMain.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/QualityDisplay.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {
namespace {

// Turns quality numbers, item ids and title values into the colours, names and sprites the panels
// show. The free functions hold the mappings and read no stored data; RegisterLabelDisplay wraps
// them as ProcessNetwork operations that first look up tables or the account and then write the
// widget. A quality passes through bands for its name and step, while an item quality picks its
// colour directly. A title value passes through PlayerTitleFor, which may swap in the player's own
// title, before a label or sprite gets it.
constexpr std::string_view kItemTable = "ST_Item";
constexpr std::string_view kCharTable = "ST_Char";
constexpr std::string_view kTitleKey = "MSG_WANZHEDAHUI_CHENGHAO_";
constexpr std::string_view kTitleTipKey = "MSG_WANZHEDAHUI_TIPS_TOP_";
constexpr int64_t kTitleUnit = 100000000;

engine::ui::Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

std::string Hex(const engine::ui::Color& c) {
  char text[8];
  // Rgb divides by 255, so multiplying back can land just under the whole number, and the cast
  // cuts decimals off. The small addition keeps 230 from turning into 229. Six digits and the
  // terminator fit the buffer while channels stay within 0 to 1.
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<int>(c.r * 255 + 1e-3f),
                static_cast<int>(c.g * 255 + 1e-3f), static_cast<int>(c.b * 255 + 1e-3f));
  return text;
}

}  // namespace

// The first quality of each band; band 5 ends at 25.
constexpr int kBandFirst[] = {0, 1, 3, 6, 10, 15, 26};

int QualityBandNumber(int quality) {
  // Each band ends where the next begins, so the loop reads one entry past its own band and the
  // table needs the closing 26. Quality 12 lies between 10 and 15 and gives band 4; 0, negatives
  // and 26 upwards give 0.
  for (int band = 1; band <= 5; ++band)
    if (quality >= kBandFirst[band] && quality < kBandFirst[band + 1]) return band;
  return 0;
}

std::string QualityStepText(int quality) {
  const int band = QualityBandNumber(quality);
  // Band 0 has no first quality to count from, so its step is 0 and the text stays empty. Quality
  // 12 in band 4 gives 12 - 10, shown as "+ 2".
  const int step = band == 0 ? 0 : quality - kBandFirst[band];
  return step == 0 ? "" : "+ " + std::to_string(step);
}

std::string QualityName(const std::function<std::string(std::string_view)>& msg, int quality) {
  std::string text = msg(std::string(kQualityNamePrefix) + std::to_string(QualityBandNumber(quality)));
  const std::string step = QualityStepText(quality);
  // Each pass searches from the start again; this ends because the step text never contains the
  // placeholder. At the first quality of a band the placeholder simply disappears.
  for (size_t at; (at = text.find("{0}")) != std::string::npos;) text.replace(at, 3, step);
  return text;
}

engine::ui::Color ItemQualityColor(int q) {
  switch (q) {
    case 2:
      return Rgb(25, 230, 50);
    case 3:
      return Rgb(30, 150, 200);
    case 4:
      return Rgb(180, 30, 170);
    case 5:
      return Rgb(200, 150, 30);
    default:
      break;
  }
  // Unlike ItemQualityTag, everything from 6 up is red here; 1, 0 and negative values fall through
  // to grey.
  if (q >= 6) return Rgb(220, 50, 50);
  return Rgb(215, 215, 215);
}

// Kept as the stored tables have it: quality 5 shows quality 3's tag, 7 and above the grey one.
std::string ItemQualityTag(int q) {
  switch (q) {
    case 2:
      return Hex(Rgb(25, 230, 50));
    case 3:
    case 5:
      return Hex(Rgb(30, 150, 200));
    case 4:
      return Hex(Rgb(180, 30, 170));
    case 6:
      return Hex(Rgb(220, 50, 50));
    default:
      return Hex(Rgb(215, 215, 215));
  }
}

std::string ColoredItemName(const std::string& name, int q) {
  return "[" + ItemQualityTag(q) + "]" + name + "[-]";
}

// Only these exact values have their own sprite; 17 or a missing table value (0) gives "n".
const char* AptitudeSpriteName(int zizhi) {
  switch (zizhi) {
    case 16:
      return "r";
    case 18:
      return "sr";
    case 20:
      return "ssr";
    case 22:
      return "xr";
    default:
      return "n";
  }
}

int TitleOf(int64_t value) {
  // The division drops the lower eight digits: 250000000 gives 2, and 99999999 gives 0, which is
  // no title.
  return static_cast<int>(value / kTitleUnit);
}

std::string GetNameWithTitle(int64_t value, const std::string& name,
                             const std::function<std::string(std::string_view)>& msg) {
  const uint64_t offset = static_cast<uint64_t>(value - kTitleUnit);
  // Only 100000000 to 399999999 carry a title, so the message key ends in 1, 2 or 3. For 400000000
  // the offset is 300000000 and the name comes back unchanged.
  if (value < kTitleUnit || offset > 299999999u) return name;
  return msg(std::string(kTitleKey) + std::to_string(TitleOf(value))) + "\n" + name;
}

engine::Vector3 GetTitleSpriteScale(int title) {
  // The sprite takes its size from its local scale, so these are width and height; title 1 has its
  // own proportions.
  return title == 1 ? engine::Vector3{162, 69, 1} : engine::Vector3{176, 44, 1};
}

void SetTitleSprite(int title, engine::ui::UISprite* sprite) {
  if (!sprite) return;
  // Name and scale are set before the object turns active, so it is already right when it shows. A
  // title outside 1 to 3 hides the sprite but leaves its old name and scale.
  if (title >= 1 && title <= 3) {
    sprite->SetSpriteName("chenghao" + std::to_string(title));
    sprite->gameObject()->SetLocalScale(GetTitleSpriteScale(title));
    sprite->gameObject()->SetActive(true);
  } else {
    sprite->gameObject()->SetActive(false);
  }
}

void SetTitleLabels(int title, engine::ui::UILabel* titleLabel, engine::ui::UILabel* tipLabel,
                    const std::function<std::string(std::string_view)>& msg) {
  // The tip is written only together with a present title label and a title from 1 to 3. Otherwise
  // it keeps its text, and its active state is not touched here.
  if (title >= 1 && title <= 3 && titleLabel) {
    titleLabel->SetText(msg(std::string(kTitleKey) + std::to_string(title)));
    titleLabel->gameObject()->SetActive(true);
    if (tipLabel) tipLabel->SetText(msg(std::string(kTitleTipKey) + std::to_string(title)));
  } else if (titleLabel) {
    titleLabel->gameObject()->SetActive(false);
  }
}

namespace {

// The value is either a title value or, up to 9999, a partner id, which by itself would divide to
// title 0. With usePlayers set, an id that is in the partner map and is the leader matching the
// account's leaderKind takes the account's own title: a titleValue of 200000000 gives 2. Other
// partners keep 0.
int32_t PlayerTitleFor(int64_t value, bool usePlayers) {
  int32_t title = TitleOf(value);
  if (value > 9999 || !usePlayers) return title;
  auto& global = app::QoMain::gGlobal();
  const core::Value partners = global.GetObject(store::PartnerMap, core::Value());
  if (!partners.IsMap() || !partners.AsMap().Get(std::to_string(value))) return title;
  auto* account = global.GetObject(store::AccountRecord, core::Value()).ObjectAs<net::DynNetObject>();
  if (!account) return title;
  const int32_t kind = account->GetInt("leaderKind", 0);
  if ((value == rules::kFirstLeader && kind == 0) || (value == rules::kSecondLeader && kind == 1))
    title = static_cast<int32_t>(account->GetObject("titleValue", core::Value(0)).ToInt64().value_or(0) / kTitleUnit);
  return title;
}

}  // namespace

void RegisterLabelDisplay(ProcessNetwork& pn) {
  using engine::ui::UILabel;
  using engine::ui::UISprite;
  // A widget left out or gone is left alone; an argument of the wrong kind is one logged error.
  auto msg = [](std::string_view key) { return app::QoMain::gGlobal().GetMsg(key); };
  // Names the accessor without calling it, so each operation fetches the global store when it
  // runs, not at registration.
  auto& global = app::QoMain::gGlobal;

  pn.RegisterOperation("SetQualityNameLabel", [=](int32_t quality, UILabel* l) {
    if (l) l->SetText(QualityName(msg, quality));
  });
  // The step argument is a full quality number, not the suffix: 8 lies in band 3, which starts at
  // 6, and appends "+ 2". The same number then colours the label, with no sprite passed.
  pn.RegisterOperation("SetItemGradeName", [=](int32_t item, int32_t step, UILabel* l) {
    if (!l) return;
    l->SetText(global().GetCsvString(kItemTable, std::to_string(item), "name") + QualityStepText(step));
    SetPartnerQualityColor(step, nullptr, l);
  });
  pn.RegisterOperation("SetItemQualityColor", [=](int32_t quality, UISprite* s, UILabel* l) {
    const auto color = ItemQualityColor(quality);
    if (s) s->SetColor(color);
    if (l) l->SetColor(color);
  });
  pn.RegisterOperation("SetColoredItemName", [=](int32_t item, UILabel* l) {
    if (!l) return;
    const std::string id = std::to_string(item);
    l->SetText(ColoredItemName(global().GetCsvString(kItemTable, id, "name"),
                               global().GetCsvInt(kItemTable, id, "quality").value_or(0)));
  });
  pn.RegisterOperation("SetAptitudeSprite", [=](int32_t general, UISprite* s) {
    if (s)
      s->SetSpriteName(
          AptitudeSpriteName(global().GetCsvInt(kCharTable, std::to_string(general), "zizhi").value_or(0)));
  });
  pn.RegisterOperation("GetNameWithTitle",
                       [=](int64_t title, std::string name) { return GetNameWithTitle(title, name, msg); });
  pn.RegisterOperation("SetNameWithTitle", [=](int64_t title, std::string name, UILabel* l) {
    if (l) l->SetText(GetNameWithTitle(title, name, msg));
  });
  // The default makes the last argument optional; without it the value is read purely as a title
  // value, never as a partner id.
  pn.RegisterOperation("SetTitleLabels", [=](int64_t title, UILabel* first, UILabel* second, bool tourney) {
      SetTitleLabels(PlayerTitleFor(title, tourney), first, second, msg);
    }).defaults = {core::Value(false)};
  pn.RegisterOperation("SetTitleSprite", [=](int64_t title, UISprite* s, bool tourney) {
      SetTitleSprite(PlayerTitleFor(title, tourney), s);
    }).defaults = {core::Value(false)};
  // Takes the title digit itself, not the long title value its neighbours take.
  pn.RegisterOperation("GetTitleSpriteScale", [=](int32_t title) { return GetTitleSpriteScale(title); });
  pn.RegisterOperation("GetItemCount", [=](int32_t item) {
    const core::Value items = global().GetObject(store::ItemMap, core::Value());
    // The sync keys the map by the item id as a number.
    const core::Value* entry = items.IsMap() ? items.AsMap().Get(int64_t{item}) : nullptr;
    auto* record = entry ? entry->ObjectAs<net::DynNetObject>() : nullptr;
    // A missing map, entry or record counts as owning none.
    return record ? record->GetInt("count", 0) : 0;
  });
  pn.RegisterOperation("GetVipDiscountDrawCount", [=] {
    auto* account = global().GetObject(store::AccountRecord, core::Value()).ObjectAs<net::DynNetObject>();
    return rules::lottery::VipHalfAllowance(account ? account->GetInt(rules::account::vip, 0) : 0);
  });
}

}  // namespace game::protocol
