#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

// Floats must be written as float literals (12.5f): a double converts to none of these.
using AnalyticsValue = std::variant<int, float, bool, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;  // ordered

// Event sink. Callers hold a possibly-null pointer: no analytics is a valid setup.
class Analytics {
public:
    virtual ~Analytics();
    virtual void LogEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
    virtual void Flush() = 0;
};

// Buffers events in memory; Flush appends one JSON object per line to the file:
// {"event":"level_finish","time":"2026-12-22T23:05:09","params":{"level":3,"ok":true}}
// The engine flushes at the end of every frame; the destructor flushes too. A failed write
// prints a message and keeps the buffer, up to kMaxPending events (the oldest are dropped).
// A NaN or infinite float parameter is left out of the event, with a log line.
class JsonLinesAnalytics : public Analytics {
public:
    static constexpr const char* kGameFileName = "analytics.jsonl";
    static constexpr const char* kEngineFileName = "engine_analytics.jsonl";
    static constexpr size_t kMaxPending = 1000;

    explicit JsonLinesAnalytics(std::string filePath);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override;
    void Flush() override;

    // Source of the "time" field; the local clock by default.
    void SetClock(std::function<LocalDateTime()> clock);
    const std::string& FilePath() const;
    size_t PendingCount() const;
    // Events dropped so far because the buffer was full.
    size_t DroppedCount() const;

    // One event as its JSON line, without the newline.
    static std::string EventLine(const std::string& name, const LocalDateTime& time, const AnalyticsParams& params);

private:
    std::string _path;
    std::function<LocalDateTime()> _clock;
    std::vector<std::string> _pending;
    size_t _dropped = 0;
    bool _dropLogged = false;
    bool _writeFailing = false;  // one log line per run of drops, until a flush succeeds again
    mutable std::mutex _mutex;
};

// Test double: keeps every event and counts flushes.
class RecordingAnalytics : public Analytics {
public:
    std::vector<std::pair<std::string, AnalyticsParams>> events;
    int flushes = 0;

    void LogEvent(const std::string& name, const AnalyticsParams& params = {}) override;
    void Flush() override;
};

}  // namespace engine
