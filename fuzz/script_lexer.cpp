// Fuzz target: arbitrary text through the lexer; failures must be ScriptErrors, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/ScriptError.h"
#include "script/TokenListFormat.h"
#include "script/TokenParser.h"

// Lexes the text with two type names added beforehand, then saves the tokens and reads them back.
// Text the lexer refuses and lists that do not save are both accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  script::QXqo_TokenParser lexer;
  lexer.AddType("List");
  lexer.AddType("Dictionary");
  try {
    script::TokenList tokens = lexer.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string bytes;
    if (script::SaveTokenList(tokens, bytes).ok()) {
      script::ByteReader reader(bytes);
      auto back = script::ReadTokenList(reader);
      // Only the token count is compared, not the tokens themselves.
      if (!back.ok() || back.value().size() != tokens.size()) __builtin_trap();
    }
  } catch (const script::ScriptError&) {
  }
  return 0;
}
