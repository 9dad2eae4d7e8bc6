#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/media/Pcm.h"
#include "platform/media/SoundClip.h"

namespace bd {

// The samples an output plays for a clip. A seamless loop is played round and round for
// as long as its source plays, whatever the clip's length says (music composed as a few
// bars); any other clip is made exactly as long as the clip.
struct ClipSamples {
    Pcm pcm;
    bool loops = false;
};

// Makes the samples of the clips it knows, in code.
class ClipMaker {
  public:
    virtual ~ClipMaker() = default;
    // Changes whenever any made sound changes, so that files of an older maker are remade.
    virtual std::string version() const = 0;
    virtual bool knows(const std::string& name) const = 0;
    virtual bool loops(const std::string& name) const = 0;
    // Nothing, with the reason, when it cannot make the clip (no synthesiser).
    virtual std::optional<Pcm> make(const SoundClip& clip, std::string* why) const = 0;
};

// The clips of a maker, made once and kept as 16-bit PCM WAV files in a folder (one file a
// clip, named after it, in a folder of the maker's version), so that later starts read
// them and a person can play them. A file that cannot be read, or whose length no longer
// fits its clip, is made again. What cannot be made plays as silence: each reason is
// warned about once.
class ClipCache {
  public:
    using Warn = std::function<void(const std::string&)>;
    // An empty folder keeps the made clips in memory only.
    ClipCache(std::shared_ptr<const ClipMaker> maker, std::filesystem::path folder, Warn warn);

    // The samples of this clip, or none for a clip the maker does not know or cannot make.
    std::shared_ptr<const ClipSamples> get(const SoundClip& clip);
    std::filesystem::path fileOf(const std::string& name) const;

  private:
    std::shared_ptr<const ClipSamples> load(const SoundClip& clip);
    void warnOnce(const std::string& text);

    std::shared_ptr<const ClipMaker> maker_;
    std::filesystem::path folder_;
    Warn warn_;
    std::map<std::pair<std::string, double>, std::shared_ptr<const ClipSamples>> made_;
    std::set<std::string> warned_;
};

}  // namespace bd
