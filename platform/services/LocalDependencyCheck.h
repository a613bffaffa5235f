#pragma once
// LocalDependencyCheck: answers as it is set — available, missing, or throwing at the
// request — latencyFrames frames after the request.

#include <memory>

#include "platform/services/IDependencyCheck.h"
#include "platform/services/ServiceSettings.h"

namespace oc {

class Services;

class LocalDependencyCheck : public IDependencyCheck {
public:
    enum class Mode { Available, Missing, Throwing };

    LocalDependencyCheck(Services& services, const ServiceSettings::Dependencies& settings);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

    void SetMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }
    int requests() const { return requests_; }

private:
    Services& services_;
    Mode mode_ = Mode::Available;
    int latencyFrames_;
    int requests_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace oc
