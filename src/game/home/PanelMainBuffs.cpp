// PanelMainBuffs: one buff row of the left bar, shown while its buff (alliance-war areas, four held titles, the
// camp bonus) applies to the player; a click shows its description in the left bar's tip box.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home {

using core::Value;

// Fields of the server-global record and the account read here.
namespace buffs {
// A map from an area or title number, written as a string, to the id of its holder. Entries 1 to
// 12 are compared with the alliance id, the later ones with the player id.
inline constexpr std::string_view holders = "holders";
inline constexpr std::string_view campEast = "campEast";
inline constexpr std::string_view campWest = "campWest";
inline constexpr std::string_view allyId = "allyId";
// Zero selects campEast, another value campWest.
inline constexpr std::string_view campSide = "campSide";
inline constexpr std::string_view allyRecordId = "Id";
}  // namespace buffs

// SetType fixes which buff the row stands for, and Refresh then decides from the server-global
// record and the account whether it applies, shows or hides the row and stores the text for a
// click. The left bar creates rows for types 0 to 5 and passes them the record again about every
// three seconds, so a row follows changes without being told of them.
class PanelMainBuffs : public ui::PanelBase {
  static constexpr size_t kIconSprite = 0;  // widget role

 public:
  // Changes only the object's name and the icon; visibility and text follow with the next Refresh.
  void SetType(int32_t type) {
    type_ = type;
    if (auto* object = gameObject()) object->SetName("OneMainBuff" + std::to_string(type));
    if (auto* icon = ListItem<engine::ui::UISprite>(sprites, kIconSprite))
      icon->SetSpriteName("MainBuffIcon" + std::to_string(type));
  }

  void Refresh(const Value& record) {
    auto* g = net::AsRecord(record);
    auto& global = app::QoMain::gGlobal();
    auto* account = StoredAccount();
    // Stays false without a record, without an account or for an unknown type, and the row is then
    // hidden.
    bool applies = false;
    if (g && account) {
      int32_t player = account->GetInt(protocol::field::playerId, 0);
      // A number without an entry gives 0, which stands for no holder. The cases below therefore
      // require a nonzero player or alliance id before they compare.
      auto holder = [&](int k) { return g->GetMapInt(buffs::holders, std::to_string(k), 0); };
      std::string key = "MSG_MAIN_BUFF_" + std::to_string(type_);
      switch (type_) {
        case 0: {
          auto* ally = net::AsRecord(global.GetObject(protocol::store::AllyRecord, Value()));
          int32_t b = ally ? ally->GetInt(buffs::allyRecordId, 0) : 0;
          // The alliance record and the account must name the same alliance, and 0 means none.
          if (b > 0 && b == account->GetInt(buffs::allyId, 0)) {
            int64_t s = 0;
            // Adds up the attrib column of the areas held by the alliance. If it holds areas 2 and
            // 5 with values 3 and 4, the description shows 7. When the sum is 0 the row stays
            // hidden, even if areas are held.
            for (int i = 1; i <= 12; ++i) {
              if (holder(i) != b) continue;
              auto attrib = global.GetCsvInt("ST_AllyWar", std::to_string(i), "attrib");
              s += attrib ? attrib.value() : 0;
            }
            applies = s >= 1;
            if (applies) description_ = FormatMsg(global.GetMsg(key), std::vector<std::string>{std::to_string(s)});
          }
          break;
        }
        case 1:
          applies = player != 0 && (player == holder(13) || player == holder(14));
          if (applies) description_ = global.GetMsg(key);
          break;
        case 2:
        case 3:
        case 4:
          // Two holder numbers count for each title, ten apart: type 2 checks 15 and 25, type 3
          // checks 16 and 26, type 4 checks 17 and 27.
          applies = player != 0 && (player == holder(type_ + 13) || player == holder(type_ + 23));
          if (applies) description_ = global.GetMsg(key);
          break;
        case 5: {
          int32_t v = g->GetInt(account->GetInt(buffs::campSide, 0) != 0 ? buffs::campWest : buffs::campEast, 0);
          applies = v >= 1;
          if (applies) {
            // The text receives two numbers worked from the camp's value: with v = 3 they are 5
            // and 3.
            description_ =
                FormatMsg(global.GetMsg(key), std::vector<std::string>{std::to_string(2 * v - 1), std::to_string(v)});
          }
          break;
        }
        default:
          break;
      }
    }
    // SetActive is called only on a change. A row that stops applying keeps its old text, which is
    // replaced when it applies again.
    if (auto* object = gameObject(); object && object->activeSelf() != applies) object->SetActive(applies);
  }

  // Passes the text stored by the last successful Refresh to the left bar; nothing happens when
  // that bar is not found.
  void OnPanelClick() {
    if (auto* left = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelMainLeft)) {
      Value text(description_);
      left->MemberCall("ShowBuffTip", std::span<const Value>(&text, 1));
    }
  }
  const std::string& description() const { return description_; }

 private:
  // Until SetType is called, -1 matches no case, so a Refresh hides the row.
  int32_t type_ = -1;
  std::string description_;
};

void RegisterMainBuffsPanel() {
  auto& type = ui::RegisterNativePanel<PanelMainBuffs>("PanelMainBuffs");
  using Fn = std::function<Value(PanelMainBuffs&, std::span<const Value>)>;
  // One function serves both names below; the left bar calls it as SetData. A missing or
  // unreadable type becomes -1, for which the row stays hidden.
  auto setType = Fn([](PanelMainBuffs& p, std::span<const Value> a) {
    p.SetType(a.empty() ? -1 : net::DynNetObject::ToInt(a[0]).value_or(-1));
    return Value();
  });
  ui::AddPanelMember<PanelMainBuffs>(type, "SetData", setType);
  ui::AddPanelMember<PanelMainBuffs>(type, "SetType", setType);
  ui::AddPanelMember<PanelMainBuffs>(type, "Refresh", Fn([](PanelMainBuffs& p, std::span<const Value> a) {
                                       p.Refresh(a.empty() ? Value() : a[0]);
                                       return Value();
                                     }));
  ui::AddPanelMember<PanelMainBuffs>(type, "OnPanelClick", Fn([](PanelMainBuffs& p, std::span<const Value>) {
                                       p.OnPanelClick();
                                       return Value();
                                     }));
}

}  // namespace game::home
