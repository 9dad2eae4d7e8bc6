#include "platform/media/ClipCache.h"

#include <cmath>

namespace bd {

ClipCache::ClipCache(std::shared_ptr<const ClipMaker> maker, std::filesystem::path folder,
                     Warn warn)
    : maker_(std::move(maker)), folder_(std::move(folder)), warn_(std::move(warn)) {
    if (!folder_.empty() && maker_) folder_ /= maker_->version();
}

std::filesystem::path ClipCache::fileOf(const std::string& name) const {
    if (folder_.empty()) return {};
    return folder_ / (name + ".wav");
}

void ClipCache::warnOnce(const std::string& text) {
    if (warned_.insert(text).second && warn_) warn_(text);
}

std::shared_ptr<const ClipSamples> ClipCache::get(const SoundClip& clip) {
    const auto key = std::make_pair(clip.name, clip.length);
    if (auto found = made_.find(key); found != made_.end()) return found->second;
    auto samples = load(clip);
    made_.emplace(key, samples);
    return samples;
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
