#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A Vec3 value that runs through a path of offsets around its start and ends exactly there:
// shakes (random directions) and punches (a push that swings back and forth). The path's
// points are evenly spaced in time; the ease (Linear unless asked) paces the run along it.
class ShakeTween : public TweenCore {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    ShakeTween(Getter get, Setter set, double duration, std::vector<Vec3> offsets, bool snapping);

    // Offsets for a shake: `vibrato` turns a second, each direction up to `randomness` degrees
    // off the opposite of the last, scaled per axis by `strength` (planar when strength.z is 0),
    // fading linearly to 0 over the duration when fadeOut. Starts and ends with a zero offset.
    // Draws its directions from engine::Random.
    static std::vector<Vec3> ShakePath(double duration, Vec3 strength, int vibrato, float randomness, bool fadeOut);
    // Offsets for a punch: +punch, then back past the start by `elasticity` of the swing,
    // `vibrato` swings a second, each smaller than the last, back to zero.
    static std::vector<Vec3> PunchPath(double duration, Vec3 punch, int vibrato, float elasticity);

    const std::vector<Vec3>& offsets() const { return _offsets; }
    void Release() override;

protected:
    void Startup() override;
    void Render(double prev, double pos, bool final) override;

private:
    Getter _get;
    Setter _set;
    std::vector<Vec3> _offsets;
    bool _snapping;
    Vec3 _start;
};

}  // namespace engine
