// Script classes and their instances: the shapes the context and nodes read (members, statics, functions).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "script/Interfaces.h"
#include "script/Token.h"

namespace script {

class SType {
 public:
  struct Member {
    std::string name;
    TypeHandle type = nullptr;
    bool bStatic = false;
  };

  std::string Name;
  std::string Namespace;
  std::string filename;
  TokenList tokens;  // kept for error dumps when compiled with debug tokens
  bool keepsTokens = false;

  // Members in declaration order, found by name.
  std::vector<Member> members;
  const Member* FindMember(const std::string& name) const;
  void AddMember(Member member);

  std::unordered_map<std::string, ValuePtr> staticMemberInstance;
  std::vector<std::string> functions;  // names of the class's functions
  bool HasFunction(const std::string& name) const;

 private:
  std::unordered_map<std::string, size_t> memberIndex_;
};

// An instance of a script class: its member slots.
class SInstance : public core::Object {
 public:
  explicit SInstance(const SType* type) : type_(type) {}
  const SType* type() const { return type_; }
  std::string_view TypeName() const override { return type_->Name; }
  std::unordered_map<std::string, ValuePtr> member;

 private:
  const SType* type_;
};

}  // namespace script
