/*
 * Keeps notification channels and reminders, and saves them as JSON in the file-backed board.
 * Every change follows one path: copy the state with Current(), edit the copy, then Commit it,
 * which calls Keep and only afterwards Replace. A change that is refused or cannot be saved
 * therefore leaves the live maps untouched. FileReminders supplies the Keep that writes the file,
 * and its constructor reads the file back through Replace.
 */
#include "engine/platform/Reminders.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

ReminderBoard::~ReminderBoard() = default;

bool ReminderBoard::Valid(const Reminder& r, const State& s) const {
    // The channel must already be in the state, so AddChannel comes before Schedule. A repeat of 0
    // means the reminder fires once.
    return s.channels.count(r.channel) && r.fireAt.IsValid() && r.repeatSeconds >= 0;
}

bool ReminderBoard::Commit(State next) {
    // Saving comes first, so memory never runs ahead of what Keep accepted.
    if (!Keep(next)) return false;
    Replace(std::move(next));
    return true;
}

void ReminderBoard::Replace(State s) {
    // The old maps are released here, so a pointer from Find does not outlive the next successful
    // change.
    _channels = std::move(s.channels);
    _reminders = std::move(s.reminders);
    _nextId = s.nextId;
}

const Reminder* ReminderBoard::Find(int id) const {
    auto it = _reminders.find(id);
    return it == _reminders.end() ? nullptr : &it->second;
}

bool ReminderBoard::AddChannel(const ReminderChannel& channel) {
    if (channel.id.empty() || channel.importance < 0 || channel.importance > 5) return false;
    State next = Current();
    // An existing channel with the same id is overwritten.
    next.channels[channel.id] = channel;
    return Commit(std::move(next));
}

std::optional<int> ReminderBoard::Schedule(const Reminder& reminder) {
    State next = Current();
    if (!Valid(reminder, next)) return std::nullopt;
    // The number is taken from the copy, so a failed Commit does not use it up: if 4 could not be
    // saved, the next call tries 4 again.
    int id = next.nextId++;
    next.reminders[id] = reminder;
    if (!Commit(std::move(next))) return std::nullopt;
    return id;
}

bool ReminderBoard::Reschedule(int id, const Reminder& reminder) {
    State next = Current();
    if (id <= 0 || !Valid(reminder, next)) return false;
    next.reminders[id] = reminder;
    // The id need not exist yet, so the counter must stay above it: id 9 with nextId 4 moves
    // nextId to 10, and Schedule cannot hand out 9 a second time.
    if (id >= next.nextId) next.nextId = id + 1;
    return Commit(std::move(next));
}

bool ReminderBoard::Cancel(int id) {
    State next = Current();
    if (!next.reminders.erase(id)) return false;
    return Commit(std::move(next));
}

std::vector<Reminder> ReminderBoard::TakeDue(const LocalDateTime& now) {
    State next = Current();
    std::vector<std::pair<LocalDateTime, Reminder>> due;
    for (auto it = next.reminders.begin(); it != next.reminders.end();) {
        Reminder& r = it->second;
        // A reminder set for exactly now counts as due.
        if (now < r.fireAt) {
            ++it;
            continue;
        }
        // Copied before fireAt moves on, so the caller gets the time that was due. Several missed
        // repeats give one entry.
        due.emplace_back(r.fireAt, r);
        if (r.repeatSeconds <= 0) {
            it = next.reminders.erase(it);
            continue;
        }
        // Straight to the first repeat after now, however long the game was away.
        long long late = SecondsBetween(r.fireAt, now);
        // With fireAt 10:00, a repeat of 3600 and now 12:30, late is 9000, 9000 / 3600 + 1 is 3,
        // and the next time is 13:00. At exactly 12:00 the result is also 13:00, so it always lies
        // after now.
        r.fireAt = r.fireAt.AddSeconds((late / r.repeatSeconds + 1) * r.repeatSeconds);
        ++it;
    }
    // Nothing changed, so the file is not rewritten.
    if (due.empty()) return {};
    // Entries were gathered in id order, and the stable sort keeps that order for equal times.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // A board that cannot keep the change shows the reminders anyway; they come again next time.
    Commit(std::move(next));
    std::vector<Reminder> out;
    for (auto& d : due) out.push_back(std::move(d.second));
    return out;
}

// ---- the file ---------------------------------------------------------------------------------

namespace {

nlohmann::json ToJson(const std::map<std::string, ReminderChannel>& channels,
                      const std::map<int, Reminder>& reminders, int nextId) {
    nlohmann::json j;
    j["nextId"] = nextId;
    // Set explicitly so that an empty board still writes the key; Read uses at(), which throws
    // when it is missing.
    j["channels"] = nlohmann::json::array();
    for (auto& [id, c] : channels)
        j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    j["reminders"] = nlohmann::json::array();
    for (auto& [id, r] : reminders)
        j["reminders"].push_back({{"id", id},
                                  {"channel", r.channel},
                                  {"title", r.title},
                                  {"text", r.text},
                                  {"icon", r.icon},
                                  {"fireAt", FormatGeneral(r.fireAt)},
                                  {"repeatSeconds", r.repeatSeconds}});
    return j;
}

// Throws (nlohmann) or returns a reason for anything that is not a whole, sound schedule.
std::string Read(const nlohmann::json& j, std::map<std::string, ReminderChannel>& channels, std::map<int, Reminder>& reminders,
                 int& nextId) {
    if (!j.is_object()) return "not a JSON object";
    nextId = j.at("nextId").get<int>();
    for (auto& c : j.at("channels")) {
        ReminderChannel ch{c.at("id").get<std::string>(), c.at("name").get<std::string>(), c.at("description").get<std::string>(),
                           c.at("importance").get<int>()};
        if (ch.id.empty()) return "a channel without an id";
        channels[ch.id] = ch;
    }
    for (auto& r : j.at("reminders")) {
        int id = r.at("id").get<int>();
        Reminder rem;
        rem.channel = r.at("channel").get<std::string>();
        rem.title = r.at("title").get<std::string>();
        rem.text = r.at("text").get<std::string>();
        rem.icon = r.at("icon").get<std::string>();
        auto at = ParseGeneral(r.at("fireAt").get<std::string>());
        if (!at) return "reminder " + std::to_string(id) + " has no valid time";
        rem.fireAt = *at;
        rem.repeatSeconds = r.at("repeatSeconds").get<long long>();
        // A repeated reminder id rejects the whole file, whereas a repeated channel id above
        // simply takes the later entry.
        if (id <= 0 || rem.repeatSeconds < 0 || reminders.count(id)) return "reminder " + std::to_string(id) + " is not valid";
        reminders[id] = rem;
        // Raises a counter that lags behind the entries: nextId 3 with a reminder 7 becomes 8.
        if (id >= nextId) nextId = id + 1;
    }
    // Tested after the loop, so a counter below 1 is refused only when no reminder has raised it.
    if (nextId < 1) return "the next id is not valid";
    return "";
}

}  // namespace

FileReminders::FileReminders(std::filesystem::path file) : _file(std::move(file)) {
    std::error_code ec;
    // With no file the board starts empty, and nothing is written until the first change.
    if (!std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    State s;
    std::string why;
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
    } else {
        // With exceptions off, bad text gives a discarded value instead of a throw. An empty file
        // ends up here too.
        nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) {
            why = "is not valid JSON";
        } else {
            try {
                // Read may stop with s half filled; s reaches the board only when why stays empty.
                why = Read(j, s.channels, s.reminders, s.nextId);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
    }
    if (why.empty()) {
        Replace(std::move(s));
        return;
    }
    std::filesystem::path aside = _file;
    aside += ".damaged";
    // ec now holds the outcome of the rename, and the message below mentions the kept file only if
    // it succeeded.
    std::filesystem::rename(_file, aside, ec);
    LogError("notifications: " + _file.string() + " is damaged (" + why + "); starting with no reminders" +
             (ec ? "" : ", the old file is kept as " + aside.string()));
}

bool FileReminders::Keep(const State& next) {
    std::error_code ec;
    if (!_file.parent_path().empty()) std::filesystem::create_directories(_file.parent_path(), ec);
    // The new text goes to a neighbouring file that then replaces the real one, so a failed write
    // leaves the previous schedule intact.
    std::filesystem::path tmp = _file;
    tmp += ".tmp";
    std::string bytes = ToJson(next.channels, next.reminders, next.nextId).dump(2) + "\n";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushed before the test, because a full disk may show only when the buffer is written
        // out.
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            LogError("notifications: cannot write " + tmp.string() + "; the reminders stay as they were");
            return false;
        }
    }
    // The stream was closed by the end of its block, since Windows does not normally rename an
    // open file. The call also resets ec, so an earlier folder error does not count.
    std::filesystem::rename(tmp, _file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        LogError("notifications: cannot replace " + _file.string() + "; the reminders stay as they were");
        return false;
    }
    return true;
}

}  // namespace engine
