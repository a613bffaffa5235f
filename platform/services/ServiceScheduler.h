#pragma once
// ServiceScheduler: the services' answers waiting for their moment on the main loop. An
// answer is due at a frame number or at a real time of the engine's clock; RunDue (called
// by the Services system at the start of each frame) runs every due answer on the main
// thread, in the order they were posted, so a run with the same seed
// and frame times repeats exactly. Answers posted while RunDue runs wait for the next frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace oc {

class ServiceScheduler {
public:
    using Action = std::function<void()>;

    // Runs action at the start of frame `frame` (or the first frame after it).
    void AtFrame(std::int64_t frame, Action action);
    // Runs action at the start of the first frame whose real time is at least `realTime`.
    void AtRealTime(double realTime, Action action);
    // The same, for an answer of a service that may be gone by then: it is dropped unless
    // `owner` still lives when it is due. An action that captures no more than two pointers
    // is kept without allocating.
    void AtFrame(std::int64_t frame, Action action, std::weak_ptr<const void> owner);
    void AtRealTime(double realTime, Action action, std::weak_ptr<const void> owner);

    // Runs what is due at this frame and real time.
    void RunDue(std::int64_t frame, double realTime);
    // Drops every waiting answer (shutdown).
    void Clear();
    std::size_t pending() const { return items_.size(); }

private:
    struct Item {
        bool byFrame;
        std::int64_t frame;
        double realTime;
        std::uint64_t seq;
        Action action;
        bool guarded = false;
        std::weak_ptr<const void> owner;
    };
    std::vector<Item> items_, due_;
    std::uint64_t seq_ = 0;
};

}  // namespace oc
