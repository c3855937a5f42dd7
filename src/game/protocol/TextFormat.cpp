// The placeholder filling of localised texts.
#include "game/protocol/TextFormat.h"

#include <charconv>

#include "core/Text.h"

namespace game::protocol {

namespace {
// `text` into `out` with each {n} below `count` replaced by what `append(n)` adds to `out`.
template <typename Append>
void Fill(std::string& out, std::string_view text, size_t count, const Append& append) {
  // The buffer is emptied first, so neither the text nor the arguments may point into it.
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t close = text.find('}', i);
      // Allows one or two characters between the braces: {0} and {12} are placeholders, while {}
      // and {123} stay as plain text.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        size_t index = 0;
        for (size_t k = i + 1; k < close; ++k) {
          digits = digits && text[k] >= '0' && text[k] <= '9';
          // A character that is no digit spoils the index, but then digits is false and the index
          // is not used.
          index = index * 10 + static_cast<size_t>(text[k] - '0');
        }
        if (digits) {
          // A number without an argument is dropped: {2} with two arguments leaves nothing.
          // Setting i to the closing brace lets the loop go on just after it.
          if (index < count) append(index);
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
  Fill(out, text, args.size(), [&](size_t index) { out += args[index]; });
  return out;
}

void FormatMsgInto(std::string& out, std::string_view text, std::span<const std::string_view> args) {
  Fill(out, text, args.size(), [&](size_t index) { out += args[index]; });
}

void FormatCountdownInto(std::string& out, std::string_view text, int64_t seconds, CountdownForm form,
                         std::string_view dayUnit) {
  // With a count of 1 only {0} becomes the time.
  Fill(out, text, 1, [&](size_t) {
    switch (form) {
      case CountdownForm::kSeconds: {
        // Room enough for the longest 64-bit number, 19 digits and a sign.
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, seconds).ptr);
        break;
      }
      case CountdownForm::kHms:
        core::AppendHms(out, seconds);
        break;
      case CountdownForm::kDayTime:
        core::AppendDayTime(out, seconds, dayUnit);
        break;
    }
  });
}

}  // namespace game::protocol
