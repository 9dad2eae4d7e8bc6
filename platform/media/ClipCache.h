#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
// warned about once, on the thread that asks for clips.
//
// A clip can be asked for without waiting (ready()): it is then made or read on a thread
// of the cache's own while the game goes on, one clip after another in the order asked.
// Making a clip takes up to a fifth of a second (the menu music), far longer than a frame.
class ClipCache {
  public:
    using Warn = std::function<void(const std::string&)>;
    // An empty folder keeps the made clips in memory only.
    ClipCache(std::shared_ptr<const ClipMaker> maker, std::filesystem::path folder, Warn warn);
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;
    // Finishes the clip being made in the background; those still waiting are dropped.
    ~ClipCache();

    // The samples of this clip, or none for a clip the maker does not know or cannot make;
    // made on this thread if need be (or waited for, when the background is making it).
    std::shared_ptr<const ClipSamples> get(const SoundClip& clip);
    // Whether get() would return at once; if not, the clip is made in the background.
    bool ready(const SoundClip& clip);
    std::filesystem::path fileOf(const std::string& name) const;

  private:
    using Key = std::pair<std::string, double>;
    enum class State { Asked, Queued, Making, Done };
    struct Entry {
        std::shared_ptr<const ClipSamples> samples;
        State state = State::Asked;
    };
    std::shared_ptr<const ClipSamples> load(const SoundClip& clip);
    std::shared_ptr<const ClipSamples> make(const SoundClip& clip);
    void makeInto(Entry& entry, const SoundClip& clip, std::unique_lock<std::mutex>& lock);
    void warnOnce(const std::string& text);
    void tellWarnings();
    void work();

    std::shared_ptr<const ClipMaker> maker_;
    std::filesystem::path folder_;
    Warn warn_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_, finished_;
    std::map<Key, Entry> made_;
    std::deque<SoundClip> queue_;
    std::set<std::string> warned_;
    std::vector<std::string> untold_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace bd
