/*
 * Passes clock reads through to the running engine's TimeState and holds no state here. The choice
 * between frame and fixed values is made in deltaTime and timeAsDouble, and time follows because
 * it narrows the latter to float.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Get().time(); }
}

float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so setting -0.5 reads back as 0.
void Time::timeScale(float value) { T().timeScale = value < 0 ? 0 : value; }
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
std::int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
