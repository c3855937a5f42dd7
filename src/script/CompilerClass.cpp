// Script files: the file scanner (using, the hide-from-scripts mark, namespaces passed over) and the class
// compiler (modifiers, constructors, methods with parameters, properties, fields with initial values).
#include <utility>

#include "core/Logger.h"
#include "script/Compiler.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

namespace {
// Turns the tokens of a script file into class types. One scanner serves two entries: the
// pre-compile hands back bare type objects, the full compile also fills in bases, functions and
// members. The scanner steps over the top-level tokens, finds the braces of a class or interface
// and passes that token range to the class compiler, which walks the members and calls the
// expression and block compilers for initial values and bodies. Type names are resolved through
// the environment, and a class it already owns is refilled in place. Unbalanced class braces give
// a logged error and an empty result.
bool IsPunct(const TokenList& t, int i, const char* text) {
  return i >= 0 && i < static_cast<int>(t.size()) && t[i].type == TokenType::PUNCTUATION && t[i].text == text;
}
// Compares the text whatever the token's type. An index outside the list gives false, so callers
// can look ahead without a bounds check.
bool TextAt(const TokenList& t, int i, const char* text) {
  return i >= 0 && i < static_cast<int>(t.size()) && t[i].text == text;
}
}  // namespace

std::vector<std::shared_ptr<IQXqo_Type>> QXqo_Expression_Compiler::FileCompile(QXqo_Environment& environment,
                                                                               const std::string& filename,
                                                                               const TokenList& tokens,
                                                                               bool embDebugToken) {
  return FileCompiler(filename, tokens, embDebugToken, environment, false);
}

std::vector<std::shared_ptr<IQXqo_Type>> QXqo_Expression_Compiler::FilePreCompile(QXqo_Environment& environment,
                                                                                  const std::string& filename,
                                                                                  const TokenList& tokens) {
  return FileCompiler(filename, tokens, false, environment, true);
}

std::vector<std::shared_ptr<IQXqo_Type>> QXqo_Expression_Compiler::FileCompiler(
    const std::string& filename, const TokenList& tokens, bool embDebugToken, QXqo_Environment& env, bool onlyGotType) {
  // Puts the earlier filename_ back on every way out, the early return and an exception included,
  // so a compile started inside another leaves the outer one's name intact.
  struct FileInCompile {
    std::string& place;
    std::string previous;
    ~FileInCompile() { place = std::move(previous); }
  } file{filename_, std::exchange(filename_, filename)};
  std::vector<std::shared_ptr<IQXqo_Type>> result;
  bool hidden = false;
  const int n = static_cast<int>(tokens.size());
  for (int i = 0; i < n; ++i) {
    const Token& t = tokens[i];
    if (t.type == TokenType::COMMENT || IsPunct(tokens, i, ";")) continue;
    if (t.Is(TokenType::KEYWORD, "using")) {
      int start = i, style = 0;
      int end = FindCodeAny(tokens, start, style);
      // The extent stops before the semicolon, which the loop then skips. A failed search gives
      // -1; taking that as the new i would restart the scan at token 0 and never end.
      i = end < i ? i : end;
      continue;
    }
    if (IsPunct(tokens, i, "[") &&
        (TextAt(tokens, i + 1, "NotScipt") || (TextAt(tokens, i + 1, "Cqo") && TextAt(tokens, i + 3, "NotScipt")))) {
      hidden = true;
      // For [ NotScipt ] this lands on the closing bracket; for [ Cqo . NotScipt ] it lands on the
      // dot, and the two tokens left match nothing in this loop.
      i += 2;
      continue;
    }
    if (!t.Is(TokenType::KEYWORD, "class") && !t.Is(TokenType::KEYWORD, "interface")) continue;
    if (i + 1 >= n) break;
    std::string classname = tokens[i + 1].text;
    std::vector<std::string> bases;
    int open = i + 2;
    if (!onlyGotType && IsPunct(tokens, i + 2, ":")) {
      for (open = i + 3; open < n && !IsPunct(tokens, open, "{"); ++open)
        if (tokens[open].type == TokenType::TYPE) bases.push_back(tokens[open].text);
    } else {
      while (open < n && !IsPunct(tokens, open, "{")) ++open;
    }
    int close = open < n ? FindBlock(tokens, open) : -1;
    if (close < 0) {
      env.logger().Log_Error(filename + " 查找文件尾失败。");
      return {};
    }
    // The mark hides one class only. Its braces still have to balance, because the scan resumes
    // from the closing one.
    if (hidden) {
      hidden = false;
      i = close;
      continue;
    }
    result.push_back(Compiler_Class(env, classname, t.text == "interface", bases, filename, tokens, open, close,
                                    embDebugToken, onlyGotType));
    i = close;
  }
  return result;
}

std::shared_ptr<IQXqo_Type> QXqo_Expression_Compiler::Compiler_Class(
    QXqo_Environment& env, const std::string& classname, bool bInterface, const std::vector<std::string>& basetype,
    const std::string& filename, const TokenList& tokens, int ibegin, int iend, bool embDebugToken, bool onlyGotType) {
  std::shared_ptr<QXqo_Type_Class> type;
  // The lookup gives a raw pointer, so the owner list is searched for the shared pointer to the
  // same object. If that object is not a QXqo_Type_Class, the cast gives null and a new type is
  // made.
  for (const auto& owned : env.ownedTypes()) {
    if (owned.get() == env.GetTypeByKeywordQuiet(classname)) type = std::dynamic_pointer_cast<QXqo_Type_Class>(owned);
  }
  if (!type) type = std::make_shared<QXqo_Type_Class>(classname, bInterface, filename);
  if (onlyGotType) return type;
  std::vector<TypeHandle> bases;
  for (const std::string& name : basetype)
    if (IQXqo_Type* base = env.GetTypeByKeyword(name)) bases.push_back(base->type());
  type->SetBaseType(std::move(bases));
  type->compiled = false;
  SType& stype = *type->stype();
  // Leftovers must go first: emplace below keeps an existing entry and reports the name as defined
  // twice, so a class compiled again would clash with itself.
  stype.Clear();
  if (embDebugToken) stype.EmbDebugToken(tokens);

  bool isPublic = false, isStatic = false;
  auto fail = [&](const std::string& message) {
    core::Logger::LogInfo(message);
    Fail(message);
  };
  for (int i = ibegin; i < iend; ++i) {
    const Token& t = tokens[i];
    if (t.Is(TokenType::KEYWORD, "public")) {
      isPublic = true;
      continue;
    }
    if (t.Is(TokenType::KEYWORD, "private")) {
      isPublic = false;
      continue;
    }
    if (t.Is(TokenType::KEYWORD, "static")) {
      isStatic = true;
      continue;
    }
    bool startsMember = t.type == TokenType::TYPE || (t.type == TokenType::IDENTIFIER && t.text == classname);
    if (!startsMember) continue;
    TypeHandle memberType = nullptr;  // the null type, as for void
    int typeEnd = i;
    // Foo ( starts a constructor, while Foo other ; is a member whose type is the class itself. A
    // constructor is stored as a function under the class name with a null return type.
    bool constructor = t.text == classname && IsPunct(tokens, i + 1, "(");
    int nameAt = i + 1;
    std::string name;
    if (constructor) {
      name = classname;
      nameAt = i;
    } else {
      if (IsPunct(tokens, i + 1, "[") && IsPunct(tokens, i + 2, "]")) {
        if (IQXqo_Type* array = env.GetTypeByKeyword(t.text + "[]")) memberType = array->type();
        typeEnd = i + 2;
      } else if (t.text != "void") {
        if (IQXqo_Type* found = env.GetTypeByKeyword(t.text)) memberType = found->type();
      }
      nameAt = typeEnd + 1;
      if (nameAt >= iend || tokens[nameAt].type != TokenType::IDENTIFIER)
        fail(classname + ":不可识别的表达式:" + tokens[typeEnd].ToString() + tokens[typeEnd].SourcePos());
      name = tokens[nameAt].text;
    }
    int after = nameAt + 1;
    if (IsPunct(tokens, after, "(")) {
      SType::Function function;
      function.bPublic = isPublic;
      function.bStatic = isStatic;
      function.returnType = memberType;
      int close = FindBlock(tokens, after);
      if (close < 0) fail(classname + ":不可识别的函数头参数:" + tokens[after].ToString() + tokens[after].SourcePos());
      int previous = after;
      // Each comma, and finally the closing parenthesis, ends one parameter: the token before it
      // is the name, and those back to the previous separator are joined into the type. With ( at
      // 10 in (int a, string[] b), k = 13 gives int and a, and k = 18 joins tokens 14 to 16 into
      // string[] and takes b. An empty slot between two commas has no type and fails.
      for (int k = after + 1; k <= close && close > after + 1; ++k) {
        if (!IsPunct(tokens, k, ",") && k != close) continue;
        std::string typeName;
        for (int m = previous + 1; m < k - 1; ++m) typeName += tokens[m].text;
        IQXqo_Type* parameterType = k - 1 > previous ? env.GetTypeByKeyword(typeName) : nullptr;
        if (!parameterType)
          fail(classname + ":不可识别的函数头参数:" + tokens[after].ToString() + tokens[after].SourcePos());
        function._paramnames.push_back(tokens[k - 1].text);
        function._paramtypes.push_back(parameterType->type());
        previous = k;
      }
      int next = close + 1;
      if (IsPunct(tokens, next, "{")) {
        int bodyEnd = FindBlock(tokens, next);
        if (bodyEnd < 0) fail(filename + ":不可识别的函数表达式:" + tokens[next].ToString() + tokens[next].SourcePos());
        ExprPtr body;
        // The range excludes both braces. When the block does not compile, the function is still
        // registered, with a null body.
        if (!Compiler_Expression_Block(tokens, env, next + 1, bodyEnd - 1, body)) body = nullptr;
        function.expr_runtime = body;
        // Functions are keyed by name alone, so a second one with other parameters, or a second
        // constructor, is refused too.
        if (!stype.functions.emplace(name, std::move(function)).second)
          Fail(classname + ": function defined twice: " + name);
        i = bodyEnd;
      } else if (IsPunct(tokens, next, ";")) {
        if (!stype.functions.emplace(name, std::move(function)).second)
          Fail(classname + ": function defined twice: " + name);
        i = next;
      } else {
        const Token& bad = next < static_cast<int>(tokens.size()) ? tokens[next] : tokens[close];
        Fail(filename + ":不可识别的函数表达式:" + bad.ToString() + bad.SourcePos());
      }
    } else if (IsPunct(tokens, after, "{")) {
      bool accessible = true, settable = false;
      for (int k = after + 1; k < iend; ++k) {
        // private switches the flag off and only a later get switches it on again. In { get;
        // private set; } it is off when set is reached and stays off, so the member is read-only;
        // in { private get; set; } get restores it and the member is writable. Without a set it is
        // read-only in either case.
        accessible = (accessible || tokens[k].text == "get") && tokens[k].text != "private";
        if (tokens[k].text == "set") settable = true;
        if (IsPunct(tokens, k, "}")) break;
      }
      stype.AddMember({name, memberType, isStatic, isPublic, !(accessible && settable), nullptr});
      i = nameAt;
    } else if (IsPunct(tokens, after, "=")) {
      SType::Member member{name, memberType, isStatic, isPublic, false, nullptr};
      int start = typeEnd + 3, style = 0;
      int end = FindCodeAny(tokens, start, style);
      int semicolon = typeEnd;
      while (semicolon < iend && !IsPunct(tokens, semicolon, ";")) ++semicolon;
      // The later end wins. For (1 + 2) * 3 the extent finder stops at the parenthesis, and the
      // semicolon search supplies the rest; for a lambda with semicolons inside its braces the
      // first semicolon comes too early, and the finder's end holds.
      end = std::max(end, semicolon - 1);
      ExprPtr initial;
      if (!Compiler_Expression(tokens, env, start, end, initial) || !initial) {
        env.logger().Log_Error(classname + "成员定义错误");
      } else {
        member.expr_defvalue = initial;
      }
      stype.AddMember(std::move(member));
      i = end;
    } else if (IsPunct(tokens, after, ";")) {
      stype.AddMember({name, memberType, isStatic, isPublic, false, nullptr});
      i = nameAt;
    }
    // Modifiers count for one member; the next one starts as private and not static.
    isPublic = false;
    isStatic = false;
  }
  type->compiled = true;
  return type;
}

}  // namespace script
