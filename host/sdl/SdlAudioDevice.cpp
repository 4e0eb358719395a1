/*
 * Opens SDL's default audio output and feeds it from one Mixer, which the buffers made by
 * createBuffer are given too. SDL calls callback with the device as its user data, and callback
 * has the mixer fill the stream.
 */
#include "host/sdl/SdlAudioDevice.h"

#include <SDL.h>

namespace host {

namespace {

    double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

} // namespace

SdlAudioDevice::SdlAudioDevice()
    : m_mixer(std::make_shared<Mixer>(seconds))
{
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice);
    SDL_AudioSpec want {};
    want.freq = outputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512; // 11.6 ms a callback
    want.callback = callback;
    want.userdata = device.get();
    SDL_AudioSpec have {};
    // With no changes allowed, SDL converts where the hardware differs, so the callback can rely
    // on the format asked for.
    device->m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->m_id == 0) {
        // Released here because the destructor does nothing while m_id is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(device->m_id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (m_id == 0)
        return;
    SDL_PauseAudioDevice(m_id, 1);
    SDL_CloseAudioDevice(m_id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioBuffer> SdlAudioDevice::createBuffer(
    const WaveFormat& format, uint32_t bytes, bool frequencyControl)
{
    if (!Mixer::accepts(format, bytes))
        return nullptr;
    return std::make_unique<MixerBuffer>(m_mixer, format, bytes, frequencyControl);
}

void SdlAudioDevice::callback(void* device, uint8_t* stream, int bytes)
{
    auto* self = static_cast<SdlAudioDevice*>(device);
    // A stereo frame of 16-bit samples takes 4 bytes, so 2048 bytes are 512 frames.
    self->m_mixer->mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

} // namespace host
