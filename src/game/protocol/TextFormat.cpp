// The placeholder filling of localised texts.
#include "game/protocol/TextFormat.h"

namespace game::protocol {

namespace {
template <typename Arg>
void Fill(std::string& out, std::string_view text, std::span<const Arg> args) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t close = text.find('}', i);
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
          digits = digits && text[k] >= '0' && text[k] <= '9';
          index = index * 10 + static_cast<size_t>(text[k] - '0');
        }
        if (digits) {
          if (index < args.size()) out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
}
}  // namespace

std::string FormatMsg(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  Fill(out, text, args);
  return out;
}

void FormatMsgInto(std::string& out, std::string_view text, std::span<const std::string_view> args) {
  Fill(out, text, args);
}

}  // namespace game::protocol
