// Compresses a 16-bit PCM WAV file into an MPEG Layer III WAV file with
// libmp3lame, an encoder independent of our decoders, so that the tests can
// check what we read against what it wrote.
//
//   qz_wavmp3 <input.wav> <output.wav> <kilobits per second>

#include "engine/audio/WaveFileReader.h"
#include "tools/WavWriter.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: qz_wavmp3 <input.wav> <output.wav> <kbps>\n");
        return 2;
    }
    WaveFileReader in;
    if (!in.open(argv[1]) || !in.isPCM() || in.getBitsPerSample() != 16) {
        std::fprintf(stderr, "qz_wavmp3: %s is no 16-bit PCM WAV file\n", argv[1]);
        return 1;
    }
    const int channels = in.getChannels();
    const int rate = in.getSampleRate();
    const int kbps = std::atoi(argv[3]);
    std::vector<short> pcm(static_cast<size_t>(in.getDataSize()) / 2);
    in.read(pcm.data(), static_cast<int>(pcm.size() * 2));
    const int frames = static_cast<int>(pcm.size()) / channels;

    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_brate(lame, kbps);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_quality(lame, 2);
    if (lame_init_params(lame) < 0) {
        std::fprintf(
            stderr, "qz_wavmp3: the encoder refuses %d Hz, %d channels, %d kbps\n", rate, channels, kbps);
        return 1;
    }
    std::vector<unsigned char> mp3(static_cast<size_t>(frames) * 5 / 4 + 7200 * 2);
    int size = channels == 2
        ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, mp3.data(), int(mp3.size()))
        : lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, mp3.data(), int(mp3.size()));
    if (size < 0)
        return 1;
    const int tail = lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
    if (tail < 0)
        return 1;
    mp3.resize(static_cast<size_t>(size + tail));
    lame_close(lame);

    // The format record of MPEG Layer III in WAV: id 1 (MPEG), no padding
    // flags, the size of one frame, one frame a block and the usual decoder
    // delay of 1393 samples.
    const bool mpeg1 = rate >= 32000;
    const uint32_t blockSize = uint32_t((mpeg1 ? 144 : 72) * kbps * 1000 / rate);
    std::vector<uint8_t> extra;
    wavwriter::put16(extra, 1);
    wavwriter::put32(extra, 0);
    wavwriter::put16(extra, blockSize);
    wavwriter::put16(extra, 1);
    wavwriter::put16(extra, 1393);
    const auto fmt = wavwriter::formatChunk(
        0x55, uint16_t(channels), uint32_t(rate), uint32_t(kbps * 1000 / 8), 1, 0, &extra);
    const uint32_t fact = uint32_t(frames);
    return wavwriter::writeFile(argv[2], fmt, std::vector<uint8_t>(mp3.begin(), mp3.end()), &fact) ? 0 : 1;
}
