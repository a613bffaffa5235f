#pragma once
// Thrown when code asks an input definition for a map or an action it does not have: the
// definition and the code disagree, which no player input can repair.

#include <stdexcept>

namespace oc {

struct InputDefinitionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace oc
