// The main screen's host types for scripts: the announcement marquee's queue, the world marquee, the music
// cross-fader and the animation sound player.
#include "game/home/HostTypesHome.h"

#include <mutex>

#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"

namespace game::home {
namespace {

using namespace ui::host;
using core::Value;

// Describes four native component classes to scripts and files them with a script environment. The
// type objects are made once and shared by all environments: RegisterHomeHostTypes first makes
// sure their members are installed, then registers the same objects under their class names. Each
// member is a small lambda that converts the script arguments, calls the native method and returns
// an empty Value where the script type is void.
struct HomeTypes {
  NativeType& horseLight = NewClass("PanelKTHorseLight", ComponentType());
  NativeType& worldHorseLight = NewClass("PanelKTWorldHorseLight", ComponentType());
  NativeType& music = NewClass("MusicControl", ComponentType());
  NativeType& animSound = NewClass("playAnimSE", ComponentType());
};

HomeTypes& Home() {
  // Made on first use, which creates all four classes together; the references stay valid for
  // later callers because the table is static.
  static HomeTypes t;
  return t;
}

// A script list of texts; anything that is not a list gives none.
std::vector<std::string> Texts(const Value& value) {
  std::vector<std::string> texts;
  if (value.IsList())
    for (const Value& item : value.AsList()) texts.push_back(S(item));
  return texts;
}

void InstallHomeMembers() {
  static std::once_flag once;
  // Runs once however many environments are registered; a second pass would add every member to
  // the shared types again.
  std::call_once(once, [] {
    HomeTypes& t = Home();
    const NativeType* s = script::types::String();
    const NativeType* b = script::types::Bool();
    const NativeType* f = script::types::Float();
    const NativeType* v = script::types::Void();
    // The list-of-strings type, needed as a parameter type to tell the AddHorseLight overloads
    // apart.
    const NativeType* list = NativeType::MakeGeneric(script::types::List(), {s});
    const NativeType* go = GameObjectType();

    using HL = PanelKTHorseLight;
    ComponentMembers(t.horseLight, go);
    // Three overloads share this name and differ by parameters: one text, a list of texts, or two
    // lists. A new overload needs a parameter list of its own.
    Static(t.horseLight, "AddHorseLight", v, {P(s)}, [](Args a) {
      HL::AddHorseLight(S(a[0]));
      return Value();
    });
    Static(t.horseLight, "AddHorseLight", v, {P(list)}, [](Args a) {
      HL::AddHorseLight(Texts(a[0]));
      return Value();
    });
    Static(t.horseLight, "AddHorseLight", v, {P(list), P(list)}, [](Args a) {
      HL::AddHorseLight(Texts(a[0]), Texts(a[1]));
      return Value();
    });
    // A static getter without arguments, which reads mInstance at the time of the call, so scripts
    // see the current marquee and not the one present at registration.
    Static(t.horseLight, "get_mInstance", &t.horseLight, {}, [](Args) { return Weak(HL::mInstance.Get()); });
    Get<HL>(t.horseLight, "mPlaying", b, [](HL& h) { return h.mPlaying; });
    Method<HL>(t.horseLight, "ClearHorseLight", v, {}, [](HL& h, Args) {
      h.ClearHorseLight();
      return Value();
    });

    using WHL = PanelKTWorldHorseLight;
    ComponentMembers(t.worldHorseLight, go);
    Method<WHL>(t.worldHorseLight, "AddWorldHorseLight", v, {P(s)}, [](WHL& w, Args a) {
      w.AddWorldHorseLight(S(a[0]));
      return Value();
    });
    Get<WHL>(t.worldHorseLight, "mPlaying", b, [](WHL& w) { return w.mPlaying; });

    ComponentMembers(t.music, go);
    // These members take no arguments and return nothing, so one loop binds them from a table of
    // names and member pointers. A further method of that shape needs just another row.
    for (auto [name, play] : std::initializer_list<std::pair<const char*, void (MusicControl::*)()>>{
             {"PlayNormalBGM", &MusicControl::PlayNormalBGM},
             {"PlayBattleBGM", &MusicControl::PlayBattleBGM},
             {"PlayWinBGM", &MusicControl::PlayWinBGM},
             {"PlayLoseBGM", &MusicControl::PlayLoseBGM},
             {"PlayChouBaoBaoBGM", &MusicControl::PlayChouBaoBaoBGM},
             {"startFade", &MusicControl::startFade}}) {
      // An ordinary variable for the lambda to capture, since a structured binding cannot be
      // captured before C++20. Captured by value, it outlives the loop.
      auto member = play;
      Method<MusicControl>(t.music, name, v, {}, [member](MusicControl& m, Args) {
        (m.*member)();
        return Value();
      });
    }
    Get<MusicControl>(t.music, "isFading", b, [](MusicControl& m) { return m.isFading; });
    Get<MusicControl>(t.music, "MAX_MUSIC_VOLUMN", f, [](MusicControl& m) { return m.MAX_MUSIC_VOLUMN; });

    ComponentMembers(t.animSound, go);
    Method<playAnimSE>(t.animSound, "play", v, {P(s)}, [](playAnimSE& p, Args a) {
      p.play(S(a[0]));
      return Value();
    });
  });
}

}  // namespace

void RegisterHomeHostTypes(script::QXqo_Environment& env) {
  // Comes before the registration, so the environment receives types that already have their
  // members.
  InstallHomeMembers();
  HomeTypes& t = Home();
  RegisterAll(env, {{&t.horseLight, "PanelKTHorseLight"},
                    {&t.worldHorseLight, "PanelKTWorldHorseLight"},
                    {&t.music, "MusicControl"},
                    {&t.animSound, "playAnimSE"}});
}

}  // namespace game::home
