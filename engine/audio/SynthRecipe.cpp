/*
 * Turns a JSON sound recipe into mono samples in two steps. Parsing picks the synth kind, fills in
 * that kind's defaults and then lets checked fields override them, so rendering can rely on the
 * ranges without testing them again. Rendering computes each sample from its time, a running phase
 * or seeded noise, then applies the fade envelope and the volume. A recipe filled in by hand skips
 * the checks and must keep the same ranges.
 */
#include "engine/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Starting values for one synth kind; a recipe's own fields replace them one by one.
struct Defaults {
    const char* name;
    float duration, frequency, attack, release, decay;
};
// A zero means the kind has no use for the value: noise has no pitch, and tone and noise do not
// ring.
constexpr Defaults kKinds[] = {
    {"bell", 0.6f, 880, 0.002f, 0.02f, 0.2f},
    {"coins", 0.35f, 988, 0.002f, 0.02f, 0.12f},
    {"click", 0.03f, 2000, 0.0005f, 0.005f, 0.004f},
    {"tone", 0.3f, 440, 0.005f, 0.03f, 0},
    {"noise", 0.3f, 0, 0.005f, 0.03f, 0},
};

// Phase counts cycles, not radians, and only its fraction matters. The triangle runs from -1 at 0
// through 0 at 0.25 to 1 at 0.5 and back down. Any name not matched here gives a sine.
double Wave(const std::string& kind, double phase) {
    double f = phase - std::floor(phase);
    if (kind == "square") return f < 0.5 ? 1 : -1;
    if (kind == "triangle") return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    if (kind == "saw") return 2 * f - 1;
    return std::sin(kTwoPi * f);
}

// An absent key succeeds and leaves `out` alone, which is how the kind's default survives. Both
// limits are allowed values.
bool ReadNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& out, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_number()) {
        error = std::string("field '") + key + "' must be a number";
        return false;
    }
    double d = v.get<double>();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(d >= lo && d <= hi)) {
        error = std::string("field '") + key + "' must be between " + std::to_string(lo) + " and " + std::to_string(hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Works on a local recipe and assigns `out` only at the end, so a failed parse leaves the caller's
// recipe as it was.
bool SynthRecipe::Parse(const nlohmann::json& j, SynthRecipe& out, std::string& error) {
    if (!j.is_object()) {
        error = "a sound recipe is a JSON object";
        return false;
    }
    static const char* known[] = {"synth", "duration", "frequency", "frequency2", "volume", "attack", "release", "decay", "wave", "seed", "sampleRate"};
    // Unknown keys are errors, so a misspelt field is reported instead of silently falling back to
    // its default.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) == std::end(known)) {
            error = "unknown field '" + it.key() + "'";
            return false;
        }
    if (!j.contains("synth") || !j["synth"].is_string()) {
        error = "needs \"synth\": bell, coins, click, tone or noise";
        return false;
    }
    SynthRecipe r;
    r.synth = j["synth"].get<std::string>();
    const Defaults* d = nullptr;
    for (auto& k : kKinds)
        if (r.synth == k.name) d = &k;
    if (!d) {
        error = "unknown synth '" + r.synth + "' (bell, coins, click, tone or noise)";
        return false;
    }
    // The defaults must be in place before the reads below, which write only the fields that are
    // present.
    r.duration = d->duration;
    r.frequency = d->frequency;
    r.attack = d->attack;
    r.release = d->release;
    r.decay = d->decay;
    if (!ReadNumber(j, "duration", 0.001f, 10, r.duration, error) || !ReadNumber(j, "frequency", 20, 20000, r.frequency, error) ||
        !ReadNumber(j, "frequency2", 20, 20000, r.frequency2, error) || !ReadNumber(j, "volume", 0, 1, r.volume, error) ||
        !ReadNumber(j, "attack", 0, 10, r.attack, error) || !ReadNumber(j, "release", 0, 10, r.release, error) ||
        !ReadNumber(j, "decay", 0.0001f, 10, r.decay, error))
        return false;
    if (j.contains("wave")) {
        const auto& w = j["wave"];
        if (!w.is_string() || (w != "sine" && w != "square" && w != "triangle" && w != "saw")) {
            error = "field 'wave' must be sine, square, triangle or saw";
            return false;
        }
        r.wave = w.get<std::string>();
    }
    if (j.contains("seed")) {
        if (!j["seed"].is_number_unsigned()) {
            error = "field 'seed' must be a whole number of 0 or more";
            return false;
        }
        r.seed = j["seed"].get<std::uint32_t>();
    }
    if (j.contains("sampleRate")) {
        const auto& s = j["sampleRate"];
        // Compared as long long, before narrowing to int, so a huge number cannot wrap into the
        // accepted range.
        if (!s.is_number_integer() || s.get<long long>() < 8000 || s.get<long long>() > 96000) {
            error = "field 'sampleRate' must be a whole number from 8000 to 96000";
            return false;
        }
        r.sampleRate = s.get<int>();
    }
    out = r;
    return true;
}

std::vector<float> SynthRecipe::Render() const {
    // Rounded, not truncated: 0.35f is slightly under 0.35, so 0.35 s at 44100 Hz comes just below
    // 15435 and truncation would lose a sample. At least one sample is made.
    const int n = std::max(1, static_cast<int>(std::lround(static_cast<double>(duration) * sampleRate)));
    std::vector<float> out(static_cast<std::size_t>(n));
    // Seeded afresh on each call, so rendering the same recipe again gives the same noise.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const double total = static_cast<double>(n) / sampleRate;
    const double ring = decay > 0 ? decay : total / 3;
    // The 4/3 ratio is the fourth: 988 Hz is followed by about 1317 Hz.
    const double second = frequency2 > 0 ? frequency2 : frequency * 4.0 / 3.0;
    // The first note lasts 0.08 s, or 30% of a short sound: 0.35 s keeps 0.08, while 0.2 s gives
    // 0.06.
    const double split = std::min(0.08, total * 0.3);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double v = 0;
        if (synth == "tone") {
            phase += frequency / static_cast<double>(sampleRate);
            v = Wave(wave, phase);
        } else if (synth == "noise") {
            v = white(gen);
        } else if (synth == "bell") {
            // Inharmonic partials, the higher ones dying sooner.
            static const double ratio[] = {1.0, 2.0, 2.76, 5.4};
            static const double amp[] = {1.0, 0.5, 0.35, 0.2};
            double sum = 0, norm = 0;
            for (int k = 0; k < 4; ++k) {
                // Partial k fades k + 1 times as fast as the first, so the fourth is down to 37%
                // after a quarter of the ring time. Dividing by the summed amplitudes keeps the
                // mix within -1..1.
                sum += amp[k] * std::exp(-t * (k + 1) / ring) * std::sin(kTwoPi * frequency * ratio[k] * t);
                norm += amp[k];
            }
            v = sum / norm;
        } else if (synth == "coins") {
            // Two quick bright notes, the second ringing out.
            const bool first = t < split;
            const double f = first ? frequency : second;
            const double since = first ? t : t - split;
            // The phase carries on across the change of note, so the wave has no jump in phase
            // there; only the decay starts again.
            phase += f / sampleRate;
            const double tone = 0.75 * std::sin(kTwoPi * phase) + 0.25 * std::sin(3 * kTwoPi * phase);
            v = tone * std::exp(-since / ring);
        } else if (synth == "click") {
            v = 0.6 * white(gen) * std::exp(-t / ring) + 0.4 * std::sin(kTwoPi * frequency * t) * std::exp(-t / (ring * 1.5));
        }
        // Envelope: linear attack and release so the sound starts and ends at silence.
        double env = 1;
        // Taking the smaller ramp, not the product, lets attack and release overlap in a short
        // sound. Zero skips a ramp and avoids dividing by it.
        if (attack > 0) env = std::min(env, t / attack);
        // Time left after this sample, so the last one gets 0 and not one step above it.
        const double remaining = total - t - 1.0 / sampleRate;
        if (release > 0) env = std::min(env, std::max(0.0, remaining) / release);
        out[static_cast<std::size_t>(i)] = static_cast<float>(std::clamp(v * env, -1.0, 1.0) * volume);
    }
    return out;
}

}  // namespace engine
