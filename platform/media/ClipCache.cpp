#include "platform/media/ClipCache.h"

#include <algorithm>
#include <cmath>

namespace bd {

ClipCache::ClipCache(std::shared_ptr<const ClipMaker> maker, std::filesystem::path folder,
                     Warn warn)
    : maker_(std::move(maker)), folder_(std::move(folder)), warn_(std::move(warn)) {
    if (!folder_.empty() && maker_) folder_ /= maker_->version();
}

ClipCache::~ClipCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::filesystem::path ClipCache::fileOf(const std::string& name) const {
    if (folder_.empty()) return {};
    return folder_ / (name + ".wav");
}

void ClipCache::warnOnce(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (warned_.insert(text).second) untold_.push_back(text);
}

// Warnings made in the background are told on the thread that asks for clips.
void ClipCache::tellWarnings() {
    std::vector<std::string> told;
    {
        std::lock_guard lock(mutex_);
        told.swap(untold_);
    }
    if (!warn_) return;
    for (const std::string& text : told) warn_(text);
}

// One clip is made at a time in the process, so that a maker need not be thread-safe
// (the speech synthesiser is not).
std::shared_ptr<const ClipSamples> ClipCache::make(const SoundClip& clip) {
    static std::mutex makeOne;
    std::lock_guard making(makeOne);
    return load(clip);
}

// With the lock held on entry and on return, but not while the clip is made.
void ClipCache::makeInto(Entry& entry, const SoundClip& clip, std::unique_lock<std::mutex>& lock) {
    entry.state = State::Making;
    lock.unlock();
    auto samples = make(clip);
    lock.lock();
    entry.samples = std::move(samples);
    entry.state = State::Done;
    finished_.notify_all();
}

std::shared_ptr<const ClipSamples> ClipCache::get(const SoundClip& clip) {
    const Key key{clip.name, clip.length};
    std::unique_lock lock(mutex_);
    Entry& entry = made_[key];  // a map's entries stay where they are
    if (entry.state == State::Making) {
        finished_.wait(lock, [&] { return entry.state == State::Done; });
    } else if (entry.state != State::Done) {
        // Asked for now: made here, not after the clips queued before it.
        if (entry.state == State::Queued) {
            std::erase_if(queue_,
                          [&](const SoundClip& c) { return Key{c.name, c.length} == key; });
        }
        makeInto(entry, clip, lock);
    }
    auto samples = entry.samples;
    lock.unlock();
    tellWarnings();
    return samples;
}

bool ClipCache::ready(const SoundClip& clip) {
    bool done = false;
    {
        std::lock_guard lock(mutex_);
        Entry& entry = made_[{clip.name, clip.length}];
        done = entry.state == State::Done;
        if (entry.state == State::Asked) {
            entry.state = State::Queued;
            queue_.push_back(clip);
            if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
            wake_.notify_one();
        }
    }
    tellWarnings();
    return done;
}

void ClipCache::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        const SoundClip clip = queue_.front();
        queue_.pop_front();
        makeInto(made_[{clip.name, clip.length}], clip, lock);
    }
}

std::shared_ptr<const ClipSamples> ClipCache::load(const SoundClip& clip) {
    // A name that could reach outside the folder is no clip of ours.
    if (!maker_ || clip.name.empty() || clip.name.find_first_of("/\\") != std::string::npos ||
        clip.name.front() == '.' || !maker_->knows(clip.name)) {
        return nullptr;
    }
    const bool loops = maker_->loops(clip.name);
    // A clip timed by the game must last exactly its length; a loop lasts what it lasts.
    auto fits = [&](const Pcm& pcm) {
        if (loops) return !pcm.samples.empty();
        const double frames = clip.length * pcm.sampleRate;
        return std::fabs(static_cast<double>(pcm.samples.size()) - frames) <= 1.0;
    };
    const std::filesystem::path file = fileOf(clip.name);
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        if (auto pcm = readWav(file); pcm && fits(*pcm)) {
            return std::make_shared<const ClipSamples>(ClipSamples{std::move(*pcm), loops});
        }
    }
    std::string why;
    auto pcm = maker_->make(clip, &why);
    if (!pcm) {
        warnOnce("No sound for clips like " + clip.name + ": " + why);
        return nullptr;
    }
    if (!file.empty()) {
        std::string error;
        if (!writeWav(file, *pcm, &error)) warnOnce("Sounds are not kept between runs: " + error);
    }
    return std::make_shared<const ClipSamples>(ClipSamples{std::move(*pcm), loops});
}

}  // namespace bd
