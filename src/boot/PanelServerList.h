// The server list pop-up's rules (PanelServerList, OneServerSelect, OneServerInfo): which tabs exist, their
// names and captions, the servers of a tab, and what a row shows of the player's record on that server.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/ServerList.h"

namespace boot {

namespace server_list {

inline constexpr int32_t kMyServers = -1;
inline constexpr int32_t kRecommended = -2;

// The tabs to build, in order: my servers (when the account played on a listed server), the groups by
// Id / 10 in table order, recommended (when a server has state 1). `played` tells whether a server has a record.
struct Tabs {
  std::vector<int32_t> indices;
  bool tickRecommended = false;
};
Tabs BuildTabs(const std::vector<ServerPtr>& ordered, const std::function<bool(int32_t)>& played);

// Object names that order the name-sorted grids.
std::string TabObjectName(int32_t tabIndex);
std::string RowObjectName(int32_t serverId);
// The tab's caption and the header over its rows; `msg` localises a key.
std::string TabCaption(int32_t tabIndex, const std::function<std::string(std::string_view)>& msg);
std::string HeaderText(int32_t tabIndex, const std::function<std::string(std::string_view)>& msg);
// The servers of a tab, in table order.
std::vector<ServerPtr> ServersOfTab(const std::vector<ServerPtr>& ordered, int32_t tabIndex,
                                    const std::function<bool(int32_t)>& played);

// The grade frame: the frame sprite (nothing: unchanged), and the diamonds shown with their sprite.
struct GradeLook {
  std::optional<std::string> frame;
  int32_t diamonds = 0;
  std::string diamondSprite;
};
GradeLook GradeFrame(int32_t grade);

// What a row shows of the player's record ("level:head:grade:stars"); nothing to fill for a malformed record.
struct SelfInfo {
  std::string headImage;  // "charhead" + head + ".png"
  bool grey = false;
  GradeLook grade;
  int32_t starsShown = 0;  // of seven
  std::vector<std::string> digitSprites;
  float levelGridX = 0;
};
std::optional<SelfInfo> RowSelfInfo(std::string_view record, int32_t serverState);

}  // namespace server_list

}  // namespace boot
