#include "platform/services/ServiceScheduler.h"

#include <algorithm>

namespace oc {

void ServiceScheduler::AtFrame(std::int64_t frame, Action action) {
    items_.push_back(Item{true, frame, 0, seq_++, std::move(action), false, {}});
}

void ServiceScheduler::AtRealTime(double realTime, Action action) {
    items_.push_back(Item{false, 0, realTime, seq_++, std::move(action), false, {}});
}

void ServiceScheduler::AtFrame(std::int64_t frame, Action action, std::weak_ptr<const void> owner) {
    items_.push_back(Item{true, frame, 0, seq_++, std::move(action), true, std::move(owner)});
}

void ServiceScheduler::AtRealTime(double realTime, Action action, std::weak_ptr<const void> owner) {
    items_.push_back(Item{false, 0, realTime, seq_++, std::move(action), true, std::move(owner)});
}

void ServiceScheduler::RunDue(std::int64_t frame, double realTime) {
    if (items_.empty()) return;
    due_.clear();
    // Tolerate the rounding of sums of frame times: 60 frames of 1/60 s reach one second.
    auto isDue = [&](const Item& i) { return i.byFrame ? i.frame <= frame : i.realTime <= realTime + 1e-9; };
    for (auto& i : items_)
        if (isDue(i)) due_.push_back(std::move(i));
    if (due_.empty()) return;
    std::erase_if(items_, isDue);
    std::sort(due_.begin(), due_.end(), [](const Item& a, const Item& b) { return a.seq < b.seq; });
    // Actions may post new ones into items_; they wait for the next frame because they are
    // not in due_.
    std::vector<Item> running;
    running.swap(due_);
    for (auto& i : running)
        if (!i.guarded || !i.owner.expired()) i.action();
    running.clear();
    if (due_.empty()) due_.swap(running);  // keep the capacity
}

void ServiceScheduler::Clear() {
    items_.clear();
    due_.clear();
}

}  // namespace oc
