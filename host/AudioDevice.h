// The audio output: a device that keeps mixing the sound buffers made on it
// into 44100 Hz, 16-bit stereo, and the buffers themselves, each a ring of
// PCM samples with its own volume, pan and rate.
#pragma once

#include "host/WaveFormat.h"

#include <cstdint>
#include <memory>

namespace host {

// One buffer of 8-bit unsigned or 16-bit signed PCM samples. Positions and
// sizes are in bytes. Volume and pan are in hundredths of a decibel.
class AudioBuffer {
public:
    static constexpr double minVolume = -10000; // silence
    static constexpr double maxVolume = 0;
    static constexpr double maxPan = 10000;
    static constexpr double minFrequency = 100;
    static constexpr double maxFrequency = 100000;

    virtual ~AudioBuffer() = default;

    // Gives the region [offset, offset + bytes) of the ring: the part up to
    // the buffer's end in first, the wrapped rest (if any) in second. The
    // caller writes them without holding any lock, then calls unlock. False,
    // with nothing given, for an offset or size that does not fit.
    struct Regions {
        uint8_t* first = nullptr;
        uint32_t firstBytes = 0;
        uint8_t* second = nullptr;
        uint32_t secondBytes = 0;
    };
    virtual bool lock(uint32_t offset, uint32_t bytes, Regions& regions) = 0;
    virtual void unlock(const Regions& regions) = 0;

    // Plays from the current position, once (a buffer that reaches its end
    // stops and goes back to position 0) or looping.
    virtual void play(bool looping) = 0;
    // Stops where it is; the position stays.
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    // The play cursor: never ahead of what the mixer has consumed.
    virtual uint32_t getPosition() = 0;
    virtual void setPosition(uint32_t offset) = 0;

    // Gain 10^(volume / 2000), from minVolume to maxVolume; a non-finite
    // volume is silence. False, and no change, outside the range.
    virtual bool setVolume(double volume) = 0;
    // A positive pan lowers the left channel by pan / 100 dB, a negative one
    // the right channel; a non-finite pan is 0. False outside +-maxPan.
    virtual bool setPan(double pan) = 0;
    // The rate the samples play at, in Hz. False, and no change, for a buffer
    // without frequency control, a non-finite value or one out of range.
    virtual bool setFrequency(double hz) = 0;

    virtual uint32_t size() const = 0;
    virtual const WaveFormat& format() const = 0;
};

class AudioDevice {
public:
    static constexpr int outputRate = 44100;

    virtual ~AudioDevice() = default;

    // A silent, stopped buffer at position 0; none for a format other than
    // PCM with 8 or 16 bits, 1 or 2 channels and 100 to 100000 Hz, or a size
    // below one sample frame.
    virtual std::unique_ptr<AudioBuffer> createBuffer(
        const WaveFormat& format, uint32_t bytes, bool frequencyControl)
        = 0;
};

} // namespace host
