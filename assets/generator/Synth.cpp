/*
 * Generates mono sound samples in memory and shapes them. Sources such as tone, noise and voice
 * return a new signal, while the filters, fades and level changes rewrite a signal in place, so
 * effects are chained by calling them in turn. Lengths in seconds become sample counts through one
 * rounding helper. Oscillators carry a running phase from sample to sample, which keeps pitch
 * changes free of jumps. Randomness comes only from the generator passed in, whose state moves on
 * with each draw, so the order of calls affects the result.
 */
#include "assets/generator/Synth.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest sample, so 0.2 seconds gives 4410. Zero, negative and NaN lengths give 0,
// which keeps the conversion to an unsigned type valid.
std::size_t samplesFor(double seconds) {
    return seconds > 0 ? static_cast<std::size_t>(seconds * kSampleRate + 0.5) : 0;
}

// Band-limited step correction for the saw and square oscillators.
double polyBlep(double t, double dt) {
    // The phase t lies in [0, 1) and dt is its step per sample. Only the one step on either side
    // of the wrap is corrected; with dt at 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillate(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Saw:
            // The raw saw drops from 1 to -1 at the wrap. At phase 0 the correction is -1, so the
            // output is -1 + 1 = 0, halfway down the jump.
            return (2.0 * phase - 1.0) - polyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            // A square has two edges per cycle: the rising one at phase 0 and the falling one at
            // 0.5, which is corrected with the phase shifted by half and the opposite sign.
            v += polyBlep(phase, dt);
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
    }
    return 0.0;
}

// RBJ biquad, direct form I.
struct Biquad {
    // The defaults pass the input through unchanged, and the history below starts at silence.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad bandPass(double hz, double q) {
        Biquad f;
        // Keeps the centre between 20 Hz and 9922.5 Hz, below half the sample rate, where the
        // formulas still give a stable filter. The q must be above zero.
        hz = std::clamp(hz, 20.0, kSampleRate * 0.45);
        const double w = 2.0 * kPi * hz / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        f.b0 = alpha / a0;
        f.b1 = 0.0;
        f.b2 = -alpha / a0;
        f.a1 = -2.0 * std::cos(w) / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }

    // Carries the running history over to a filter with new coefficients. Without it, each
    // retuning would restart from silence and be heard as a click.
    void keepStateOf(const Biquad& o) {
        x1 = o.x1;
        x2 = o.x2;
        y1 = o.y1;
        y2 = o.y2;
    }

    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Needs i no greater than n, because n - i is unsigned. The two ramps multiply, so they may
// overlap: in a 0.1 second sound with ramps of 0.08 each, the middle reaches 0.625 * 0.625, about
// 0.39.
double envelopeAt(std::size_t i, std::size_t n, double attack, double release) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double left = static_cast<double>(n - i) / kSampleRate;
    double e = 1.0;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && left < release) e *= left / release;
    return e;
}

}  // namespace

Rng::Rng(const char* name) : state_(1469598103934665603ull) {
    for (const char* p = name; p && *p; ++p) {
        // The cast makes bytes above 127 hash alike whether char is signed or not. A null or empty
        // name skips the loop and keeps the starting state.
        state_ ^= static_cast<unsigned char>(*p);
        state_ *= 1099511628211ull;
    }
    // Zero must be avoided, since the shifts and xors in uniform would turn it into zero for ever.
    if (!state_) state_ = 0x9E3779B97F4A7C15ull;
}

double Rng::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t v = state_ * 2685821657736338717ull;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result stays below 1.
    return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);
}

Signal silence(double seconds) {
    return Signal(samplesFor(seconds), 0.0f);
}

Signal tone(const Tone& t) {
    const std::size_t n = samplesFor(t.seconds);
    Signal out(n);
    double phase = 0.0;
    // If either frequency is not positive, the ratio falls back to 1 and the pitch stays at
    // startHz.
    const double ratio = (t.startHz > 0 && t.endHz > 0) ? t.endHz / t.startHz : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        // Equal times give equal pitch ratios: from 440 to 880 Hz, the halfway point is about 622
        // Hz and not 660.
        double hz = t.startHz * std::pow(ratio, u);
        const double time = static_cast<double>(i) / kSampleRate;
        if (t.vibratoHz > 0) hz *= 1.0 + t.vibratoDepth * std::sin(2.0 * kPi * t.vibratoHz * time);
        const double dt = hz / kSampleRate;
        double v = oscillate(t.wave, phase, dt);
        phase += dt;
        phase -= std::floor(phase);
        double e = envelopeAt(i, n, t.attack, t.release);
        if (t.decay > 0) e *= std::exp(-t.decay * time);
        out[i] = static_cast<float>(v * e * t.gain);
    }
    return out;
}

// Draws one random number per sample, so the length of this noise also shifts what later users of
// the same generator get.
Signal noise(Rng& rng, double seconds, double attack, double release, float gain) {
    const std::size_t n = samplesFor(seconds);
    Signal out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<float>(rng.bipolar() * envelopeAt(i, n, attack, release) * gain);
    }
    return out;
}

void fadeIn(Signal& s, double seconds) {
    // Limited to the signal's length. With nothing to fade, the loop does not run and the division
    // by n is never reached.
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Signal& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void decayBy(Signal& s, double ratePerSecond) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] *= static_cast<float>(std::exp(-ratePerSecond * static_cast<double>(i) / kSampleRate));
    }
}

void tremolo(Signal& s, double hz, double depth) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Starts at full volume and dips to 1 - depth half a cycle later; a depth of 0.4 swings
        // between 1 and 0.6.
        s[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 - std::cos(2.0 * kPi * hz * t)));
    }
}

void lowPass(Signal& s, double cutoffHz) {
    // The share of the gap to the input closed on each sample. A cutoff of 1000 Hz gives about
    // 0.25.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double y = 0.0;
    for (float& x : s) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void highPass(Signal& s, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double low = 0.0;
    for (float& x : s) {
        // Follows the slow part of the signal as lowPass does, then subtracts it, leaving the fast
        // part.
        low += a * (x - low);
        x = static_cast<float>(x - low);
    }
}

void bandPass(Signal& s, double centreHz, double q) {
    Biquad f = Biquad::bandPass(centreHz, q);
    for (float& x : s)
        x = static_cast<float>(f.step(x));
}

void sweepBandPass(Signal& s, double fromHz, double toHz, double q) {
    constexpr std::size_t kBlock = 32;
    Biquad f;
    // Both frequencies must be above zero, as the glide multiplies by a power of their ratio.
    const double ratio = toHz / fromHz;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i % kBlock == 0) {
            const double u = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0.0;
            // Retuned once per 32 samples, about 1.5 ms, which saves the sine, cosine and power on
            // the samples between.
            Biquad n = Biquad::bandPass(fromHz * std::pow(ratio, u), q);
            n.keepStateOf(f);
            f = n;
        }
        s[i] = static_cast<float>(f.step(s[i]));
    }
}

void mixInto(Signal& dst, const Signal& src, double atSeconds, float gain) {
    const std::size_t at = samplesFor(atSeconds);
    // Grows dst first, filling with silence. The two arguments must be different signals, since
    // growing dst would also lengthen src. Overlapping samples are summed without a limit, so
    // normalize belongs after the mixing.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[at + i] += src[i] * gain;
}

Signal concat(const Signal& a, const Signal& b) {
    Signal out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void normalize(Signal& s, float peak) {
    float m = 0.0f;
    for (float x : s)
        m = std::max(m, std::fabs(x));
    // Leaves near-silence alone, where the division would give a huge or infinite factor.
    if (m <= 1e-9f) return;
    const float k = peak / m;
    for (float& x : s)
        x *= k;
}

void foldIntoLoop(Signal& s, double loopSeconds) {
    const std::size_t loop = samplesFor(loopSeconds);
    if (loop == 0) return;
    if (s.size() < loop) s.resize(loop, 0.0f);
    // The remainder lets a tail longer than the loop wrap repeatedly: with a loop of 100 samples,
    // samples 130 and 230 both land on 30. The cut to length must come afterwards.
    for (std::size_t i = loop; i < s.size(); ++i)
        s[(i - loop) % loop] += s[i];
    s.resize(loop);
}

Signal voice(const Voice& v, Rng& rng) {
    const std::size_t n = samplesFor(v.seconds);
    Signal out(n);
    // Without a contour the result is silence of the requested length, and the generator is not
    // advanced.
    if (v.pitchHz.empty() || n == 0) return out;
    // Two formant filters per bank; the vowel moves from start to end, so the
    // filters are re-tuned every small block.
    constexpr std::size_t kBlock = 64;
    Biquad f1, f2;
    double phase = 0.0;
    const std::size_t points = v.pitchHz.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        if (i % kBlock == 0) {
            // Smoothstep keeps the vowel change gentle at the ends.
            auto glide = [](double from, double to, double t) {
                const double m = t * t * (3.0 - 2.0 * t);
                return from + (to - from) * m;
            };
            double hz1 = glide(v.formant1From, v.formant1To, u);
            double hz2 = glide(v.formant2From, v.formant2To, u);
            // Both middle formants must be set for the detour. Each half then has its own t from 0
            // to 1, so u of 0.25 and 0.75 both give 0.5.
            if (v.formant1Mid > 0 && v.formant2Mid > 0) {
                const bool first = u < 0.5;
                const double t = first ? u * 2 : u * 2 - 1;
                hz1 = first ? glide(v.formant1From, v.formant1Mid, t) : glide(v.formant1Mid, v.formant1To, t);
                hz2 = first ? glide(v.formant2From, v.formant2Mid, t) : glide(v.formant2Mid, v.formant2To, t);
            }
            Biquad n1 = Biquad::bandPass(hz1, 4.0);
            Biquad n2 = Biquad::bandPass(hz2, 6.0);
            n1.keepStateOf(f1);
            n2.keepStateOf(f2);
            f1 = n1;
            f2 = n2;
        }
        // Pitch contour: linear in log-frequency between evenly spread points.
        double hz = v.pitchHz[0];
        if (points > 1) {
            const double pos = u * static_cast<double>(points - 1);
            // At the last sample u is 1 and pos equals points - 1, so the limit keeps k + 1 inside
            // the contour. With four points, pos 3 gives k 2 and frac 1, exactly the last pitch.
            const std::size_t k = std::min(points - 2, static_cast<std::size_t>(pos));
            const double frac = pos - static_cast<double>(k);
            hz = v.pitchHz[k] * std::pow(v.pitchHz[k + 1] / v.pitchHz[k], frac);
        }
        const double t = static_cast<double>(i) / kSampleRate;
        hz *= 1.0 + v.vibratoDepth * std::sin(2.0 * kPi * v.vibratoHz * t);
        const double dt = hz / kSampleRate;
        const double source = oscillate(Wave::Saw, phase, dt) * 0.7 + rng.bipolar() * v.breath;
        phase += dt;
        phase -= std::floor(phase);
        // A little of the unfiltered source is added to the two formants, so frequencies outside
        // their bands are not lost entirely.
        const double shaped = f1.step(source) * 1.0 + f2.step(source) * 0.6 + source * 0.08;
        out[i] = static_cast<float>(shaped * envelopeAt(i, n, v.attack, v.release));
    }
    // Runs after the envelope, so gain is the peak of the finished sound whatever the filters did
    // to the level.
    normalize(out, v.gain);
    return out;
}

}  // namespace assets
