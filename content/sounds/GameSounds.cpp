/*
 * Passes a clip name to whichever source can make it: music is asked first, then the voice lines,
 * then the effects. GameSounds keeps no state of its own, so gameSounds() hands out one shared
 * instance, and gameSoundCache() joins that instance to a folder and a warning callback.
 */
#include "content/sounds/GameSounds.h"

#include <algorithm>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/Voices.h"
#include "platform/core/Log.h"

namespace bd {

namespace {

class GameSounds : public ClipMaker {
  public:
    // Raise on any change to what is made, so that kept files are made again.
    std::string version() const override { return "2"; }
    bool knows(const std::string& name) const override {
        return isMusic(name) || voiceLineOf(name) || isEffect(name);
    }
    bool loops(const std::string& name) const override {
        return isMusic(name) || effectLoops(name);
    }
    std::optional<Pcm> make(const SoundClip& clip, std::string* why) const override {
        if (auto music = makeMusic(clip.name)) return music;
        // A voice clip ends the search here: if the speech fails, the empty result is returned and
        // the effects are not tried.
        if (auto line = voiceLineOf(clip.name)) {
            auto spoken = speakWithin(line->text, line->voice, clip.length, why);
            if (spoken) normalize(*spoken, 0.9f);
            return spoken;
        }
        if (auto effect = makeEffect(clip.name, clip.length)) return effect;
        if (why) *why = "no sound is made for it";
        return std::nullopt;
    }
};

}  // namespace

std::shared_ptr<const ClipMaker> gameSounds() {
    static const auto maker = std::make_shared<const GameSounds>();
    return maker;
}

std::shared_ptr<ClipCache> gameSoundCache(const std::filesystem::path& dataFolder, Log& log) {
    // The callback holds a reference to log, so the log must outlive the cache.
    return std::make_shared<ClipCache>(gameSounds(), dataFolder / "cache" / "sounds",
                                       [&log](const std::string& text) { log.warning(text); });
}

}  // namespace bd
