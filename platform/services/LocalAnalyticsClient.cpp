#include "platform/services/LocalAnalyticsClient.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace oc {

namespace {
// Room a prepared record has: an ad impression's name, eight parameters and their texts.
constexpr std::size_t kNameRoom = 32;
constexpr std::size_t kParameterRoom = 8;
constexpr std::size_t kTextRoom = 24;

LoggedParameter PreparedParameter() {
    LoggedParameter p;
    p.name.reserve(kTextRoom);
    std::get<std::string>(p.value).reserve(kTextRoom);
    return p;
}
}  // namespace

LocalAnalyticsClient::LocalAnalyticsClient(const Time& time, std::filesystem::path file,
                                           const ServiceSettings::Analytics& settings)
    : time_(time),
      file_(std::move(file)),
      memoryLimit_(settings.memoryLimit > 0 ? static_cast<std::size_t>(settings.memoryLimit) : 0),
      collectionEnabled_(settings.collectionEnabled) {
    const std::size_t prepared = std::min(memoryLimit_, kPreparedEvents) + 1;  // with the scratch record
    events_.Prepare(prepared - 1, PreparedRecord);
    scratch_ = PreparedRecord();
    spare_.reserve(prepared * kParameterRoom);
    for (std::size_t i = 0; i < prepared * kParameterRoom; ++i) spare_.push_back(PreparedParameter());
}

AnalyticsEvent LocalAnalyticsClient::PreparedRecord() {
    AnalyticsEvent e;
    e.name.reserve(kNameRoom);
    e.parameters.reserve(kParameterRoom);
    return e;
}

// Copies the event into a kept record. Parameters move between the records and the spare list
// with their strings, so their storage is reused whatever the events' sizes.
void LocalAnalyticsClient::Keep(AnalyticsEvent& record, std::string_view name,
                                std::span<const AnalyticsParameter> parameters) {
    record.name.assign(name);
    record.gameTime = time_.time();
    auto& kept = record.parameters;
    while (kept.size() > parameters.size()) {
        spare_.push_back(std::move(kept.back()));
        kept.pop_back();
    }
    while (kept.size() < parameters.size()) {
        if (spare_.empty()) {
            kept.emplace_back();
        } else {
            kept.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        kept[i].name.assign(parameters[i].name);
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string_view>) {
                    if (auto* text = std::get_if<std::string>(&kept[i].value)) text->assign(v);
                    else kept[i].value.template emplace<std::string>(v);
                } else {
                    kept[i].value = v;
                }
            },
            parameters[i].value);
    }
}

void LocalAnalyticsClient::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (!collectionEnabled_) return;
    AnalyticsEvent& e = memoryLimit_ > 0 ? events_.Push(memoryLimit_, PreparedRecord) : scratch_;
    Keep(e, name, parameters);
    Append(e);
    logged.Raise(e);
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
    // A line is flushed whole, so a crash loses at most the event being written.
    if (!WriteLine(e)) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& p : e.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        nlohmann::ordered_json line;
        line["name"] = e.name;
        line["parameters"] = std::move(params);
        line["gameTime"] = e.gameTime;
        line_ = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line_ += '\n';
    out_ << line_;
    out_.flush();
}

namespace {
// Text that JSON writes as it is: printable ASCII without quotes or backslashes. Anything else
// goes through the JSON library, which escapes it.
bool Plain(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The JSON library's own shortest round-trip form, so the line reads as it always did.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, static_cast<std::size_t>(end - digits));
}
}  // namespace

// The line as the JSON library writes it, into the kept line buffer: an event made of plain
// names and text is written without building a document. False (and nothing is kept) when some
// text needs escaping or a parameter name repeats; the caller then lets the library write it.
bool LocalAnalyticsClient::WriteLine(const AnalyticsEvent& e) {
    if (!Plain(e.name)) return false;
    for (std::size_t i = 0; i < e.parameters.size(); ++i) {
        const LoggedParameter& p = e.parameters[i];
        if (!Plain(p.name)) return false;
        if (const auto* text = std::get_if<std::string>(&p.value); text && !Plain(*text)) return false;
        for (std::size_t k = 0; k < i; ++k)
            if (e.parameters[k].name == p.name) return false;
    }
    std::string& out = line_;
    out.assign("{\"name\":\"");
    out += e.name;
    out += "\",\"parameters\":{";
    for (std::size_t i = 0; i < e.parameters.size(); ++i) {
        const LoggedParameter& p = e.parameters[i];
        if (i > 0) out += ',';
        out += '"';
        out += p.name;
        out += "\":";
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            out += '"';
            out += *text;
            out += '"';
        } else if (const auto* number = std::get_if<double>(&p.value)) {
            AppendNumber(out, *number);
        } else {
            fmt::format_to(std::back_inserter(out), "{}", std::get<std::int64_t>(p.value));
        }
    }
    out += "},\"gameTime\":";
    AppendNumber(out, e.gameTime);
    out += '}';
    return true;
}

int LocalAnalyticsClient::Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.name == name) ++n;
    return n;
}

const AnalyticsEvent* LocalAnalyticsClient::Last(std::string_view name) const {
    for (std::size_t i = events_.size(); i-- > 0;)
        if (events_[i].name == name) return &events_[i];
    return nullptr;
}

}  // namespace oc
