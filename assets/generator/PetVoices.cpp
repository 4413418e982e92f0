// The pets' nine expressions. Each kind has its own voice (pitch, vowels, breath
// and syllable length); each expression has its own melody, so "happy" bounces
// upwards and "malaise" sinks for every pet alike.
#include <cstring>
#include <string>
#include <vector>

#include "assets/generator/AudioFile.h"
#include "assets/generator/Families.h"
#include "assets/generator/SoundTable.h"
#include "assets/generator/Synth.h"

namespace assets {

namespace {

constexpr int kVoiceKbps = 32;

struct Vowel {
    double f1, f2;
};
constexpr Vowel kA{780, 1250}, kE{500, 1900}, kI{330, 2300}, kO{500, 850}, kU{350, 750};

struct Kind {
    const char* name;
    double pitch;   // speaking pitch in Hz
    double length;  // syllable length factor
    double breath;
    double formantShift;  // small heads have higher formants
    Vowel open, close;    // the kind's syllable moves from open to close (or back)
    double vibratoHz;
};

const Kind kKinds[] = {
    {"cat", 560, 1.1, 0.06, 1.15, kI, kU, 6.0},
    {"dog", 270, 0.8, 0.18, 0.9, kA, kO, 4.0},
    {"monkey", 430, 0.9, 0.08, 1.0, kU, kA, 9.0},
    {"rabbit", 860, 0.65, 0.12, 1.35, kI, kE, 7.0},
};

// One syllable: pitch contour as multiples of the kind's pitch.
struct Syllable {
    double at;  // seconds
    double seconds;
    std::vector<double> contour;
    bool reversed;  // vowel moves close → open
    float gain;
};

struct Expression {
    const char* name;
    std::vector<Syllable> syllables;
    double vibratoDepth;
};

const std::vector<Expression>& expressions() {
    static const std::vector<Expression> list = {
        {"a", {{0.0, 0.32, {1.0, 1.12, 0.95}, false, 1.0f}}, 0.02},
        {"happy",
         {{0.0, 0.15, {1.1, 1.3}, false, 0.9f},
          {0.19, 0.15, {1.25, 1.5}, false, 0.95f},
          {0.38, 0.22, {1.45, 1.85, 1.7}, false, 1.0f}},
         0.03},
        {"hello", {{0.0, 0.18, {1.1, 1.0}, true, 0.9f}, {0.21, 0.32, {1.2, 1.5, 1.3}, false, 1.0f}}, 0.03},
        {"hi", {{0.0, 0.3, {1.0, 1.4, 1.5}, true, 1.0f}}, 0.02},
        {"idle", {{0.0, 0.6, {0.9, 0.96, 0.88}, false, 0.5f}}, 0.015},
        {"malaise", {{0.0, 0.8, {1.2, 0.95, 0.8, 0.62}, false, 0.8f}}, 0.05},
        {"smile",
         {{0.0, 0.08, {1.4, 1.3}, true, 0.8f},
          {0.12, 0.08, {1.45, 1.32}, true, 0.8f},
          {0.24, 0.08, {1.5, 1.35}, true, 0.8f},
          {0.36, 0.12, {1.55, 1.3}, true, 0.85f}},
         0.02},
        {"surprise", {{0.0, 0.4, {1.0, 2.0, 2.05, 1.9}, false, 1.0f}}, 0.025},
        {"well", {{0.0, 0.2, {1.0, 0.9}, true, 0.8f}, {0.24, 0.28, {1.1, 1.3, 1.25}, false, 1.0f}}, 0.02},
    };
    return list;
}

Signal speak(const Kind& kind, const Expression& e, Rng& rng) {
    Signal out;
    for (const Syllable& syl : e.syllables) {
        Voice v;
        v.seconds = syl.seconds * kind.length;
        for (double m : syl.contour)
            v.pitchHz.push_back(kind.pitch * m);
        const Vowel from = syl.reversed ? kind.close : kind.open;
        const Vowel to = syl.reversed ? kind.open : kind.close;
        v.formant1From = from.f1 * kind.formantShift;
        v.formant2From = from.f2 * kind.formantShift;
        v.formant1To = to.f1 * kind.formantShift;
        v.formant2To = to.f2 * kind.formantShift;
        v.breath = kind.breath;
        v.vibratoHz = kind.vibratoHz;
        v.vibratoDepth = e.vibratoDepth;
        v.attack = std::strcmp(kind.name, "dog") == 0 ? 0.008 : 0.025;  // a bark starts at once
        v.release = v.seconds * 0.35;
        v.gain = syl.gain;
        mixInto(out, voice(v, rng), syl.at * kind.length);
    }
    if (std::strcmp(kind.name, "rabbit") == 0) {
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
            pack.add(path, [path, k, ex](Bytes& out) {
                Rng rng(path.c_str());
                Signal s = speak(*k, *ex, rng);
                normalize(s, 0.8f * ex->syllables.front().gain);
                fadeOut(s, 0.01);
                return encodeMp3(s, kVoiceKbps, out);
            });
        }
    }
}

}  // namespace assets
