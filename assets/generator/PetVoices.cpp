// The pets' nine expressions, in the voice a child knows each animal by: the dog
// barks (and whines when it feels bad), the cat meows, the rabbit squeaks and the
// monkey chatters. Each expression has its own melody, so "happy" bounces upwards
// and "malaise" sinks for every pet alike; each kind turns the melody's syllables
// into its own calls.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets/generator/AudioFile.h"
#include "assets/generator/Families.h"
#include "assets/generator/SoundTable.h"
#include "assets/generator/Synth.h"

namespace assets {

namespace {

constexpr int kVoiceKbps = 32;

enum class Call { Bark, Meow, Squeak, Chatter };

struct Kind {
    const char* name;
    double pitch;  // speaking pitch in Hz
    Call call;
};

const Kind kKinds[] = {
    {"cat", 560, Call::Meow},
    {"dog", 300, Call::Bark},
    {"monkey", 430, Call::Chatter},
    {"rabbit", 1500, Call::Squeak},
};

// One syllable: pitch contour as multiples of the kind's pitch.
struct Syllable {
    double at;  // seconds
    double seconds;
    std::vector<double> contour;
    bool reversed;  // the call is said backwards in pitch (falls where it would rise)
    float gain;
};

struct Expression {
    const char* name;
    std::vector<Syllable> syllables;
    double vibratoDepth;
    bool sad;  // the dog whines instead of barking
};

const std::vector<Expression>& expressions() {
    static const std::vector<Expression> list = {
        {"a", {{0.0, 0.32, {1.0, 1.12, 0.95}, false, 1.0f}}, 0.02, false},
        {"happy",
         {{0.0, 0.15, {1.1, 1.3}, false, 0.9f},
          {0.19, 0.15, {1.25, 1.5}, false, 0.95f},
          {0.38, 0.22, {1.45, 1.85, 1.7}, false, 1.0f}},
         0.03,
         false},
        {"hello",
         {{0.0, 0.18, {1.1, 1.0}, true, 0.9f}, {0.21, 0.32, {1.2, 1.5, 1.3}, false, 1.0f}},
         0.03,
         false},
        {"hi", {{0.0, 0.3, {1.0, 1.4, 1.5}, true, 1.0f}}, 0.02, false},
        {"idle", {{0.0, 0.6, {0.9, 0.96, 0.88}, false, 0.5f}}, 0.015, true},
        {"malaise", {{0.0, 0.8, {1.2, 0.95, 0.8, 0.62}, false, 0.8f}}, 0.05, true},
        {"smile",
         {{0.0, 0.08, {1.4, 1.3}, true, 0.8f},
          {0.12, 0.08, {1.45, 1.32}, true, 0.8f},
          {0.24, 0.08, {1.5, 1.35}, true, 0.8f},
          {0.36, 0.12, {1.55, 1.3}, true, 0.85f}},
         0.02,
         false},
        {"surprise", {{0.0, 0.4, {1.0, 2.0, 2.05, 1.9}, false, 1.0f}}, 0.025, false},
        {"well",
         {{0.0, 0.2, {1.0, 0.9}, true, 0.8f}, {0.24, 0.28, {1.1, 1.3, 1.25}, false, 1.0f}},
         0.02,
         false},
    };
    return list;
}

double average(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 1.0 : sum / static_cast<double>(values.size());
}

// A bark: a sharp noisy start, a "wuh" that drops in pitch, over in a fifth of a second.
Signal bark(Rng& rng, double hz, float gain) {
    Voice v;
    v.seconds = 0.18;
    v.pitchHz = {hz * 1.15, hz * 1.3, hz * 0.95, hz * 0.7};
    v.formant1From = 600, v.formant2From = 1500;
    v.formant1Mid = 850, v.formant2Mid = 1300;
    v.formant1To = 420, v.formant2To = 850;
    v.breath = 0.4;
    v.vibratoHz = 0, v.vibratoDepth = 0;
    v.attack = 0.004, v.release = 0.08;
    v.gain = gain;
    Signal s = voice(v, rng);
    Signal bite = noise(rng, 0.05, 0.001, 0.04, gain * 0.5f);
    bandPass(bite, 1200, 1.2);
    mixInto(s, bite, 0.0);
    return s;
}

// A whine: a thin, high, wavering "hnnn-ooo" through the nose.
Signal whine(Rng& rng, const Syllable& syl, double hz, double vibrato) {
    Voice v;
    v.seconds = syl.seconds * 1.1;
    for (double m : syl.contour)
        v.pitchHz.push_back(hz * 2.4 * m);
    v.formant1From = 320, v.formant2From = 2200, v.formant1To = 380, v.formant2To = 900;
    v.breath = 0.06;
    v.vibratoHz = 6.5, v.vibratoDepth = vibrato + 0.02;
    v.attack = 0.04, v.release = v.seconds * 0.4;
    v.gain = syl.gain * 0.8f;
    return voice(v, rng);
}

// A meow: a nasal "m", an open "ia" at the top of a pitch arc, closing to "ow".
Signal meow(Rng& rng, const Syllable& syl, double hz, double vibrato) {
    Voice v;
    v.seconds = std::max(0.42, syl.seconds * 1.5);
    const double middle = average(syl.contour);
    v.pitchHz = {hz * syl.contour.front() * 0.82, hz * middle * 1.12, hz * syl.contour.back(),
                 hz * syl.contour.back() * 0.78};
    if (syl.reversed) std::swap(v.pitchHz[0], v.pitchHz[3]);
    v.formant1From = 300, v.formant2From = 1100;
    v.formant1Mid = 800, v.formant2Mid = 1800;
    v.formant1To = 420, v.formant2To = 800;
    v.breath = 0.04;
    v.vibratoHz = 5.5, v.vibratoDepth = vibrato;
    v.attack = 0.03, v.release = v.seconds * 0.3;
    v.gain = syl.gain;
    return voice(v, rng);
}

// A rabbit's squeaks: tiny, very high peeps, one or a few to a syllable.
Signal squeaks(Rng& rng, const Syllable& syl, double hz) {
    Signal s;
    const int count = std::max(1, static_cast<int>(syl.seconds / 0.11 + 0.5));
    for (int i = 0; i < count; ++i) {
        const double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        const double m = syl.contour.front() + (syl.contour.back() - syl.contour.front()) * u;
        Voice v;
        v.seconds = 0.07 + 0.02 * rng.uniform();
        v.pitchHz = {hz * m, hz * m * (syl.reversed ? 0.88 : 1.12)};
        v.formant1From = 1800, v.formant2From = 3400, v.formant1To = 2200, v.formant2To = 3000;
        v.breath = 0.03;
        v.vibratoHz = 28, v.vibratoDepth = 0.03;
        v.attack = 0.006, v.release = 0.03;
        v.gain = syl.gain;
        mixInto(s, voice(v, rng), i * 0.11);
    }
    return s;
}

// A monkey's chatter: a quick run of "hoo-ah" calls climbing along the melody.
Signal chatter(Rng& rng, const Syllable& syl, double hz, double vibrato) {
    Signal s;
    const int count = std::max(3, static_cast<int>(syl.seconds / 0.075 + 0.5));
    for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / (count - 1);
        const double m = syl.contour.front() + (syl.contour.back() - syl.contour.front()) * u;
        const bool ooh = i % 2 == 0;
        Voice v;
        v.seconds = 0.075;
        v.pitchHz = {hz * m * (ooh ? 0.9 : 1.1), hz * m * (ooh ? 1.05 : 1.3)};
        v.formant1From = ooh ? 330 : 750, v.formant2From = ooh ? 750 : 1250;
        v.formant1To = ooh ? 420 : 850, v.formant2To = ooh ? 900 : 1400;
        v.breath = 0.12;
        v.vibratoHz = 9, v.vibratoDepth = vibrato;
        v.attack = 0.006, v.release = 0.025;
        v.gain = syl.gain * (ooh ? 0.85f : 1.0f);
        mixInto(s, voice(v, rng), i * 0.082);
    }
    return s;
}

Signal speak(const Kind& kind, const Expression& e, Rng& rng) {
    Signal out;
    for (const Syllable& syl : e.syllables) {
        Signal call;
        switch (kind.call) {
            case Call::Bark:
                call = e.sad ? whine(rng, syl, kind.pitch, e.vibratoDepth)
                             : bark(rng, kind.pitch * average(syl.contour), syl.gain);
                break;
            case Call::Meow:
                call = meow(rng, syl, kind.pitch, e.vibratoDepth);
                break;
            case Call::Squeak:
                call = squeaks(rng, syl, kind.pitch);
                break;
            case Call::Chatter:
                call = chatter(rng, syl, kind.pitch, e.vibratoDepth);
                break;
        }
        // Calls longer than their syllable push the rest of the melody on.
        const double at = syl.at * (kind.call == Call::Meow ? 1.4 : 1.0);
        mixInto(out, call, at);
    }
    if (kind.call == Call::Squeak) {
        // A little sniff before it speaks.
        Signal sniff = noise(rng, 0.05, 0.01, 0.03, 0.15f);
        highPass(sniff, 3000);
        Signal lead = silence(0.07);
        mixInto(lead, sniff, 0.0);
        out = concat(lead, out);
    }
    return out;
}

}  // namespace

void addPetVoices(Pack& pack) {
    for (const Kind& kind : kKinds) {
        for (const Expression& e : expressions()) {
            const std::string path = std::string("sound/expression/") + kind.name + "_" + e.name + ".mp3";
            const Kind* k = &kind;
            const Expression* ex = &e;
            auto make = [path, k, ex](Bytes& out) {
                Rng rng(path.c_str());
                Signal s = speak(*k, *ex, rng);
                normalize(s, 0.8f * ex->syllables.front().gain);
                fadeOut(s, 0.01);
                return encodeMp3(s, kVoiceKbps, out);
            };
            pack.add(path, make);
            if (path == "sound/expression/monkey_hi.mp3") pack.add(kMonkeyGreetingFile, make);
        }
    }
}

}  // namespace assets
