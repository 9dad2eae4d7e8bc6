/*
 * Two sequences run side by side: Delay shows the splash screens in turn and loads the main menu,
 * while topAdoptiveBanner, started by Delay after 7 seconds, asks for a banner and settles the
 * outcome 4 seconds later. Delay loads the menu only 3 seconds after that start, so banner_ tells
 * it whether work is left and handedOver_ tells the banner sequence to remove the object when
 * done.
 */
#include "Scripts/SplashLoading.h"

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

void SplashLoading::onStart() {
    startSequence(Delay());
}

Sequence SplashLoading::Delay() {
    show(introVideo, "introVideo", true);
    co_await WaitForSeconds{7};
    show(introVideo, "introVideo", false);
    // The handle is kept for the check before the load. The sequence is already over by then if
    // there was no ad manager or the wide banner was showing from the start.
    banner_ = startSequence(topAdoptiveBanner());
    show(splashTwo, "splashTwo", true);
    co_await WaitForSeconds{3};
    // The banner sequence still has its last step to take in the main menu.
    if (banner_.running() && !object().parent()) {
        handedOver_ = true;
        engine().scenes().keepAcrossLoads(object());
    }
    engine().scenes().loadScene("MainMenu");
}

Sequence SplashLoading::topAdoptiveBanner() {
    AdmobAdManager* ads = adManager();
    if (!ads || ads->bannerViewFullAdaptiveTopShowing) co_return;
    co_await WaitForSeconds{1};
    // The manager is looked up again after each wait, because the pointer fetched before it may no
    // longer be valid.
    if ((ads = adManager())) ads->ShowAdmobAdpativeBannerTop();
    co_await WaitForSeconds{3};
    if ((ads = adManager())) {
        if (ads->bannerViewFullAdaptiveTopShowing) {
            if (ads->bannerViewTopRightShowing) ads->HideAdmobTopRightBanner();
            if (ads->bannerViewTopLeftShowing) ads->HideAdmobTopLeftBanner();
        } else {
            ads->ShowAdMobBannerTopRight();
            ads->ShowAdMobBannerTopLeft();
        }
    }
    // The object was kept for this step alone: nothing of the splash stays in the menu.
    if (handedOver_) object().destroy();
}

void SplashLoading::show(const Handle<SceneObject>& screen, const char* field, bool shown) {
    SceneObject* target = screen.get();
    if (refs_.has(target, field)) target->setActive(shown);
}

AdmobAdManager* SplashLoading::adManager() {
    AdmobAdManager* ads = AdmobAdManager::instance.get();
    // A missing manager is noted here but still returned as null, so callers must test the result.
    refs_.has(ads, "AdmobAdManager.instance");
    return ads;
}

namespace {
// A handle reads and writes as the name of the object it holds, "none" once it is gone.
TypeInfo::Field handleField(std::string name, Handle<SceneObject> SplashLoading::*member) {
    return {std::move(name),
            [member](const Behaviour& b) {
                return objectNameOrNone((static_cast<const SplashLoading&>(b).*member).get());
            },
            [member](Behaviour& b, std::string_view text, const FieldContext& ctx) {
                SceneObject* found = nullptr;
                // Text that cannot be resolved leaves the member as it was; text that resolves to
                // no object empties the handle.
                if (!FieldCodec<SceneObject*>::fromText(text, found, ctx)) return false;
                static_cast<SplashLoading&>(b).*member =
                    found ? found->handle() : Handle<SceneObject>();
                return true;
            }};
}
}  // namespace

const TypeInfo& SplashLoading::typeInfo() const {
    static const TypeInfo info = [] {
        TypeInfo t("SplashLoading");
        t.addField(handleField("introVideo", &SplashLoading::introVideo));
        t.addField(handleField("splashTwo", &SplashLoading::splashTwo));
        return t;
    }();
    return info;
}

}  // namespace bd
