// Small text helpers shared by the layers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The pieces between separators, empty ones kept: "a||b" -> {"a", "", "b"}, "" -> {""}. Views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Outside input as it may go into a log line: a backslash, control characters and bytes that are not UTF-8
// become escapes ("\\", "\n", "\x01"), so a text can never end its line or fake another. Other characters stay.
std::string EscapeForLog(std::string_view text);

}  // namespace core
