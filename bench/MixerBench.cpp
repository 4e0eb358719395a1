// The cost of mixing one second of output with 8, 32 and 64 voices, against
// SDL_MixAudioFormat adding the same voices already at the output format.
// Prints "mixer <n>: ours <x> us/s, SDL <y> us/s, ratio <x/y>".
#include "Sprites.h"

#include "host/Mixer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int rate = host::AudioDevice::outputRate;
constexpr int chunk = 512; // frames a device callback mixes

// Voice i: mono or stereo, a third of them at 22050 Hz played a little
// faster, with volumes down to -20 dB and pans across the field.
struct Voice {
    host::WaveFormat format;
    double volume;
    double pan;
    double frequency; // 0: the format's own
};

Voice voice(int i)
{
    Voice v;
    bool resampled = i % 3 == 2;
    v.format = host::WaveFormat::makePcm(uint16_t(1 + i % 2), resampled ? 22050 : rate, 16);
    v.volume = -double(i * 137 % 2000);
    v.pan = double(i * 731 % 4000) - 2000;
    v.frequency = resampled ? 22050 * 1.1 : 0;
    return v;
}

// One second of a tone, in the voice's format or at the output format.
std::vector<int16_t> tone(int i, int channels, int hz)
{
    std::vector<int16_t> s(size_t(hz) * channels);
    for (size_t f = 0; f < s.size() / channels; ++f)
        for (int c = 0; c < channels; ++c)
            s[f * channels + c]
                = int16_t(8000 * std::sin(2 * M_PI * (200 + 37 * i + 50 * c) * double(f) / hz));
    return s;
}

void ours(benchmark::State& state)
{
    const int voices = int(state.range(0));
    auto mixer = std::make_shared<host::Mixer>();
    std::vector<std::unique_ptr<host::MixerBuffer>> buffers;
    for (int i = 0; i < voices; ++i) {
        Voice v = voice(i);
        std::vector<int16_t> data = tone(i, v.format.channels, int(v.format.samplesPerSec));
        auto b = std::make_unique<host::MixerBuffer>(
            mixer, v.format, uint32_t(data.size() * 2), v.frequency > 0);
        host::AudioBuffer::Regions r;
        b->lock(0, b->size(), r);
        std::memcpy(r.first, data.data(), r.firstBytes);
        b->unlock(r);
        b->setVolume(v.volume);
        b->setPan(v.pan);
        if (v.frequency > 0)
            b->setFrequency(v.frequency);
        b->play(true);
        buffers.push_back(std::move(b));
    }
    std::vector<int16_t> out(chunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < rate; done += chunk) {
            mixer->mix(out.data(), std::min(chunk, rate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void sdl(benchmark::State& state)
{
    const int voices = int(state.range(0));
    std::vector<std::vector<int16_t>> sources;
    std::vector<int> volumes;
    for (int i = 0; i < voices; ++i) {
        sources.push_back(tone(i, 2, rate));
        volumes.push_back(int(std::lround(std::pow(10.0, voice(i).volume / 2000) * SDL_MIX_MAXVOLUME)));
    }
    std::vector<int16_t> out(chunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < rate; done += chunk) {
            const int frames = std::min(chunk, rate - done);
            std::memset(out.data(), 0, out.size() * 2);
            for (int i = 0; i < voices; ++i)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                    reinterpret_cast<const Uint8*>(sources[i].data() + done * 2), AUDIO_S16SYS,
                    Uint32(frames * 4), volumes[i]);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

BENCHMARK(ours)->Arg(8)->Arg(32)->Arg(64)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(sdl)->Arg(8)->Arg(32)->Arg(64)->Repetitions(5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianCollector medians("");
    benchmark::RunSpecifiedBenchmarks(&medians);
    for (int n : { 8, 32, 64 }) {
        const double ours = medians.value("ours/" + std::to_string(n));
        const double sdl = medians.value("sdl/" + std::to_string(n));
        if (ours == 0.0 || sdl == 0.0)
            continue;
        std::printf("mixer %d: ours %.0f us/s, SDL %.0f us/s, ratio %.2f\n", n, ours, sdl, ours / sdl);
    }
    benchmark::Shutdown();
    return 0;
}
