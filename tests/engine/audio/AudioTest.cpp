// Audio sources on the silent device (deterministic: its time is the engine's real time plus a test offset),
// and once through the real mixer on SDL's dummy driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"

namespace engine::audio {
namespace {

// Uses EXPECT because ASSERT can't be used in a function that returns a value. On a failed load
// the test is marked as failed and gets an empty reference, so callers that need the clip check it
// first.
core::Ref<AudioClip> Tone(double seconds, const std::string& name) {
  auto clip = AudioSystem::Instance().LoadClip(ToneWav(seconds, 440), name);
  EXPECT_TRUE(clip.ok()) << clip.error();
  return clip.ok() ? clip.value() : core::Ref<AudioClip>();
}

// The audio system is one shared instance, so state would carry over from test to test. Each test
// therefore opens it in silent mode, starts with an empty event record and closes it again. Time
// moves with the test offset, which lets a test step to just before and just after the end of a
// sound without waiting.
class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a device
    // that did not open.
    ASSERT_TRUE(system_.Open(AudioMode::Silent).ok());
    ASSERT_TRUE(system_.isSilent());
    system_.ClearEvents();
  }
  void TearDown() override { system_.Close(); }

  // Returns copies in the order they were recorded, so back() is the latest event of that kind.
  // The list is a snapshot: call again after further actions.
  std::vector<AudioEvent> Events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& event : system_.events()) {
      if (event.kind == kind) out.push_back(event);
    }
    return out;
  }

  AudioSystem& system_ = AudioSystem::Instance();
};

TEST_F(SilentAudioTest, ClipsDecodeFromBytesAndFiles) {
  auto clip = Tone(0.5, "St_huode");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "St_huode");
  EXPECT_NEAR(clip->length(), 0.5, 0.01);  // resampled to the output rate, same duration
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 2);

  // Per process: test programs may run side by side.
  const std::string stem = "audio-test-" + std::to_string(::getpid());
  const std::string path = std::string(QO_BINARY_DIR) + "/" + stem + ".wav";
  {
    const auto bytes = ToneWav(0.25, 880);
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadClipFile reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto fromFile = system_.LoadClipFile(path);
  ASSERT_TRUE(fromFile.ok()) << fromFile.error();
  // A clip loaded from a file is named after the file, without its directory and extension.
  EXPECT_EQ(fromFile.value()->name(), stem);
  EXPECT_NEAR(fromFile.value()->length(), 0.25, 0.01);
  std::remove(path.c_str());
}

TEST_F(SilentAudioTest, BadClipDataFailsWithItsName) {
  const std::vector<std::uint8_t> empty;
  const std::vector<std::uint8_t> garbage(1000, 0x5a);
  // The header of a plain PCM WAV file takes 44 bytes, so 30 bytes end before any sample.
  std::vector<std::uint8_t> truncated = ToneWav(0.1, 440);
  truncated.resize(30);
  // Shorter than a RIFF header: the mixer refuses it without closing the stream it was given (a leak per clip
  // that the address sanitizer's leak check reports).
  const std::vector<std::uint8_t> headerCut = {0x1f, 'I', 'F', 'F', 0x74, 0, 0, 0};
  // The list holds pointers because an initializer list of vectors would copy each of them.
  for (const std::vector<std::uint8_t>* bytes :
       std::initializer_list<const std::vector<std::uint8_t>*>{&empty, &garbage, &truncated, &headerCut}) {
    auto clip = system_.LoadClip(*bytes, "broken");
    ASSERT_FALSE(clip.ok());
    // The name given by the caller must appear in the error in quotes, so a log shows which clip
    // failed.
    EXPECT_NE(clip.error().find("\"broken\""), std::string::npos) << clip.error();
  }
  auto missing = system_.LoadClipFile("/nonexistent/sound.wav");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/sound.wav"), std::string::npos);
}

TEST_F(SilentAudioTest, PlayRecordsAndEndsAfterTheClipLength) {
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(Tone(0.5, "St_shengji"));
  EXPECT_FALSE(source->isPlaying());
  source->SetVolume(0.8f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  const auto plays = Events(AudioEvent::Kind::Play);
  // Play must leave exactly one record, holding the clip name, the volume set beforehand and the
  // default pitch, with both flags off.
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "St_shengji");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_FALSE(plays[0].oneShot);

  // The steps reach 0.49 s and then 0.51 s. The margin of 0.01 s on each side of the 0.5 s length
  // leaves room for rounding when the clip is resampled.
  system_.AdvanceSilentClock(0.49);
  EXPECT_TRUE(source->isPlaying());
  system_.AdvanceSilentClock(0.02);
  EXPECT_FALSE(source->isPlaying());
  source->Stop();  // stopping a finished clip records nothing
  EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty());
}

TEST_F(SilentAudioTest, LoopPlaysUntilStopped) {
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(Tone(0.2, "bgm"));
  source->SetLoop(true);
  source->Play();
  // 60 s is 300 times the clip length, so only the loop flag can keep it playing.
  system_.AdvanceSilentClock(60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(system_.events().back().loop);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Stopping a sound that still plays is recorded, unlike stopping one that has already ended.
  EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 1u);
}

TEST_F(SilentAudioTest, PlayRestartsFromTheStart) {
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(Tone(1.0, "loopSE"));
  source->Play();
  system_.AdvanceSilentClock(0.9);
  source->Play();  // cuts the first playback off and starts again
  // A restart is recorded as a Stop of the old playback plus a second Play.
  EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 1u);
  EXPECT_EQ(Events(AudioEvent::Kind::Play).size(), 2u);
  system_.AdvanceSilentClock(0.9);
  EXPECT_TRUE(source->isPlaying());  // 0.9 s into the second playback
  // This makes 1.1 s since the restart, past the 1.0 s clip. Had the second Play been ignored, the
  // source would have ended at the check before, 1.8 s after the first Play.
  system_.AdvanceSilentClock(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, MuteSilencesWithoutStopping) {
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(Tone(1.0, "music"));
  source->SetLoop(true);
  source->SetVolume(0.6f);
  source->Play();
  source->SetMute(true);
  EXPECT_TRUE(source->isPlaying());
  // Muting shows up as a change of volume to 0 and not as a Stop, so a looping track keeps its
  // place.
  ASSERT_EQ(Events(AudioEvent::Kind::Volume).size(), 1u);
  EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Volume)[0].volume, 0.0f);
  source->Play();  // started while muted: unheard
  EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Play).back().volume, 0.0f);
  source->SetMute(false);
  // The source keeps its own volume apart from the mute flag; unmuting sends the stored 0.6 to the
  // device again.
  EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Volume).back().volume, 0.6f);
  source->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);  // clamped
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

TEST_F(SilentAudioTest, PitchChangesSpeedFromTheNextPlay) {
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(Tone(0.5, "St_heti"));
  // A playback lasts the clip length divided by the pitch: 0.5 s at pitch 2 takes 0.25 s, and at
  // 1/1.4 it takes 0.7 s. Both times count from Play, one just before and one just after the
  // expected end. For the clamped rows they enclose 2 s and 0.125 s, which corresponds to pitch
  // limits of about 0.25 and 4.
  struct Case {
    float pitch;
    float recorded;
    double stillPlayingAt;
    double endedAt;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.49, 0.51},
      {2.0f, 2.0f, 0.24, 0.26},
      {1.0f / 1.4f, 1.0f / 1.4f, 0.69, 0.71},
      {0.0f, AudioClip::kMinimumPitch, 1.99, 2.01},  // clamped, never silent or infinite
      {100.0f, AudioClip::kMaximumPitch, 0.12, 0.13},
  };
  for (const auto& c : cases) {
    // The pitch is set before each Play, and the previous round's playback has ended by then, so
    // no case affects the next.
    source->SetPitch(c.pitch);
    source->Play();
    EXPECT_FLOAT_EQ(Events(AudioEvent::Kind::Play).back().pitch, c.recorded);
    system_.AdvanceSilentClock(c.stillPlayingAt);
    EXPECT_TRUE(source->isPlaying()) << c.pitch;
    // The clock advances by a relative amount, so the second step is only the difference between
    // the two times.
    system_.AdvanceSilentClock(c.endedAt - c.stillPlayingAt);
    EXPECT_FALSE(source->isPlaying()) << c.pitch;
  }
}

TEST_F(SilentAudioTest, OneShotsOverlapWithoutTakingTheClip) {
  auto source = core::MakeRef<AudioSource>();
  auto assigned = Tone(0.3, "assigned");
  auto effect = Tone(0.5, "St_dianjibisha");
  source->SetClip(assigned);
  source->SetVolume(0.5f);
  // The scale argument multiplies the source volume: 0.5 * 0.5 = 0.25. The second call leaves it
  // out and plays at the source volume of 0.5.
  source->PlayOneShot(effect, 0.5f);
  // The first one-shot runs from 0 to 0.5 s and the second from 0.2 to 0.7 s, so both are heard
  // now, and at 0.55 s only the second is left.
  system_.AdvanceSilentClock(0.2);
  source->PlayOneShot(effect);
  // A one-shot must not replace the assigned clip, or a later Play would start the wrong sound.
  EXPECT_EQ(source->clip(), assigned);
  EXPECT_TRUE(source->isPlaying());  // a one-shot counts as playing
  const auto plays = Events(AudioEvent::Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_TRUE(plays[0].oneShot);
  EXPECT_EQ(plays[0].clip, "St_dianjibisha");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_EQ(system_.PlayingCount(), 2u);

  system_.AdvanceSilentClock(0.35);  // the first has ended, the second plays on
  EXPECT_EQ(system_.PlayingCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();  // stops one-shots too
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(system_.PlayingCount(), 0u);

  source->PlayOneShot(core::Ref<AudioClip>());  // nothing to play: ignored
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioTest, ChangingTheClipStopsItsPlayback) {
  auto source = core::MakeRef<AudioSource>();
  auto first = Tone(1.0, "first");
  source->SetClip(first);
  source->Play();
  source->SetClip(first);  // the same clip: nothing changes
  EXPECT_TRUE(source->isPlaying());
  // Assigning another clip ends the old playback but does not start the new one; that takes a
  // Play.
  source->SetClip(Tone(1.0, "second"));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_EQ(Events(AudioEvent::Kind::Play).back().clip, "second");
  source->SetClip(core::Ref<AudioClip>());
  source->Play();  // no clip: nothing plays
  EXPECT_FALSE(source->isPlaying());
}

// Adds an engine for tests that need game objects and frames. The clock must be declared before
// the engine, which is built with it: members are constructed in order of declaration and
// destroyed in reverse. TearDown runs before either is destroyed, so the audio system is already
// closed when the engine goes away.
class SilentAudioSceneTest : public SilentAudioTest {
 protected:
  ManualClock clock_;
  Engine engine_{clock_};
};

TEST_F(SilentAudioSceneTest, DuplicatedSourceCopiesSettingsUnderTheSameParent) {
  GameObject* parent = GameObject::Create("asGO");
  GameObject* original = GameObject::Create("SoundSource0", parent);
  auto* source = original->AddComponent<AudioSource>();
  // Turned off so that only explicit calls start a sound here; otherwise a playback that began
  // when the copy was enabled could not be told from one that was copied.
  source->SetPlayOnAwake(false);
  source->SetClip(Tone(0.5, "St_bishaqian"));
  source->SetVolume(0.4f);
  source->SetMute(true);
  source->SetPitch(1.5f);
  source->SetLoop(true);
  source->Play();

  GameObject* copy = GameObject::Instantiate(*original, original->parent());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  auto* duplicate = copy->GetComponent<AudioSource>();
  ASSERT_NE(duplicate, nullptr);
  EXPECT_NE(duplicate, source);
  EXPECT_EQ(duplicate->clip(), source->clip());
  EXPECT_FLOAT_EQ(duplicate->volume(), 0.4f);
  EXPECT_TRUE(duplicate->mute());
  EXPECT_FLOAT_EQ(duplicate->pitch(), 1.5f);
  EXPECT_TRUE(duplicate->loop());
  EXPECT_FALSE(duplicate->isPlaying());  // what the original plays is not copied
  // Copying must not disturb the original, which keeps looping.
  EXPECT_TRUE(source->isPlaying());

  duplicate->Stop();
  duplicate->PlayOneShot(Tone(0.2, "St_huodebaobao"));
  EXPECT_EQ(system_.events().back().source, "SoundSource0");  // the copy keeps the name
  EXPECT_TRUE(duplicate->isPlaying());
}

TEST_F(SilentAudioSceneTest, PlayOnAwakeAndDisableStops) {
  GameObject* object = GameObject::Create("bgmGO");
  // The object is inactive while the component and its clip are set up, so that the sound starts
  // on activation, when there is already a clip to play.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(Tone(0.5, "bgm"));
  source->SetLoop(true);
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);  // enabled with a clip and play-on-awake: starts
  EXPECT_TRUE(source->isPlaying());
  // Deactivating the object ends even a looping sound, which would not end by itself.
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioSceneTest, TimeFollowsRealTimeNotTheTimeScale) {
  GameObject* object = GameObject::Create("sound");
  auto* source = object->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  engine_.RunFrame();
  source->PlayOneShot(Tone(0.5, "St_shibai"));
  engine_.SetTimeScale(0);  // a paused battle still lets effects end
  // Ten frames of 1/30 s make 0.33 s, still inside the 0.5 s clip. The six frames after that bring
  // it to 0.53 s, past the end. If the sound followed scaled time, it would never end at a time
  // scale of 0.
  for (int frame = 0; frame < 10; ++frame) {
    clock_.Advance(1.0 / 30);
    engine_.RunFrame();
  }
  EXPECT_TRUE(source->isPlaying());
  for (int frame = 0; frame < 6; ++frame) {
    clock_.Advance(1.0 / 30);
    engine_.RunFrame();
  }
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioSceneTest, DestroyingTheObjectStopsItsSounds) {
  GameObject* object = GameObject::Create("sound");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(Tone(5, "long"));
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(source->clip());
  // The looping clip and the one-shot are two separate playbacks, although they share a source and
  // a clip.
  EXPECT_EQ(system_.PlayingCount(), 2u);
  // The component goes with its object, so the source pointer must not be used from here on; the
  // check asks the system instead.
  DestroyImmediate(object);
  EXPECT_EQ(system_.PlayingCount(), 0u);
}

TEST_F(SilentAudioTest, SourceIsRegisteredWithMembersByName) {
  // Registration comes first, because the registry creates components and finds their members by
  // name.
  RegisterAudioClasses();
  auto& registry = ClassRegistry::Instance();
  auto component = registry.CreateComponent("AudioSource");
  ASSERT_TRUE(component);
  EXPECT_EQ(component->TypeName(), "AudioSource");
  auto clip = Tone(0.5, "byName");
  // Arguments are passed as an array of values, with the clip reference wrapped in one; members
  // without parameters take an empty list.
  const core::Value arguments[] = {core::Value(clip)};
  ASSERT_TRUE(registry.Call(*component, "PlayOneShot", arguments).ok());
  EXPECT_EQ(registry.Call(*component, "isPlaying", {}).value(), core::Value(true));
  ASSERT_TRUE(registry.Call(*component, "Stop", {}).ok());
  EXPECT_EQ(registry.Call(*component, "isPlaying", {}).value(), core::Value(false));
}

// The real mixer path on SDL's dummy driver: channels, pitched copies and real-time ends.
TEST(MixerAudio, PlaysThroughTheMixerOnTheDummyDriver) {
  auto& system = AudioSystem::Instance();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The variable is set only around Open, where SDL picks its driver, so later tests in this
  // process do not inherit it.
  const auto opened = system.Open(AudioMode::Automatic);
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened.ok()) << opened.error();
  ASSERT_FALSE(system.isSilent());
  // Events left from earlier tests would spoil the check near the end that the mixer records none.
  system.ClearEvents();

  auto shortClip = system.LoadClip(ToneWav(0.1, 440), "short");
  auto longClip = system.LoadClip(ToneWav(2.0, 440), "long");
  ASSERT_TRUE(shortClip.ok() && longClip.ok());
  auto source = core::MakeRef<AudioSource>();
  source->SetClip(shortClip.value());
  source->SetPitch(1.3f);  // a resampled copy
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Real playback can't be stepped by hand, so the test polls every 5 ms. The clip lasts about
  // 0.08 s at this pitch; the 5 s deadline only keeps a sound that never ends from hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source->isPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(source->isPlaying());

  // More voices than the mixer starts with: it grows instead of dropping any.
  auto pool = core::MakeRef<AudioSource>();
  // The clips last 2 s, long enough for all 40 to be playing still when they are counted.
  for (int i = 0; i < 40; ++i) {
    pool->PlayOneShot(longClip.value());
  }
  EXPECT_EQ(system.PlayingCount(), 40u);
  // Muting reaches all the voices of the source without ending them.
  pool->SetMute(true);
  EXPECT_TRUE(pool->isPlaying());
  pool->Stop();
  EXPECT_FALSE(pool->isPlaying());
  EXPECT_EQ(system.PlayingCount(), 0u);
  EXPECT_TRUE(system.events().empty());  // only the silent device keeps a record

  // Clips outlive the device that decoded them without harm.
  system.Close();
  // Closing the device ends what was playing, and a Play while it is closed must do no harm. The
  // system can then be opened again, even in another mode.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  ASSERT_TRUE(system.Open(AudioMode::Silent).ok());
  system.Close();
}

TEST(MixerAudio, NamedDriverThatFailsFallsBackToSilentWithAWarning) {
  auto& system = AudioSystem::Instance();
  // Must exist before Open is called, so that the warning is caught.
  core::LogSink::Capture capture;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const auto opened = system.Open(AudioMode::Automatic);
  ::unsetenv("SDL_AUDIODRIVER");
  // Falling back counts as success: Open reports no error, and a caller learns of it from
  // isSilent() or the log.
  EXPECT_TRUE(opened.ok()) << opened.error();
  EXPECT_TRUE(system.isSilent());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "sounds are silent"));
  // Clips must still load without an audible device, so that code using them needs no special
  // case.
  auto clip = system.LoadClip(ToneWav(0.1, 440), "still decodes");
  EXPECT_TRUE(clip.ok()) << clip.error();
  system.Close();
}

}  // namespace
}  // namespace engine::audio
