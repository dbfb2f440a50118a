#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The one SDL2_mixer output shared by every engine of the process: opened by the first user,
// closed by the last.
class MixerDevice {
public:
    struct OutputFormat {
        int frequency = 0;
        std::uint16_t format = 0;
        int channels = 0;
        int bytesPerFrame() const;
    };

    // Opens the audio device (or counts one more user). False with the reason when there is none.
    static bool Acquire(std::string& error);
    static void Release();
    static bool isOpen();
    // The format chunks are mixed in; zeros while closed.
    static OutputFormat outputFormat();
    static constexpr int kChannels = 32;

private:
    static int& users();
};

}  // namespace engine
