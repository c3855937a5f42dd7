// The server list pop-up's rules.
#include "boot/PanelServerList.h"

#include <algorithm>
#include <climits>
#include <set>

#include "boot/LoginKeys.h"
#include "boot/UserSystem.h"

namespace boot::server_list {

namespace {
constexpr std::string_view kMyServerMsg = "MSG_MY_SERVER";
constexpr std::string_view kRecommendMsg = "MSG_RECOMMENT_SERVER";
constexpr int32_t kStarCount = 7;
// Integer division puts ids 1 to 9 in group 0, 10 to 19 in group 1, and so on.
int32_t GroupOf(int32_t id) {
  return id / 10;
}
}  // namespace

// Puts the player's own servers first, then the groups in the order they first appear, then the
// recommended ones: ids 25, 21 and 8 give groups 2 and 0. The two special tabs appear only if they
// would have a server. `played` may be empty.
Tabs BuildTabs(const std::vector<ServerPtr>& ordered, const std::function<bool(int32_t)>& played) {
  Tabs tabs;
  if (std::any_of(ordered.begin(), ordered.end(), [&](const ServerPtr& s) { return played && played(s->Id); })) {
    tabs.indices.push_back(kMyServers);
  }
  std::set<int32_t> seen;
  for (const auto& server : ordered) {
    if (seen.insert(GroupOf(server->Id)).second) tabs.indices.push_back(GroupOf(server->Id));
  }
  if (std::any_of(ordered.begin(), ordered.end(), [](const ServerPtr& s) { return s->state == 1; })) {
    tabs.indices.push_back(kRecommended);
    tabs.tickRecommended = true;
  }
  return tabs;
}

std::string TabObjectName(int32_t tabIndex) {
  if (tabIndex == kMyServers) return "OneServerSelect_1";
  if (tabIndex == kRecommended) return "OneServerSelect_0";
  // Counting down from INT32_MAX gives higher groups smaller numbers: group 2 ends in 2147483645.
  // The 64-bit subtraction cannot overflow, even for a negative index.
  return "OneServerSelect" + std::to_string(int64_t{INT32_MAX} - tabIndex);
}

std::string RowObjectName(int32_t serverId) {
  return "OneServerInfo" + std::to_string(int64_t{INT32_MAX} - serverId);
}

std::string TabCaption(int32_t tabIndex, const std::function<std::string(std::string_view)>& msg) {
  if (tabIndex == kMyServers) return msg(kMyServerMsg);
  if (tabIndex == kRecommended) return msg(kRecommendMsg);
  // Group 0 starts at 1 instead of 0, so its range reads 1-9, while group 3 reads 30-39.
  int32_t first = tabIndex == 0 ? 1 : 10 * tabIndex;
  return msg(LoginMsg::kServerArea) + std::to_string(first) + "-" + std::to_string(10 * tabIndex + 9);
}

// Unlike TabCaption, puts the area text after the range.
std::string HeaderText(int32_t tabIndex, const std::function<std::string(std::string_view)>& msg) {
  if (tabIndex == kMyServers) return msg(kMyServerMsg);
  if (tabIndex == kRecommended) return msg(kRecommendMsg);
  if (tabIndex == 0) return "1-9" + msg(LoginMsg::kServerArea);
  return std::to_string(10 * tabIndex) + "-" + std::to_string(10 * tabIndex + 9) + msg(LoginMsg::kServerArea);
}

// Filters without reordering. A server can be in its group and in both special tabs at once. The
// special indices are tested first, since they stand for no group.
std::vector<ServerPtr> ServersOfTab(const std::vector<ServerPtr>& ordered, int32_t tabIndex,
                                    const std::function<bool(int32_t)>& played) {
  std::vector<ServerPtr> servers;
  for (const auto& server : ordered) {
    bool take = tabIndex == kRecommended ? server->state == 1
                : tabIndex == kMyServers ? (played && played(server->Id))
                                         : GroupOf(server->Id) == tabIndex;
    if (take) servers.push_back(server);
  }
  return servers;
}

// Grade 8 falls into frame 3, which starts at 6, and so shows two diamonds with the sprite
// "zuan3". Negative grades return the default look; grades above 13 get the top frame with the
// diamond fields left at their defaults.
GradeLook GradeFrame(int32_t grade) {
  GradeLook look;
  if (grade < 0) return look;
  if (grade > 13) {
    look.frame = "Frame4";
    return look;
  }
  // Frames 0..4 cover grades 0, 1-2, 3-5, 6-9, 10-13; a frame's first grade shows no diamond.
  static constexpr int32_t kFirstGrade[] = {0, 1, 3, 6, 10};
  int32_t frame = 0;
  // Searches from the top down, so the first start not above the grade is the right frame.
  for (int32_t f = 4; f >= 0; --f) {
    if (grade >= kFirstGrade[f]) {
      frame = f;
      break;
    }
  }
  look.frame = "Frame" + std::to_string(frame);
  look.diamonds = grade - kFirstGrade[frame];
  if (look.diamonds > 0) look.diamondSprite = "zuan" + std::to_string(frame);
  return look;
}

// A record that cannot be parsed gives no info at all, not a partly filled one.
std::optional<SelfInfo> RowSelfInfo(std::string_view record, int32_t serverState) {
  int32_t level = 0, head = 0, grade = 0, stars = 0;
  if (!UserSystem::ParseRecord(record, level, head, grade, stars)) return std::nullopt;
  SelfInfo info;
  info.headImage = "charhead" + std::to_string(head) + ".png";
  info.grey = serverState == 0;
  info.grade = GradeFrame(grade);
  info.starsShown = std::clamp(stars, 0, kStarCount);
  std::string digits = std::to_string(level);
  for (char d : digits) info.digitSprites.push_back(std::string("number") + d);
  // Each further digit moves the grid 7.5 to the left: one digit gives 27.5, two give 20, three
  // give 12.5.
  info.levelGridX = static_cast<float>(10 - static_cast<int32_t>(digits.size())) * 7.5f - 40;
  return info;
}

}  // namespace boot::server_list
