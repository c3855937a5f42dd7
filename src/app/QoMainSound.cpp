// QoMain: sound effects on a growing one-shot pool, the single-effect source, named loops, and the mute switches
// kept in the preference store.
#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"

namespace app {
namespace {

using engine::audio::AudioSource;

// The first entry of soundSources is the model for copies and also the source PlaySoundSingle
// plays on. Null when the list is empty or the source is gone.
AudioSource* TemplateSource() {
  return QoMain::soundSources.empty() ? nullptr : QoMain::soundSources.front().Get();
}

// A copy of the template source under the same parent, stopped.
AudioSource* CopyTemplateSource() {
  AudioSource* original = TemplateSource();
  if (!original || !original->gameObject()) return nullptr;
  engine::GameObject* copy = engine::GameObject::Instantiate(*original->gameObject(), original->gameObject()->parent());
  if (!copy) return nullptr;
  auto* source = copy->GetComponent<AudioSource>();
  if (source) source->Stop();
  return source;
}

// The named clip; a name the content has no clip for is logged (and nothing plays), an empty one the host logs.
core::Ref<engine::audio::AudioClip> FindClip(std::string_view soundName) {
  auto clip = AppHost::Current().LoadSound(soundName);
  if (!clip && !soundName.empty()) core::Logger::LogWarning("no sound " + std::string(soundName));
  return clip;
}

// In the battle scene the pitch follows the game speed: a time scale of 1.4 gives 1, and 2.8 gives
// 2. A time scale of 0 would give a pitch of 0, so it falls back to 1, as does everything outside
// battle.
float EffectPitch() {
  const double scale = engine::Time::timeScale();
  if (engine::GameObject::Find(SceneName::kBattleField) && scale > 0) return static_cast<float>(scale / 1.4);
  return 1;
}

}  // namespace

// The flag makes the play methods return early, while the loop silences the listed sources. The
// choice is stored at once, as 1 for muted and 0 for not.
void QoMain::SetSoundMute(bool isMute) {
  for (auto& source : soundSources)
    if (source) source->SetMute(isMute);
  isSoundMute = isMute;
  engine::Prefs::SetInt(soundKey, isMute ? 1 : 0);
  engine::Prefs::Save();
}

void QoMain::SetMusicMute(bool isMute) {
  if (musicSource) musicSource->SetMute(isMute);
  isMusicMute = isMute;
  engine::Prefs::SetInt(musicKey, isMute ? 1 : 0);
  engine::Prefs::Save();
}

// Takes the first idle source of the pool and adds a copy only if there is none. Three overlapping
// effects thus leave three sources, and a fourth played after one has ended adds nothing.
void QoMain::PlaySound(std::string_view soundName) {
  if (isSoundMute) return;
  auto clip = FindClip(soundName);
  if (!clip) return;
  const float pitch = EffectPitch();
  for (auto& handle : mAudioSources) {
    AudioSource* source = handle.Get();
    if (!source || source->isPlaying()) continue;
    source->SetClip(clip);
    // Set on each play, since a reused source still has the pitch of its last effect.
    source->SetPitch(pitch);
    source->Play();
    return;
  }
  AudioSource* source = CopyTemplateSource();
  if (!source) return;
  source->SetPitch(pitch);
  source->PlayOneShot(clip);
  mAudioSources.emplace_back(source);
}

void QoMain::PlaySound(std::string_view soundName, float fDelay) {
  if (isSoundMute) return;
  if (fDelay <= 0) {
    PlaySound(soundName);
    return;
  }
  QoMain* main = instance.Get();
  if (!main) return;
  // The lambda captures nothing on purpose: the closure is gone at the end of this statement,
  // while parameters are copied into the routine's own frame. The name is a string because the
  // caller's view may not last through the delay. Calling PlaySound afterwards tests the mute
  // switch again.
  main->StartRoutine([](std::string name, float delay) -> engine::Routine {
    co_await engine::Wait(delay);
    QoMain::PlaySound(name);
  }(std::string(soundName), fDelay));
}

// Plays on the template source itself, so a new effect replaces the one before it instead of
// overlapping.
void QoMain::PlaySoundSingle(std::string_view soundName) {
  if (isSoundMute) return;
  AudioSource* source = TemplateSource();
  if (!source) return;
  auto clip = FindClip(soundName);
  if (!clip) return;
  source->SetClip(clip);
  source->Play();
}

void QoMain::PlayLoopSound(std::string_view soundName) {
  if (isSoundMute) return;
  const std::string name(soundName);
  // An entry whose source is gone does not count as found; the name then gets a new source below,
  // which overwrites the entry.
  if (auto it = mAudioLoopSources.find(name); it != mAudioLoopSources.end() && it->second) {
    it->second->Play();
    return;
  }
  auto clip = FindClip(soundName);
  if (!clip) return;
  // An idle looping source is reused and re-keyed under the new name, so StopLoopSound of that name finds it.
  for (auto it = mAudioLoopSources.begin(); it != mAudioLoopSources.end(); ++it) {
    AudioSource* source = it->second.Get();
    if (!source || source->isPlaying()) continue;
    // Copied before the erase, which destroys the entry and invalidates the iterator; the return
    // below keeps the loop from stepping on with it.
    engine::Handle<AudioSource> handle = it->second;
    mAudioLoopSources.erase(it);
    source->SetClip(clip);
    source->Play();
    mAudioLoopSources[name] = handle;
    return;
  }
  AudioSource* source = CopyTemplateSource();
  if (!source) return;
  // Needed only for a fresh copy, as every source already in the map was set to loop here.
  source->SetLoop(true);
  source->SetClip(clip);
  source->Play();
  mAudioLoopSources[name] = source;
}

// Destroys the source's object instead of keeping it for reuse. The pointer is read before the
// erase, after which the iterator is no longer valid.
void QoMain::StopLoopSound(std::string_view soundName) {
  auto it = mAudioLoopSources.find(std::string(soundName));
  if (it == mAudioLoopSources.end()) return;
  AudioSource* source = it->second.Get();
  mAudioLoopSources.erase(it);
  if (source && source->gameObject()) DestoryDelay(source->gameObject(), 0);
}

}  // namespace app
