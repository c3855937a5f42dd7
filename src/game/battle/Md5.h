// MD5 of a byte string as 32 lower-case hex digits (the result report's check digest).
#pragma once

#include <string>
#include <string_view>

namespace game::battle {

std::string Md5Hex(std::string_view bytes);

}  // namespace game::battle
