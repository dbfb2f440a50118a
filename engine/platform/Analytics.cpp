/*
 * Turns events into JSON lines at the moment they are logged and appends them to a file on Flush.
 * LogEvent filters the parameters, renders the line and queues it in _pending; Flush writes the
 * queue and removes only the lines that reached the file whole, so the rest are retried. One mutex
 * guards the queue, the clock and the counters. A second sink simply records calls in memory.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The C fields count years from 1900 and months from 0, so 126 and 11 become 2026 and 12. A leap
// second (60) is cut to 59 to stay within LocalDateTime's valid range.
LocalDateTime LocalClock() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return LocalDateTime{};
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

// 0.1f is written as 0.1, not as the double nearest to the float (0.10000000149011612).
Json FloatJson(float f) {
    // JSON has no NaN or infinity. LogEvent removes such values beforehand, so this matters for
    // direct calls to EventLine.
    if (!std::isfinite(f)) return nullptr;
    char buf[64];
    // to_chars gives the shortest digits that read back as the same float but adds no terminator,
    // so one byte is held back for it.
    const auto result = std::to_chars(buf, buf + sizeof buf - 1, f);
    *result.ptr = '\0';
    return std::strtod(buf, nullptr);
}

Json ValueJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            // Floats take their own path because Json would widen them to double and print the
            // extra digits.
            if constexpr (std::is_same_v<T, float>) return FloatJson(v);
            else return Json(v);
        },
        value);
}

// Writes all of text; returns the number of bytes written and sets error on failure.
size_t WriteAll(int fd, const std::string& text, int& error) {
    // write may accept only part of the data, so the loop continues from where it stopped. An
    // interrupted call is repeated; any other error ends the loop with the count so far.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

// An empty file, or one that cannot be examined, counts as ending cleanly. pread is why Flush
// opens the file for reading too.
bool EndsMidLine(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return false;
    char last = '\n';
    return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

}  // namespace

Analytics::~Analytics() = default;

// ---- JsonLinesAnalytics ----

JsonLinesAnalytics::JsonLinesAnalytics(std::string filePath) : _path(std::move(filePath)), _clock(LocalClock) {}

// The last attempt: lines that cannot be written here are lost with the buffer.
JsonLinesAnalytics::~JsonLinesAnalytics() { Flush(); }

std::string JsonLinesAnalytics::EventLine(const std::string& name, const LocalDateTime& time,
                                          const AnalyticsParams& params) {
    // The ordered JSON type keeps parameters in the caller's order. A repeated key keeps its first
    // place but takes the last value.
    Json params_json = Json::object();
    for (const auto& [key, value] : params) params_json[key] = ValueJson(value);
    Json event = Json::object();
    event["event"] = name;
    event["time"] = FormatIso(time);
    event["params"] = std::move(params_json);
    // Broken UTF-8 in names or strings becomes U+FFFD instead of throwing.
    return event.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    AnalyticsParams kept;
    kept.reserve(params.size());
    for (const auto& param : params) {
        const float* f = std::get_if<float>(&param.second);
        if (f && !std::isfinite(*f)) {
            LogWarning("analytics: event " + name + ": parameter " + param.first + " is not a finite number; left out");
            continue;
        }
        kept.push_back(param);
    }
    std::lock_guard lock(_mutex);
    if (_pending.size() >= kMaxPending) {
        // Makes room before the push, so the buffer never exceeds kMaxPending: with 1000 lines
        // waiting, one is dropped and the new one becomes the 1000th.
        const size_t drop = _pending.size() - kMaxPending + 1;
        _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(drop));
        _dropped += drop;
        if (!_dropLogged) {
            LogWarning("analytics: " + _path + " cannot be written; buffer full at " + std::to_string(kMaxPending) +
                       " events, dropping the oldest");
            _dropLogged = true;
        }
    }
    // The time is taken now, not at the flush. The clock runs with the mutex held, so it must not
    // call back into this object.
    _pending.push_back(EventLine(name, _clock ? _clock() : LocalClock(), kept));
}

void JsonLinesAnalytics::Flush() {
    std::lock_guard lock(_mutex);
    if (_pending.empty()) return;

    // Flushes run every frame: a lasting failure is logged once, until a write succeeds.
    const auto fail = [this](const std::string& reason) {
        if (_writeFailing) return;
        _writeFailing = true;
        LogWarning("analytics: cannot write " + _path + ": " + reason + "; keeping " + std::to_string(_pending.size()) +
                   " event(s) for the next flush");
    };

    const std::filesystem::path parent = std::filesystem::path(_path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());
    }
    const int fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));

    // A line cut short earlier (crash, full disk) is closed off so the next one stays readable.
    std::string text;
    if (EndsMidLine(fd)) text += '\n';
    // The repair newline belongs to no event, so it is taken off the written count before lines
    // are matched against it.
    const size_t prefix = text.size();
    for (const std::string& line : _pending) text += line + '\n';
    int error = 0;
    size_t written = WriteAll(fd, text, error);
    // Closing can report a late write error, but it must not hide an earlier one.
    if (::close(fd) != 0 && error == 0) error = errno;
    written = written > prefix ? written - prefix : 0;

    // Drop the lines that reached the file in full; keep the rest.
    size_t complete = 0;
    // Each line costs its length plus the newline. With lines of 10 and 20 bytes and 25 written,
    // the first uses 11 and the remaining 14 fall short of 21, so the second stays queued. Its
    // fragment is closed off by the next flush, which writes the line again in full.
    for (const std::string& line : _pending) {
        if (written < line.size() + 1) break;
        written -= line.size() + 1;
        ++complete;
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(complete));
    if (error != 0) return fail(std::strerror(error));
    // A full success rearms both warnings, so a new run of failures or drops is logged again.
    _writeFailing = false;
    _dropLogged = false;
}

void JsonLinesAnalytics::SetClock(std::function<LocalDateTime()> clock) {
    std::lock_guard lock(_mutex);
    _clock = std::move(clock);
}

const std::string& JsonLinesAnalytics::FilePath() const { return _path; }

size_t JsonLinesAnalytics::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

size_t JsonLinesAnalytics::DroppedCount() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

// ---- RecordingAnalytics ----

void RecordingAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    // Keeps parameters exactly as given, including non-finite floats, and takes no lock.
    events.emplace_back(name, params);
}

void RecordingAnalytics::Flush() { ++flushes; }

}  // namespace engine
