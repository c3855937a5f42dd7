// MusicControl: the one music source, cross-faded between the main, battle, login, win, lose and lottery musics;
// playAnimSE: the sound effects named by animation events, one source per name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game::home {

class MusicControl final : public engine::Component {
  QO_COMPONENT(MusicControl)

 public:
  engine::Handle<engine::audio::AudioSource> musicSource;
  core::Ref<engine::audio::AudioClip> normalBGM, battleBGM, loginBGM, winBGM, loseBGM, choubaobaoBGM;
  bool isFading = false;
  core::Ref<engine::audio::AudioClip> track0, track1, track2;
  float MAX_MUSIC_VOLUMN = 1;
  float track1Volumn = 1;
  float track2Volumn = 0;
  bool track2Playing = false;

  void PlayNormalBGM() { SwitchTo(normalBGM, true); }
  void PlayBattleBGM() { SwitchTo(battleBGM, true); }
  void PlayWinBGM() { SwitchTo(winBGM, false); }
  void PlayLoseBGM() { SwitchTo(loseBGM, false); }
  void PlayChouBaoBaoBGM() { SwitchTo(choubaobaoBGM, true); }
  void startFade();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SwitchTo(const core::Ref<engine::audio::AudioClip>& music, bool loops);
  void fadeOut(float dt);
  void fadeIn(float dt);
};

class playAnimSE final : public engine::Component {
  QO_COMPONENT(playAnimSE)

 public:
  std::map<std::string, engine::Handle<engine::audio::AudioSource>, std::less<>> audios;
  void play(std::string_view soundName);
  void OnDisable() override;
};

void RegisterMusicClasses();

// The musics of the Sound package, by what they accompany.
namespace music {
inline constexpr std::string_view kNormal = "bgm_main";
inline constexpr std::string_view kBattle = "bgm_battle";
inline constexpr std::string_view kLogin = "bgm_login";
inline constexpr std::string_view kWin = "bgm_win";
inline constexpr std::string_view kLose = "bgm_lose";
inline constexpr std::string_view kLottery = "bgm_lottery";
}  // namespace music

// What a scene's template sets on its music control: the entry object's music source and the six musics (a
// missing clip is logged by the loader and stays silent).
MusicControl* AddMusicControl(engine::GameObject* object);

}  // namespace game::home
