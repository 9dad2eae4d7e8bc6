/*
 * Records each requested address before the observer, if set, hears it.
 */
#include "platform/core/Application.h"

namespace bd {

void Application::openUrl(std::string url) {
    urls_.push_back(url);
    if (onUrl_) onUrl_(url);
}

}  // namespace bd
