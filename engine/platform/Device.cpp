/*
 * Answers the game's questions about the machine it runs on and opens web pages, once for a Linux
 * desktop and once for scripted tests. The desktop class works each answer out anew from the
 * environment, clock or network interfaces unless an override is in force. Both classes put an
 * address through the same character, scheme and host checks before acting on it; the desktop then
 * logs it or spawns a program, while the test class records it. No lock guards the fields, so
 * setters and queries on one object must not race.
 */
#include "engine/platform/Device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = ToLower(c);
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsAlnum(char c) { return IsDigit(c) || (ToLower(c) >= 'a' && ToLower(c) <= 'z'); }

// The prefix must be given in lower case, since only the text is folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return s.size() >= n && Lowered(s.substr(0, n)) == prefix;
}

// At most five digits keep std::stoi well inside int: "99999" converts and is then refused as
// above 65535. Port 0 and leading zeros such as "00080" pass.
bool IsValidPort(const std::string& port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!IsDigit(c)) return false;
    return std::stoi(port) <= 65535;
}

// Splits at the closing bracket or the first colon and checks both halves. "[::1]:8080" gives host
// "::1" and rest ":8080"; "example.com" gives an empty rest, which is accepted. "example.com:"
// fails because IsValidPort refuses an empty port. An '@' is refused because the text before it
// would be user info, with the real host after it.
bool IsValidHostPort(const std::string& authority) {
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    std::string rest;  // ":port" or empty
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
        if (host.empty()) return false;
        for (char c : host)
            if (!IsHex(c) && c != ':' && c != '.') return false;
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string::npos ? "" : authority.substr(colon);
        bool hasAlnum = false;
        for (char c : host) {
            if (IsAlnum(c)) hasAlnum = true;
            else if (c != '-' && c != '.') return false;
        }
        if (!hasAlnum) return false;
    }
    if (rest.empty()) return true;
    return rest[0] == ':' && IsValidPort(rest.substr(1));
}

// Rules out unspecified, loopback and link-local addresses; private ranges such as 192.168/16
// still count. The null test matters because getifaddrs leaves ifa_addr null for an interface
// without an address.
bool IsPublicAddress(const sockaddr* addr) {
    if (addr == nullptr) return false;
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const uint32_t ip = ntohl(in->sin_addr.s_addr);
        const bool loopback = (ip >> 24) == 127;
        const bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16
        return ip != 0 && !loopback && !linkLocal;
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        const in6_addr& a = in6->sin6_addr;
        return !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a);
    }
    return false;
}

}  // namespace

Device::~Device() = default;

bool IsSafeWebAddress(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u > 0x7E) return false;  // controls, space, DEL, non-ASCII
    }
    static const char* const kRefused[] = {"\"", "'", "`", "\\", ";", "|", "<", ">", "$(", "&&"};
    for (const char* piece : kRefused)
        if (url.find(piece) != std::string::npos) return false;
    // The bound is tested before the digits are read: in a text ending in "%4", i + 2 equals the
    // size and the address is refused.
    for (size_t i = 0; i < url.size(); ++i)
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;

    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else return false;
    const std::string rest = url.substr(schemeLength);
    // The authority ends at the first '/', '?' or '#'. Without one, npos makes substr take the
    // whole rest.
    return IsValidHostPort(rest.substr(0, rest.find_first_of("/?#")));
}

// ---- DesktopDevice ----

DesktopDevice::DesktopDevice(bool headless) : _headless(headless) {}

SystemLanguage DesktopDevice::Language() const {
    return _languageOverride ? *_languageOverride : LanguageFromEnvironment();
}

void DesktopDevice::SetClock(std::optional<LocalDateTime> start) {
    _clockStart = start;
    _clockSetAt = std::chrono::steady_clock::now();
}

LocalDateTime DesktopDevice::Now() const {
    if (_clockStart) {
        // The steady clock ignores changes to the system time, so a set clock cannot jump. The
        // cast drops fractions: 2.9 seconds after SetClock the result is start plus 2.
        const auto run = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - _clockSetAt);
        return _clockStart->AddSeconds(run.count());
    }
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return LocalDateTime{};
    // tm counts years from 1900 and months from 0, and may report second 60 for a leap second,
    // which LocalDateTime does not allow.
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

// Looks for an interface that is up, running, not loopback and has an accepted address. No traffic
// is sent, so true means a usable link rather than a server that answered. Other values of
// CW_NETWORK fall through to the interface check.
bool DesktopDevice::InternetReachable() const {
    // CW_NETWORK=online|offline overrides the interface check (tests, offline play).
    if (const char* forced = std::getenv("CW_NETWORK")) {
        if (std::string(forced) == "online") return true;
        if (std::string(forced) == "offline") return false;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && IsPublicAddress(it->ifa_addr))
            found = true;
    }
    freeifaddrs(list);
    return found;
}

bool DesktopDevice::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) return false;
    if (_headless) {
        LogInfo("open url: " + url);
        return true;
    }
    // argv needs writable char pointers, so both strings are copied into locals that outlive the
    // spawn call.
    std::string program = _opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // A spawned program inherits the calling thread's signal mask. The empty set unblocks
    // everything for the opener, and takes effect only with the SETSIGMASK flag.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(err) and not errno.
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) {
        LogError("open url: cannot start " + _opener + ": " + std::strerror(err));
        return false;
    }
    // Reap the opener in the background so it never lingers as a zombie.
    try {
        // The pid is captured by value because the detached thread outlives this call. waitpid is
        // repeated when a signal interrupts it. If no thread can be created the opener is already
        // running, so the result is still true.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception& e) {
        LogError(std::string("open url: cannot start a reaper thread: ") + e.what());
    }
    return true;
}

void DesktopDevice::SetLanguageOverride(std::optional<SystemLanguage> language) { _languageOverride = language; }
void DesktopDevice::SetHeadless(bool headless) { _headless = headless; }
bool DesktopDevice::Headless() const { return _headless; }
void DesktopDevice::SetOpener(std::string program) { _opener = std::move(program); }

std::optional<SystemLanguage> DesktopDevice::ParseLanguageCode(const std::string& code) {
    const std::string c = Lowered(code);
    if (c == "en") return SystemLanguage::English;
    if (c == "ru") return SystemLanguage::Russian;
    if (c == "uk") return SystemLanguage::Ukrainian;
    if (c == "be") return SystemLanguage::Belarusian;
    return std::nullopt;
}

// Cuts off territory, encoding and modifier before the lookup: "uk_UA.UTF-8" becomes "uk",
// "C.UTF-8" becomes "c" and counts as English, "de_DE" ends as Other.
SystemLanguage DesktopDevice::LanguageFromLocale(const std::string& locale) {
    const std::string language = Lowered(locale.substr(0, locale.find_first_of("_.@")));
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::English;
    return ParseLanguageCode(language).value_or(SystemLanguage::Other);
}

SystemLanguage DesktopDevice::LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

// ---- TestDevice ----

SystemLanguage TestDevice::Language() const { return _language; }
LocalDateTime TestDevice::Now() const { return _now; }
bool TestDevice::InternetReachable() const { return _reachable; }

bool TestDevice::OpenURL(const std::string& url) {
    if (!IsSafeWebAddress(url)) return false;
    _opened.push_back(url);
    return true;
}

void TestDevice::SetLanguage(SystemLanguage language) { _language = language; }
void TestDevice::SetNow(const LocalDateTime& now) { _now = now; }
void TestDevice::Advance(long long seconds) { _now = _now.AddSeconds(seconds); }
void TestDevice::SetInternetReachable(bool reachable) { _reachable = reachable; }
// Refers to the live list, so addresses accepted later show up in it.
const std::vector<std::string>& TestDevice::OpenedURLs() const { return _opened; }

}  // namespace engine
