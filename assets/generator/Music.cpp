// The background tracks: gentle seamless loops of 40 seconds or more (whole
// eight-bar phrases) — a soft chord pad, a bass on the beats and a seeded
// pentatonic melody on a music-box, marimba or flute voice that wanders through
// the phrases, resting more in the middle ones. Notes that ring past the end are
// folded back onto the start, so the loop point cannot be heard.
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator/AudioFile.h"
#include "assets/generator/Families.h"
#include "assets/generator/SoundTable.h"
#include "assets/generator/Synth.h"

namespace assets {

namespace {

constexpr int kMusicKbps = 40;
constexpr int kPhraseBars = 8;
constexpr double kShortestLoop = 42.0;  // seconds; a loop heard less often than every 40 s

// Whole phrases, as few as reach the shortest loop.
int barsFor(double beatSeconds) {
    int bars = kPhraseBars;
    while (bars * 4 * beatSeconds < kShortestLoop)
        bars += kPhraseBars;
    return bars;
}

enum class Lead { MusicBox, Marimba, Flute };

struct Track {
    int number;
    double bpm;
    int rootMidi;        // key of the track
    int progression[4];  // chord roots in semitones above the key, two bars each
    Lead lead;
};

const Track kTracks[] = {
    {1, 112, 67, {0, 9, 5, 7}, Lead::MusicBox},  // welcome: bright and bouncy
    {2, 104, 65, {0, 5, 9, 7}, Lead::Marimba},   // salon: playful
    {11, 96, 62, {0, 7, 9, 5}, Lead::Flute},     // backdrops of the show
    {12, 120, 69, {0, 5, 7, 5}, Lead::MusicBox}, {13, 100, 64, {0, 9, 2, 7}, Lead::Marimba},
};

double hzOf(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

Signal leadNote(Lead lead, double hz, double seconds, float gain) {
    switch (lead) {
        case Lead::MusicBox: {
            Signal s = tone({hz, hz, seconds + 0.6, Wave::Sine, 0.002, 0.2, 3.0, gain});
            mixInto(s, tone({hz * 2, hz * 2, seconds + 0.4, Wave::Sine, 0.002, 0.2, 5.0, gain * 0.3f}), 0.0);
            mixInto(s, tone({hz * 3, hz * 3, seconds, Wave::Sine, 0.002, 0.1, 8.0, gain * 0.08f}), 0.0);
            return s;
        }
        case Lead::Marimba: {
            Signal s = tone({hz, hz, seconds + 0.4, Wave::Sine, 0.002, 0.15, 5.0, gain});
            mixInto(s, tone({hz * 4, hz * 4, 0.12, Wave::Sine, 0.001, 0.05, 25.0, gain * 0.25f}), 0.0);
            return s;
        }
        case Lead::Flute: {
            Tone t{hz, hz, seconds * 0.95, Wave::Triangle, 0.05, 0.12, 0.0, gain * 0.8f};
            t.vibratoHz = 5.0;
            t.vibratoDepth = 0.006;
            Signal s = tone(t);
            lowPass(s, 3000);
            return s;
        }
    }
    return {};
}

Signal renderTrack(const Track& track) {
    Rng rng(("music" + std::to_string(track.number)).c_str());
    const double beat = 60.0 / track.bpm;
    const int bars = barsFor(beat);
    const double loopSeconds = beat * 4 * bars;
    Signal mix = silence(loopSeconds + 2.0);

    // Major pentatonic around the key, two octaves.
    static const int penta[] = {0, 2, 4, 7, 9};
    std::vector<int> scale;
    for (int octave = 0; octave < 2; ++octave) {
        for (int step : penta)
            scale.push_back(track.rootMidi + 12 * octave + step);
    }
    int position = 2;

    for (int bar = 0; bar < bars; ++bar) {
        const int phrase = bar / kPhraseBars;
        const bool middlePhrase = phrase > 0 && bar < bars - kPhraseBars;
        const int chordRoot = track.rootMidi - 12 + track.progression[(bar / 2) % 4];
        const double barStart = bar * 4 * beat;
        // Pad: the chord's root, third and fifth, softly swelling over the bar.
        const bool minor = track.progression[(bar / 2) % 4] == 9 || track.progression[(bar / 2) % 4] == 2;
        const int third = minor ? 3 : 4;
        for (int interval : {0, third, 7}) {
            Tone pad{hzOf(chordRoot + 12 + interval),
                     hzOf(chordRoot + 12 + interval),
                     4 * beat + 0.3,
                     Wave::Triangle,
                     0.4,
                     0.5,
                     0.0,
                     0.05f};
            Signal p = tone(pad);
            lowPass(p, 1200);
            mixInto(mix, p, barStart);
        }
        // Bass on beats one and three.
        for (int b : {0, 2}) {
            const int note = b == 0 ? chordRoot - 12 : chordRoot - 5;
            mixInto(mix, tone({hzOf(note), hzOf(note), beat * 1.6, Wave::Sine, 0.01, 0.2, 1.5, 0.22f}),
                    barStart + b * beat);
        }
        // Melody in eighths: a random walk on the scale, with rests, ending home.
        for (int eighth = 0; eighth < 8; ++eighth) {
            const bool last = bar == bars - 1;
            if (last && eighth >= 4) break;
            if (!last && rng.uniform() < (middlePhrase ? 0.34 : 0.22)) continue;
            double length = beat * 0.5;
            if (eighth % 2 == 0 && rng.uniform() < 0.3) {
                length = beat;
                ++eighth;
            }
            position += rng.below(5) - 2;
            if (position < 0) position = 1;
            if (position >= static_cast<int>(scale.size())) position = static_cast<int>(scale.size()) - 2;
            const int note = last && eighth >= 2 ? scale[5] : scale[position];
            const double at = barStart + (eighth - (length > beat * 0.6 ? 1 : 0)) * beat * 0.5;
            const float gain = static_cast<float>(eighth % 2 == 0 ? 0.24 : 0.18);
            mixInto(mix, leadNote(track.lead, hzOf(note), length, gain), at);
        }
    }

    foldIntoLoop(mix, loopSeconds);
    normalize(mix, 0.7f);
    return mix;
}

}  // namespace

void addMusic(Pack& pack) {
    for (int number : kMusicTrackNumbers) {
        for (const Track& track : kTracks) {
            if (track.number != number) continue;
            const Track* t = &track;
            pack.add("sound/background" + std::to_string(number) + ".mp3",
                     [t](Bytes& out) { return encodeMp3(renderTrack(*t), kMusicKbps, out); });
        }
    }
}

}  // namespace assets
