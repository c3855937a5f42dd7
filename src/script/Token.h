// Tokens of the script language as the lexer produces them and token lists store them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class TokenType : uint8_t {
  UNKNOWN = 0,
  KEYWORD = 1,
  PUNCTUATION = 2,
  IDENTIFIER = 3,
  TYPE = 4,
  COMMENT = 5,
  VALUE = 6,
  STRING = 7,
};

std::string_view TokenTypeName(TokenType type);

struct Token {
  std::string text;  // UTF-8; strings and characters keep their quotes, escapes already replaced
  int32_t pos = 0;   // first character, in UTF-16 units of the source; 0 when read back from a token list
  int32_t line = 0;  // 1-based; 0 when a token list carried no line table
  TokenType type = TokenType::UNKNOWN;

  bool Is(TokenType t, std::string_view s) const { return type == t && text == s; }
  bool operator==(const Token&) const = default;

  std::string ToString() const;   // "KIND|text|pos"
  std::string SourcePos() const;  // "@line{line},pos{pos}"
};

using TokenList = std::vector<Token>;

}  // namespace script
