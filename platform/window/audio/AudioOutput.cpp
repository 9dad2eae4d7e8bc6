#include "platform/window/audio/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundSource.h"

namespace bd {

namespace {
ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

AudioOutput::AudioOutput(Engine& engine, AudioOutputDesc desc)
    : engine_(engine), desc_(std::move(desc)) {}

AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open() {
    if (device_) return true;
    ALCdevice* device = alcOpenDevice(desc_.device.empty() ? nullptr : desc_.device.c_str());
    if (!device) {
        engine_.log().warning("No sound device: the game plays on without sound");
        return false;
    }
    std::vector<ALCint> attributes;
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes = {ALC_OUTPUT_LIMITER_SOFT, desc_.limiter ? ALC_TRUE : ALC_FALSE};
    }
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        engine_.log().warning("The sound device would not start: the game plays on without sound");
        return false;
    }
    device_ = device;
    context_ = context;
    alDistanceModel(AL_NONE);
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    for (Voice& v : voices_) {
        if (v.al) giveBack(v.al);
    }
    voices_.clear();
    for (unsigned int* own : {&engineVoice_, &scrapeVoice_, &knockVoice_}) {
        if (*own) giveBack(*own);
        *own = 0;
    }
    engineSounding_ = scrapeSounding_ = false;
    if (!spare_.empty()) alDeleteSources(static_cast<ALsizei>(spare_.size()), spare_.data());
    spare_.clear();
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.first);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
    device_ = nullptr;
    context_ = nullptr;
}

unsigned int AudioOutput::takeSource() {
    if (!spare_.empty()) {
        const ALuint al = spare_.back();
        spare_.pop_back();
        return al;
    }
    ALuint al = 0;
    alGetError();
    alGenSources(1, &al);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this one is not heard
    alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(al, AL_POSITION, 0, 0, 0);
    return al;
}

void AudioOutput::giveBack(unsigned int al) {
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, 0);
    alSourcef(al, AL_PITCH, 1);
    spare_.push_back(al);
}

unsigned int AudioOutput::bufferFor(const SoundClip& clip, bool& loops, bool& waiting) {
    const auto key = std::make_pair(clip.name, clip.length);
    waiting = false;
    if (auto found = buffers_.find(key); found != buffers_.end()) {
        loops = found->second.second;
        return found->second.first;
    }
    ALuint buffer = 0;
    loops = false;
    if (desc_.ready && !desc_.ready(clip)) {
        waiting = true;
        return 0;
    }
    const auto samples = desc_.clips ? desc_.clips(clip) : nullptr;
    if (samples && !samples->pcm.samples.empty()) {
        std::vector<std::int16_t> pcm16(samples->pcm.samples.size());
        for (std::size_t i = 0; i < pcm16.size(); ++i) {
            const float s = std::clamp(samples->pcm.samples[i], -1.0f, 1.0f);
            pcm16[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm16.data(),
                     static_cast<ALsizei>(pcm16.size() * sizeof(std::int16_t)),
                     samples->pcm.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        loops = samples->loops;
    }
    buffers_.emplace(key, std::make_pair(buffer, loops));
    return buffer;
}

void AudioOutput::start(Voice& voice, SoundSource& source) {
    voice.plays = source.plays();
    bool loops = false;
    const ALuint buffer = bufferFor(source.clip, loops, voice.waiting);
    if (!buffer) {
        if (voice.al) giveBack(voice.al);
        voice.al = 0;
        return;
    }
    if (!voice.al) voice.al = takeSource();
    if (!voice.al) return;
    alSourceStop(voice.al);
    alSourcei(voice.al, AL_BUFFER, static_cast<ALint>(buffer));
    voice.seamless = loops;
    alSourcei(voice.al, AL_LOOPING, loops || source.loop ? AL_TRUE : AL_FALSE);
    // The game's clock says how far into the clip the source is; a loop made shorter than
    // its clip is that far into its own round.
    ALint bytes = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    ALint rate = 1;
    alGetBufferi(buffer, AL_FREQUENCY, &rate);
    const double bufferSeconds = static_cast<double>(bytes) / 2 / std::max(rate, 1);
    double offset = source.time();
    if (bufferSeconds > 0) offset = std::fmod(offset, bufferSeconds);
    alSourcef(voice.al, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(voice.al);
}

void AudioOutput::update() {
    if (!device_) return;
    auto& mixer = engine_.service<AudioMixer>();
    alListenerf(AL_GAIN, mixer.volume() * std::max(desc_.headroom, 0.0f));

    for (Voice& v : voices_) v.seen = false;
    for (const Handle<SoundSource>& handle : mixer.playing()) {
        SoundSource* source = handle.get();
        if (!source) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source.get() == source; });
        if (it == voices_.end()) {
            voices_.push_back(Voice{handle, 0, 0, false});
            it = voices_.end() - 1;
            start(*it, *source);
        } else if (it->plays != source->plays() || it->waiting) {
            start(*it, *source);
        }
        it->seen = true;
        if (it->al) {
            alSourcef(it->al, AL_GAIN, std::clamp(source->volume, 0.0f, 1.0f));
            // The game may set or clear a source's loop while it plays.
            alSourcei(it->al, AL_LOOPING, it->seamless || source->loop ? AL_TRUE : AL_FALSE);
        }
    }
    // What the mixer no longer lists has stopped, ended or gone with its object.
    std::erase_if(voices_, [this](const Voice& v) {
        if (v.seen) return false;
        if (v.al) giveBack(v.al);
        return true;
    });
    updateEngine();
    updateContact();
}

// The driven bus against a kerb or a wall: a knock for each new hit, as loud as it was
// hard, and the scrape's loop while it slides along, louder the faster.
void AudioOutput::updateContact() {
    VehicleController* vehicle = engine_.service<VehicleKit>().activePlayerVehicle();
    const bool moving = engine_.clock().timeScale() > 0;
    const bool scraping = vehicle && moving && !desc_.scrapeClip.empty() && vehicle->scraping();
    if (!scraping && scrapeSounding_) {
        alSourceStop(scrapeVoice_);
        scrapeSounding_ = false;
    }
    if (scraping) {
        if (!scrapeSounding_) scrapeSounding_ = playOn(scrapeVoice_, {desc_.scrapeClip, 0}, true);
        if (scrapeSounding_) {
            const float speed = std::fabs(vehicle->currentSpeed());  // km/h
            alSourcef(scrapeVoice_, AL_GAIN, std::clamp(0.25f + speed / 50, 0.25f, 0.8f));
            alSourcef(scrapeVoice_, AL_PITCH, std::clamp(0.8f + speed / 80, 0.8f, 1.3f));
        }
    }
    if (vehicle != heardVehicle_) {
        // Another bus taken, or none: its earlier hits are not heard now.
        heardVehicle_ = vehicle;
        hitsHeard_ = vehicle ? vehicle->hits() : 0;
        return;
    }
    if (!vehicle || vehicle->hits() == hitsHeard_) return;
    hitsHeard_ = vehicle->hits();
    // 8 m/s (about 30 km/h) into a wall is as loud as the knock gets.
    const float gain = std::clamp(vehicle->lastHitSpeed() / 8, 0.25f, 1.0f);
    if (!desc_.bumpClip.empty() && playOn(knockVoice_, {desc_.bumpClip, desc_.bumpSeconds}, false, gain))
        ++knocks_;
}

// Plays the clip from its start on the output's own voice (taken on first use), looping or
// once, at this gain when one is given; false while there is no source to spare or the
// clip has no samples yet.
bool AudioOutput::playOn(unsigned int& voice, const SoundClip& clip, bool loop,
                         std::optional<float> gain) {
    if (!voice) voice = takeSource();
    if (!voice) return false;
    bool loops = false, waiting = false;
    const ALuint buffer = bufferFor(clip, loops, waiting);
    if (!buffer) return false;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (gain) alSourcef(voice, AL_GAIN, *gain);
    alSourcePlay(voice);
    return true;
}

void AudioOutput::updateEngine() {
    if (desc_.engineClip.empty()) return;
    VehicleController* vehicle = engine_.service<VehicleKit>().activePlayerVehicle();
    const bool running = vehicle && vehicle->engineRunning();
    if (!running) {
        if (engineSounding_) alSourceStop(engineVoice_);
        engineSounding_ = false;
        return;
    }
    if (!engineSounding_) {
        if (!playOn(engineVoice_, {desc_.engineClip, 0}, true)) return;
        engineSounding_ = true;
        enginePitch_ = 0.8f;
        engineGain_ = 0.3f;
    }
    // Revs rise with the road speed and jump a little on the throttle; the engine is
    // louder under load. Eased, so a gear of speed does not step the pitch.
    // A game standing still (time scale 0) holds the bus where it is: the engine idles.
    const bool still = engine_.clock().timeScale() <= 0;
    const float speed =
        still
            ? 0.0f
            : std::clamp(std::fabs(vehicle->currentSpeed()) / std::max(vehicle->maxSpeedKmh, 1.0f),
                         0.0f, 1.0f);
    const float throttle = still ? 0.0f : std::clamp(vehicle->throttleInput, 0.0f, 1.0f);
    const float pitch = 0.8f + 1.4f * speed + 0.2f * throttle;
    const float gain = 0.3f + 0.25f * throttle + 0.15f * speed;
    enginePitch_ += (pitch - enginePitch_) * 0.15f;
    engineGain_ += (gain - engineGain_) * 0.15f;
    alSourcef(engineVoice_, AL_PITCH, enginePitch_);
    alSourcef(engineVoice_, AL_GAIN, engineGain_);
}

void AudioOutput::setPaused(bool paused) {
    if (!device_ || paused == paused_) return;
    paused_ = paused;
    ALCdevice* device = asDevice(device_);
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
    // Extension functions come by address; a pointer to function is what the loader gives.
    void* address =
        alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT");
    if (!address) return;
    auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(address);
    call(device);
}

AudioOutput::Stats AudioOutput::stats() const {
    Stats s;
    for (const Voice& v : voices_) s.voices += v.al ? 1 : 0;
    if (engineSounding_) {
        ++s.voices;
        s.enginePitch = enginePitch_;
    }
    for (const auto& [key, buffer] : buffers_) s.buffers += buffer.first ? 1 : 0;
    s.scraping = scrapeSounding_;
    s.knocks = knocks_;
    return s;
}

}  // namespace bd
