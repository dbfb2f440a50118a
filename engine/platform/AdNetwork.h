#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

// Why a video could not be fetched or shown (the code handed to the game).
enum class AdFailure {
    NotStarted = 1,     // Start has not finished (or the key is missing)
    NoNetwork = 2,      // the device is not on a network
    NoVideo = 3,        // the network had no video to give
    NotReady = 4,       // Present without a fetched video for the unit
    Busy = 5,           // a video is already on the screen
    DisplayBroken = 6,  // the fetched video could not be shown
};
const char* AdFailureName(AdFailure f);

// Rewarded videos from an ad network, one fetched video at a time per unit. Calls return at
// once; every outcome comes back through the events below, on the main thread, in the order
// things happened, never inside the call that caused it. Per shown video: opened (with its
// revenue) or presentFailed; then any number of tapped; at most one rewarded; then closed.
class AdNetwork {
public:
    virtual ~AdNetwork();

    virtual void SetKey(const std::string& key) = 0;
    virtual void Start() = 0;
    virtual bool running() const = 0;
    virtual void Fetch(const std::string& unit) = 0;
    virtual bool HasVideo(const std::string& unit) const = 0;
    virtual void Present(const std::string& unit) = 0;

    Event<> started;
    Event<const std::string&> fetched;                  // unit: a video is ready
    Event<const std::string&, AdFailure> fetchFailed;   // unit, why
    Event<const std::string&> opened;                   // unit: the video is on the screen
    Event<const std::string&, AdFailure> presentFailed; // unit, why; nothing else follows
    Event<const std::string&> tapped;                   // unit: the player opened the offer
    Event<const std::string&> closed;                   // unit: the video left the screen
    Event<const std::string&, const std::string&, int> rewarded;  // unit, reward label, amount
    Event<const std::string&, double> revenue;          // unit, what the showing earned
};

}  // namespace engine
