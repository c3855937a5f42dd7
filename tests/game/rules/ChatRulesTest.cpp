// The chat line's cleaning before it is sent, the server's check of a line, and the channels a player may use.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/ChatRules.h"

namespace {

namespace chat = game::rules::chat;

TEST(ChatRulesTest, CleaningKeepsTheLineWellFormedAndLiteral) {
  struct Case {
    std::string in, out;
  };
  // Double quotes become single quotes and ASCII commas become full-width ones, so text shaped
  // like JSON cannot end the string it travels in. Control characters are dropped, while colour
  // tags and emoticon codes pass unchanged. In the malformed case only the stray lead byte goes:
  // the bracket after it is kept.
  const Case cases[] = {
      {"hello", "hello"},
      {"say \"hi\", friend", "say 'hi'\xEF\xBC\x8C friend"},
      {"a\\b\\\\c", "a\\b\\\\c"},  // the encoder escapes backslashes
      {"\"},\"func\":1,\"x\":\"", "'}\xEF\xBC\x8C'func':1\xEF\xBC\x8C'x':'"},
      {"line\none\ttab\r\x01\x7f", "lineonetab"},
      {"[ff0000]red[-]/g01", "[ff0000]red[-]/g01"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"},  // kept as written
      {"bad\xC3(\xFFtail", "bad(tail"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(chat::CleanChatText(c.in), c.out) << c.in;
}

TEST(ChatRulesTest, CleaningCutsToTheCharacterLimitCountingCodePoints) {
  EXPECT_EQ(chat::CleanChatText(std::string(130, 'a')), std::string(chat::kMaxCharacters, 'a'));
  std::string wide;
  for (int i = 0; i < 130; ++i) wide += "\xE4\xBD\xA0";
  // Each of these characters takes three bytes, so the size shows that the cut falls between whole
  // characters, not at a byte count.
  EXPECT_EQ(chat::CleanChatText(wide).size(), chat::kMaxCharacters * 3);
  // Removed characters do not count.
  EXPECT_EQ(chat::CleanChatText(std::string(10, '\x01') + std::string(120, 'b')), std::string(120, 'b'));
}

TEST(ChatRulesTest, TheServerTakesShortWellFormedLinesWithoutControls) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Unlike the cleaning, this check refuses a line instead of repairing it. The bytes C2 85 are
  // valid UTF-8 for the control character U+0085, so looking for bytes below 0x20 would not be
  // enough.
  const Case cases[] = {{"hello", true},
                        {std::string(120, 'a'), true},
                        {std::string(121, 'a'), false},
                        {"", false},
                        {"two\nlines", false},
                        {"bell\x07", false},
                        {"\xC2\x85next", false},
                        {"cut\xE4\xBD", false},
                        {"[ff0000]red[-] \\ \" ,", true}};
  for (const Case& c : cases) EXPECT_EQ(chat::AcceptableChatText(c.text), c.accepted) << c.text;
}

TEST(ChatRulesTest, PlayersSendOnTheWorldAlliancePrivateAndAreaChannelsOnly) {
  // The range runs past both ends of the allowed types, so negative and unlisted numbers must be
  // refused too.
  for (int32_t type = -1; type <= 11; ++type)
    EXPECT_EQ(chat::PlayerMaySend(type), type == 0 || type == 1 || type == 2 || type == 6) << type;
}

}  // namespace
