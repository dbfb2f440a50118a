#pragma once
#include <cstdint>

namespace engine {

// The engine's clock. Static accessors read the running engine.
class Time {
public:
    static float timeScale();
    static void timeScale(float value);
    // Scaled frame time (the fixed step while inside a physics step).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float maximumDeltaTime();
    // Scaled time since the start (the fixed-step time inside a physics step).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    std::uint64_t physicsSteps = 0;
    std::uint64_t endOfFramePasses = 0;
    bool inFixedStep = false;
};

}  // namespace engine
