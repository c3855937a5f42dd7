// The music cross-fade and the animation sound effects.
#include "game/home/MusicControl.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game::home {

using engine::audio::AudioSource;

// Reads loginBGM and normalBGM, so both must be set before it runs. The login clip is handed to
// the source but not started here.
void MusicControl::Start() {
  app::QoMain::gMusicControl = engine::Handle<engine::Component>(this);
  if (auto* source = musicSource.Get()) {
    source->SetClip(loginBGM);
    source->SetVolume(MAX_MUSIC_VOLUMN);
  }
  loginBGM = {};
  track1 = {};
  track2 = {};
  track0 = normalBGM;
}

void MusicControl::OnDestroy() {
  // Clears the global handle only while it still names this control, so a successor that has
  // already registered is kept.
  if (app::QoMain::gMusicControl.Get() == this) app::QoMain::gMusicControl = {};
}

void MusicControl::SwitchTo(const core::Ref<engine::audio::AudioClip>& music, bool loops) {
  auto* source = musicSource.Get();
  if (!source) {
    core::Logger::LogWarning("MusicControl: no music source");
    return;
  }
  if (source->clip().get() == music.get()) {
    // Asked for the music it holds but stopped (a draw's result silences it): it plays again.
    if (!isFading && !source->isPlaying()) {
      source->SetLoop(loops);
      source->SetVolume(MAX_MUSIC_VOLUMN);
      source->Play();
    }
    return;
  }
  // The source keeps its old clip for now; Update swaps in track2 once the fade-out is done.
  track1 = track0;
  track2 = music;
  source->SetLoop(loops);
  startFade();
}

// Clearing track2Playing is what lets Update swap the clip once for this fade.
void MusicControl::startFade() {
  isFading = true;
  track2Playing = false;
  track1Volumn = MAX_MUSIC_VOLUMN;
  track2Volumn = 0;
}

// One source serves both tracks, so the fades follow one another. At full volume 1 and frames of
// 0.125 seconds, steps are 0.25: the fourth frame reaches 0, swaps the clip and already fades in
// to 0.25; the seventh reaches 1 and ends the fade.
void MusicControl::Update() {
  if (!isFading) return;
  float dt = static_cast<float>(engine::Time::deltaTime());
  fadeOut(dt);
  if (track1Volumn <= 0.1f) {
    // Without this latch the clip would be set and started again on each frame of the fade-in.
    if (!track2Playing) {
      if (auto* source = musicSource.Get()) {
        source->SetClip(track2);
        source->Play();
      }
      track2Playing = true;
      track0 = track2;
    }
    fadeIn(dt);
  }
}

void MusicControl::fadeOut(float dt) {
  // The same threshold as in Update: past it this method must leave the source alone, or it would
  // overwrite the volume that fadeIn sets.
  if (track1Volumn <= 0.1f) return;
  track1Volumn -= MAX_MUSIC_VOLUMN * dt * 2;
  // The counter may fall below zero; the source gets the clamped value.
  if (auto* source = musicSource.Get()) source->SetVolume(std::max(0.0f, track1Volumn));
}

void MusicControl::fadeIn(float dt) {
  if (track2Volumn < MAX_MUSIC_VOLUMN) {
    track2Volumn += MAX_MUSIC_VOLUMN * dt * 2;
    if (auto* source = musicSource.Get()) source->SetVolume(std::min(MAX_MUSIC_VOLUMN, track2Volumn));
  }
  if (track2Volumn >= MAX_MUSIC_VOLUMN) isFading = false;
}

void playAnimSE::play(std::string_view soundName) {
  AudioSource* source = nullptr;
  if (auto it = audios.find(soundName); it != audios.end()) source = it->second.Get();
  // Covers both a name not played yet and a stored handle whose source is gone; the new source
  // then replaces the old entry.
  if (!source) {
    auto added = gameObject()->AddComponent(core::MakeRef<AudioSource>());
    source = static_cast<AudioSource*>(added);
    source->SetClip(app::AppHost::Current().LoadSound(soundName));
    source->SetPlayOnAwake(false);
    audios[std::string(soundName)] = engine::Handle<AudioSource>(source);
  }
  // Copied on every play, so a changed mute or volume reaches sources created earlier too.
  if (!app::QoMain::soundSources.empty()) {
    if (auto* first = app::QoMain::soundSources.front().Get()) {
      source->SetMute(first->mute());
      source->SetVolume(first->volume());
    }
  }
  // A source without a clip stays stored under its name, so a sound that failed to load is not
  // requested again until OnDisable empties the map.
  if (source->clip()) source->PlayOneShot(source->clip());
}

// Destroys the sources play added; a later play creates them afresh.
void playAnimSE::OnDisable() {
  for (auto& [name, handle] : audios) {
    if (auto* source = handle.Get()) engine::Destroy(source);
  }
  audios.clear();
}

MusicControl* AddMusicControl(engine::GameObject* object) {
  if (!object) return nullptr;
  auto* control = object->AddComponent<MusicControl>();
  control->musicSource = app::QoMain::musicSource;
  // The control is still returned without a source; SwitchTo then logs and does nothing.
  if (!control->musicSource) core::Logger::LogWarning("MusicControl: the entry object has no music source");
  const std::pair<core::Ref<engine::audio::AudioClip> MusicControl::*, std::string_view> clips[] = {
      {&MusicControl::normalBGM, music::kNormal}, {&MusicControl::battleBGM, music::kBattle},
      {&MusicControl::loginBGM, music::kLogin},   {&MusicControl::winBGM, music::kWin},
      {&MusicControl::loseBGM, music::kLose},     {&MusicControl::choubaobaoBGM, music::kLottery}};
  // The table pairs member pointers with clip names, so another music needs one more entry there.
  for (const auto& [field, name] : clips) control->*field = boot::QoResourceManager::LoadSound(name);
  return control;
}

void RegisterMusicClasses() {
  static const bool registered = [] {
    using engine::binding::Register;
    Register<MusicControl>()
        .Method("PlayNormalBGM", &MusicControl::PlayNormalBGM)
        .Method("PlayBattleBGM", &MusicControl::PlayBattleBGM)
        .Method("PlayWinBGM", &MusicControl::PlayWinBGM)
        .Method("PlayLoseBGM", &MusicControl::PlayLoseBGM)
        .Method("PlayChouBaoBaoBGM", &MusicControl::PlayChouBaoBaoBGM)
        .Method("startFade", &MusicControl::startFade)
        .Property("isFading", &MusicControl::isFading)
        .Property("MAX_MUSIC_VOLUMN", [](MusicControl& music) { return music.MAX_MUSIC_VOLUMN; });
    Register<playAnimSE>().Method("play", &playAnimSE::play);
    return true;
  }();
  (void)registered;
}

}  // namespace game::home
