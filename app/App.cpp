/*
 * Builds one engine, turns what its observers, log and preference store report into a single feed
 * of changes, and ends the run by a close or a crash. Each change goes to the record and then to
 * the caller's hook. The engine owns the services, and the raw pointers kept here only borrow
 * them. Observers, clock, seed and services are in place before the game adds its scenes, and the
 * host and display come last.
 */
#include "app/App.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/DataFolder.h"

namespace bd {

namespace {
// Log lines become changes of kind "log", so the trace and the run's record see them in
// order with everything else.
class FeedLogSink : public LogSink {
  public:
    explicit FeedLogSink(Engine& engine) : engine_(engine) {}
    void write(const LogLine& line) override {
        engine_.changes().emit("log", logLevelName(line.level), line.text);
    }

  private:
    Engine& engine_;
};
}  // namespace

App::App(const GameSetup& game, const RunStart& start, Hooks hooks)
    : record_(hooks.questions),
      hooks_(std::move(hooks)),
      dataFolder_(start.dataFolder),
      seed_(start.seed),
      engine_(std::make_unique<Engine>()) {
    Engine& e = *engine_;
    // Everything emitted below passes through this one subscriber, so setting muted_ silences the
    // record and the hook together. The record is updated first, so a hook that looks at it finds
    // the change already noted.
    e.changes().subscribe([this](const Change& c) {
        if (muted_) return;
        record_.note(c);
        if (hooks_.onChange) hooks_.onChange(engine_->clock(), c);
    });
    e.log().addSink(std::make_shared<FeedLogSink>(e));

    // The engine keeps observers rather than emitting itself; the run turns them into
    // changes. Objects switched off while their scene is being built are the scene as it
    // is made, not changes.
    e.setSceneObserver([&e](const Scene& s) { e.changes().emit("scene", s.name()); });
    e.setActiveObserver([&e](SceneObject& o, bool active) {
        if (!e.building()) e.changes().emit("active", o.path(), active ? "true" : "false");
    });
    e.clock().setTimeScaleObserver(
        [&e](float scale) { e.changes().emit("timescale", "", formatFloat(scale)); });
    e.application().setUrlObserver(
        [&e](const std::string& url) { e.changes().emit("url", "", url); });
    if (hooks_.beforeCreate) e.setBeforeCreate(hooks_.beforeCreate);

    auto clock = std::make_unique<SettableLocalClock>();
    clock->setOffset(start.offsetTicks);
    clock->setUtcNow(start.utcTicks);
    // The address is taken before the move hands ownership to the engine. It is good only while
    // engine_ lives.
    localClock_ = clock.get();
    e.setLocalClock(std::move(clock));
    e.random().seed(start.seed);

    e.emplaceService<DataFolder>(start.dataFolder);
    store_ = &e.emplaceService<PreferenceStore>(
        start.dataFolder / std::string(PreferenceStore::databaseFileName), e.log());
    store_->setObserver([&e](const PrefChange& c) {
        if (c.kind == PrefChangeKind::Save) {
            e.changes().emit("pref-save", "");
        } else if (c.kind == PrefChangeKind::Delete) {
            e.changes().emit("pref-delete", c.key);
        } else {
            // The value carries the kind in front, separated by a space, so a listener can tell
            // how the value was stored.
            e.changes().emit("pref-set", c.key, std::string(enumName(c.kind)) + " " + c.value);
        }
    });
    sdk_ = &e.emplaceService<SdkSettings>(start.sdk);

    game.addScenes(e);
    host_ = std::make_unique<HeadlessHost>(e, start.fps);
    if (hooks_.display) hooks_.display->attach(e);
}

App::~App() {
    close();
}

void App::start() {
    if (started_ || !engine_) return;
    // Set before the engine starts, so a nested call returns at once.
    started_ = true;
    engine_->start();
}

// Needs a running app, since close() and crash() both drop host_.
void App::frame() {
    start();
    host_->runFrames(1);
    noteQuit();
}

void App::frameOf(Ticks realStep) {
    start();
    if (hooks_.display) hooks_.display->beforeRealFrame(ticksToSeconds(realStep));
    // Goes to the engine directly, not through the host, so the length of the step is the caller's
    // and not one set by the host's frame rate.
    engine_->frame(realStep);
    noteQuit();
}

void App::noteQuit() {
    if (quitNoted_ || !engine_ || !engine_->application().quitRequested()) return;
    quitNoted_ = true;
    engine_->changes().emit("quit", "");
}

void App::setSeed(std::uint32_t seed) {
    seed_ = seed;
    engine_->random().seed(seed);
}

void App::close() {
    if (!engine_) return;
    // Catches a quit requested since the last frame, while there is still an engine to emit the
    // change.
    noteQuit();
    // The hooks of a closing app run first, so what they store is saved with the rest.
    engine_->scenes().destroyAll();
    store_->save();
    if (hooks_.display) hooks_.display->detach(*engine_);
    // The host and the display were both given this engine, so both let go before it is destroyed.
    host_.reset();
    engine_.reset();
}

void App::crash() {
    if (!engine_) return;
    // Muted before anything is torn down, so nothing emitted from here on reaches the record or
    // the hook. The destructor's later close() finds no engine and does nothing.
    muted_ = true;
    engine_->abandon();
    if (hooks_.display) hooks_.display->detach(*engine_);
    host_.reset();
    engine_.reset();
}

std::string App::storeProblem() const {
    if (!store_) return {};
    if (!store_->writeProblem().empty()) return store_->writeProblem();
    if (store_->isPersistent()) return {};
    return "the preferences cannot be kept in " + dataFolder_.string();
}

RunStart App::carryOver() const {
    RunStart next;
    next.dataFolder = dataFolder_;
    next.seed = seed_;
    // Once the engine is gone only the folder and seed carry over, and the rest stay at RunStart's
    // defaults: a run at 30 frames per second would be followed by one at 60. Call this before
    // close() or crash().
    if (engine_) {
        next.utcTicks = localClock_->utcNowTicks();
        next.offsetTicks = localClock_->offsetTicksAt(next.utcTicks);
        next.fps = host_->framesPerSecond();
        next.sdk = *sdk_;
    }
    return next;
}

}  // namespace bd
