#include "platform/window/audio/AudioOutput.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "content/sounds/Effects.h"
#include "content/sounds/GameSounds.h"
#include "platform/core/Log.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/window/GameWindow.h"
#include "tests/game/GamePlayFixture.h"
#include "tests/media/MediaFixture.h"
#include "tests/window/WaveCapture.h"

namespace bd::test {
namespace {

class AudioOutputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { WaveCapture::configure(); }

    // The game's clips, made in memory once for the whole suite.
    static AudioOutputDesc gameDesc() {
        static auto cache =
            std::make_shared<ClipCache>(gameSounds(), std::filesystem::path{}, nullptr);
        AudioOutputDesc desc;
        desc.clips = [](const SoundClip& clip) { return cache->get(clip); };
        desc.engineClip = kEngineClip;
        return desc;
    }

    // Frames at 60 a second as the window plays them: in step with the wall clock, since
    // the wave writer takes the mix in real time.
    void playInRealTime(AudioOutput& out, double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto begin = Clock::now();
        const long long frames = run.host.framesFor(seconds);
        for (long long f = 1; f <= frames; ++f) {
            run.host.runFrames(1);
            out.update();
            std::this_thread::sleep_until(begin + std::chrono::microseconds(f * 1000000 / 60));
        }
    }

    GamePlayRun run;
};

// Everything loud at once: the music, the three horns, the bell, the door, the jingle and
// a voice line, at full global volume.
std::vector<SoundSource*> everythingLoud(GameManager& gm) {
    std::vector<SoundSource*> all = gm.horns;
    for (SoundSource* s : {gm.BgOne, gm.arrivalBell, gm.doorSound, gm.victorySound, gm.turnRight}) {
        all.push_back(s);
    }
    return all;
}

struct LimiterCase {
    float headroom;  // 0: the output's own
    bool limiter;
    bool clips;
};
class LoudMoment : public AudioOutputTest, public ::testing::WithParamInterface<LimiterCase> {};

TEST_P(LoudMoment, TheMixCapturedFromTheOutputClipsOnlyWithoutItsHeadroomAndLimiter) {
    // A level of the game drawn in a (hidden) window while it is heard, as in window play.
    window::GameWindowOptions shown;
    shown.window.width = 320;
    shown.window.height = 180;
    shown.window.visible = false;
    shown.window.vsync = false;
    shown.takeInput = false;
    std::string error;
    auto w = window::GameWindow::open(shown, error);
    if (!w) GTEST_SKIP() << "no window: " << error;
    run.startLevel(mode::City, 0);
    w->attach(run.engine);
    run.host.runFrames(2);  // the window's first pictures are the slowest
    {
        AudioOutputDesc desc = gameDesc();
        if (GetParam().headroom > 0) desc.headroom = GetParam().headroom;
        desc.limiter = GetParam().limiter;
        // Made before the device starts taking the mix, so that the capture is all sound.
        const auto loud = everythingLoud(run.gm());
        for (SoundSource* s : loud) ASSERT_TRUE(desc.clips(s->clip)) << s->clip.name;
        AudioOutput out(run.engine, desc);
        ASSERT_TRUE(out.open());
        run.engine.service<AudioMixer>().setVolume(1);
        run.gm().SoundOn();  // the mode's music, through the game's own switch
        for (SoundSource* s : loud) {
            if (s != run.gm().BgOne) s->play();
        }
        playInRealTime(out, 1.5);
    }  // the device closes: the capture is complete
    w->detach(run.engine);

    const auto samples = WaveCapture::read(WaveCapture::captureFile());
    ASSERT_GT(samples.size(), 44100u);  // at least half a second of stereo
    int atFullScale = 0;
    for (std::int16_t s : samples) atFullScale += s == 32767 || s == -32768;  // the writer's clamp
    // The loud moment, wherever it falls in the capture.
    EXPECT_GT(WaveCapture::loudestQuarterSecond(samples), 2000.0) << "the mix is heard";
    if (GetParam().clips) {
        EXPECT_GT(atFullScale, 0) << "the moment is loud enough to clip an unlimited mix";
    } else {
        EXPECT_EQ(atFullScale, 0);
    }
}

// The game's mix as it is, and without its headroom and the limiter: the same moment then
// clips, so the capture shows what keeps it clean. (Pushed past its headroom, OpenAL Soft's
// limiter still lets a rare sample reach the rail: the headroom is what the mix relies on.)
INSTANTIATE_TEST_SUITE_P(Mix, LoudMoment,
                         ::testing::Values(LimiterCase{0, true, false},
                                           LimiterCase{1, false, true}));

// The loudest sample of a capture of the horn played at these volumes.
int hornPeak(const AudioOutputDesc& desc, GamePlayRun& run, float global, float own,
             const std::function<void(AudioOutput&, double)>& play) {
    SoundSource* horn = run.gm().horns.at(1);
    {
        AudioOutput out(run.engine, desc);
        if (!out.open()) return -1;
        run.engine.service<AudioMixer>().setVolume(global);
        horn->volume = own;
        horn->play();
        play(out, 0.6);
        horn->stop();
        out.update();
    }
    int loudest = 0;
    for (std::int16_t s : WaveCapture::read(WaveCapture::captureFile())) {
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

TEST_F(AudioOutputTest, AHornIsAsLoudAsItsOwnVolumeTimesTheGlobalVolume) {
    run.startLevel(mode::City, 0);
    const auto desc = gameDesc();
    ASSERT_TRUE(desc.clips(run.gm().horns.at(1)->clip));
    auto play = [this](AudioOutput& out, double s) { playInRealTime(out, s); };
    const int full = hornPeak(desc, run, 1, 1, play);
    ASSERT_GT(full, 3000);
    // The arrival mutes the game through the global volume; a source can be turned down
    // alone; the two multiply.
    struct Case {
        float global, own;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{0.5f, 1}, Case{1, 0.5f}, Case{0.5f, 0.5f}}) {
        const double expected = full * c.global * c.own;
        EXPECT_NEAR(hornPeak(desc, run, c.global, c.own, play), expected, 0.05 * full + 3)
            << "global " << c.global << ", own " << c.own;
    }
}

TEST_F(AudioOutputTest, AVoiceSoundsWhileItsSourcePlaysAndGoesWhenItStopsOrEnds) {
    run.startLevel(mode::City, 0);
    AudioOutput out(run.engine, gameDesc());
    ASSERT_TRUE(out.open());
    auto frame = [&](long long n = 1) {
        run.host.runFrames(n);
        out.update();
    };
    frame(60);
    const int before = out.stats().voices;

    GameManager& gm = run.gm();
    gm.PlayHorn(1);  // 1.3 s
    frame();
    EXPECT_EQ(out.stats().voices, before + 1);
    frame(run.host.framesFor(1.3));
    EXPECT_EQ(out.stats().voices, before) << "the horn's clip ran out";

    gm.SoundOn();  // the mode's music loops on
    frame();
    EXPECT_EQ(out.stats().voices, before + 1);
    frame(run.host.framesFor(5));
    EXPECT_EQ(out.stats().voices, before + 1);
    gm.SoundOff();
    frame();
    EXPECT_EQ(out.stats().voices, before);
}

TEST_F(AudioOutputTest, WithoutASoundDeviceTheGamePlaysOnAfterOneWarning) {
    run.startLevel(mode::City, 0);
    AudioOutputDesc desc = gameDesc();
    desc.device = "no such sound card";
    AudioOutput out(run.engine, desc);
    EXPECT_FALSE(out.open());
    run.gm().PlayHorn(0);
    for (int i = 0; i < 30; ++i) {
        run.host.runFrames(1);
        out.update();
    }
    EXPECT_EQ(out.stats().voices, 0);
    int warnings = 0;
    for (const auto& line : run.logLines->lines())
        warnings += line.text.find("No sound device") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(HeadlessSound, AScenarioRunWithoutAWindowOpensNoSoundDevice) {
    const auto folder = WaveCapture::folder() / "headless";
    std::filesystem::create_directories(folder);
    const auto capture = folder / "never.wav";
    const auto conf = folder / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << capture.string() << "\n";
    const std::string command = "ALSOFT_CONF=" + conf.string() + " ALSOFT_DRIVERS=wave " +
                                BUSDRIVE_EXE + " run " + BUSDRIVE_SOURCE_DIR +
                                "/tests/scenarios/buschoice_city_take.scn --quiet";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(capture));
}

// `run --window` heard as window play is: the main menu's music in a watched scenario, its
// frames kept to real time, captured from the real output; muted by the flag or the
// environment, or watched fast, it opens no sound device at all.
TEST(WatchedScenarioSound, AScenarioWatchedInAWindowIsHeardUnlessMutedOrFast) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* args;
        const char* env;
        bool heard;
    };
    const Case cases[] = {{"", "", true},
                          {"--mute", "", false},
                          {"", "BUSDRIVE_MUTE=1 ", false},
                          {"--fast", "", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.env);
        const auto folder = WaveCapture::folder() / ("watched-" + std::to_string(n++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto capture = folder / "mix.wav";
        const auto conf = folder / "alsoft.conf";
        WaveCapture::writeConfiguration(conf, capture);
        const auto scenario = folder / "menu.scn";
        // Long enough for a loaded machine to have read the music in and started it.
        std::ofstream(scenario) << "start MainMenu\nwait 4\nexpect playing Sound\n";
        if (c.heard) {
            // The music made beforehand into the run's cache, as a second start finds it: a
            // first start makes it while the menu plays, which a loaded sanitizer build may
            // not finish within the scenario.
            Log quiet;
            ASSERT_TRUE(gameSoundCache(folder / "data", quiet)->get(SoundClip{"MenuTheme", 96.0}));
        }
        const std::string command = std::string(c.env) + "ALSOFT_CONF=" + conf.string() +
                                    " ALSOFT_DRIVERS=wave " + BUSDRIVE_EXE + " run --window 320x180 " +
                                    c.args + " " + scenario.string() + " --quiet --data-dir " +
                                    (folder / "data").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        if (!c.heard) {
            EXPECT_FALSE(std::filesystem::exists(capture));
            continue;
        }
        const auto samples = WaveCapture::read(capture);
        // 4 s of game time at one second a second: the device was open that long at least.
        EXPECT_GT(samples.size(), static_cast<std::size_t>(2 * 44100 * 3.5));
        EXPECT_GT(WaveCapture::loudestQuarterSecond(samples), 300.0) << "the menu music is heard";
    }
}

// Window play on a machine with no sound card says so on its terminal, as a watched
// scenario does: OpenAL's own complaints are no word of the game's.
TEST(WindowPlaySound, WithoutASoundDeviceWindowPlaySaysSoOnItsTerminal) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const auto folder = WaveCapture::folder() / "no-device";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // An OpenAL driver that does not exist: no device opens. The shell's first line is the
    // process id it goes on as (timeout's, which ends a play that never says it).
    const std::string command =
        std::string("echo $$; exec env ALSOFT_DRIVERS=no-such-driver timeout 30 ") + BUSDRIVE_EXE +
        " --window 320x180 --data-dir " + (folder / "data").string() + " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096];
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    const pid_t play = static_cast<pid_t>(std::atol(line));
    std::string said;
    while (std::fgets(line, sizeof line, pipe)) {
        said = line;
        if (said.find("No sound device") != std::string::npos) break;
    }
    if (play > 0) ::kill(play, SIGTERM);
    pclose(pipe);
    EXPECT_EQ(said, "busdrive: [warning] No sound device: the game plays on without sound\n");
}

// A bus on its own: the vehicle kit's player vehicle, with no body, driven by its speed.
class EngineSound : public MediaFixture {
  protected:
    static void SetUpTestSuite() { WaveCapture::configure(); }
};

TEST_F(EngineSound, TheDrivenBusIsHeardWhileItsEngineRunsAndRevsWithItsSpeed) {
    start([](Scene& s) { s.createRoot("Bus").addComponent<VehicleController>(); });
    auto* bus = object("Bus").getComponent<VehicleController>();
    AudioOutputDesc desc;
    auto cache = std::make_shared<ClipCache>(gameSounds(), std::filesystem::path{}, nullptr);
    desc.clips = [cache](const SoundClip& clip) { return cache->get(clip); };
    desc.engineClip = kEngineClip;
    AudioOutput out(engine, desc);
    ASSERT_TRUE(out.open());
    auto settle = [&] {
        for (int i = 0; i < 60; ++i) {
            host.runFrames(1);
            out.update();
        }
        return out.stats().enginePitch;
    };

    const float idle = settle();
    EXPECT_EQ(out.stats().voices, 1);
    bus->setSpeed(bus->maxSpeedKmh / 2);
    const float cruising = settle();
    bus->throttleInput = 1;
    const float pulling = settle();
    EXPECT_LT(idle, cruising);
    EXPECT_LT(cruising, pulling);
    engine.clock().setTimeScale(0);  // paused: the engine falls back to idle
    EXPECT_NEAR(settle(), idle, 0.01);
    engine.clock().setTimeScale(1);

    bus->stopEngine();
    settle();
    EXPECT_EQ(out.stats().voices, 0);
    EXPECT_EQ(out.stats().enginePitch, 0);
}

// The bus driven at a kerb at a slant: a knock as it meets it, the scrape while it slides
// along it, and neither once it rolls on clear of it.
TEST_F(EngineSound, ABusMeetingAKerbKnocksOnceAndScrapesWhileItSlidesAlongIt) {
    start([](Scene& s) {
        SceneObject& b = s.createRoot("Bus");
        b.setRotation(Quat::euler(0, 30, 0));
        b.addComponent<Body>();
        b.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{2.5f, 3, 12});
        b.addComponent<VehicleController>();
        // The kerb's face along +Z at x = 10, 60 m long.
        SceneObject& kerb = s.createRoot("Kerb");
        kerb.setPosition({20, 0.3f, 30});
        kerb.addComponent<BoxCollider>(Vec3{}, Vec3{20, 0.6f, 60});
    });
    auto* bus = object("Bus").getComponent<VehicleController>();
    AudioOutputDesc desc;
    auto cache = std::make_shared<ClipCache>(gameSounds(), std::filesystem::path{}, nullptr);
    desc.clips = [cache](const SoundClip& clip) { return cache->get(clip); };
    desc.scrapeClip = kScrapeClip;
    desc.bumpClip = kBumpClip;
    AudioOutput out(engine, desc);
    ASSERT_TRUE(out.open());
    bus->setSpeed(30);
    bool scraped = false;
    int frames = 0;
    bus->throttleInput = 0.3f;
    for (; frames < 60 * 20 && object("Bus").position().z < 80; ++frames) {
        host.runFrames(1);
        out.update();
        scraped |= out.stats().scraping;
        EXPECT_LE(out.stats().knocks, 1) << "one hit, however long the slide";
    }
    EXPECT_EQ(out.stats().knocks, 1);
    EXPECT_TRUE(scraped);
    EXPECT_FALSE(out.stats().scraping) << "past the kerb's end";
    EXPECT_GE(object("Bus").position().z, 80) << "slid along it and on";
}

// A maker that takes its time: each clip waits until the test lets it go (or ten seconds).
class HeldMaker : public ClipMaker {
  public:
    std::string version() const override { return "1"; }
    bool knows(const std::string&) const override { return true; }
    bool loops(const std::string&) const override { return false; }
    std::optional<Pcm> make(const SoundClip& clip, std::string*) const override {
        std::unique_lock lock(mutex_);
        ++begun_;
        let_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
        ++finished_;
        Pcm pcm;
        pcm.samples.resize(pcm.frameOf(clip.length));
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
            pcm.samples[i] = 0.5f * static_cast<float>(std::sin(0.06 * static_cast<double>(i)));
        }
        return pcm;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        let_.notify_all();
    }
    std::pair<int, int> begunAndFinished() const {
        std::lock_guard lock(mutex_);
        return {begun_, finished_};
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable let_;
    mutable int begun_ = 0, finished_ = 0;
    bool released_ = false;
};

class SlowClip : public MediaFixture {
  protected:
    static void SetUpTestSuite() { WaveCapture::configure(); }
};

// On a first start every clip is made as it is first played; the frame that starts the
// menu music must not wait the fifth of a second its making takes.
TEST_F(SlowClip, AFrameGoesOnWhileItsClipIsMadeAndTheSourceIsHeardOnceItIs) {
    start([](Scene& s) {
        s.createRoot("Music").addComponent<SoundSource>(SoundClip{"Theme", 3.0}, true);
    });
    auto maker = std::make_shared<HeldMaker>();
    auto cache = std::make_shared<ClipCache>(maker, std::filesystem::path{}, nullptr);
    AudioOutputDesc desc;
    desc.clips = [cache](const SoundClip& clip) { return cache->get(clip); };
    desc.ready = [cache](const SoundClip& clip) { return cache->ready(clip); };
    AudioOutput out(engine, desc);
    ASSERT_TRUE(out.open());
    object("Music").getComponent<SoundSource>()->play();
    host.runFrames(1);
    out.update();
    EXPECT_EQ(maker->begunAndFinished().second, 0) << "the update waited for the clip";
    EXPECT_EQ(out.stats().voices, 0) << "silent while its clip is made";
    host.runFrames(1);
    out.update();
    EXPECT_EQ(out.stats().voices, 0);

    maker->release();
    for (int i = 0; i < 1000 && !cache->ready({"Theme", 3.0}); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(cache->ready({"Theme", 3.0}));
    host.runFrames(1);
    out.update();
    EXPECT_EQ(out.stats().voices, 1) << "heard once made";
    EXPECT_EQ(maker->begunAndFinished(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace bd::test
