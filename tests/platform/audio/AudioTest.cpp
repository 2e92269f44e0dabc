/*
 * Checks sound from the bottom up: clips as arrays of samples, voices on a clock the test sets by
 * hand, sources carried along by engine frames, and the device's channels mixed into a plain
 * buffer. The last tests open SDL's dummy driver, where samples are made on a render thread or,
 * without one, ahead of time in spare steps. A voice is known by its channel and a generation, so
 * an outdated one cannot touch its successor. SoundBank's list of clips asked for is shared by the
 * whole program, so tests that depend on it empty it first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/DeviceMixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SpareTime.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// The count is cut to whole samples, so 0.5 s gives 22050 and 0 s an empty clip. Each half wave is
// 50 samples long and starts on the negative side.
std::shared_ptr<const AudioClip> clipOf(std::string name, double seconds, float level = 0.5f) {
    const auto count = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = (i / 50) % 2 ? level : -level;  // a 441 Hz square
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

std::vector<std::string> names(const std::vector<PlayedSound>& played) {
    std::vector<std::string> out;
    for (const PlayedSound& p : played) out.push_back(p.name);
    return out;
}

}  // namespace

TEST(AudioClip, LengthIsSamplesOverTheSampleRate) {
    struct Case {
        std::size_t samples;
        float seconds;
    };
    // 110250 / 44100 is 2.5 s, and a clip without samples has length zero.
    for (Case c : {Case{0, 0}, {441, 0.01f}, {22050, 0.5f}, {44100, 1}, {110250, 2.5f}}) {
        AudioClip clip("c", std::vector<float>(c.samples));
        EXPECT_FLOAT_EQ(clip.length(), c.seconds) << c.samples;
    }
}

TEST(AudioClip, SixteenBitSamplesBecomeFloatsInRange) {
    const std::int16_t pcm[] = {0, 16384, -32768, 32767};
    auto clip = AudioClip::fromInt16("pcm", pcm);
    ASSERT_EQ(clip->sampleCount(), 4u);
    // Samples are divided by 32768: 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays
    // just short of 1, which is why the peak is compared with a margin.
    EXPECT_FLOAT_EQ(clip->samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples()[2], -1.0f);
    EXPECT_NEAR(clip->peak(), 1.0f, 1e-6);
    // The root of the mean of the squares; the silent first sample adds nothing to the sum but
    // counts among the four.
    EXPECT_NEAR(clip->rms(), std::sqrt((0.25 + 1 + 0.99994) / 4), 1e-4);
}

TEST(AudioClip, WrittenWavReadsBackWithTheSameSoundAndClampsOverload) {
    std::vector<float> samples = {0.0f, 0.5f, -0.25f, 1.5f, -2.0f};
    AudioClip clip("w", samples);
    const std::string path = ::testing::TempDir() + "/glimmer-clip.wav";
    ASSERT_TRUE(writeWav(clip, path));

    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // SDL reads the file back, so the header is checked by a reader other than the code that wrote
    // it. SDL allocates the buffer, which has to go back through SDL_FreeWAV.
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(format.freq, 44100);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    // Two bytes for each of the five samples. A shorter file must stop the test here, before the
    // samples are indexed.
    ASSERT_EQ(bytes, samples.size() * 2);
    const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer);
    // Writing scales by 32767 and rounds: 0.5 gives 16383.5 and so 16384, -0.25 gives -8191.75 and
    // so -8192. 1.5 and -2 are first held to 1 and -1, so the lowest value written is -32767, not
    // -32768.
    EXPECT_EQ(pcm[1], 16384);
    EXPECT_EQ(pcm[2], -8192);
    EXPECT_EQ(pcm[3], 32767);
    EXPECT_EQ(pcm[4], -32767);
    SDL_FreeWAV(buffer);
}

TEST(AudioClip, WritingToAMissingFolderFailsAndIsLogged) {
    AudioClip clip("w", std::vector<float>(10));
    // Taken before the write, so lines logged earlier by other tests are not counted.
    std::uint64_t from = logNextSequence();
    EXPECT_FALSE(writeWav(clip, "/nonexistent-folder/x.wav"));
    EXPECT_EQ(logLinesSince(from).size(), 1u);
}

// --- the mixer on its own clock, without a device ---

class SilentMixer : public ::testing::Test {
protected:
    // The clock of these tests: setting it moves time. It is declared before the mixer that reads
    // it through the lambda, so it exists first and is destroyed last.
    double now = 0;
    Audio audio{false, [this] { return now; }};
};

TEST_F(SilentMixer, AVoicePlaysForItsClipLengthThenStops) {
    VoiceId voice = audio.play(clipOf("a", 0.5));
    ASSERT_TRUE(voice);
    now = 0.49;
    EXPECT_TRUE(audio.isPlaying(voice));
    // The end belongs to the silence: at exactly 0.5 s the voice is over. No update is called in
    // between, so the answer follows from the clock at the moment of asking.
    now = 0.5;
    EXPECT_FALSE(audio.isPlaying(voice));
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(SilentMixer, NothingOrAnEmptyClipStartsNothing) {
    // A play that starts nothing returns a voice that tests false, and it leaves no entry in the
    // record either.
    EXPECT_FALSE(audio.play(nullptr));
    EXPECT_FALSE(audio.play(clipOf("empty", 0)));
    std::uint64_t from = 0;
    EXPECT_TRUE(audio.playedSince(from).empty());
}

TEST_F(SilentMixer, WhenEveryEffectChannelIsBusyTheOldestGivesWayAndMusicIsKept) {
    VoiceId music = audio.play(clipOf("music", 1), {.loop = true, .music = true});
    std::vector<VoiceId> effects;
    for (int i = 0; i < Audio::kChannels - 1; ++i) {
        // Each effect starts a hundredth of a second after the one before, so there is no doubt
        // which is oldest. Their 5 s clips outlast the test, so none frees its channel by ending.
        now = 0.01 * i;
        effects.push_back(audio.play(clipOf("fx", 5)));
    }
    EXPECT_EQ(audio.playingCount(), Audio::kChannels);
    // The music started at time 0, just like the first effect, so age alone would not spare it.
    // The new sound takes over the first effect's channel.
    VoiceId extra = audio.play(clipOf("extra", 5));
    EXPECT_FALSE(audio.isPlaying(effects[0]));
    EXPECT_EQ(extra.channel, effects[0].channel);
    for (std::size_t i = 1; i < effects.size(); ++i) EXPECT_TRUE(audio.isPlaying(effects[i]));
    EXPECT_TRUE(audio.isPlaying(music));
}

TEST_F(SilentMixer, NewMusicReplacesTheMusicPlaying) {
    VoiceId menu = audio.play(clipOf("menu", 1), {.loop = true, .music = true});
    // Three times the clip's length: a loop does not end with its clip.
    now = 3;
    EXPECT_TRUE(audio.isPlaying(menu));
    VoiceId level = audio.play(clipOf("level", 1), {.loop = true, .music = true});
    EXPECT_FALSE(audio.isPlaying(menu));
    EXPECT_TRUE(audio.isPlaying(level));
    EXPECT_EQ(level.channel, Audio::kMusicChannel);
}

TEST_F(SilentMixer, ARecordOfStartsIsReadSinceTheLastLookAndStaysBounded) {
    std::uint64_t cursor = audio.nextPlayedSequence();
    audio.play(clipOf("click", 0.1));
    now = 0.5;
    audio.play(clipOf("music-menu", 1), {.muted = true, .loop = true, .music = true});
    // Reading moves the cursor past what was returned, so the same look repeated below finds
    // nothing.
    std::vector<PlayedSound> played = audio.playedSince(cursor);
    ASSERT_EQ(names(played), (std::vector<std::string>{"click", "music-menu"}));
    EXPECT_DOUBLE_EQ(played[1].time, 0.5);
    EXPECT_TRUE(played[1].music);
    EXPECT_TRUE(played[1].muted);
    EXPECT_TRUE(audio.playedSince(cursor).empty());

    // More starts than the record holds. The 64 newest remain, n6 to n69, and a cursor that points
    // at dropped entries simply gets what is left, oldest first.
    for (int i = 0; i < 70; ++i) audio.play(clipOf("n" + std::to_string(i), 0.01));
    played = audio.playedSince(cursor);
    ASSERT_EQ(played.size(), Audio::kRecordSize);
    EXPECT_EQ(played.front().name, "n6");
    EXPECT_EQ(played.back().name, "n69");
}

TEST_F(SilentMixer, AStoppedOrReplacedVoiceIgnoresLaterCalls) {
    VoiceId first = audio.play(clipOf("a", 1), {.music = true});
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    VoiceId second = audio.play(clipOf("b", 1), {.music = true});
    // Both voices are music and share the music channel, so the channel number alone would stop
    // the wrong one; the generation tells them apart.
    audio.stop(first);  // the same channel, an older generation
    EXPECT_TRUE(audio.isPlaying(second));
}

// --- sources in a running engine without a device ---

class AudioSourceTest : public EngineTest {
protected:
    // Adds a source on a new object of the running scene. Nothing plays yet: the tests choose
    // loop, mute and music first and then start it.
    AudioSource& source(std::shared_ptr<const AudioClip> clip) {
        AudioSource& s = scene().create("speaker").add<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnEngineTimeThenStops) {
    AudioSource& s = source(clipOf("quarter", 0.25));
    frames(1);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    frames(14);  // 0.233 s
    EXPECT_TRUE(s.isPlaying());
    frames(2);  // 0.267 s
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, KeepsTimeWhileTheTimeScaleIsZero) {
    AudioSource& s = source(clipOf("quarter", 0.25));
    s.Play();
    Time::setTimeScale(0);
    // 16 frames are 0.267 s, past the clip's 0.25 s. Had the source counted scaled time, it would
    // have stood still and still be playing.
    frames(16);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingUntilStopped) {
    AudioSource& s = source(clipOf("loop", 0.1));
    s.setLoop(true);
    s.Play();
    // Half a second, five times through the clip of 0.1 s.
    frames(30);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, AMutedSourceKeepsPlayingSilentlyAndIsRecordedAsMuted) {
    AudioSource& s = source(clipOf("music", 0.2));
    s.setLoop(true);
    s.setMute(true);
    std::uint64_t cursor = Audio::of(eng()).nextPlayedSequence();
    s.Play();
    // 0.333 s, longer than the clip, so a muted loop goes round as an audible one does.
    frames(20);
    EXPECT_TRUE(s.isPlaying());
    s.setMute(false);
    EXPECT_TRUE(s.isPlaying());
    std::vector<PlayedSound> played = Audio::of(eng()).playedSince(cursor);
    // Unmuting carries on with the same voice and adds no second start. The record keeps the mute
    // as it was when the sound began.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].muted);
}

TEST_F(AudioSourceTest, AOneShotPlaysOverTheClipAndStopEndsBoth) {
    AudioSource& s = source(clipOf("clip", 1));
    s.Play();
    s.PlayOneShot(clipOf("shot", 0.1));
    // A one-shot takes a channel of its own beside the clip's, so both are counted.
    EXPECT_EQ(Audio::of(eng()).playingCount(), 2);
    frames(10);  // the one-shot has ended, the clip plays on
    EXPECT_EQ(Audio::of(eng()).playingCount(), 1);
    EXPECT_TRUE(s.isPlaying());
    s.PlayOneShot(clipOf("shot", 0.5));
    // Stops the one-shot too, though the source started it apart from its clip. The source's own
    // clip was not replaced by it, as the name below shows.
    s.Stop();
    EXPECT_EQ(Audio::of(eng()).playingCount(), 0);
    EXPECT_EQ(s.clip()->name(), "clip");
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndANewClipStopsTheOld) {
    AudioSource& s = source(clipOf("a", 0.25));
    s.Play();
    frames(12);  // 0.2 s in
    s.Play();
    frames(12);  // 0.2 s after the restart, 0.4 s after the first start
    EXPECT_TRUE(s.isPlaying());
    // The restart gives up the earlier voice instead of sounding on top of it.
    EXPECT_EQ(Audio::of(eng()).playingCount(), 1);
    s.setClip(clipOf("b", 1));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    AudioSource& s = source(clipOf("a", 1));
    s.setEnabled(false);
    // Neither way of starting gets past the disabled state, so no channel is taken.
    s.Play();
    s.PlayOneShot(clipOf("b", 1));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Audio::of(eng()).playingCount(), 0);
}

TEST_F(AudioSourceTest, ACopyOfASoundTemplatePlaysOnAwakeAndStopsWhenRemoved) {
    auto clip = clipOf("pop", 2);
    // A prefab here is a function that builds the object in the scene it is given. It refers to
    // the clip declared above, which therefore has to outlive it.
    Prefab soundTemplate = [&](Scene& s) -> GameObject& {
        GameObject& object = s.create("sound");
        AudioSource& source = object.add<AudioSource>();
        source.setClip(clip);
        // Set after the component was added and still honoured: the sound is on record as soon as
        // Instantiate returns, without a frame being run.
        source.setPlayOnAwake(true);
        return object;
    };
    std::uint64_t cursor = Audio::of(eng()).nextPlayedSequence();
    GameObject& copy = Instantiate(soundTemplate);
    EXPECT_EQ(names(Audio::of(eng()).playedSince(cursor)), (std::vector<std::string>{"pop"}));
    Destroy(copy, 1.2f);
    // One second, before the removal at 1.2 s. The next 20 frames bring the time to 1.33 s, still
    // well within the 2 s clip, so it is the removal that ends the sound.
    frames(60);
    EXPECT_EQ(Audio::of(eng()).playingCount(), 1);
    frames(20);  // removed at 1.2 s, with 0.8 s of its clip still to go
    EXPECT_EQ(Audio::of(eng()).playingCount(), 0);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSoundAndReactivatingReplaysOnAwakeSources) {
    AudioSource& s = source(clipOf("a", 2));
    s.setPlayOnAwake(true);
    // The source was already enabled when the flag was set, so the object is switched off and on
    // to give it a new OnEnable.
    s.gameObject().setActive(false);
    s.gameObject().setActive(true);  // OnEnable: plays
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Audio::of(eng()).playingCount(), 0);
}

TEST_F(AudioSourceTest, TheLevelMusicReplacesTheMenuMusicOnTheMusicChannel) {
    AudioSource& player = source(clipOf("music-menu", 1));
    player.setMusic(true);
    player.setLoop(true);
    player.Play();
    AudioSource& other = source(clipOf("music-level", 1));
    other.setMusic(true);
    other.Play();
    // Nobody stopped this source: its voice was lost when the other took the music channel, and
    // asking the source shows it.
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    // With its own voice gone, the source needs a fresh Play after the new clip. That takes the
    // channel back in the same way it was lost.
    player.setClip(clipOf("music-level", 1));  // the music player's own way: switch the clip and play
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(other.isPlaying());
}

// --- the device's channels, mixed into a buffer of our own ---

std::vector<std::int16_t> mixed(MixerChannels& channels, std::size_t samples) {
    // One call stands for one request from the device. Lengths are passed in bytes, two for a
    // sample, and the channels keep their positions between calls.
    std::vector<std::int16_t> out(samples);
    channels.mix(reinterpret_cast<std::uint8_t*>(out.data()), samples * sizeof(std::int16_t));
    return out;
}

const std::uint8_t* bytesOf(const std::vector<std::int16_t>& pcm) {
    // The pointer is good while the vector lives unchanged, so the vectors below are declared
    // outside the calls that play them.
    return reinterpret_cast<const std::uint8_t*>(pcm.data());
}

TEST(MixerChannels, EachChannelAddsAtItsVolumeAndTheSumClips) {
    struct Case {
        std::int16_t a, b;
        int volumeA, volumeB;
        std::int16_t expected;
    };
    // 128 is full volume, so 64 turns 1000 into 500. Channels are added after scaling, and a sum
    // beyond 16 bits is held at the limit: 60000 becomes 32767 and -60000 becomes -32768 instead
    // of wrapping round to the other sign.
    for (Case c : {Case{1000, 0, 128, 128, 1000},
                   {1000, 0, 64, 128, 500},
                   {1000, 0, 0, 128, 0},
                   {1000, 2000, 128, 128, 3000},
                   {30000, 30000, 128, 128, 32767},
                   {-30000, -30000, 128, 128, -32768},
                   {1000, -1000, 128, 128, 0}}) {
        MixerChannels channels;
        const std::vector<std::int16_t> a(8, c.a), b(8, c.b);
        // 16 bytes are the 8 samples of each vector; the last argument says whether to loop.
        channels.play(1, bytesOf(a), 16, false);
        channels.play(2, bytesOf(b), 16, false);
        channels.setVolume(1, c.volumeA);
        channels.setVolume(2, c.volumeB);
        EXPECT_EQ(mixed(channels, 8), std::vector<std::int16_t>(8, c.expected))
            << c.a << " at " << c.volumeA << " + " << c.b << " at " << c.volumeB;
    }
}

TEST(MixerChannels, AOneShotEndsInSilenceALoopWrapsAndHaltStopsEither) {
    MixerChannels channels;
    const std::vector<std::int16_t> shot{100, 200, 300}, loop{1, 2};
    channels.play(0, bytesOf(loop), 4, true);
    channels.play(5, bytesOf(shot), 6, false);
    // The loop gives 1, 2, 1, 2, 1 and the one-shot 100, 200, 300 and then nothing, which adds up
    // to these five. The loop has just given its first sample, so the next call begins with 2.
    EXPECT_EQ(mixed(channels, 5), (std::vector<std::int16_t>{101, 202, 301, 2, 1}));
    EXPECT_FALSE(channels.playing(5)) << "the one-shot gave all it had";
    EXPECT_TRUE(channels.playing(0));
    EXPECT_EQ(mixed(channels, 3), (std::vector<std::int16_t>{2, 1, 2})) << "the loop goes on where it was";
    channels.play(5, bytesOf(shot), 6, false);  // a channel plays again from the start
    channels.halt(0);
    // The one-shot starts over although it had run out before, and with the loop halted its end is
    // followed by plain silence.
    EXPECT_EQ(mixed(channels, 4), (std::vector<std::int16_t>{100, 200, 300, 0}));
    channels.play(0, bytesOf(loop), 4, true);
    // -1 stands for every channel.
    channels.halt(-1);
    EXPECT_FALSE(channels.playing(0));
    EXPECT_EQ(mixed(channels, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(MixerChannels, VolumesAndChannelsOutOfRangeAreHeldInRange) {
    MixerChannels channels;
    // Too loud is held at the maximum and a negative volume at zero; neither is refused.
    channels.setVolume(3, 500);
    EXPECT_EQ(channels.volume(3), MixerChannels::kMaxVolume);
    channels.setVolume(3, -4);
    EXPECT_EQ(channels.volume(3), 0);
    const std::vector<std::int16_t> pcm{7};
    channels.play(MixerChannels::kChannels, bytesOf(pcm), 2, false);  // no such channel: nothing plays
    channels.play(-1, bytesOf(pcm), 2, false);
    // Asking about a channel that does not exist is answered with no, and the mix below stays
    // silent, so neither bad play reached a real channel.
    EXPECT_FALSE(channels.playing(MixerChannels::kChannels));
    EXPECT_EQ(mixed(channels, 1), std::vector<std::int16_t>{0});
}

// --- with a device: SDL's dummy driver mixes for real, without sound hardware ---

class DeviceAudio : public ::testing::Test {
protected:
    // SDL takes its driver from this variable when audio is opened, so it is set before a test
    // makes its Audio and removed afterwards, to leave other tests without it.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(DeviceAudio, APlayedClipIsOnItsMixerChannelAndMuteSilencesItAtOnce) {
    double now = 0;
    // The clock is taken by reference, so it is declared before the Audio that reads it.
    Audio audio(true, [&] { return now; });
    ASSERT_TRUE(audio.hasDevice());
    auto clip = clipOf("tone", 2);
    VoiceId voice = audio.play(clip, {.volume = 0.5f});
    ASSERT_TRUE(voice);
    EXPECT_TRUE(audio.mixer()->playing(voice.channel));
    // Half of the mixer's 128.
    EXPECT_EQ(audio.mixer()->volume(voice.channel), 64);
    audio.setMuted(voice, true);
    // Muting turns the channel down but leaves it running, so unmuting goes on from where the
    // sound has got to, at the voice's own volume of 64.
    EXPECT_EQ(audio.mixer()->volume(voice.channel), 0);
    EXPECT_TRUE(audio.mixer()->playing(voice.channel));
    audio.setMuted(voice, false);
    EXPECT_EQ(audio.mixer()->volume(voice.channel), 64);

    VoiceId music = audio.play(clipOf("loop", 0.05), {.loop = true, .music = true});
    EXPECT_TRUE(audio.mixer()->playing(Audio::kMusicChannel));
    audio.stop(voice);
    EXPECT_FALSE(audio.mixer()->playing(voice.channel));
    // Real time is needed here, as the device does not follow the test's clock. 120 ms is more
    // than two rounds of the 50 ms loop.
    SDL_Delay(120);  // the dummy device consumes samples in real time: the short loop wraps
    EXPECT_TRUE(audio.mixer()->playing(Audio::kMusicChannel));
    audio.stop(music);
    EXPECT_FALSE(audio.mixer()->playing(Audio::kMusicChannel));
}

TEST_F(DeviceAudio, AClipReleasedByEveryoneIsReconvertedWhenAnotherTakesItsPlace) {
    double now = 0;
    Audio audio(true, [&] { return now; });
    ASSERT_TRUE(audio.hasDevice());
    for (int i = 0; i < 40; ++i) {  // each clip dies after its stop; the mixer must never read a freed one
        // The test keeps no hold on the clip. A later one may be given the address of one already
        // freed, so a converted copy cannot be matched by address alone.
        VoiceId voice = audio.play(clipOf("c" + std::to_string(i), 0.05));
        EXPECT_TRUE(audio.mixer()->playing(voice.channel));
        audio.stop(voice);
        now += 0.1;
    }
}

TEST_F(DeviceAudio, ASynthesisedClipIsMadeOffTheCallersThreadAndSoundsOnceReady) {
    double now = 0;
    Audio audio(true, [&] { return now; });
    ASSERT_TRUE(audio.hasDevice());
    // Shared with the clips' functions, so the render thread has somewhere valid to write for as
    // long as a clip may still be made.
    auto renderedOn = std::make_shared<std::thread::id>();
    auto synthesised = [&](const char* name) {
        // The clip is told its number of samples at once and given a function that makes them
        // later, so its length is known before there is anything to hear.
        return std::make_shared<const AudioClip>(name, AudioClip::kSampleRate, [renderedOn] {
            // Keeps the samples from being ready before the checks that expect the mixer to be
            // silent.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            *renderedOn = std::this_thread::get_id();
            return std::vector<float>(AudioClip::kSampleRate, 0.25f);
        });
    };
    std::uint64_t from = audio.nextPlayedSequence();
    VoiceId music = audio.play(synthesised("music"), {.loop = true, .music = true});
    VoiceId stoppedEarly = audio.play(synthesised("stopped"));
    audio.stop(stoppedEarly);
    // Both starts are recorded when they are asked for, including the one stopped before it could
    // sound.
    EXPECT_EQ(names(audio.playedSince(from)), (std::vector<std::string>{"music", "stopped"}));
    EXPECT_TRUE(audio.isPlaying(music)) << "on the books at once";
    EXPECT_FALSE(audio.mixer()->playing(Audio::kMusicChannel)) << "not on the mixer before its samples exist";

    // Real time again, since the work is done on another thread. The limit turns a render that
    // does not finish into a failure instead of a test that hangs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!audio.rendersIdle() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A finished clip reaches the mixer through this call on the caller's side; the render
        // thread finishing is not enough.
        audio.startReadyVoices();  // as each frame does
    }
    ASSERT_TRUE(audio.rendersIdle());
    EXPECT_TRUE(audio.mixer()->playing(Audio::kMusicChannel));
    EXPECT_FALSE(audio.mixer()->playing(stoppedEarly.channel))
        << "stopped while it was made: it stays silent";
    // Read after the renders have gone idle, so the other thread is no longer writing it.
    EXPECT_NE(*renderedOn, std::this_thread::get_id());

    // The mixer holds the music converted; the clip's own samples are let go and made again on demand.
    const auto musicClip = synthesised("again");
    VoiceId first = audio.play(musicClip, {.music = true});
    const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!audio.rendersIdle() && std::chrono::steady_clock::now() < again) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        audio.startReadyVoices();
    }
    ASSERT_TRUE(audio.rendersIdle());
    EXPECT_TRUE(audio.isPlaying(first));
    // Once converted, the clip has given up its float samples, though the voice is still playing.
    EXPECT_FALSE(musicClip->ready());
    VoiceId second = audio.play(musicClip, {.music = true});
    EXPECT_TRUE(audio.mixer()->playing(second.channel)) << "played again at once from the mixer's copy";
    // Asking for the samples makes them again through the clip's function, and they come out the
    // same.
    EXPECT_FLOAT_EQ(musicClip->samples()[10], 0.25f);
}

TEST(AudioDevice, ADeviceThatWillNotOpenIsLoggedOnceAndTheMixerKeepsTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Taken before the Audio is made, since the failure is logged while it is constructed.
    std::uint64_t from = logNextSequence();
    double now = 0;
    Audio audio(true, [&] { return now; });
    // The driver has been chosen by now, so the variable can go before a failing check might leave
    // it behind.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.hasDevice());
    std::vector<std::string> lines = logLinesSince(from);
    // Stops here if nothing was logged, as the next line reads the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("running silent"), std::string::npos);
    VoiceId voice = audio.play(clipOf("a", 1));
    now = 0.5;
    // Without a device the voice still lasts its one second on the test's clock, so code that
    // waits for a sound to end is not left waiting.
    EXPECT_TRUE(audio.isPlaying(voice));
    now = 1.5;
    EXPECT_FALSE(audio.isPlaying(voice));
}

// --- without a thread to make clips (the page): the effects a scene asked for are made ahead ---

namespace {

// Lends the mixer's steps made ahead frame after frame until none is left (at most `frames`). Each frame
// has a second to spare: a busy machine's slow first step must not make the next ones wait.
int lendUntilMade(const Audio& audio, int frames = 200) {
    // Returns the number of frames used, so 0 means that nothing was queued. The limit ends the
    // loop should a step fail to shorten the queue.
    int lent = 0;
    while (audio.aheadQueued() > 0 && lent < frames) {
        // The deadline is worked out anew for every frame; a single one for the whole loop would
        // be used up by the early steps.
        SpareTime::lendAll(SpareTime::Clock::now() + std::chrono::seconds(1));
        ++lent;
    }
    return lent;
}

}  // namespace

TEST_F(DeviceAudio, WithoutARenderThreadTheEffectsAskedForAreMadeAndConvertedBeforeTheirFirstPlay) {
    double now = 0;
    // The last argument asks for no render thread, as on the page, so samples are made on the
    // caller's thread.
    Audio audio(
        true, [&] { return now; }, false);
    ASSERT_TRUE(audio.hasDevice());
    SoundBank::takeAskedFor();  // what earlier tests asked for
    // Counts how often a clip's function runs, which is how the test tells made ahead from made
    // again.
    auto renders = std::make_shared<int>(0);
    auto synthesised = [&](const char* name, double seconds) {
        const auto count = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
        return std::make_shared<const AudioClip>(name, count, [renders, count] {
            ++*renders;
            return std::vector<float>(count, 0.25f);
        });
    };
    SoundBank bank;
    bank.add(synthesised("pop", 0.3));
    bank.add(synthesised("loop", 16));  // music: its scene plays it as it starts
    // Fetching a clip from the bank is what counts as asking for it. Both are asked for here, so
    // it is the queue that leaves the loop out.
    const auto pop = bank.clip("pop"), loop = bank.clip("loop");
    // A frame ends before the first step: nothing is made in the frame that asked.
    audio.queueAskedForAhead();
    EXPECT_EQ(*renders, 0);
    // More than zero frames, which shows that the work was waiting in the queue and was done in
    // lent time.
    EXPECT_GT(lendUntilMade(audio), 0);
    EXPECT_EQ(*renders, 1) << "the effect alone is made ahead";
    EXPECT_TRUE(audio.converted(*pop));
    EXPECT_FALSE(loop->ready());
    EXPECT_FALSE(pop->ready()) << "its samples are the device's copy only, as after a play";

    VoiceId voice = audio.play(pop);
    EXPECT_TRUE(audio.mixer()->playing(voice.channel)) << "sounds at once, with nothing made in the frame";
    // Still one: the play used the converted copy and did not run the clip's function a second
    // time.
    EXPECT_EQ(*renders, 1);
}

TEST_F(DeviceAudio, AClipPlayedBeforeItsTurnAheadIsNotMadeAgain) {
    double now = 0;
    Audio audio(
        true, [&] { return now; }, false);
    ASSERT_TRUE(audio.hasDevice());
    SoundBank::takeAskedFor();
    auto renders = std::make_shared<int>(0);
    SoundBank bank;
    bank.add(std::make_shared<const AudioClip>("pop", 4410, [renders] {
        ++*renders;
        return std::vector<float>(4410, 0.25f);
    }));
    const auto pop = bank.clip("pop");
    audio.queueAskedForAhead();
    // The clip is still waiting in the queue at this point, so it now has two ways of being made.
    audio.play(pop);  // made here, at once: there is no thread
    audio.startReadyVoices();
    EXPECT_EQ(*renders, 1);
    // When its turn comes the clip is already converted, so the entry is dropped without running
    // its function, and the queue ends up empty.
    lendUntilMade(audio);
    EXPECT_EQ(*renders, 1);
    EXPECT_EQ(audio.aheadQueued(), 0u);
}

TEST_F(DeviceAudio, WithARenderThreadOrWithoutADeviceNothingIsMadeAhead) {
    double now = 0;
    // One value serves for both the device and the render thread, giving the two cases where
    // nothing is to be made ahead: a thread that does the work, and no device to convert for.
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "a render thread" : "no device");
        Audio audio(
            device, [&] { return now; }, device);
        SoundBank::takeAskedFor();
        SoundBank bank;
        bank.add(
            std::make_shared<const AudioClip>("pop", 4410, [] { return std::vector<float>(4410, 0.25f); }));
        audio.play(bank.clip("pop"));  // with a thread: learns it has one
        audio.queueAskedForAhead();
        EXPECT_EQ(audio.aheadQueued(), 0u);
        // The requests are taken off the shared list even though none is queued; otherwise it
        // would keep growing with each clip asked for.
        EXPECT_TRUE(SoundBank::takeAskedFor().empty()) << "the list was let go";
    }
}
