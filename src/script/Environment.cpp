// The environment: built-in registrations, lookups with closed generics built on demand, project compilation.
#include "script/Environment.h"

#include "core/Logger.h"
#include "script/BuiltinTypes.h"
#include "script/Compiler.h"
#include "script/Delegates.h"
#include "script/Functions.h"
#include "script/NativeStack.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

namespace script {

// Keeps the tables of types and functions that scripts can name, and drives compiling and running
// their code. RegType files a type under its handle's id and its keyword and teaches the word to
// the token parser; lookups read those tables, and on a miss build closed generics and arrays and
// register them too. Classes that come out of the compiler go back through RegType, so later files
// find them. A project therefore pre-compiles all its files before it compiles the first body.
// Compiling, optimising and executing run on the script stack.
void ApplicationLogger::Log(std::string_view text) {
  core::Logger::Log(text);
}
void ApplicationLogger::Log_Warn(std::string_view text) {
  core::Logger::LogWarning(text);
}
void ApplicationLogger::Log_Error(std::string_view text) {
  core::Logger::LogError(text);
}

// A null logger is replaced by an ApplicationLogger. The compiler is given the logger's raw
// pointer, so logger_ has to be initialised before compiler_.
QXqo_Environment::QXqo_Environment(std::shared_ptr<IQXqo_Logger> logger)
    : logger_(logger ? std::move(logger) : std::make_shared<ApplicationLogger>()),
      tokenParser_(std::make_unique<QXqo_TokenParser>()),
      compiler_(std::make_unique<QXqo_Expression_Compiler>(logger_.get())) {
  InstallNativeMembers();
  RegType(QXqo_Type_Int());
  RegType(QXqo_Type_UInt());
  RegType(QXqo_Type_Float());
  RegType(QXqo_Type_Double());
  RegType(std::make_shared<QXqo_Type_String>());
  RegType(std::make_shared<QXqo_Type_Var>());
  RegType(std::make_shared<QXqo_Type_Bool>());
  RegType(std::make_shared<QXqo_Type_Lambda>());
  RegType(std::make_shared<QXqo_Type_Delegate>());
  RegType(QXqo_Type_Byte());
  RegType(QXqo_Type_Char());
  RegType(QXqo_Type_UShort());
  RegType(QXqo_Type_Sbyte());
  RegType(QXqo_Type_Short());
  RegType(QXqo_Type_Long());
  RegType(QXqo_Type_ULong());
  RegType(RegHelper_Type::MakeType(types::Object(), "object"));
  RegType(RegHelper_Type::MakeType(types::List(), "List"));
  RegType(RegHelper_Type::MakeType(types::Dictionary(), "Dictionary"));
  RegType(RegHelper_Type::MakeType(types::KeyValuePair(), "KeyValuePair"));
  // Entered by hand instead of through RegType, so the token parser is not told here that "null"
  // is a type name. GetType answers a null handle from this entry with at(), which throws if it is
  // missing.
  auto null = std::make_shared<QXqo_Type_NULL>();
  owned_.push_back(null);
  typess_["null"] = null.get();
  RegFunction(std::make_shared<FunctionTrace>());
}

// The token dies first, so that nothing checking it runs against a half-destroyed environment.
QXqo_Environment::~QXqo_Environment() {
  life_.reset();
}

// The compiler holds a raw pointer into logger_, so it has to be handed the new one whenever the
// logger changes. No default replaces null here, unlike in the constructor, and GetTypeByKeyword
// calls the logger unchecked: pass a real one.
void QXqo_Environment::set_logger(std::shared_ptr<IQXqo_Logger> logger) {
  logger_ = std::move(logger);
  if (auto* compiler = dynamic_cast<QXqo_Expression_Compiler*>(compiler_.get())) compiler->set_logger(logger_.get());
}

// A later type with the same handle or keyword takes over the table entry, but owned_ still holds
// the earlier one, so raw pointers already given out stay valid while the environment lives.
IQXqo_Type* QXqo_Environment::RegType(std::shared_ptr<IQXqo_Type> type) {
  IQXqo_Type* raw = type.get();
  // The owner token is set on first registration only: a class registered again, here or in
  // another environment, keeps its first owner.
  if (auto* cls = dynamic_cast<QXqo_Type_Class*>(raw); cls && !cls->stype()->ownerSet) {
    cls->stype()->owner = life_;
    cls->stype()->ownerSet = true;
  }
  owned_.push_back(std::move(type));
  if (TypeHandle handle = raw->type()) {
    // The handle's id is the index. With 5 slots, registering id 7 grows the table to 8 and leaves
    // 5 and 6 null, which is why lookups test the slot as well as the size.
    if (types_.size() <= handle->id()) types_.resize(handle->id() + 1, nullptr);
    types_[handle->id()] = raw;
  }
  if (!raw->keyword().empty()) {
    typess_[raw->keyword()] = raw;
    tokenParser_->AddType(raw->keyword());
  }
  return raw;
}

// A null handle gives the null type. A script class must have been registered before, as it has no
// native type to build a descriptor from; a native type is registered on the spot.
IQXqo_Type* QXqo_Environment::GetType(TypeHandle handle) {
  if (!handle) return typess_.at("null");
  if (handle->id() < types_.size() && types_[handle->id()]) return types_[handle->id()];
  if (!handle->type()) Fail("script class not registered: " + handle->Name());
  // A closed type of a registered generic definition (a dictionary's entry pair, say) is made on demand, as
  // closed generics named in scripts are; only a native type nobody registered is worth the line.
  const NativeType* definition = handle->type()->genericDefinition();
  const TypeHandle definitionHandle = definition ? QXType::Of(definition) : nullptr;
  if (!definitionHandle || definitionHandle->id() >= types_.size() || !types_[definitionHandle->id()])
    core::Logger::Log("(VUVizuza)类型未注册,将自动注册一份匿名:" + handle->ToString());
  return RegType(RegHelper_Type::MakeType(handle->type(), handle->ToString()));
}

IQXqo_Type* QXqo_Environment::GetTypeByKeywordQuiet(const std::string& keyword) const {
  auto found = typess_.find(keyword);
  return found == typess_.end() ? nullptr : found->second;
}

// Tries the exact keyword, then a closed generic, then an array. An empty keyword gives null
// silently; an unknown one is logged and gives null. Parts are resolved by recursion, so the log
// names the innermost part that failed.
IQXqo_Type* QXqo_Environment::GetTypeByKeyword(const std::string& keyword) {
  if (keyword.empty()) return nullptr;
  if (IQXqo_Type* found = GetTypeByKeywordQuiet(keyword)) return found;
  if (keyword.back() == '>') {
    size_t open = keyword.find('<');
    std::string base = keyword.substr(0, open);
    IQXqo_Type* definition = open == std::string::npos ? nullptr : GetTypeByKeywordQuiet(base);
    const NativeType* native = definition && definition->type() ? definition->type()->type() : nullptr;
    if (native && native->IsGenericDefinition()) {
      std::vector<std::string> arguments;
      std::string current;
      int depth = 0;
      // Splits at top-level commas only. For "Dictionary<int,List<int>>" the scan starts after the
      // first '<' at depth 0: "int" ends at the comma, the inner '<' and '>' go to 1 and back to 0
      // and stay in "List<int>", and the last '>' reaches -1 and stops. Spaces are not trimmed.
      for (size_t i = open + 1; i < keyword.size(); ++i) {
        char c = keyword[i];
        if (c == '<') ++depth;
        if (c == '>' && --depth < 0) break;
        if (c == ',' && depth == 0) {
          arguments.push_back(current);
          current.clear();
          continue;
        }
        current.push_back(c);
      }
      // No comma follows the last argument, so it is added here.
      arguments.push_back(current);
      std::vector<const NativeType*> argumentTypes;
      for (const std::string& argument : arguments) {
        IQXqo_Type* resolved = GetTypeByKeyword(argument);
        if (!resolved) return nullptr;
        const NativeType* argumentNative = resolved->type() ? resolved->type()->type() : nullptr;
        // A script class has no native type and stands as object in the closed type, while the
        // keyword registered below keeps the class's name.
        argumentTypes.push_back(argumentNative ? argumentNative : types::Object());
      }
      const NativeType* closed = NativeType::MakeGeneric(native, std::move(argumentTypes));
      RegType(RegHelper_Type::MakeType(closed, keyword));
      return GetTypeByKeyword(keyword);
    }
  }
  // One "[]" is stripped per call: "int[][]" asks for "int[]", which asks for "int". A bare "[]"
  // is too short to count as an array.
  if (keyword.size() > 2 && keyword.compare(keyword.size() - 2, 2, "[]") == 0) {
    // Arrays of a known element type are made on demand, like closed generics.
    IQXqo_Type* element = GetTypeByKeyword(keyword.substr(0, keyword.size() - 2));
    if (!element) return nullptr;
    const NativeType* native = element->type() && element->type()->type() ? element->type()->type() : types::Object();
    RegType(RegHelper_Type::MakeType(NativeType::MakeArray(native), keyword));
    return GetTypeByKeywordQuiet(keyword);
  }
  logger_->Log_Error("(VUVizuza)类型未注册:" + keyword);
  return nullptr;
}

// A function with the same keyword replaces the earlier one, which is freed if nobody else holds
// it. Pointers from GetFunction are borrowed and do not outlast that.
void QXqo_Environment::RegFunction(std::shared_ptr<IQXqo_Function> function) {
  std::string keyword = function->keyword();
  calls_[keyword] = std::move(function);
}

IQXqo_Function* QXqo_Environment::GetFunction(const std::string& name) const {
  auto found = calls_.find(name);
  if (found == calls_.end()) Fail("找不到函数:" + name);
  return found->second.get();
}

// Compiling nests one native call per level of the source (a long a + b + ... chain is as deep as it is long), so
// it runs on the script stack as calls do.
ExprPtr QXqo_Environment::Expr_CompileToken(const TokenList& tokens, bool SimpleExpression) {
  if (!compiler_) Fail("no compiler in this environment");
  return WithScriptStack(
      [&] { return SimpleExpression ? compiler_->Compile_NoBlock(tokens, *this) : compiler_->Compile(tokens, *this); });
}

// Without a compiler the expression comes back unchanged, whereas compiling fails.
ExprPtr QXqo_Environment::Expr_Optimize(ExprPtr expression) {
  if (!compiler_) return expression;
  return WithScriptStack([&] { return compiler_->Optimize(std::move(expression), *this); });
}

// Without a context the expression runs in a new one, which `fresh` keeps alive until the run is
// over.
ValuePtr QXqo_Environment::Expr_Execute(const ExprPtr& expression, QXqo_Content* content) {
  std::shared_ptr<QXqo_Content> fresh;
  if (!content) {
    fresh = CreateContent();
    content = fresh.get();
  }
  return WithScriptStack([&] { return expression->ComputeValue(*content); });
}

void QXqo_Environment::File_PreCompileToken(const std::string& filename, const TokenList& tokens) {
  if (!compiler_) Fail("no compiler in this environment");
  for (auto& type : WithScriptStack([&] { return compiler_->FilePreCompile(*this, filename, tokens); }))
    RegType(std::move(type));
}

void QXqo_Environment::File_CompileToken(const std::string& filename, const TokenList& tokens, bool embDebugToken) {
  if (!compiler_) Fail("no compiler in this environment");
  // A class compiled again is the registered one; a class named like a host type shadows it in this environment,
  // so a downloaded panel class replaces the native panel of its name.
  for (auto& type : WithScriptStack([&] { return compiler_->FileCompile(*this, filename, tokens, embDebugToken); })) {
    // Compared by pointer, not just by name, so a class already registered is not added to owned_
    // a second time.
    if (GetTypeByKeywordQuiet(type->keyword()) != type.get()) RegType(std::move(type));
  }
}

// The first pass registers the classes of all files, so a body may use a class from a file later
// in the list. The second changes the project's own tokens in place.
void QXqo_Environment::Project_Compile(Project& project, bool embDebugToken) {
  for (const Project::File& file : project.files()) File_PreCompileToken(file.name, file.tokens);
  for (Project::File& file : project.files()) {
    // Class names of other files were lexed before they were known: make them types now.
    TokenList& tokens = file.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].type != TokenType::IDENTIFIER || !tokenParser_->HasType(tokens[i].text)) continue;
      // A word after a type is the name being declared, and one after "." is a member, so both
      // stay identifiers. In `Panel Panel` the first becomes a type, and the second, seeing it, is
      // left alone; this relies on going left to right.
      if (i > 0 && (tokens[i - 1].type == TokenType::TYPE || tokens[i - 1].text == ".")) continue;
      tokens[i].type = TokenType::TYPE;
    }
    File_CompileToken(file.name, tokens, embDebugToken);
  }
}

}  // namespace script
