#include "platform/services/LocalAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace oc {

LocalAnalyticsClient::LocalAnalyticsClient(const Time& time, std::filesystem::path file,
                                           const ServiceSettings::Analytics& settings)
    : time_(time),
      file_(std::move(file)),
      memoryLimit_(settings.memoryLimit > 0 ? static_cast<std::size_t>(settings.memoryLimit) : 0),
      collectionEnabled_(settings.collectionEnabled) {}

void LocalAnalyticsClient::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collectionEnabled_) return;
    AnalyticsEvent e{std::string(name), parameters, time_.time()};
    Append(e);
    logged.Raise(e);
    if (memoryLimit_ == 0) return;
    events_.push_back(std::move(e));
    while (events_.size() > memoryLimit_) events_.pop_front();
}

void LocalAnalyticsClient::SetUserProperty(std::string_view name, std::string_view value) {
    if (!collectionEnabled_) return;
    auto it = userProperties_.find(name);
    if (it != userProperties_.end()) it->second = value;
    else userProperties_.emplace(std::string(name), std::string(value));
}

void LocalAnalyticsClient::Append(const AnalyticsEvent& e) {
    if (file_.empty() || fileFailed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::app | std::ios::binary);
        if (!out_) {
            fileFailed_ = true;
            Log::Warning("analytics file {} cannot be opened for writing; events are kept in memory only",
                         file_.string());
            return;
        }
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : e.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["name"] = e.name;
    line["parameters"] = std::move(params);
    line["gameTime"] = e.gameTime;
    // A line is flushed whole, so a crash loses at most the event being written.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

int LocalAnalyticsClient::Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.name == name) ++n;
    return n;
}

const AnalyticsEvent* LocalAnalyticsClient::Last(std::string_view name) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace oc
