#include "variables.h"

#include "launch/expansion.h"
#include "launch/opener.h"

namespace tarvelo::check {

std::vector<std::string> UnsetVariables(System& system, const Text& path) {
  std::vector<std::string> messages;
  const Expansion expansion = ExpandPath(system, path);
  // Asked last: it may look the scheme's handler up.
  if (expansion.unset.empty() || OpensAsUri(system, path)) return messages;
  for (const std::string& variable : expansion.unset) {
    messages.push_back(variable + " is not set; the path opens as written");
  }
  return messages;
}

}  // namespace tarvelo::check
