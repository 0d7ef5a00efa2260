// "call Class.Operation ARG...": the public operations of live static instances, by name.
#pragma once
#include <string>
#include <vector>

namespace rs {

enum class CallResult { Ok, NoSuchOperation, NoInstance, BadArguments };

CallResult callOperation(const std::string& qualifiedName, const std::vector<std::string>& args);
std::vector<std::string> callableOperations();

}  // namespace rs
