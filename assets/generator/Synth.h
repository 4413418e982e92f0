// Small sound synthesis kit for the pack's effects and music: seeded noise,
// oscillators with pitch glides and soft envelopes, simple filters, a formant
// voice for the pets, and mixing. Everything is mono at one sample rate, and the
// same inputs always give the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

using Signal = std::vector<float>;

// xorshift64*: small, fast and the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    explicit Rng(const char* name);  // seeded from a name's hash
    double uniform();                // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    double startHz = 440.0;
    double endHz = 440.0;  // exponential glide from startHz
    double seconds = 0.2;
    Wave wave = Wave::Sine;
    double attack = 0.005;  // seconds
    double release = 0.05;  // seconds of fade at the end
    double decay = 0.0;     // > 0: exponential decay rate per second (plucks, bells)
    float gain = 0.5f;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the pitch
};

Signal tone(const Tone& t);
Signal noise(Rng& rng, double seconds, double attack, double release, float gain);
Signal silence(double seconds);

// Envelope shaping on an existing signal.
void fadeIn(Signal& s, double seconds);
void fadeOut(Signal& s, double seconds);
void decayBy(Signal& s, double ratePerSecond);
void tremolo(Signal& s, double hz, double depth);

// Filters (single pass, state starts at rest).
void lowPass(Signal& s, double cutoffHz);
void highPass(Signal& s, double cutoffHz);
void bandPass(Signal& s, double centreHz, double q);
// A band-pass whose centre glides exponentially from one frequency to another.
void sweepBandPass(Signal& s, double fromHz, double toHz, double q);

// Adds src into dst starting at atSeconds, growing dst when needed.
void mixInto(Signal& dst, const Signal& src, double atSeconds, float gain = 1.0f);
Signal concat(const Signal& a, const Signal& b);
// Makes a seamless loop of the first loopSeconds: whatever rings on past the end is
// added onto the start, where the loop comes round again (the signal grows with
// silence when shorter).
void foldIntoLoop(Signal& s, double loopSeconds);
// Scales the signal so that its largest sample is peak (silence stays silence).
void normalize(Signal& s, float peak);

// A pet's voice: a pulse source whose pitch follows a contour, shaped by two
// vowel formants that move from the start vowel to the end vowel.
struct Voice {
    double seconds = 0.4;
    std::vector<double> pitchHz;  // contour, spread evenly over the duration (at least one)
    double formant1From = 700, formant1To = 700;
    double formant2From = 1200, formant2To = 1200;
    // A vowel on the way (a meow's "m-ia-ow"): when set (> 0), the formants pass
    // through it halfway.
    double formant1Mid = 0, formant2Mid = 0;
    double breath = 0.05;  // noise mixed into the source
    double vibratoHz = 5.0, vibratoDepth = 0.02;
    double attack = 0.02, release = 0.08;
    float gain = 0.6f;
};

Signal voice(const Voice& v, Rng& rng);

}  // namespace assets
