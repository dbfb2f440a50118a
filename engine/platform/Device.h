#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"

namespace engine {

enum class SystemLanguage { English, Russian, Ukrainian, Belarusian, Other };

// What the game asks of the machine it runs on.
class Device {
public:
    virtual ~Device();
    virtual SystemLanguage Language() const = 0;
    virtual LocalDateTime Now() const = 0;
    virtual bool InternetReachable() const = 0;
    // Opens a web page in the user's browser. False when the address is refused or
    // the opener could not be started.
    virtual bool OpenURL(const std::string& url) = 0;
};

// http:// or https:// (scheme in any case), a non-empty host of letters, digits, '-' and '.'
// (or a bracketed IPv6 literal), an optional numeric port, no user info, only printable
// ASCII without spaces, well-formed %XX escapes, at most 2048 characters, and none of
// the shell-looking pieces " ' ` \ ; | < > $( && (refused as a defence in depth: the
// opener is started without a shell, but xdg-open itself is a shell script).
bool IsSafeWebAddress(const std::string& url);

// Linux desktop: locale variables, the local clock, getifaddrs and xdg-open.
class DesktopDevice : public Device {
public:
    explicit DesktopDevice(bool headless = false);

    SystemLanguage Language() const override;
    LocalDateTime Now() const override;
    bool InternetReachable() const override;
    bool OpenURL(const std::string& url) override;

    // When set, Language() returns it instead of the environment's language.
    void SetLanguageOverride(std::optional<SystemLanguage> language);
    // Headless: OpenURL validates, then logs "open url: <url>" (info) and starts nothing.
    void SetHeadless(bool headless);
    bool Headless() const;
    // Program started as `<opener> <url>`, looked up in PATH; "xdg-open" by default.
    void SetOpener(std::string program);
    // A set clock: from this call Now() runs on from `start` at the pace of the steady clock;
    // nullopt goes back to the local clock.
    void SetClock(std::optional<LocalDateTime> start);

    // "ru", "en", "uk", "be" in any case; nullopt for anything else.
    static std::optional<SystemLanguage> ParseLanguageCode(const std::string& code);
    // "ru_RU.UTF-8" -> Russian; "en_*", "C", "POSIX" and "" -> English; unknown -> Other.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    // First non-empty of LC_ALL, LC_MESSAGES, LANG through LanguageFromLocale.
    static SystemLanguage LanguageFromEnvironment();

private:
    std::optional<SystemLanguage> _languageOverride;
    bool _headless = false;
    std::string _opener = "xdg-open";
    std::optional<LocalDateTime> _clockStart;
    std::chrono::steady_clock::time_point _clockSetAt;
};

// Scriptable device for tests. Starts English, at 2026-01-01 12:00:00, reachable.
class TestDevice : public Device {
public:
    SystemLanguage Language() const override;
    LocalDateTime Now() const override;
    bool InternetReachable() const override;
    // Same address check as the desktop; accepted addresses are recorded.
    bool OpenURL(const std::string& url) override;

    void SetLanguage(SystemLanguage language);
    void SetNow(const LocalDateTime& now);
    void Advance(long long seconds);
    void SetInternetReachable(bool reachable);
    const std::vector<std::string>& OpenedURLs() const;

private:
    SystemLanguage _language = SystemLanguage::English;
    LocalDateTime _now{2026, 1, 1, 12, 0, 0};
    bool _reachable = true;
    std::vector<std::string> _opened;
};

}  // namespace engine
