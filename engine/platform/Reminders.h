#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

// A channel reminders are shown in; importance runs 0 (none) to 5, 4 being "high".
struct ReminderChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

// One local reminder: shown at a local date and time, then again every repeatSeconds (0: once).
struct Reminder {
    std::string channel;
    std::string title;
    std::string text;
    std::string icon;
    LocalDateTime fireAt;
    long long repeatSeconds = 0;

    friend bool operator==(const Reminder&, const Reminder&) = default;
};

// The device's local reminders: channels, and reminders scheduled by id. Every call runs on the
// main thread and returns at once. This board keeps everything in memory; FileReminders keeps it
// in the data folder across runs. A call that fails changes nothing.
class ReminderBoard {
public:
    virtual ~ReminderBoard();

    // Adds or replaces a channel; false for an empty id or an importance outside 0..5.
    virtual bool AddChannel(const ReminderChannel& channel);
    // Schedules a reminder on a known channel and returns its id (ids start at 1 and are never
    // given twice); nullopt for an unknown channel, an invalid time or a negative repeat.
    virtual std::optional<int> Schedule(const Reminder& reminder);
    // Replaces the reminder with this id. An id the board does not hold (its schedule was lost)
    // is scheduled again under that same id, so a stored id keeps working.
    virtual bool Reschedule(int id, const Reminder& reminder);
    // False when no reminder has this id.
    virtual bool Cancel(int id);
    // The reminders whose time has come by `now`, oldest first. One-off reminders leave the
    // board; repeating ones move on to their first time after `now`.
    virtual std::vector<Reminder> TakeDue(const LocalDateTime& now);

    const std::map<int, Reminder>& scheduled() const { return _reminders; }
    const std::map<std::string, ReminderChannel>& channels() const { return _channels; }
    const Reminder* Find(int id) const;

protected:
    struct State {
        std::map<std::string, ReminderChannel> channels;
        std::map<int, Reminder> reminders;
        int nextId = 1;
    };
    // Called with the state a change would make; the change is kept only when it returns true.
    virtual bool Keep(const State& next) { return true; }
    bool Commit(State next);
    State Current() const { return {_channels, _reminders, _nextId}; }
    void Replace(State s);

private:
    bool Valid(const Reminder& r, const State& s) const;

    std::map<std::string, ReminderChannel> _channels;
    std::map<int, Reminder> _reminders;
    int _nextId = 1;
};

// Reminders kept in a JSON file (notifications.json in the data folder), rewritten through a
// temporary file on every change. A damaged file is logged, moved aside (.damaged) and the
// schedule starts empty; a file that cannot be written fails the call and keeps the old file.
class FileReminders : public ReminderBoard {
public:
    explicit FileReminders(std::filesystem::path file);
    static constexpr const char* kFileName = "notifications.json";
    const std::filesystem::path& file() const { return _file; }

protected:
    bool Keep(const State& next) override;

private:
    std::filesystem::path _file;
};

// Test double: in memory, and every call fails while `failing` is set.
class TestReminders : public ReminderBoard {
public:
    bool failing = false;
    bool AddChannel(const ReminderChannel& channel) override { return !failing && ReminderBoard::AddChannel(channel); }
    std::optional<int> Schedule(const Reminder& reminder) override {
        if (failing) return std::nullopt;
        return ReminderBoard::Schedule(reminder);
    }
    bool Reschedule(int id, const Reminder& reminder) override { return !failing && ReminderBoard::Reschedule(id, reminder); }
    bool Cancel(int id) override { return !failing && ReminderBoard::Cancel(id); }
};

}  // namespace engine
