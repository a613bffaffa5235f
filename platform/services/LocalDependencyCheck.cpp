/*
 * Simulates a dependency check whose outcome comes from the settings. The constructor turns the
 * result text into a mode, and each request then either throws or answers through the scheduler
 * some frames later.
 */
#include "platform/services/LocalDependencyCheck.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/services/Services.h"

namespace oc {

// A latency below 1 becomes 1, so the answer is never due in the frame of the request.
LocalDependencyCheck::LocalDependencyCheck(Services& services, const ServiceSettings::Dependencies& settings)
    : services_(services), latencyFrames_(settings.latencyFrames < 1 ? 1 : settings.latencyFrames) {
    if (settings.result == "available") mode_ = Mode::Available;
    else if (settings.result == "missing") mode_ = Mode::Missing;
    else if (settings.result == "throwing") mode_ = Mode::Throwing;
    else
        Log::Error("service settings, field \"dependencies.result\": \"{}\" is not \"available\", \"missing\" or "
                   "\"throwing\"; using \"available\"",
                   settings.result);
}

void LocalDependencyCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Counted before the throw, so failed starts are included.
    ++requests_;
    // Thrown to the caller directly; done is never called in this mode.
    if (mode_ == Mode::Throwing) throw std::runtime_error("the dependency check could not be started");
    const DependencyStatus answer =
        mode_ == Mode::Available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    // Drops the answer if this object is destroyed first.
    std::weak_ptr<char> alive = alive_;
    // A request at frame 100 with a latency of 3 is answered at frame 103.
    services_.scheduler().AtFrame(services_.engine().time().frameCount() + latencyFrames_,
                                  [alive, answer, done = std::move(done)] {
                                      if (alive.lock() && done) done(answer);
                                  });
}

}  // namespace oc
