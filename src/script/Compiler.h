// The expression compiler: statement lists, the statement dispatcher, construct compilers and constant folding,
// all working on index ranges of a flat token list.
#pragma once

#include <string>
#include <vector>

#include "script/Environment.h"

namespace script {

// Turns index ranges of a flat token list into expression trees and, for a whole file, into a list
// of script types. Static finders measure where a construct ends and need no compiler state, while
// the private construct methods build one tree each from a pos..posend range. The tree builders
// pass the environment along by reference, so they share one view of it. Logger, current file name
// and nesting depth live in the instance with no lock, so one instance must not compile on two
// threads at once.
class QXqo_Expression_Compiler : public IQXqo_Expression_Compiler {
 public:
  // Keeps the pointer as given, so the logger has to outlive the compiler or be replaced through
  // set_logger.
  explicit QXqo_Expression_Compiler(IQXqo_Logger* logger) : logger_(logger) {}
  void set_logger(IQXqo_Logger* logger) { logger_ = logger; }

  ExprPtr Compile(const TokenList& tlist, QXqo_Environment& content) override;
  ExprPtr Compile_NoBlock(const TokenList& tlist, QXqo_Environment& content) override;
  // The tree is passed by value and handed back, so callers must continue with the returned
  // pointer; it need not be the node they passed in.
  ExprPtr Optimize(ExprPtr value, QXqo_Environment& env) override;
  std::vector<std::shared_ptr<IQXqo_Type>> FileCompile(QXqo_Environment& environment, const std::string& filename,
                                                       const TokenList& tokens, bool embDebugToken) override;
  std::vector<std::shared_ptr<IQXqo_Type>> FilePreCompile(QXqo_Environment& environment, const std::string& filename,
                                                          const TokenList& tokens) override;

  // Success travels in the bool and the tree in `value`, so test the result before using `value`.
  bool Compiler_Expression_Block(const TokenList& tlist, QXqo_Environment& content, int pos, int posend,
                                 ExprPtr& value);
  bool Compiler_Expression(const TokenList& tlist, QXqo_Environment& content, int pos, int posend, ExprPtr& value);
  void LogError(const TokenList& tlist, const std::string& text, int pos, int posend);

  // Extent finders: `pos` moves to the first non-comment token; the result is the last index, -1 when unbalanced.
  static int FindCodeBlock(const TokenList& tokens, int pos);
  // Copy `pos` first if the original start is still needed. With a comment at index 4 and code at
  // 5 to 7, `pos` comes back as 5 and the result is 7, which is itself part of the code; scanning
  // resumes at 8.
  static int FindCodeAny(const TokenList& tokens, int& pos, int& depstyle);
  static int FindCodeInBlock(const TokenList& tokens, int& pos, int& depstyle);
  static int FindCodeAnyInFunc(const TokenList& tokens, int& pos, int& depstyle);
  static int FindCodeAnyWithoutKeyword(const TokenList& tokens, int& pos, int& depstyle);
  // From here to the Try finder `pos` is taken by value, so the caller's index stays where it was.
  static int FindCodeKeyWord_New(const TokenList& tokens, int pos);
  static int FindCodeKeyWord_For(const TokenList& tokens, int pos);
  static int FindCodeKeyWord_Dowhile(const TokenList& tokens, int pos);
  static int FindCodeKeyWord_If(const TokenList& tokens, int pos);
  static int FindCodeKeyWord_Return(const TokenList& tokens, int pos);
  static int FindCodeKeyWord_Try(const TokenList& tokens, int pos);
  // Not static, unlike the other finders, so it needs a compiler instance.
  int FindBlock(const TokenList& tokens, int start);
  // Candidate split points of pos..posend, and the one to split at (-1 for none).
  static std::vector<int> SplitExpressionWithOp(const TokenList& tokens, int pos, int posend, bool& balanced);
  // `list` holds token indexes, so it must come from the same `tokens` that are passed here.
  static int GetLowestMathOp(const TokenList& tokens, const std::vector<int>& list);
  // Sees only the operator's text, so a unary and a binary minus get the same rank; telling them
  // apart is up to the caller.
  static int Rank(const std::string& op);

 private:
  enum class Scan { Any, InBlock, InFunc, WithoutKeyword };
  static int FindCode(const TokenList& tokens, int& pos, int& depstyle, Scan mode);

  // Takes a single index and no environment, unlike the range-based construct methods below.
  ExprPtr Value(const TokenList& tlist, int pos);
  ExprPtr SubValue(const TokenList& tlist, int pos);
  ExprPtr Math(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Unary(const TokenList& tlist, QXqo_Environment& content, int pos, int posend, bool logic);
  ExprPtr Define(const TokenList& tlist, QXqo_Environment& content, int pos, int posend, bool withValue);
  ExprPtr DefineArray(const TokenList& tlist, QXqo_Environment& content, int pos, int posend, bool withValue);
  ExprPtr Set(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Function(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr New(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Lambda(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Trace(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Return(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Throw(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr If(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr While(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr DoWhile(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr For(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr ForEach(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  ExprPtr Try(const TokenList& tlist, QXqo_Environment& content, int pos, int posend);
  std::vector<std::shared_ptr<IQXqo_Type>> FileCompiler(const std::string& filename, const TokenList& tokens,
                                                        bool embDebugToken, QXqo_Environment& env, bool onlyGotType);
  // The last two parameters are both bool, as ibegin and iend are both int, so swapped arguments
  // compile without a warning.
  std::shared_ptr<IQXqo_Type> Compiler_Class(QXqo_Environment& env, const std::string& classname, bool bInterface,
                                             const std::vector<std::string>& basetype, const std::string& filename,
                                             const TokenList& tokens, int ibegin, int iend, bool embDebugToken,
                                             bool onlyGotType);
  // Works on a QXqo_Content, whereas the public Optimize receives a QXqo_Environment.
  ExprPtr OptimizeDepth(ExprPtr expr, QXqo_Content& content);
  ExprPtr OptimizeSingle(ExprPtr expr, QXqo_Content& content);

  IQXqo_Logger* logger_;
  std::string filename_;  // the file being compiled, for errors that name it
  // Lives across calls, so each exit path, failures included, must undo its own increase, or later
  // compiles would start with less room.
  int depth_ = 0;         // nesting of compile calls, bounded so hostile input cannot exhaust the stack
};

}  // namespace script
