// Localised texts with {0}, {1}, ... filled by our own function: downloaded formats never reach a format library.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game::protocol {

// {0}, {1}, ... of a localised text replaced by the arguments, each argument inserted as it is; a placeholder
// without its argument becomes empty, and any other brace stays as written.
std::string FormatMsg(std::string_view text, std::span<const std::string> args);
// The same into `out`, reusing its room: a text refilled with same-sized arguments allocates nothing.
void FormatMsgInto(std::string& out, std::string_view text, std::span<const std::string_view> args);

}  // namespace game::protocol
