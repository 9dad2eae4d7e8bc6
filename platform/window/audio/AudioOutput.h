#pragma once

// The sound card's side of the engine's sound: OpenAL Soft plays what the mixer lists as
// playing. Each playing source gets a voice with its clip's samples, its own volume under
// the global volume, and looping as its clip asks; a restart begins the clip again and a
// stop or a source gone silences it at the next update. The driven vehicle's engine gets
// a voice of its own whose pitch and loudness follow its speed and throttle. A limiter
// on the device keeps the mix from clipping, however many sources sound at once.
//
// What it does not do: decide what plays (the game does, through its sources), keep time
// (a source plays as long as the engine's real time says), or mix anything itself. It is
// created only by the window host: headless runs never open a device. With no device the
// game plays on silently after one warning.
//
// Sources play flat in the listener's head: the camera follows the bus, so the world's
// sounds all come from where the listener is.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/media/ClipCache.h"

namespace bd {

class Engine;
class SoundSource;

struct AudioOutputDesc {
    // The samples of a clip; none plays the clip as silence.
    std::function<std::shared_ptr<const ClipSamples>(const SoundClip&)> clips;
    // Whether clips() would give a clip's samples at once (null: always). A source whose
    // clip is still being made waits, silent, and starts where it has got to by the update
    // that finds the clip ready, so no frame waits for a clip to be made.
    std::function<bool(const SoundClip&)> ready;
    // The loop the driven vehicle's engine plays; empty for no engine sound.
    std::string engineClip;
    // The loop heard while the driven vehicle scrapes along what it met, and the one-shot
    // (of bumpSeconds) of its knock on meeting it; empty for none.
    std::string scrapeClip, bumpClip;
    double bumpSeconds = 0.45;
    // The device to open; empty for the system's default.
    std::string device;
    // The whole mix's gain at full global volume. Clips are made loud on their own; heard
    // together they need room, and the limiter takes the rare moment that still runs past.
    float headroom = 0.7f;
    // Off only to show what the mix would do without it.
    bool limiter = true;
};

class AudioOutput {
  public:
    AudioOutput(Engine& engine, AudioOutputDesc desc);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // Opens the device; false (with one warning in the log) when there is none, after
    // which everything here does nothing.
    bool open();
    bool isOpen() const { return device_ != nullptr; }
    // Closes the device: what it wrote is complete.
    void close();

    // Once a frame, after the engine's frame: starts, restarts, adjusts and stops voices.
    void update();
    // The app in the background is not heard; back in front it goes on where it was.
    void setPaused(bool paused);

    struct Stats {
        int voices = 0;         // sources sounding now, the engine included
        int buffers = 0;        // clips loaded on the device
        float enginePitch = 0;  // of the engine's loop; 0 while no engine is heard
        bool scraping = false;  // the scrape's loop sounds
        int knocks = 0;         // knocks started since the output opened
    };
    Stats stats() const;

  private:
    struct Voice {
        Handle<SoundSource> source;
        unsigned long long plays = 0;
        unsigned int al = 0;    // 0: a source whose clip has no samples, heard as silence
        bool seamless = false;  // its samples are a loop of their own
        bool seen = false;
        bool waiting = false;   // for its clip to be made
    };
    // 0 with waiting set while the clip is not ready yet.
    unsigned int bufferFor(const SoundClip& clip, bool& loops, bool& waiting);
    void start(Voice& voice, SoundSource& source);
    void updateEngine();
    void updateContact();
    bool playOn(unsigned int& voice, const SoundClip& clip, bool loop,
                std::optional<float> gain = {});
    unsigned int takeSource();
    void giveBack(unsigned int al);

    Engine& engine_;
    AudioOutputDesc desc_;
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool paused_ = false;
    std::vector<Voice> voices_;
    std::vector<unsigned int> spare_;
    std::map<std::pair<std::string, double>, std::pair<unsigned int, bool>> buffers_;
    unsigned int engineVoice_ = 0;
    bool engineSounding_ = false;
    float enginePitch_ = 1, engineGain_ = 0;
    unsigned int scrapeVoice_ = 0, knockVoice_ = 0;
    bool scrapeSounding_ = false;
    const void* heardVehicle_ = nullptr;  // whose hits are counted in hitsHeard_
    unsigned hitsHeard_ = 0;
    int knocks_ = 0;
};

}  // namespace bd
