// Writes the sample sounds and music as PCM WAV files, the same bytes on
// every run.
//
//   qz_soundgen <folder>          effects into <folder>/resources/sounds and
//                                 music loops into <folder>/resources/music
//   qz_soundgen --tones <folder>  plain test tones (the encoders' inputs)

#include "tools/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// A small fixed noise generator (xorshift), so output never depends on the
// C library's random numbers.
struct Noise {
    uint32_t state;
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state % 20001) / 10000.0f - 1.0f;
    }
};

struct Sound {
    uint32_t rate;
    uint16_t channels;
    std::vector<float> samples; // interleaved

    Sound(uint32_t r, uint16_t c, double seconds)
        : rate(r)
        , channels(c)
        , samples(size_t(std::lround(seconds * r)) * c, 0.0f)
    {
    }
    size_t frames() const { return samples.size() / channels; }
    // Adds a mono voice to every channel, or to one when `only` is set.
    template <class F> void add(double start, double length, F voice, int only = -1)
    {
        const size_t first = size_t(std::lround(start * rate));
        const size_t count = size_t(std::lround(length * rate));
        for (size_t i = 0; i < count && first + i < frames(); ++i) {
            const float v = float(voice(double(i) / rate, length));
            for (uint16_t c = 0; c < channels; ++c)
                if (only < 0 || only == c)
                    samples[(first + i) * channels + c] += v;
        }
    }
};

double noteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Attack, then exponential decay; ends at zero so that loops stay seamless.
double envelope(double t, double length, double attack, double decay)
{
    const double a = t < attack ? t / attack : 1.0;
    const double tail = std::min(1.0, (length - t) / 0.01);
    return a * std::exp(-t * decay) * std::max(0.0, tail);
}

auto tone(double frequency, double amplitude, double decay = 0.0, double attack = 0.005)
{
    return [=](double t, double length) {
        return amplitude * envelope(t, length, attack, decay) * std::sin(2 * pi * frequency * t);
    };
}

// A tone with odd harmonics, brighter than a sine (brass, bass).
auto reedy(double frequency, double amplitude, double decay = 0.0)
{
    return [=](double t, double length) {
        double v = 0;
        for (int k = 1; k <= 7; k += 2)
            v += std::sin(2 * pi * frequency * k * t) / k;
        return amplitude * envelope(t, length, 0.01, decay) * v;
    };
}

auto sweep(double from, double to, double amplitude, double decay)
{
    return [=](double t, double length) {
        // Phase of a linear frequency sweep.
        const double phase = 2 * pi * (from * t + (to - from) * t * t / (2 * length));
        return amplitude * envelope(t, length, 0.003, decay) * std::sin(phase);
    };
}

auto noiseBurst(uint32_t seed, double amplitude, double decay, double smoothing)
{
    auto noise = std::make_shared<Noise>(Noise { seed });
    auto last = std::make_shared<double>(0.0);
    return [=](double t, double length) {
        *last += (noise->next() - *last) * smoothing;
        return amplitude * envelope(t, length, 0.002, decay) * *last;
    };
}

auto kick(double amplitude)
{
    return [=](double t, double length) {
        const double phase = 2 * pi * (50 * t + 60 * (1 - std::exp(-t * 30)) / 30);
        return amplitude * envelope(t, length, 0.002, 12) * std::sin(phase);
    };
}

bool write(const std::string& path, const Sound& s, uint16_t bits = 16)
{
    if (!wavwriter::writePcm(path, s.channels, s.rate, bits, s.samples)) {
        std::fprintf(stderr, "qz_soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Mended: effects under music at play level
// The game's effects are written at 0.3 of the amplitudes they are made
// with (10.5 dB down); music, ambience and the test tones at theirs. The
// level is the one real play asks for, not the sum of every peak: in every
// driven run of each game stage, its end included, the loudest moment peaks
// 3 dB or more below full scale, which leaves room for a busier player.
constexpr float effectLevel = 0.3f;

bool writeEffect(const std::string& path, Sound s, uint16_t bits = 16)
{
    for (float& v : s.samples)
        v *= effectLevel;
    return write(path, s, bits);
}

// Mended: bites made for three at once
// The small bites are made at 0.6 of the other effects' level: a school
// swallowed in one frame starts the eaten fish's bites and the player's own
// with the school bonus and the combo's call. The same bite started there
// more than once plays once (the bank's "one sound started twice at once
// plays once"), but at the effects' level the bites still leave too little
// room.
Sound bite(double pitch, uint32_t seed)
{
    Sound s(22050, 1, 0.16);
    s.add(0, 0.16, noiseBurst(seed, 0.3, 30, 0.35));
    s.add(0, 0.12, sweep(220 * pitch, 90 * pitch, 0.36, 25));
    return s;
}

Sound bubble(double from, double to, double length)
{
    Sound s(22050, 1, length);
    s.add(0, length, sweep(from, to, 0.55, 8));
    return s;
}

bool writeEffects(const std::string& dir)
{
    bool ok = true;
    ok &= writeEffect(dir + "/bite1.wav", bite(1.0, 11));
    ok &= writeEffect(dir + "/bite2.wav", bite(1.25, 23));
    ok &= writeEffect(dir + "/bite3.wav", bite(0.8, 37));
    ok &= writeEffect(dir + "/bubble1.wav", bubble(300, 1200, 0.18));
    ok &= writeEffect(dir + "/bubble2.wav", bubble(450, 1600, 0.12));
    ok &= writeEffect(dir + "/bubble3.wav", bubble(250, 900, 0.25));

    Sound click(22050, 1, 0.03);
    click.add(0, 0.03, tone(2000, 0.6, 150, 0.0005));
    ok &= writeEffect(dir + "/click.wav", click, 8);
    Sound down(22050, 1, 0.05);
    down.add(0, 0.05, tone(1400, 0.6, 90, 0.0005));
    ok &= writeEffect(dir + "/mouseDown.wav", down);
    Sound over(22050, 1, 0.06);
    over.add(0, 0.06, tone(1200, 0.3, 40, 0.004));
    ok &= writeEffect(dir + "/mouseOver.wav", over);

    // Rising major arpeggio and a held chord, brass-like, in stereo.
    Sound fanfare(44100, 2, 1.6);
    const int notes[] = { 3, 7, 10, 15 };
    for (int i = 0; i < 4; ++i)
        fanfare.add(0.15 * i, 0.3, reedy(noteFrequency(notes[i]), 0.22, 2), i % 2);
    for (int n : notes)
        fanfare.add(0.6, 1.0, reedy(noteFrequency(n), 0.12, 2.5));
    ok &= writeEffect(dir + "/fanfare.wav", fanfare);

    Sound spawn(22050, 1, 0.6);
    for (int i = 0; i < 5; ++i)
        spawn.add(0.1 * i, 0.2, tone(noteFrequency(-12 + 4 * i), 0.35, 10));
    ok &= writeEffect(dir + "/playerSpawn.wav", spawn);

    Sound pearl(22050, 1, 0.8);
    pearl.add(0, 0.8, tone(1760, 0.35, 5));
    pearl.add(0, 0.8, tone(2640, 0.15, 7));
    ok &= writeEffect(dir + "/oysterPearl.wav", pearl);

    // The barracuda's warning: two quick falling blips, twice.
    Sound danger(22050, 1, 0.5);
    for (int i = 0; i < 4; ++i)
        danger.add(0.12 * i, 0.1, sweep(i % 2 == 0 ? 1400 : 1000, 700, 0.4, 12));
    ok &= writeEffect(dir + "/dangerSound.wav", danger);

    // A mine going off: a low thump under a long rumble of noise.
    Sound boom(22050, 1, 1.2);
    boom.add(0, 1.2, noiseBurst(41, 0.7, 3.5, 0.05));
    boom.add(0, 0.5, kick(0.8));
    ok &= writeEffect(dir + "/mineExplode.wav", boom);

    // A bigger fish's gulp: a deep bite with a falling tail.
    Sound gulp(22050, 1, 0.3);
    gulp.add(0, 0.2, noiseBurst(53, 0.45, 18, 0.2));
    gulp.add(0, 0.3, sweep(160, 55, 0.6, 9));
    ok &= writeEffect(dir + "/gulp.wav", gulp);

    Sound suck(22050, 1, 0.5);
    suck.add(0, 0.5, noiseBurst(5, 0.6, 2, 0.08));
    suck.add(0, 0.5, sweep(600, 150, 0.3, 3));
    ok &= writeEffect(dir + "/jdSuckSound.wav", suck);

    // One second of a steady hum: whole periods, so it loops without a seam.
    Sound lure(22050, 1, 1.0);
    lure.add(0, 1.0,
        [](double t, double) { return 0.3 * std::sin(2 * pi * 110 * t) + 0.1 * std::sin(2 * pi * 330 * t); });
    ok &= writeEffect(dir + "/anglerLureLoop.wav", lure);

    // The sea's hush under a stage: soft smoothed noise that swells twice,
    // its ends faded to silence so that the loop repeats without a click.
    Sound sea(22050, 1, 4.0);
    sea.add(0, 4.0, [hush = noiseBurst(71, 0.3, 0, 0.03)](double t, double length) {
        return hush(t, length) * (0.6 + 0.4 * std::sin(2 * pi * t / 2.0));
    });
    ok &= write(dir + "/seaAmbience.wav", sea);

    // The mermaid's crossing: a harp run up a pentatonic scale over a high
    // shimmer.
    Sound mermaid(22050, 1, 1.4);
    const int harp[] = { -12, -10, -7, -5, -3, 0, 2, 5, 7, 9, 12, 14 };
    for (int i = 0; i < 12; ++i)
        mermaid.add(0.06 * i, 1.4 - 0.06 * i, tone(noteFrequency(harp[i]), 0.16, 3.5, 0.002));
    mermaid.add(0.3, 1.1, tone(noteFrequency(26), 0.05, 2, 0.2));
    ok &= writeEffect(dir + "/mermaid.wav", mermaid);

    // Game over: a falling minor phrase on the brass, the last note held.
    Sound lost(22050, 1, 1.9);
    const int fall[] = { 7, 3, 0, -5 };
    for (int i = 0; i < 4; ++i)
        lost.add(0.3 * i, i == 3 ? 1.0 : 0.32, reedy(noteFrequency(fall[i] - 12), 0.22, i == 3 ? 2.0 : 4.0));
    ok &= writeEffect(dir + "/gameOver.wav", lost);

    // Each of the clock's last seconds: two short high beeps.
    Sound warning(22050, 1, 0.25);
    for (int i = 0; i < 2; ++i)
        warning.add(0.12 * i, 0.08, tone(noteFrequency(12), 0.35, 20, 0.002));
    ok &= writeEffect(dir + "/timerWarning.wav", warning);

    // The largest bite, of a fish full grown: a deeper, longer crunch.
    Sound chomp(22050, 1, 0.3);
    chomp.add(0, 0.25, noiseBurst(43, 0.6, 16, 0.25));
    chomp.add(0, 0.3, sweep(150, 50, 0.7, 12));
    ok &= writeEffect(dir + "/bite4.wav", chomp);

    // The player growing a size: a rising sweep ending in a bright chord.
    Sound grow(22050, 1, 0.9);
    grow.add(0, 0.4, sweep(300, 900, 0.3, 2));
    for (int n : { 12, 16, 19 })
        grow.add(0.35, 0.55, tone(noteFrequency(n), 0.15, 5));
    ok &= writeEffect(dir + "/playerGrow.wav", grow);

    // An extra life: a quick major arpeggio over two octaves, the top held.
    Sound life(22050, 1, 1.0);
    const int lifeNotes[] = { 0, 4, 7, 12, 16, 19, 24 };
    for (int i = 0; i < 7; ++i)
        life.add(0.06 * i, i == 6 ? 0.6 : 0.12, tone(noteFrequency(lifeNotes[i]), 0.2, i == 6 ? 4 : 12));
    ok &= writeEffect(dir + "/extraLife.wav", life);

    // The player dying: a falling wail under a burst of bubbles.
    Sound die(22050, 1, 0.9);
    die.add(0, 0.9, sweep(700, 120, 0.35, 2.5));
    for (int i = 0; i < 5; ++i)
        die.add(0.1 + 0.12 * i, 0.1, sweep(400 + 80 * i, 1400, 0.2, 10));
    ok &= writeEffect(dir + "/playerDie.wav", die);

    // The fury: a growl rising into a roar at its start, sinking at its end.
    Sound furyStart(22050, 1, 0.8);
    furyStart.add(0, 0.8, noiseBurst(101, 0.3, 2, 0.3));
    furyStart.add(0, 0.8, sweep(70, 280, 0.4, 1));
    furyStart.add(0, 0.8, sweep(140, 560, 0.15, 1.5));
    ok &= writeEffect(dir + "/furyStart.wav", furyStart);
    Sound furyEnd(22050, 1, 0.6);
    furyEnd.add(0, 0.6, sweep(500, 100, 0.35, 4));
    ok &= writeEffect(dir + "/furyEnd.wav", furyEnd);

    // A stun: a wobbling high tone, the bubble's burst a crackle above it.
    Sound stun(22050, 1, 0.7);
    stun.add(0, 0.7, [](double t, double length) {
        const double wobble = 900 + 250 * std::sin(2 * pi * 9 * t);
        return 0.3 * envelope(t, length, 0.005, 4) * std::sin(2 * pi * wobble * t);
    });
    ok &= writeEffect(dir + "/stunned.wav", stun);
    Sound stunBurst(22050, 1, 0.5);
    stunBurst.add(0, 0.5, noiseBurst(103, 0.4, 10, 0.9));
    stunBurst.add(0, 0.5, sweep(2000, 600, 0.25, 6));
    ok &= writeEffect(dir + "/stunBubble.wav", stunBurst);

    // Speed up and down: a quick sweep up, a slower sweep down.
    ok &= writeEffect(dir + "/speedUp.wav", bubble(400, 1800, 0.3));
    ok &= writeEffect(dir + "/speedDown.wav", bubble(900, 200, 0.4));

    // The combo's chime at each new level: a bell of two partials.
    Sound chime(22050, 1, 0.8);
    chime.add(0, 0.8, tone(noteFrequency(19), 0.3, 5, 0.001));
    chime.add(0, 0.8, tone(noteFrequency(19) * 2.76, 0.1, 9, 0.001));
    ok &= writeEffect(dir + "/zorvinChime.wav", chime);

    // The combo's call: a buzzy voice gliding down and up, twice for the
    // double.
    auto call = [](double t, double length) {
        const double f = 180 + 60 * std::cos(2 * pi * t / length);
        double v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(2 * pi * f * k * t) * (k == 3 || k == 4 ? 1.0 : 0.4) / k;
        return 0.3 * envelope(t, length, 0.02, 1) * v;
    };
    Sound vox(22050, 1, 0.6);
    vox.add(0, 0.6, call);
    ok &= writeEffect(dir + "/zorvinVox.wav", vox);
    Sound doubleVox(22050, 1, 1.2);
    doubleVox.add(0, 0.55, call);
    doubleVox.add(0.6, 0.6, call);
    ok &= writeEffect(dir + "/doubleZorvinVox.wav", doubleVox);

    // A bubble jet blowing, looped while it is on: a soft rush under a
    // stream of rising bubbles, each over before the loop ends.
    Sound jet(22050, 1, 1.0);
    jet.add(0, 1.0, [rush = noiseBurst(83, 0.12, 0, 0.1)](double t, double length) {
        return rush(t, length) * std::min(1.0, std::min(t, length - t) / 0.05);
    });
    Noise when { 97 };
    for (int i = 0; i < 12; ++i) {
        const double start = 0.075 * i + 0.02 * when.next();
        const double from = 350 + 150 * when.next();
        jet.add(std::max(0.0, start), 0.07, sweep(from, from * 3, 0.25, 10));
    }
    ok &= writeEffect(dir + "/jetBubbles.wav", jet);

    // The hush of a strong current: lower and slower than the sea's, its
    // ends faded so that it loops without a click.
    Sound current(22050, 1, 4.0);
    current.add(0, 4.0, [hush = noiseBurst(89, 0.9, 0, 0.015)](double t, double length) {
        const double ends = std::min(1.0, std::min(t, length - t) / 0.1);
        return hush(t, length) * ends * (0.7 + 0.3 * std::sin(2 * pi * t / 4.0));
    });
    ok &= write(dir + "/currentAmbience.wav", current);

    // Sunny shallows: a light, quick hiss of small waves lapping over the
    // sand, its ends faded so that it loops without a click.
    Sound shallows(22050, 1, 4.0);
    shallows.add(0, 4.0, [hush = noiseBurst(61, 0.35, 0, 0.08)](double t, double length) {
        const double ends = std::min(1.0, std::min(t, length - t) / 0.1);
        const double lap = 0.5 + 0.5 * std::sin(2 * pi * t / 1.0);
        return hush(t, length) * ends * (0.3 + 0.7 * lap * lap);
    });
    ok &= write(dir + "/shallowsAmbience.wav", shallows);

    // A deep trench: a low rumble of heavily smoothed noise under a slow
    // drone, both faded at the ends.
    Sound trench(22050, 1, 4.0);
    trench.add(0, 4.0, [rumble = noiseBurst(67, 1.2, 0, 0.006)](double t, double length) {
        const double ends = std::min(1.0, std::min(t, length - t) / 0.1);
        return ends
            * (rumble(t, length) + 0.08 * std::sin(2 * pi * 55 * t) * (0.6 + 0.4 * std::sin(pi * t / 2)));
    });
    ok &= write(dir + "/trenchAmbience.wav", trench);

    // Two lengths on either side of the two-second mark.
    Sound twoSeconds(44100, 1, 2.0);
    twoSeconds.add(0, 2.0, tone(330, 0.3, 0.5));
    ok &= write(dir + "/twoSeconds.wav", twoSeconds);
    Sound twoSecondsPlus(44100, 1, 2.01);
    twoSecondsPlus.add(0, 2.01, tone(330, 0.3, 0.5));
    ok &= write(dir + "/twoSecondsPlus.wav", twoSecondsPlus);

    // A plain 440 Hz tone at full device format, for measuring the output.
    Sound a440(44100, 2, 1.0);
    a440.add(0, 1.0, [](double t, double) { return 0.5 * std::sin(2 * pi * 440 * t); });
    ok &= write(dir + "/tone440.wav", a440);
    return ok;
}

// Music at 120 beats a minute: a bar lasts two seconds.
constexpr double beat = 0.5;

bool writeMusic(const std::string& dir)
{
    bool ok = true;
    const double loop = 8 * beat;

    Sound drums(22050, 1, loop);
    for (int b = 0; b < 8; ++b) {
        drums.add(b * beat, 0.3, kick(0.6));
        drums.add(b * beat + beat / 2, 0.08, noiseBurst(100 + b, 0.25, 60, 0.9));
    }
    ok &= write(dir + "/stageDrums.wav", drums);

    Sound bass(22050, 1, loop);
    const int bassLine[] = { -24, -24, -17, -19, -21, -21, -14, -16 };
    for (int b = 0; b < 8; ++b)
        bass.add(b * beat, beat, reedy(noteFrequency(bassLine[b]), 0.3, 3));
    ok &= write(dir + "/stageBass.wav", bass);

    Sound melody(22050, 1, loop);
    const int tune[] = { 0, 3, 7, 5, 3, 2, 0, -2, 0, 3, 5, 7, 10, 7, 5, 3 };
    for (int i = 0; i < 16; ++i)
        melody.add(i * beat / 2, beat / 2, tone(noteFrequency(tune[i]), 0.3, 4));
    ok &= write(dir + "/stageMelody.wav", melody);

    // A bridge of two bars and a final chord of 3 s (a clip the player
    // plays once, not as a loop). Music clips are streamed, so each lasts
    // longer than the two seconds a sound held whole may.
    Sound bridge(22050, 1, 4.0);
    const int rise[] = { -12, -9, -5, -2, 0, 3, 7, 12 };
    for (int i = 0; i < 8; ++i)
        bridge.add(i * beat, beat, reedy(noteFrequency(rise[i]), 0.25, 2));
    ok &= write(dir + "/stageBridge.wav", bridge);
    // Mended: last chord under the margin
    // The final chord plays at its handle's full volume, whatever its
    // layer's, over the outro fanfare: it is made at half the level of the
    // other music, so that a stage's end stays 3 dB below full scale.
    Sound final(22050, 1, 3.0);
    for (int n : { 0, 4, 7, 12 })
        final.add(0, 3.0, tone(noteFrequency(n), 0.09, 1.2));
    ok &= write(dir + "/stageFinal.wav", final);

    // The timed stage's pulse: a clock ticking on every half beat, louder on
    // the beat, over a low heartbeat.
    Sound pulse(22050, 1, loop);
    for (int i = 0; i < 16; ++i)
        pulse.add(i * beat / 2, 0.03, tone(i % 2 == 0 ? 2400 : 1800, i % 2 == 0 ? 0.3 : 0.15, 120, 0.001));
    for (int b = 0; b < 8; b += 2) {
        pulse.add(b * beat, 0.25, tone(noteFrequency(-33), 0.45, 14));
        pulse.add(b * beat + 0.2, 0.25, tone(noteFrequency(-33), 0.3, 14));
    }
    ok &= write(dir + "/timedPulse.wav", pulse);

    // The first stage's bells: a bright major tune in quick high notes.
    Sound bells(22050, 1, loop);
    const int chime[] = { 12, 16, 19, 24, 19, 16, 14, 17, 21, 17, 14, 12, 16, 19, 16, 12 };
    for (int i = 0; i < 16; ++i)
        bells.add(i * beat / 2, beat / 2, tone(noteFrequency(chime[i]), 0.33, 6, 0.002));
    ok &= write(dir + "/nurseryBells.wav", bells);

    // The survival stage's drone: a low minor fifth swelling over each bar,
    // a muffled knock on every beat.
    Sound drone(22050, 1, loop);
    for (int bar = 0; bar < 4; ++bar)
        for (int n : { -36, -29 })
            drone.add(bar * 4 * beat, 4 * beat, reedy(noteFrequency(n + (bar == 2 ? 1 : 0)), 0.153, 0.8));
    for (int b = 0; b < 8; ++b)
        drone.add(b * beat, 0.2, kick(b % 4 == 0 ? 0.425 : 0.255));
    ok &= write(dir + "/trenchDrone.wav", drone);

    Sound menu(22050, 2, 2 * loop);
    const int menuTune[] = { 0, 4, 7, 4, 5, 9, 12, 9, 7, 5, 4, 2, 0, 2, 4, 7 };
    for (int i = 0; i < 16; ++i) {
        menu.add(i * beat, beat, tone(noteFrequency(menuTune[i]), 0.25, 3), 0);
        menu.add(i * beat, beat, tone(noteFrequency(menuTune[i] - 12), 0.25, 3), 1);
    }
    ok &= write(dir + "/menuMusic.wav", menu);
    return ok;
}

// Steady tones the tests decode after an independent encoder has compressed
// them: mono 440 Hz at 22050 Hz for 3 s (longer than the converting
// reader's two-second buffer), stereo with 440 Hz left and 660 Hz right at
// 44100 Hz, and the 0.1 s seeds.
bool writeTones(const std::string& dir)
{
    bool ok = true;
    Sound mono(22050, 1, 3.0);
    mono.add(0, 3.0, [](double t, double) { return 0.5 * std::sin(2 * pi * 440 * t); });
    ok &= write(dir + "/toneMono.wav", mono);
    Sound stereo(44100, 2, 1.0);
    stereo.add(
        0, 1.0, [](double t, double) { return 0.5 * std::sin(2 * pi * 440 * t); }, 0);
    stereo.add(
        0, 1.0, [](double t, double) { return 0.4 * std::sin(2 * pi * 660 * t); }, 1);
    ok &= write(dir + "/toneStereo.wav", stereo);
    Sound seed(22050, 1, 0.1);
    seed.add(0, 0.1, tone(880, 0.5, 5));
    ok &= write(dir + "/seedPcm.wav", seed);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (argc == 3 && std::strcmp(argv[1], "--tones") == 0) {
        fs::create_directories(argv[2], error);
        return writeTones(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: qz_soundgen <folder> | qz_soundgen --tones <folder>\n");
        return 2;
    }
    const std::string sounds = std::string(argv[1]) + "/resources/sounds";
    const std::string music = std::string(argv[1]) + "/resources/music";
    fs::create_directories(sounds, error);
    fs::create_directories(music, error);
    return writeEffects(sounds) && writeMusic(music) ? 0 : 1;
}
