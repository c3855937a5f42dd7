// The lexer: script text to a flat token list, with the type-name and generic-argument look-aheads.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/Token.h"

namespace script {

class QXqo_TokenParser {
 public:
  QXqo_TokenParser();

  // Lexes a whole text (UTF-8); comments come out as COMMENT tokens. Fails with ScriptError.
  TokenList Parse(std::string_view text);

  const std::vector<std::string>& types() const { return types_; }
  void set_types(std::vector<std::string> types);
  bool HasType(std::string_view word) const { return typeSet_.contains(std::string(word)); }
  void AddType(const std::string& keyword);  // appends unless present

  const std::vector<std::string>& keywords() const { return keywords_; }
  void set_keywords(std::vector<std::string> keywords);

 private:
  struct Run;  // the state of one Parse
  int FindStart(Run& run, int pos) const;
  int GetToken(Run& run, int start, Token& token, int depth) const;
  bool LookAheadGeneric(Run& run, int lt, int depth, std::u16string& collected, int& next) const;

  std::vector<std::string> types_;
  std::unordered_set<std::string> typeSet_;
  std::vector<std::string> keywords_;
  std::unordered_set<std::string> keywordSet_;
};

}  // namespace script
