/*
 * Opens and closes the process's shared mixer output by counting its users. Acquire does the real
 * opening for the first user and only counts later ones; Release undoes it when the count returns
 * to zero, so each successful Acquire needs one matching Release. The format query looks at the
 * same count before asking the mixer.
 */
#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

namespace {

// Sends the process's standard error to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() {
        // Flush first, so text already buffered reaches the real stream instead of the null
        // device.
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace

int& MixerDevice::users() {
    static int n = 0;
    return n;
}

// 16-bit stereo gives 16 / 8 * 2 = 4; a closed device's zeros give 0.
int MixerDevice::OutputFormat::bytesPerFrame() const { return (SDL_AUDIO_BITSIZE(format) / 8) * channels; }

bool MixerDevice::Acquire(std::string& error) {
    if (users() > 0) {
        ++users();
        return true;
    }
    // The sound libraries print their own lines on machines without sound; the caller reports
    // the outcome in one.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Take the message before the teardown calls. The count stays at zero, so a later Acquire
        // tries again.
        error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    ++users();
    return true;
}

void MixerDevice::Release() {
    // An extra Release at zero does nothing.
    if (users() == 0 || --users() > 0) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerDevice::isOpen() { return users() > 0; }

MixerDevice::OutputFormat MixerDevice::outputFormat() {
    OutputFormat s;
    if (!isOpen()) return s;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return s;
    s.frequency = frequency;
    s.format = format;
    s.channels = channels;
    return s;
}

}  // namespace engine
