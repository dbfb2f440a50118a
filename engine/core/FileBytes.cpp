/*
 * Loads a file's bytes into a string with POSIX calls, growing the buffer until the file ends.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A folder can be opened for reading, so it is turned away here.
    bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    if (ok) {
        // The spare byte saves a second read: a 100-byte file gets 101 bytes of room, so reading
        // 100 is already short.
        out.resize(S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : 16384);
        std::size_t have = 0;
        for (;;) {
            if (have == out.size()) out.resize(out.size() * 2);
            const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            have += std::size_t(n);
            if (S_ISREG(st.st_mode) && have < out.size()) break;  // a regular file's short read is its end
        }
        out.resize(have);
    }
    if (fd >= 0) ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
