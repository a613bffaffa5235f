#pragma once
// The platform's check that the service clients' dependencies are present (and its attempt
// to fix them). The answer comes later, on the main thread inside a frame; the request itself
// may throw when the platform cannot even ask.

#include <functional>

namespace oc {

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };

const char* DependencyStatusName(DependencyStatus status);

class IDependencyCheck {
public:
    virtual ~IDependencyCheck() = default;
    // May throw std::runtime_error; otherwise done runs once with the answer.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace oc
