#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bd {

// What the game asks of the app around it: open a web address, quit, the target frame
// rate and the screen-sleep setting. The host decides what each means; here they are
// recorded so that a run can be inspected.
class Application {
  public:
    void openUrl(std::string url);
    const std::vector<std::string>& openedUrls() const { return urls_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool screenNeverSleeps() const { return neverSleep_; }
    void setScreenNeverSleeps(bool v) { neverSleep_ = v; }

    void setUrlObserver(std::function<void(const std::string&)> f) { onUrl_ = std::move(f); }

  private:
    std::vector<std::string> urls_;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    bool neverSleep_ = false;
    std::function<void(const std::string&)> onUrl_;
};

}  // namespace bd
