// Small text helpers shared by the layers.
#pragma once

#include <string_view>
#include <vector>

namespace core {

// The pieces between separators, empty ones kept: "a||b" -> {"a", "", "b"}, "" -> {""}. Views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace core
