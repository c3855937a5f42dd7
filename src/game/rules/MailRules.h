// The mails' wire names and the rules both sides compute with: the Mail record's members, the read and claim
// request (4008) and the delete request (4035), the attachment text and the mailbox's sort key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::rules::mail {

// The Mail record (sync kind "Mail").
inline constexpr std::string_view kKind = "Mail";
namespace field {
inline constexpr std::string_view mailId = "mailId";
inline constexpr std::string_view read = "read";
inline constexpr std::string_view claimed = "claimed";
inline constexpr std::string_view attachment = "attachment";  // "itemId,count itemId,count"; empty: none
inline constexpr std::string_view title = "title";
inline constexpr std::string_view content = "content";
inline constexpr std::string_view senderName = "senderName";
inline constexpr std::string_view sendTime = "sendTime";  // server Unix seconds
inline constexpr std::string_view orderNo = "orderNo";
}  // namespace field

inline constexpr int32_t kReadRequest = 4008, kReadReply = 4009, kDeleteRequest = 4035, kDeleteReply = 4036;
namespace request {
inline constexpr std::string_view mailIdLst = "mailIdLst";  // ids joined by "," as one text
inline constexpr std::string_view mailType = "mailType";
inline constexpr std::string_view mailIds = "mailIds";
}  // namespace request
// mailType of 4008: mark as read, or take the attachments.
inline constexpr int32_t kMarkRead = 0, kClaim = 1;
// What the mailbox holds at most (its counter's denominator).
inline constexpr int32_t kMailboxSize = 50;

// The attachments in their order; nullopt when the text is not pairs of positive ids and counts.
std::optional<std::vector<std::pair<int32_t, int32_t>>> ParseAttachment(std::string_view text);
// Ids joined by "," (the request's list text), and back; nullopt for anything but decimal ids.
std::string JoinIds(const std::vector<int64_t>& ids);
std::optional<std::vector<int64_t>> SplitIds(std::string_view text);
// The mailbox's sort key, sorted descending: unread first, then untaken attachments, then the larger orderNo.
// The number is padded to ten digits so every 32-bit orderNo compares as text in its numeric order.
std::string SortKey(int32_t read, int32_t claimed, int64_t orderNo);
// A mail's date as the mailbox shows it, "2017/03/05", in the fixed display zone (server time plus eight hours).
std::string DateText(int64_t sendTime);

}  // namespace game::rules::mail
