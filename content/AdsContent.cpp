#include "content/AdsContent.h"

#include "platform/core/Scene.h"

namespace bd {

void buildAdManager(Scene&) {}

}  // namespace bd
