// Global functions: a native function adapted with defaults, and the built-in `trace`.
#pragma once

#include <string>

#include "script/Interfaces.h"

namespace script {

// A native function callable by plain name; missing arguments take their parameter's default.
class RegHelper_Function : public IQXqo_Function {
 public:
  RegHelper_Function(NativeMethod method, std::string keyword = "");
  const std::string& keyword() const override { return keyword_; }
  void set_keyword(std::string keyword) { keyword_ = std::move(keyword); }
  ValuePtr Call(QXqo_Content& content, const std::vector<ValuePtr>& params) override;

 private:
  NativeMethod method_;
  std::string keyword_;
};

// "trace:" and the arguments' texts joined by commas, written to the environment's logger.
class FunctionTrace : public IQXqo_Function {
 public:
  const std::string& keyword() const override;
  ValuePtr Call(QXqo_Content& content, const std::vector<ValuePtr>& params) override;
};

}  // namespace script
