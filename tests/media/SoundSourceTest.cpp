/*
 * Checks when a sound source starts, runs out and falls silent, by running frames on a
 * 60-per-second host and reading back recorded changes as text. A scene is built through start(),
 * the source or its object is acted on, time is advanced, and isPlaying() is compared with the
 * lines changesOf() finds for a prefix. Both are needed, since a source may fall silent without a
 * "sound-stop", as when its scene is unloaded. The last two tests turn to the engine's mixer, for
 * the global volume and the list of playing sources.
 */
#include "platform/media/SoundSource.h"

#include <limits>
#include <vector>

#include "platform/media/AudioMixer.h"
#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

using Strings = std::vector<std::string>;

class SoundSourceTest : public MediaFixture {
  protected:
    // A scene with one source, "Speaker/Horn", playing a 2 s clip named "horn".
    void startWithSource(bool playOnAwake = false) {
        // The flag is set inside the builder so that it is in place when the scene wakes: with
        // true, the source is already playing once start() returns.
        start([playOnAwake](Scene& s) {
            SceneObject& horn = s.createRoot("Speaker").addChild("Horn");
            horn.addComponent<SoundSource>(SoundClip{"horn", 2.0}).playOnAwake = playOnAwake;
        });
        source = object("Horn").getComponent<SoundSource>();
    }

    // Null until startWithSource() has run. Tests that load another scene leave their source
    // pointers alone afterwards.
    SoundSource* source = nullptr;
};

class SoundInRealTime : public SoundSourceTest, public ::testing::WithParamInterface<float> {};

// The parameter is the time scale. Measured in game time, the 2 s clip would never end at scale 0,
// would take 480 frames at 0.25 and 40 at 3; here it must take 120 at each of them.
TEST_P(SoundInRealTime, StopsPlayingWhenTheClipLengthHasPassedInRealTime) {
    startWithSource();
    host.runFrames(7);  // start somewhere other than time 0
    engine.clock().setTimeScale(GetParam());
    source->play();
    host.runFrames(119);  // 2 s at 60 frames a second is 120 frames
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(changesOf("sound-stop").empty());
    host.runFrames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(changesOf("sound-play"), Strings{"sound-play Speaker/Horn horn"});
    EXPECT_EQ(changesOf("sound-stop"), Strings{"sound-stop Speaker/Horn horn"});
    // Long enough for a second 120-frame pass, so a run-out that was repeated would show up as
    // another stop.
    host.runFrames(200);
    EXPECT_EQ(changesOf("sound-stop").size(), 1u) << "a clip runs out once";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SoundInRealTime, ::testing::Values(1.0f, 0.0f, 0.25f, 3.0f));

TEST_F(SoundSourceTest, ALoopingSourcePlaysOnUntilStopped) {
    startWithSource();
    source->loop = true;
    source->play();
    host.runSeconds(9.5);
    EXPECT_TRUE(source->isPlaying());
    // Four whole passes take 8 s, so 9.5 s lies 1.5 s into the fifth: time() counts within the
    // pass, not from the start.
    EXPECT_NEAR(source->time(), 1.5, 1e-9);
    EXPECT_TRUE(changesOf("sound-stop").empty());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(changesOf("sound-stop"), Strings{"sound-stop Speaker/Horn horn"});
}

TEST_F(SoundSourceTest, ClearingLoopLetsTheCurrentPassFinish) {
    startWithSource();
    source->loop = true;
    source->play();
    host.runSeconds(5);  // 1 s into the third pass
    // At 5 s the source has already played longer than its 2 s clip, so an end reckoned from
    // play() alone would cut it here instead of at 6 s.
    source->loop = false;
    host.runFrames(59);
    EXPECT_TRUE(source->isPlaying());
    host.runFrames(1);  // the third pass ends at 6 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(changesOf("sound-stop").size(), 1u);
}

TEST_F(SoundSourceTest, PlayRestartsTheClipFromItsBeginning) {
    startWithSource();
    source->play();
    host.runSeconds(1.5);
    source->play();
    // The first start would have ended at 2 s and the restart at 1.5 s ends at 3.5 s. The checks
    // fall at 2.5 s and 3.5 s, so a wait left over from the first start would be caught.
    host.runSeconds(1.0);  // past the end of the first start
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(changesOf("sound-stop").empty());
    host.runSeconds(1.0);
    EXPECT_FALSE(source->isPlaying());
    // A restart announces a new play but no stop for the pass it abandons, hence two plays to one
    // stop.
    EXPECT_EQ(changesOf("sound-play").size(), 2u);
    EXPECT_EQ(changesOf("sound-stop").size(), 1u);
}

TEST_F(SoundSourceTest, StopAnnouncesOnlyASourceThatPlays) {
    startWithSource();
    source->stop();
    EXPECT_TRUE(changesOf("sound-stop").empty());
    source->play();
    source->stop();
    source->stop();
    // Runs past the clip's 2 s, so that a run-out wait surviving stop() would add a second line.
    host.runSeconds(3);
    EXPECT_EQ(changesOf("sound-stop"), Strings{"sound-stop Speaker/Horn horn"});
}

TEST_F(SoundSourceTest, ChangingTheClipStopsThePlayingOne) {
    startWithSource();
    source->play();
    source->setClip({"bell", 0.5});
    EXPECT_FALSE(source->isPlaying());
    source->play();
    host.runSeconds(0.5);
    // The shared prefix catches plays and stops in one list, which checks their order too: the
    // horn's stop comes before the bell's play and still names the old clip. The bell then runs
    // out by itself after its 0.5 s.
    EXPECT_EQ(changesOf("sound-"),
              (Strings{"sound-play Speaker/Horn horn", "sound-stop Speaker/Horn horn",
                       "sound-play Speaker/Horn bell", "sound-stop Speaker/Horn bell"}));
}

TEST_F(SoundSourceTest, PlayOnAwakeStartsWithTheSceneAndAgainOnReactivation) {
    startWithSource(true);
    EXPECT_TRUE(source->isPlaying());
    SceneObject& speaker = object("Speaker");
    // The parent is switched off, not the source's own object, so the test also covers the state
    // reaching a child.
    speaker.setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(changesOf("sound-stop"), Strings{"sound-stop Speaker/Horn horn"});
    speaker.setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(changesOf("sound-play").size(), 2u);
}

TEST_F(SoundSourceTest, ADeactivatedSourceDoesNotRunOutLater) {
    startWithSource();
    source->play();
    SceneObject& speaker = object("Speaker");
    speaker.setActive(false);
    // playOnAwake is false here, so reactivation starts nothing. The single stop is the one from
    // deactivation, and the 3 s that follow would reveal a wait that outlived it.
    speaker.setActive(true);
    host.runSeconds(3);
    EXPECT_EQ(changesOf("sound-stop").size(), 1u);
}

TEST_F(SoundSourceTest, AnInactiveSourceDoesNotPlayAndSaysWhy) {
    startWithSource();
    object("Speaker").setActive(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(changesOf("sound-play").empty());
    EXPECT_TRUE(
        logs->contains(LogLevel::Warning, "Cannot play disabled sound source Speaker/Horn"));
}

TEST_F(SoundSourceTest, ASourceWithoutClipDoesNotPlay) {
    startWithSource();
    // Assigns the field directly instead of calling setClip(), so play() itself has to notice the
    // empty clip.
    source->clip = {};
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(changesOf("sound-play").empty());
    EXPECT_TRUE(logs->contains(LogLevel::Warning, "Sound source Speaker/Horn has no clip"));
}

TEST_F(SoundSourceTest, ASourceGoesSilentlyWithItsScene) {
    startWithSource(true);
    engine.scenes().loadScene("Other");
    host.runFrames(1);
    EXPECT_TRUE(changesOf("sound-stop").empty());
    host.runSeconds(3);  // its run-out wait went with it
    EXPECT_TRUE(changesOf("sound-stop").empty());
}

TEST_F(SoundSourceTest, AClipWithoutLengthEndsAtOnce) {
    startWithSource();
    source->setClip({"click", 0});
    source->play();
    // Silent as soon as play() returns; the stop is looked for a frame later, so the test does not
    // settle at which of the two moments it is recorded.
    EXPECT_FALSE(source->isPlaying());
    host.runFrames(1);
    EXPECT_EQ(changesOf("sound-stop"), Strings{"sound-stop Speaker/Horn click"});
}

TEST_F(SoundSourceTest, TheGlobalVolumeIsClampedAndReportedWhenItChanges) {
    startWithSource();
    AudioMixer& mixer = engine.service<AudioMixer>();
    EXPECT_EQ(mixer.volume(), 1.0f);
    mixer.setVolume(0);
    mixer.setVolume(0);
    mixer.setVolume(7);
    mixer.setVolume(-1);
    mixer.setVolume(0.5f);
    mixer.setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.volume(), 0.5f);
    // Six calls leave four lines: the repeated 0 changes nothing, 7 is clamped to 1 and -1 to 0,
    // and the NaN is refused with a warning, leaving 0.5 in force.
    EXPECT_EQ(changesOf("volume"), (Strings{"volume  0", "volume  1", "volume  0", "volume  0.5"}));
    EXPECT_TRUE(logs->contains(LogLevel::Warning, "Global volume must be a number, kept at 0.5"));
}

TEST_F(SoundSourceTest, TheMixerListsEachPlayingSourceOnceUntilItEndsOrGoes) {
    start([](Scene& s) {
        SceneObject& speaker = s.createRoot("Speaker");
        speaker.addChild("Horn").addComponent<SoundSource>(SoundClip{"horn", 2.0});
        speaker.addChild("Music").addComponent<SoundSource>(SoundClip{"music", 1.0}, true);
    });
    auto* horn = object("Horn").getComponent<SoundSource>();
    auto* music = object("Music").getComponent<SoundSource>();
    AudioMixer& mixer = engine.service<AudioMixer>();
    // Unwraps the mixer's handles into plain pointers, in list order, so that a single comparison
    // checks members, order and duplicates.
    auto listed = [&] {
        std::vector<SoundSource*> out;
        for (const auto& h : mixer.playing()) out.push_back(h.get());
        return out;
    };
    EXPECT_TRUE(listed().empty());

    horn->play();
    music->play();
    horn->play();  // a restart: the same entry, one more play
    EXPECT_EQ(listed(), (std::vector<SoundSource*>{horn, music}));
    EXPECT_EQ(horn->plays(), 2u);

    host.runSeconds(2.5);  // the horn ran out; the music loops on
    EXPECT_EQ(listed(), std::vector<SoundSource*>{music});
    engine.scenes().loadScene("Other");
    host.runFrames(1);
    EXPECT_TRUE(listed().empty());
}

}  // namespace
}  // namespace bd::test
