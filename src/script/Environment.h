// One complete interpreter: its lexer, type registry (by handle and keyword), global functions and compiler.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/Content.h"
#include "script/Interfaces.h"
#include "script/TokenListFormat.h"
#include "script/TokenParser.h"

namespace script {

// Compiles token lists into trees and files into script classes.
class IQXqo_Expression_Compiler {
 public:
  virtual ~IQXqo_Expression_Compiler() = default;
  virtual ExprPtr Compile(const TokenList& tokens, QXqo_Environment& environment) = 0;
  virtual ExprPtr Compile_NoBlock(const TokenList& tokens, QXqo_Environment& environment) = 0;
  virtual ExprPtr Optimize(ExprPtr expression, QXqo_Environment& environment) = 0;
  // The types the file declares, complete.
  virtual std::vector<std::shared_ptr<IQXqo_Type>> FileCompile(QXqo_Environment& environment,
                                                               const std::string& filename, const TokenList& tokens,
                                                               bool embDebugToken) = 0;
  // The types the file declares, without bodies yet.
  virtual std::vector<std::shared_ptr<IQXqo_Type>> FilePreCompile(QXqo_Environment& environment,
                                                                  const std::string& filename,
                                                                  const TokenList& tokens) = 0;
};

// Writes through the application logger (core::Logger).
class ApplicationLogger : public IQXqo_Logger {
 public:
  void Log(std::string_view text) override;
  void Log_Warn(std::string_view text) override;
  void Log_Error(std::string_view text) override;
};

class QXqo_Environment {
 public:
  static constexpr std::string_view version = "0.64.1Beta";

  explicit QXqo_Environment(std::shared_ptr<IQXqo_Logger> logger = nullptr);
  ~QXqo_Environment();
  QXqo_Environment(const QXqo_Environment&) = delete;
  QXqo_Environment& operator=(const QXqo_Environment&) = delete;

  IQXqo_Type* RegType(std::shared_ptr<IQXqo_Type> type);
  // The type of a handle; no handle gives the null type; an unregistered native type is registered on the way.
  IQXqo_Type* GetType(TypeHandle handle);
  IQXqo_Type* GetTypeByKeyword(const std::string& keyword);
  IQXqo_Type* GetTypeByKeywordQuiet(const std::string& keyword) const;
  void RegFunction(std::shared_ptr<IQXqo_Function> function);
  IQXqo_Function* GetFunction(const std::string& name) const;

  // Scripts running in this environment stop at their next statement once `flag` reads true: they unwind with
  // the error "stopped", which no catch clause takes. The flag stays the caller's (null: never stop); clear it,
  // or set another, to run again.
  void SetStopFlag(const std::atomic<bool>* flag) { stop_.Set(flag); }
  const std::atomic<bool>* stopFlag() const { return stop_.flag(); }
  const StopSignal& stopSignal() const { return stop_; }

  IQXqo_Logger& logger() const { return *logger_; }
  // Alive exactly as long as this environment: what outlives it (native delegates made in it, its classes'
  // handles) holds this weakly and checks it before touching the environment.
  std::weak_ptr<const void> lifeToken() const { return life_; }
  // Every type this environment registered, owning (the compiler finds a pre-compiled class by it).
  const std::vector<std::shared_ptr<IQXqo_Type>>& ownedTypes() const { return owned_; }
  void set_logger(std::shared_ptr<IQXqo_Logger> logger);
  QXqo_TokenParser& tokenParser() { return *tokenParser_; }
  void set_tokenParser(std::unique_ptr<QXqo_TokenParser> parser) { tokenParser_ = std::move(parser); }
  IQXqo_Expression_Compiler* compiler() const { return compiler_.get(); }
  void set_compiler(std::unique_ptr<IQXqo_Expression_Compiler> compiler) { compiler_ = std::move(compiler); }

  TokenList ParserToken(std::string_view code) { return tokenParser_->Parse(code); }
  ExprPtr Expr_CompileToken(const TokenList& tokens, bool SimpleExpression = false);
  ExprPtr Expr_CompilerToken(const TokenList& tokens, bool SimpleExpression = false) {
    return Expr_CompileToken(tokens, SimpleExpression);
  }
  ExprPtr Expr_Optimize(ExprPtr expression);
  std::shared_ptr<QXqo_Content> CreateContent() { return QXqo_Content::Make(this, true); }
  ValuePtr Expr_Execute(const ExprPtr& expression, QXqo_Content* content = nullptr);

  void Project_Compile(Project& project, bool embDebugToken);
  void File_PreCompileToken(const std::string& filename, const TokenList& tokens);
  void File_CompileToken(const std::string& filename, const TokenList& tokens, bool embDebugToken);
  core::Status Project_PacketToStream(const Project& project, std::string& stream) const {
    return SaveProject(project, stream);
  }
  core::Result<Project> Project_FromPacketStream(ByteReader& stream) const { return ReadProject(stream); }

 private:
  std::vector<std::shared_ptr<IQXqo_Type>> owned_;
  std::vector<IQXqo_Type*> types_;  // by handle id
  std::unordered_map<std::string, IQXqo_Type*> typess_;
  std::unordered_map<std::string, std::shared_ptr<IQXqo_Function>> calls_;
  std::shared_ptr<IQXqo_Logger> logger_;
  std::unique_ptr<QXqo_TokenParser> tokenParser_;
  std::unique_ptr<IQXqo_Expression_Compiler> compiler_;
  StopSignal stop_;
  std::shared_ptr<const void> life_ = std::make_shared<const int>(0);
};

}  // namespace script
