// Short effects: interface clicks, scenery and the salon's tools. Every recipe
// is built from a few shaped tones and filtered noise, seeded by its file name.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/generator/AudioFile.h"
#include "assets/generator/Families.h"
#include "assets/generator/SoundTable.h"
#include "assets/generator/Synth.h"

namespace assets {

namespace {

// Builds the short effects by synthesis and registers one producer per file with the pack.
// addSoundEffects walks the list of paths, reduces each to a base name and looks up its recipe.
// The producer then seeds an Rng from the path, runs the recipe, sets the level, fades the end
// unless the sound is a loop, and encodes to WAV or MP3. Recipes layer the building blocks with
// mixInto and share that one Rng by reference, so adding, removing or reordering a random draw
// changes everything drawn after it in the same sound.
constexpr int kEffectKbps = 32;

// --- building blocks -------------------------------------------------------

Signal click(Rng& r, double hz, float gain = 0.6f) {
    Signal s = tone({hz, hz * 0.8, 0.09, Wave::Sine, 0.001, 0.02, 55.0, gain});
    Signal tick = noise(r, 0.012, 0.0005, 0.008, 0.5f);
    highPass(tick, 2500);
    mixInto(s, tick, 0.0);
    return s;
}

// The pitch triples on the way up, which is what makes it read as a pop: 700 gives 420 Hz rising
// to 1260 Hz. The puff of noise is centred an octave above the nominal pitch, here at 1400 Hz.
Signal pop(Rng& r, double hz, float gain = 0.6f) {
    Signal s = tone({hz * 0.6, hz * 1.8, 0.06, Wave::Sine, 0.002, 0.02, 30.0, gain});
    Signal n = noise(r, 0.02, 0.001, 0.015, 0.2f);
    bandPass(n, hz * 2, 2.0);
    mixInto(s, n, 0.0);
    return s;
}

// Inharmonic partials of a small bell.
Signal bell(double hz, double seconds, float gain = 0.5f) {
    // Ratios and levels are paired by index, and the loop below runs to a fixed 4, so both arrays
    // and that bound must change together.
    static const double partials[] = {1.0, 2.76, 5.40, 8.93};
    static const double levels[] = {1.0, 0.45, 0.22, 0.1};
    Signal s = silence(seconds);
    for (int i = 0; i < 4; ++i) {
        // The decay rate grows with the partial, 3.0, 5.5, 8.0 and 10.5, so the high partials die
        // first and leave the fundamental ringing, as in a struck bell.
        Signal p = tone({hz * partials[i], hz * partials[i], seconds, Wave::Sine, 0.002, 0.05, 3.0 + 2.5 * i,
                         static_cast<float>(gain * levels[i])});
        mixInto(s, p, 0.0);
    }
    return s;
}

// Both ends of the upward glide are drawn at random, so repeated chirps differ. Taking uniform()
// as 0 to 1, 2600 Hz starts between 2340 and 2860 and ends between 3380 and 4160. The braces fix
// the order of the two draws.
Signal chirp(Rng& r, double hz, double seconds) {
    Tone t{hz * (0.9 + 0.2 * r.uniform()),
           hz * (1.3 + 0.3 * r.uniform()),
           seconds,
           Wave::Sine,
           0.004,
           seconds * 0.4,
           0.0,
           0.4f};
    t.vibratoHz = 35.0 + 15.0 * r.uniform();
    t.vibratoDepth = 0.06;
    return tone(t);
}

// The fades scale with the length, so a whoosh of any duration keeps its shape: 0.35 s rises for
// 0.105 s and falls for 0.175 s. With fromHz above toHz the band sweeps downwards, as
// decorate_trash uses it.
Signal whoosh(Rng& r, double seconds, double fromHz, double toHz, float gain) {
    Signal s = noise(r, seconds, seconds * 0.3, seconds * 0.5, gain);
    sweepBandPass(s, fromHz, toHz, 1.2);
    return s;
}

// The fades are fixed at 0.03 s and 0.08 s, so the length should stay above 0.11 s for them not to
// overlap. The shortest use is 0.12 s, in razor_click.
Signal buzz(Rng& r, double hz, double seconds, double brightHz, float gain) {
    Signal s = tone({hz, hz, seconds, Wave::Square, 0.03, 0.08, 0.0, gain * 0.6f});
    // The ratio is slightly off an exact octave, 118 Hz giving 237.18 Hz instead of 236, so the
    // two waves keep drifting against each other and the buzz doesn't sound like one static tone.
    mixInto(s, tone({hz * 2.01, hz * 2.01, seconds, Wave::Saw, 0.03, 0.08, 0.0, gain * 0.3f}), 0.0);
    Signal n = noise(r, seconds, 0.03, 0.08, gain * 0.25f);
    bandPass(n, brightHz, 1.5);
    mixInto(s, n, 0.0);
    // The filter and the tremolo come after all the layers are mixed, so the motor tones and the
    // noise are dulled and pulsed as one source.
    lowPass(s, brightHz);
    tremolo(s, 30.0, 0.25);
    return s;
}

// Starts 30 percent sharp and settles on hz, 416 Hz down to 320 Hz for the guidepost. The noise
// burst sits at 2.5 times hz, so the contact sound follows the size of the object.
Signal knock(Rng& r, double hz, float gain = 0.6f) {
    Signal s = tone({hz * 1.3, hz, 0.12, Wave::Triangle, 0.001, 0.03, 40.0, gain});
    Signal n = noise(r, 0.04, 0.0005, 0.03, gain * 0.6f);
    bandPass(n, hz * 2.5, 3.0);
    mixInto(s, n, 0.0);
    return s;
}

Signal bubbles(Rng& r, double seconds, int count, double lowHz, double highHz) {
    Signal s = silence(seconds);
    for (int i = 0; i < count; ++i) {
        // A pop lasts 0.06 s, so ending the range 0.08 s early keeps each one inside the signal:
        // in 0.7 s the latest starts near 0.62. The length must therefore exceed 0.08 s, or the
        // offset would be negative.
        const double at = r.uniform() * (seconds - 0.08);
        const double hz = lowHz + (highHz - lowHz) * r.uniform();
        mixInto(s, pop(r, hz, 0.25f + 0.2f * static_cast<float>(r.uniform())), at);
    }
    return s;
}

Signal water(Rng& r, double seconds, double centreHz, float gain) {
    Signal s = noise(r, seconds, 0.12, 0.3, gain);
    bandPass(s, centreHz, 0.7);
    // The spray is a separate layer so that its 13 Hz flutter leaves the main body of the water
    // steady.
    Signal fizz = noise(r, seconds, 0.12, 0.3, gain * 0.3f);
    highPass(fizz, 5000);
    tremolo(fizz, 13.0, 0.5);
    mixInto(s, fizz, 0.0);
    return s;
}

// A quick run of bell notes on a major pentatonic scale.
Signal sparkle(double rootHz, int notes, double step, bool rising, float gain) {
    // Semitones above the root. A run longer than these 11 entries starts over at the root instead
    // of climbing further, because the index is taken modulo 11.
    static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    Signal s;
    for (int i = 0; i < notes; ++i) {
        // A falling run reads the same notes backwards and ends on the root. Three notes from 784
        // Hz go about 988, 880, 784.
        const int degree = rising ? i : notes - 1 - i;
        const double hz = rootHz * std::pow(2.0, scale[degree % 11] / 12.0);
        mixInto(s, bell(hz, 0.35, gain), step * i);
    }
    return s;
}

// A tool being picked: a short two-part click tuned to the tool.
Signal toolClick(Rng& r, double hz) {
    Signal s = click(r, hz, 0.5f);
    // The second part is a fifth higher and enters at 45 ms, while the 90 ms click is still
    // sounding, so the two are heard as one gesture. A tool at 700 Hz answers at 1050.
    mixInto(s, tone({hz * 1.5, hz * 1.5, 0.07, Wave::Triangle, 0.002, 0.03, 35.0, 0.3f}), 0.045);
    return s;
}

// The pitch rises by a quarter and then settles a little lower, 480, 600, 552 Hz. The pairs ending
// in a are the first and second formants at the start, those ending in b at the end; gliding
// between them turns one vowel into another.
Signal childVoice(Rng& r, double hz, double seconds, double f1a, double f2a, double f1b, double f2b) {
    Voice v;
    v.seconds = seconds;
    v.pitchHz = {hz, hz * 1.25, hz * 1.15};
    v.formant1From = f1a, v.formant2From = f2a, v.formant1To = f1b, v.formant2To = f2b;
    v.breath = 0.08;
    v.vibratoHz = 6.0;
    v.vibratoDepth = 0.03;
    v.gain = 0.35f;
    return voice(v, r);
}

// --- the title's ambience loops ---------------------------------------------
// Loops of several seconds that play for as long as the title is shown: events
// are scattered over the loop, beds run under them, and whatever rings on past
// the end is folded onto the start, so the loop joins without a seam.

constexpr double kChildrenLoop = 8.0, kBirdsLoop = 8.0, kWheelLoop = 6.4;
constexpr double kLoopTail = 1.0;  // how long anything may ring past the loop's end

// A bed of steady sound that fades in over the tail and out past the end: folded,
// the two fades cross over at the loop point.
Signal bed(Rng& r, double loopSeconds, float gain) {
    // The signal is longer than the loop by the tail, 9 s for an 8 s loop. Both fades last exactly
    // that tail, so the extra second falls on the fade-in once it is folded.
    return noise(r, loopSeconds + kLoopTail, kLoopTail, kLoopTail, gain);
}

Signal playground(Rng& r) {
    Signal s = bed(r, kChildrenLoop, 0.08f);
    bandPass(s, 1400, 0.8);
    // The swell completes 4 whole cycles in 8 s, so it is at the same point on both sides of the
    // join. It is applied before the voices are mixed in, which leaves them at their own levels.
    tremolo(s, 0.5, 0.3);
    // Calls and shouts across the playground, and now and then a peal of laughter.
    for (int i = 0; i < 16; ++i) {
        // Each event gets its own half-second slot and starts within the first 80 percent of it,
        // so the calls are irregular but never bunch up. The last can start near 7.9 s and last up
        // to 0.55 s, which ends well inside the tail.
        const double at = (i + r.uniform() * 0.8) * kChildrenLoop / 16;
        // Picks events 2, 7 and 12 for laughter: four syllables of 0.08 s at 0.11 s spacing, each
        // 30 Hz above the one before.
        if (i % 5 == 2) {
            for (int k = 0; k < 4; ++k)
                mixInto(s, childVoice(r, 520 + 30 * k, 0.08, 750, 1250, 700, 1300), at + 0.11 * k, 0.8f);
        } else {
            // One draw selects all four formants together, so a call moves either from an open
            // vowel to a close one or the other way, not through a mixture of the two.
            const bool open = r.uniform() < 0.5;
            mixInto(s,
                    childVoice(r, 300 + 260 * r.uniform(), 0.2 + 0.35 * r.uniform(), open ? 750 : 350,
                               open ? 1250 : 2300, open ? 400 : 700, open ? 2100 : 1200),
                    at, 0.5f + 0.4f * static_cast<float>(r.uniform()));
        }
    }
    // Folding must come last, when every voice has been mixed in, or sounds ringing past 8 s would
    // not be carried to the start.
    foldIntoLoop(s, kChildrenLoop);
    return s;
}

Signal birdsong(Rng& r) {
    Signal s = bed(r, kBirdsLoop, 0.03f);  // leaves in a breeze
    // Filtered before any bird is added, since a cut at 900 Hz would remove the calls, which lie
    // well above it.
    lowPass(s, 900);
    // Two birds: one trills quick high chirps, the other whistles a two-note call.
    for (int phrase = 0; phrase < 7; ++phrase) {
        // Seven slots of about 1.14 s, with each phrase starting between 20 and 70 percent into
        // its slot. This keeps a pause between most phrases, while the final one may run over the
        // end into the tail.
        const double at = (phrase + 0.2 + 0.5 * r.uniform()) * kBirdsLoop / 7;
        // Phrases 1 and 4 are the whistler's and the other five the triller's. The first whistled
        // note climbs from 1900 to 2500 Hz, the second only from 2200 to 2300.
        if (phrase % 3 == 1) {
            for (int k = 0; k < 2; ++k) {
                Tone whistle{1900.0 + 300 * k, 2500.0 - 200 * k, 0.16, Wave::Sine, 0.01, 0.06, 0.0, 0.3f};
                whistle.vibratoHz = 7, whistle.vibratoDepth = 0.01;
                mixInto(s, tone(whistle), at + 0.22 * k);
            }
        } else {
            // The number of chirps and the base pitch are drawn once per phrase; within it each
            // chirp sits 5 percent of the base higher than the last, so the trill climbs.
            const int chirps = 2 + r.below(4);
            const double hz = 2400 + 1200 * r.uniform();
            for (int k = 0; k < chirps; ++k)
                mixInto(s, chirp(r, hz * (1 + 0.05 * k), 0.05 + 0.04 * r.uniform()), at + 0.1 * k);
        }
    }
    foldIntoLoop(s, kBirdsLoop);
    return s;
}

Signal turningWheel(Rng& r) {
    // The motor's hum, whole cycles of 110 Hz and of its slow swell in each loop.
    Signal s = tone({110, 110, kWheelLoop + kLoopTail, Wave::Saw, kLoopTail, kLoopTail, 0.0, 0.2f});
    // Over 6.4 s the hum makes 704 cycles and this swell 16, both whole numbers, so the folded
    // tail lines up in phase with the start. A new kWheelLoop or frequency has to keep both
    // products whole.
    tremolo(s, 2.5, 0.4);
    bandPass(s, 600, 1.5);
    // The cabins' hangers clack as they pass, and the hub chimes twice a turn.
    for (int i = 0; i < 16; ++i)
        mixInto(s, knock(r, 860 + 60 * (i % 2), 0.22f), i * kWheelLoop / 16);
    for (int k = 0; k < 2; ++k)
        mixInto(s, sparkle(784, 3, 0.12, k == 0, 0.18f), 0.8 + k * kWheelLoop / 2);
    foldIntoLoop(s, kWheelLoop);
    return s;
}

// --- the recipes -----------------------------------------------------------

using Recipe = Signal (*)(Rng&);

// Maps a file's base name to its recipe. The table is built on the first call and shared
// afterwards. The lambdas capture nothing, which is what lets them convert to the plain function
// pointers of Recipe; a recipe that needs state would not fit. If a key is listed twice, the map
// keeps only the first.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"spring",
         [](Rng&) {
             Tone t{260, 620, 0.55, Wave::Sine, 0.005, 0.1, 3.5, 0.6f};
             t.vibratoHz = 16.0;
             t.vibratoDepth = 0.18;
             return tone(t);
         }},
        {"bg1_bird",
         [](Rng& r) {
             // Starts empty and relies on mixInto to extend the signal, as many recipes here do.
             // Each 0.09 s chirp is followed by a 0.03 s gap.
             Signal s;
             for (int i = 0; i < 3; ++i)
                 mixInto(s, chirp(r, 2600 + 200 * i, 0.09), 0.12 * i);
             return s;
         }},
        {"bg1_car",
         [](Rng&) {
             Signal s;
             for (int i = 0; i < 2; ++i) {
                 Signal beep = tone({440, 440, 0.16, Wave::Square, 0.01, 0.04, 0.0, 0.35f});
                 // A major third above the first tone, giving the two-note chord of a car horn.
                 // The pair is filtered together to soften the square waves.
                 mixInto(beep, tone({554, 554, 0.16, Wave::Square, 0.01, 0.04, 0.0, 0.25f}), 0.0);
                 lowPass(beep, 1800);
                 mixInto(s, beep, 0.22 * i);
             }
             return s;
         }},
        {"bg1_flower", [](Rng&) { return sparkle(1046.5, 6, 0.07, true, 0.3f); }},
        {"bg1_picture",
         [](Rng& r) {
             Signal s = click(r, 1500, 0.4f);
             mixInto(s, bell(1318.5, 0.5, 0.35f), 0.04);
             return s;
         }},
        {"bg2_grass",
         [](Rng& r) {
             Signal s = noise(r, 0.7, 0.08, 0.25, 0.5f);
             bandPass(s, 3200, 0.9);
             tremolo(s, 11.0, 0.7);
             return s;
         }},
        {"bg2_hobbyhorse",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 4; ++i)
                 mixInto(s, knock(r, i % 2 ? 520 : 680, 0.5f), 0.16 * i);
             // The neigh enters at 0.7 s, after the fourth hoofbeat, which starts at 0.48 and ends
             // at 0.6.
             Voice neigh;
             neigh.seconds = 0.6;
             neigh.pitchHz = {700, 1100, 950, 600};
             neigh.formant1From = 700, neigh.formant1To = 500, neigh.formant2From = 1600,
             neigh.formant2To = 1000;
             neigh.vibratoHz = 11.0;
             neigh.vibratoDepth = 0.07;
             neigh.gain = 0.4f;
             mixInto(s, voice(neigh, r), 0.7);
             return s;
         }},
        {"bg2_radish",
         [](Rng& r) {
             Signal s = tone({180, 720, 0.13, Wave::Sine, 0.003, 0.04, 8.0, 0.6f});
             // The pop lands 0.01 s before the rising slide ends, so the pull runs straight into
             // the release.
             mixInto(s, pop(r, 900, 0.5f), 0.12);
             return s;
         }},
        {"bg3_brush", [](Rng& r) { return whoosh(r, 0.35, 1500, 5000, 0.8f); }},
        {"bg3_pallet",
         [](Rng& r) {
             Signal s = tone({620, 240, 0.18, Wave::Sine, 0.002, 0.05, 14.0, 0.6f});
             mixInto(s, pop(r, 400, 0.3f), 0.0);
             return s;
         }},
        {"birds", birdsong},
        {"button", [](Rng& r) { return click(r, 1100); }},
        {"camera",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 2; ++i) {
                 Signal shutter = noise(r, 0.035, 0.0005, 0.025, 0.8f);
                 // The first of the two clacks is brighter, 3400 Hz against 2400, as is its tone,
                 // so they sound like a shutter opening and closing.
                 bandPass(shutter, i ? 2400 : 3400, 1.5);
                 mixInto(shutter,
                         tone({i ? 900.0 : 1300.0, 600, 0.04, Wave::Triangle, 0.0005, 0.02, 60.0, 0.4f}),
                         0.0);
                 mixInto(s, shutter, 0.085 * i);
             }
             Signal wind = noise(r, 0.22, 0.02, 0.1, 0.15f);
             sweepBandPass(wind, 500, 1600, 3.0);
             mixInto(s, wind, 0.14);
             return s;
         }},
        {"car",
         [](Rng& r) {
             Signal s = tone({85, 170, 1.0, Wave::Saw, 0.05, 0.3, 0.0, 0.5f});
             tremolo(s, 24.0, 0.4);
             mixInto(s, noise(r, 1.0, 0.05, 0.3, 0.12f), 0.0);
             // The engine is muffled before the horn is added; the horn has its own, brighter cut
             // at 1600 Hz. It enters at 1.0 s, just as the engine ends, for a total of 1.2 s.
             lowPass(s, 900);
             Signal honk = tone({392, 392, 0.2, Wave::Square, 0.01, 0.05, 0.0, 0.25f});
             lowPass(honk, 1600);
             mixInto(s, honk, 1.0);
             return s;
         }},
        {"children1", playground},
        {"children2",
         [](Rng& r) {
             Signal s;
             // Two voices giggle at once: this one has a syllable every 0.11 s, the lower one
             // below every 0.13 s from 0.05 s on. The unequal spacing makes them drift in and out
             // of step.
             for (int i = 0; i < 8; ++i) {
                 mixInto(s, childVoice(r, 480 + 120 * r.uniform(), 0.09, 350, 2300, 400, 2100), 0.11 * i);
             }
             for (int i = 0; i < 6; ++i) {
                 mixInto(s, childVoice(r, 420 + 100 * r.uniform(), 0.1, 700, 1200, 600, 1300),
                         0.05 + 0.13 * i);
             }
             return s;
         }},
        {"close",
         [](Rng&) {
             Signal s = tone({880, 880, 0.12, Wave::Triangle, 0.004, 0.06, 10.0, 0.45f});
             mixInto(s, tone({659.3, 659.3, 0.2, Wave::Triangle, 0.004, 0.1, 8.0, 0.45f}), 0.1);
             return s;
         }},
        {"ferrisWheel", turningWheel},
        // The parental gate's bird; the gate plays it by this key.
        {"forParentBird",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 2; ++i)
                 mixInto(s, chirp(r, 3000 + 500 * i, 0.07), 0.09 * i);
             return s;
         }},
        {"bg_guidepost",
         [](Rng& r) {
             Signal s = knock(r, 320);
             mixInto(s, knock(r, 300), 0.18);
             return s;
         }},

        // Tools.
        {"towel_click", [](Rng& r) { return toolClick(r, 700); }},
        {"bell", [](Rng&) { return bell(1046.5, 1.0, 0.55f); }},
        {"bubble", [](Rng& r) { return bubbles(r, 0.7, 9, 350, 1100); }},
        {"clipper", [](Rng& r) { return buzz(r, 118, 0.8, 2400, 0.6f); }},
        {"clipper_click",
         [](Rng& r) {
             Signal s = toolClick(r, 900);
             // The same pitch and brightness as the full clipper sound, only shorter and quieter,
             // so picking the tool previews it. razor_click does the same with the razor's values.
             mixInto(s, buzz(r, 118, 0.14, 2400, 0.3f), 0.06);
             return s;
         }},
        {"comb",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 12; ++i) {
                 Signal tine = noise(r, 0.012, 0.0005, 0.01, 0.5f);
                 // The band rises by 110 Hz per tine, 2600 to 3810 over the twelve, so the stroke
                 // seems to travel along the comb.
                 bandPass(tine, 2600 + 110 * i, 6.0);
                 mixInto(
                     tine,
                     tone({1800.0 + 60 * i, 1800.0 + 60 * i, 0.02, Wave::Sine, 0.0005, 0.01, 120.0, 0.15f}),
                     0.0);
                 mixInto(s, tine, 0.035 * i);
             }
             return s;
         }},
        {"comb_click", [](Rng& r) { return toolClick(r, 1200); }},
        {"curlers",
         [](Rng&) {
             Tone t{480, 760, 0.4, Wave::Triangle, 0.01, 0.1, 2.0, 0.45f};
             t.vibratoHz = 22.0;
             t.vibratoDepth = 0.1;
             Signal s = tone(t);
             Tone boing{300, 520, 0.3, Wave::Sine, 0.005, 0.1, 6.0, 0.4f};
             boing.vibratoHz = 14.0;
             boing.vibratoDepth = 0.15;
             // The second spring starts at 0.35 s, over the fading end of the 0.4 s first one, so
             // no gap is heard between them.
             mixInto(s, tone(boing), 0.35);
             return s;
         }},
        {"curlers_click", [](Rng& r) { return toolClick(r, 800); }},
        {"decorate_drag",
         [](Rng& r) {
             Signal s = noise(r, 0.3, 0.05, 0.15, 0.5f);
             sweepBandPass(s, 700, 1300, 2.0);
             return s;
         }},
        {"decorate_on",
         [](Rng& r) {
             Signal s = pop(r, 700, 0.5f);
             mixInto(s, bell(1568, 0.4, 0.3f), 0.03);
             mixInto(s, bell(2093, 0.4, 0.25f), 0.09);
             return s;
         }},
        {"decorate_trash",
         [](Rng& r) {
             Signal s = whoosh(r, 0.35, 3000, 400, 0.8f);
             // The thud arrives 0.03 s before the falling whoosh ends, as if the item had reached
             // the bottom.
             mixInto(s, knock(r, 150, 0.5f), 0.32);
             return s;
         }},
        {"dryer",
         [](Rng& r) {
             Signal s = noise(r, 1.5, 0.25, 0.35, 0.35f);
             lowPass(s, 1600);
             Signal motor = tone({150, 185, 1.5, Wave::Saw, 0.25, 0.35, 0.0, 0.2f});
             // Air and motor are filtered apart, 1600 Hz against 500, and only the motor wavers.
             // Their equal lengths and fades make them start and stop as one machine.
             lowPass(motor, 500);
             tremolo(motor, 9.0, 0.2);
             mixInto(s, motor, 0.0);
             return s;
         }},
        {"dryer_click",
         [](Rng& r) {
             Signal s = toolClick(r, 600);
             Signal spin = noise(r, 0.3, 0.15, 0.1, 0.25f);
             sweepBandPass(spin, 400, 1400, 1.5);
             mixInto(s, spin, 0.05);
             return s;
         }},
        {"forfex",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 2; ++i) {
                 Signal snip = noise(r, 0.025, 0.0005, 0.02, 0.7f);
                 // The second blade stroke is lower in both noise and tone, which makes the pair
                 // sound like one open-and-close cut.
                 bandPass(snip, i ? 4200 : 5200, 3.0);
                 mixInto(snip, tone({i ? 2300.0 : 2700.0, 2000, 0.05, Wave::Sine, 0.0005, 0.02, 70.0, 0.3f}),
                         0.0);
                 mixInto(s, snip, 0.11 * i);
             }
             return s;
         }},
        {"hair_dye",
         [](Rng& r) {
             Signal s = whoosh(r, 0.35, 800, 2600, 0.7f);
             mixInto(s, bubbles(r, 0.3, 4, 300, 700), 0.2);
             return s;
         }},
        {"hair_dye_click",
         [](Rng& r) {
             Signal s = toolClick(r, 1000);
             mixInto(s, pop(r, 500, 0.4f), 0.08);
             return s;
         }},
        {"hair_restorer",
         [](Rng& r) {
             Signal s = sparkle(880, 8, 0.06, true, 0.25f);
             Signal shimmer = whoosh(r, 0.7, 3000, 8000, 0.25f);
             // The shimmer lasts 0.7 s and the run 0.77 s, seven steps of 0.06 plus the last
             // bell's 0.35, so the bells ring out just after the hiss.
             mixInto(s, shimmer, 0.0);
             return s;
         }},
        {"hair_restorer_click",
         [](Rng& r) {
             Signal s = toolClick(r, 1300);
             mixInto(s, sparkle(1760, 3, 0.05, true, 0.15f), 0.05);
             return s;
         }},
        {"hair_straightener",
         [](Rng& r) {
             Signal s = noise(r, 0.8, 0.05, 0.3, 0.4f);
             highPass(s, 3500);
             for (int i = 0; i < 14; ++i) {
                 Signal crackle = noise(r, 0.006, 0.0005, 0.004, 0.5f);
                 highPass(crackle, 2000);
                 // The crackles start no later than about 0.75 s and last 6 ms, which keeps them
                 // within the 0.8 s of hiss.
                 mixInto(s, crackle, r.uniform() * 0.75);
             }
             return s;
         }},
        {"hair_straightener_click",
         [](Rng& r) {
             Signal s = toolClick(r, 500);
             mixInto(s, bell(620, 0.15, 0.3f), 0.07);
             return s;
         }},
        {"perm",
         [](Rng& r) {
             Signal s = bubbles(r, 1.0, 14, 250, 650);
             Signal steam = noise(r, 1.0, 0.2, 0.4, 0.18f);
             highPass(steam, 4500);
             mixInto(s, steam, 0.0);
             return s;
         }},
        {"perm_click", [](Rng& r) { return toolClick(r, 600); }},
        {"razor", [](Rng& r) { return buzz(r, 220, 0.7, 3200, 0.5f); }},
        {"razor_click",
         [](Rng& r) {
             Signal s = toolClick(r, 1500);
             mixInto(s, buzz(r, 220, 0.12, 3200, 0.25f), 0.06);
             return s;
         }},
        {"shampoo",
         [](Rng& r) {
             Signal s;
             for (int i = 0; i < 3; ++i) {
                 Signal squish = noise(r, 0.16, 0.02, 0.08, 0.6f);
                 sweepBandPass(squish, 500, 1200, 3.0);
                 mixInto(s, squish, 0.18 * i);
             }
             // The bubbles run from 0.1 to 0.7 s, under all three squishes and a little beyond the
             // last, which ends at 0.52 s.
             mixInto(s, bubbles(r, 0.6, 6, 500, 1300), 0.1);
             return s;
         }},
        {"shampoo_click",
         [](Rng& r) {
             Signal s = toolClick(r, 850);
             mixInto(s, pop(r, 350, 0.45f), 0.07);
             return s;
         }},
        {"shower", [](Rng& r) { return water(r, 1.5, 2600, 0.5f); }},
        {"towel",
         [](Rng& r) {
             Signal s = noise(r, 0.8, 0.05, 0.2, 0.55f);
             lowPass(s, 2200);
             highPass(s, 300);
             // The two filters leave a band from 300 to 2200 Hz, and the deep 6 Hz tremolo cuts it
             // into nearly five rubbing strokes.
             tremolo(s, 6.0, 0.9);
             return s;
         }},
    };
    return table;
}

// These names must match the recipes that end in foldIntoLoop. A folded sound left out here would
// get the closing fade, heard as a dip at each repeat.
bool isAmbienceLoop(const std::string& key) {
    return key == "children1" || key == "birds" || key == "ferrisWheel";
}

// Strips the folder and the last extension: "sound/tools/bell.mp3" gives "bell". A dot that
// belongs to a folder name is ignored, and a name without an extension is returned whole. Files of
// the same name in different folders share one recipe.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    return path.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

}  // namespace

// Sounds the code plays that are not part of the registered table.
const char* const kExtraEffectFiles[] = {"sound/forParentBird.mp3"};

void addSoundEffects(Pack& pack) {
    std::vector<std::string> files(std::begin(kSoundEffectFiles), std::end(kSoundEffectFiles));
    files.insert(files.end(), std::begin(kExtraEffectFiles), std::end(kExtraEffectFiles));
    for (const std::string& path : files) {
        // The pets' voices, the monkey's greeting among the scenery sounds too.
        if (path.rfind("sound/expression/", 0) == 0 || path == kMonkeyGreetingFile) continue;
        const std::string key = baseName(path);
        const auto found = recipes().find(key);
        // A path with no recipe is still registered, with a producer that reports it and returns
        // false, so the gap shows up as a failure when the pack asks for the file.
        if (found == recipes().end()) {
            pack.add(path, [path](Bytes&) {
                std::fprintf(stderr, "velmora_assets: no recipe for %s\n", path.c_str());
                return false;
            });
            continue;
        }
        const Recipe recipe = found->second;
        // The length test comes first because size() - 4 would wrap around on a shorter path.
        const bool wav = path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
        const bool loop = isAmbienceLoop(key);
        // Everything is captured by value, since the path refers into the local list, which is
        // gone once this function returns.
        pack.add(path, [path, recipe, wav, loop](Bytes& out) {
            // The seed is the whole path, folder included, and each run starts a new generator, so
            // one effect's draws don't depend on which others were made before it.
            Rng rng(path.c_str());
            Signal s = recipe(rng);
            // The overall level is set here, so gains inside a recipe only balance its layers
            // against each other. To make one effect louder than another, changing all its gains
            // alike won't help.
            normalize(s, 0.8f);
            if (!loop) fadeOut(s, 0.01);  // a loop's end runs on into its start
            return wav ? encodeWav(s, out) : encodeMp3(s, kEffectKbps, out);
        });
    }
}

}  // namespace assets
