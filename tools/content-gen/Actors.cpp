// Generated skeletons: generals (region parts, a weighted cape mesh, the animations battles and panels play) and
// effect skeletons, with their atlas pages and the templates that show them.
#include <cmath>

#include "core/Json.h"
#include "tools/content-gen/ContentGen.h"
#include "tools/content-gen/Json.h"
#include "tools/content-gen/Paint.h"

namespace contentgen {
namespace {

// Keyframe helpers for the skeleton JSON.
Value Rot(float time, float angle) {
  return Obj({{"time", time}, {"angle", angle}});
}
// Serves translate and scale tracks alike: x and y are offsets in the first and factors in the
// second, so a translate track at rest holds (0, 0) and a scale track (1, 1).
Value Move(float time, float x, float y) {
  return Obj({{"time", time}, {"x", x}, {"y", y}});
}
// The colour is eight hex digits with alpha last: ffffffff shows the part unchanged and ffffff00
// makes it fully transparent.
Value Tint(float time, const char* rgba) {
  return Obj({{"time", time}, {"color", rgba}});
}
Value Keys(std::initializer_list<Value> keys) {
  return Arr(keys);
}

// The look of one general. The name also becomes the stem of its page, atlas and skeleton files,
// and colours are 0xRRGGBB. The table in WriteActors fills the fields by position, so a field put
// in the middle would shift the values of the entries.
struct General {
  const char* name;
  uint32_t armour, trim, cape, skin, hair;
  enum class Weapon { Sword, Spear, Bow, Fan } weapon;
  bool beard = false;
  // The template names ST_Char's "modle" gives this look; none for the battle stand-ins.
  std::initializer_list<const char*> models = {};
};

// Page layout (128 x 128): the regions of every general at the same places.
constexpr const char* kGeneralRegions =
    "region body 0 0 32 40\n"
    "region head 32 0 28 28\n"
    "region arm 60 0 10 26\n"
    "region leg 72 0 12 36\n"
    "region cape 84 0 36 48\n"
    "region weapon 0 48 16 64\n";

// Paints the parts at the pixel places that kGeneralRegions lists, with y growing downward. A part
// moved here has to be moved there too, or the skeleton shows the wrong cut-out. Later shapes
// cover earlier ones, so the order of the calls within a part is its layering.
Image GeneralPage(const General& g) {
  Image page(128, 128);
  const Color32 armour = Rgb(g.armour), trim = Rgb(g.trim), dark = Shade(Rgb(g.armour), 0.55f);
  // Body: breastplate with a belt and a trim collar.
  RoundedBox(page, 1, 1, 30, 38, 6, Shade(armour, 1.15f), Shade(armour, 0.8f), dark, 1.5f);
  RoundedBox(page, 3, 26, 26, 5, 2, trim, Shade(trim, 0.8f), Shade(trim, 0.5f), 1);
  Stroke(page, 8, 4, 16, 12, 2.5f, trim);
  Stroke(page, 24, 4, 16, 12, 2.5f, trim);
  for (int i = 0; i < 3; ++i) Stroke(page, 8, 15.0f + i * 4, 24, 15.0f + i * 4, 1, Shade(armour, 0.65f));
  // Head: face, hair or helmet, eyes.
  Disc(page, 46, 16, 11, Shade(Rgb(g.skin), 1.1f), Rgb(g.skin));
  // Drawn after the face so that it covers the top of the disc. Its lower edge at y 11 stays clear
  // of the eyes at y 16.
  RoundedBox(page, 34, 1, 24, 10, 5, Rgb(g.hair), Shade(Rgb(g.hair), 0.7f), Shade(Rgb(g.hair), 0.5f), 1);
  Disc(page, 42, 16, 1.6f, Rgb(0x201010), Rgb(0x201010));
  Disc(page, 50, 16, 1.6f, Rgb(0x201010), Rgb(0x201010));
  Stroke(page, 43, 22, 49, 22, 1.2f, Shade(Rgb(g.skin), 0.6f));
  if (g.beard) {
    // The first function is a signed distance, negative inside: an ellipse around (46, 20), 1.3
    // times as wide as high. Above y 21 the added 21 - py draws the sides in; at (54, 18) it
    // raises the value from about -1.0 to 2.0, so that point is left out and the cheeks stay bare.
    // The second function darkens the hair from y 18 to 28.
    FillShape(
        page, 34, 18, 24, 10,
        [](float px, float py) { return std::hypot((px - 46) / 1.3f, py - 20) - 7.5f + (py < 21 ? 21 - py : 0); },
        [&](float, float py) { return Mix(Rgb(g.hair), Shade(Rgb(g.hair), 0.6f), (py - 18) / 10); });
    // The beard covers the mouth drawn at y 22, so a new one goes on top.
    Stroke(page, 43, 21.5f, 49, 21.5f, 1.2f, Shade(Rgb(g.skin), 0.5f));
  }
  // Arm: sleeve and hand; leg: trousers and boot.
  RoundedBox(page, 60, 0, 10, 20, 4, armour, Shade(armour, 0.75f), dark, 1);
  Disc(page, 65, 22, 3.8f, Rgb(g.skin), Shade(Rgb(g.skin), 0.85f));
  RoundedBox(page, 73, 0, 10, 26, 3, Shade(armour, 0.7f), Shade(armour, 0.55f), dark, 1);
  // The boot starts at y 24 while the trouser leg runs to 26; the overlap of two pixels leaves no
  // gap between them.
  RoundedBox(page, 72, 24, 12, 12, 3, Rgb(0x3a2a1a), Rgb(0x24180e), Rgb(0x140c06), 1);
  // Cape: cloth with a darker hem.
  RoundedBox(page, 84, 0, 36, 48, 4, Rgb(g.cape), Shade(Rgb(g.cape), 0.7f), Shade(Rgb(g.cape), 0.45f), 1.5f);
  Stroke(page, 86, 44, 118, 44, 2, Shade(Rgb(g.trim), 0.9f));
  // Weapon, drawn tip up in a 16 x 64 cell; the hand holds it a quarter of the way up.
  switch (g.weapon) {
    case General::Weapon::Sword:
      Stroke(page, 8, 52, 8, 92, 4.5f, Rgb(0xd8dde6));
      Stroke(page, 8, 54, 8, 90, 1.2f, Rgb(0xffffff));
      Stroke(page, 2, 94, 14, 94, 3, Rgb(g.trim));
      Stroke(page, 8, 95, 8, 106, 3, Rgb(0x4a2e1a));
      Disc(page, 8, 108, 2.5f, Rgb(g.trim), Shade(Rgb(g.trim), 0.7f));
      break;
    case General::Weapon::Spear:
      Stroke(page, 8, 62, 8, 110, 2.5f, Rgb(0x7a5230));
      // The half-width grows by 0.35 per pixel from the point at y 49 to about 4.5 at y 62. Below
      // that the term of 4 per pixel takes over and closes the outline near y 63.2, which gives
      // the spearhead a short, blunt base.
      FillShape(
          page, 2, 48, 12, 16,
          [](float px, float py) { return std::abs(px - 8) - (py - 49) * 0.35f + (py > 62 ? (py - 62) * 4 : 0); },
          [](float, float py) { return Mix(Rgb(0xf0f4fa), Rgb(0x9aa3b0), (py - 48) / 16); });
      Stroke(page, 4, 64, 12, 64, 2, Rgb(0xc03020));
      break;
    case General::Weapon::Bow:
      // Forty short strokes approximate the curve x = 4 + 7 sin(pi t): x is 4 at both ends and 11
      // in the middle, so the straight string at x 4 meets both tips.
      for (int i = 0; i < 40; ++i) {
        const float t0 = i / 40.0f, t1 = (i + 1) / 40.0f;
        auto x = [](float t) { return 4 + 7 * std::sin(t * 3.14159265f); };
        Stroke(page, x(t0), 50 + t0 * 60, x(t1), 50 + t1 * 60, 2.5f, Rgb(0x8a5a2a));
      }
      Stroke(page, 4, 50, 4, 110, 0.8f, Rgb(0xeeeeee));
      break;
    case General::Weapon::Fan:
      // A feather fan on a short handle: ribs spread from the grip.
      Stroke(page, 8, 84, 8, 108, 2.5f, Rgb(0x7a5230));
      // An ellipse around the grip at (8, 84), reaching 24 up and 15 to each side, since x is
      // stretched by 1.6. The cell is 16 wide, so the box given to FillShape cuts the sides, and
      // it also ends the fan at y 88.
      FillShape(
          page, 0, 48, 16, 40, [](float px, float py) { return std::hypot((px - 8) * 1.6f, py - 84) - 24; },
          [](float, float py) { return Mix(Rgb(0xffffff), Rgb(0xd8d0c0), (84 - py) / 36); });
      for (int i = -3; i <= 3; ++i) Stroke(page, 8, 84, 8 + i * 2.0f, 62, 0.8f, Rgb(0xa09080));
      break;
  }
  return page;
}

// Builds the skeleton JSON from bones, slots, a default skin and animations. Only the name comes
// from the general; shape and motion are common to them all, which works because GeneralPage puts
// a given part at the same place for each of them. The cape refers to bones by their position in
// the list, so new bones belong at its end.
Value GeneralSkeleton(const General& g) {
  // Bones in index order (the cape's weights name torso 4 and capeTip 9).
  Value bones = Arr({Obj({{"name", "root"}}), Obj({{"name", "hip"}, {"parent", "root"}, {"y", 40}}),
                     Obj({{"name", "legL"}, {"parent", "hip"}, {"x", -8}, {"length", 36}}),
                     Obj({{"name", "legR"}, {"parent", "hip"}, {"x", 8}, {"length", 36}}),
                     Obj({{"name", "torso"}, {"parent", "hip"}, {"length", 40}}),
                     Obj({{"name", "head"}, {"parent", "torso"}, {"y", 42}}),
                     Obj({{"name", "armL"}, {"parent", "torso"}, {"x", -19}, {"y", 36}, {"length", 24}}),
                     Obj({{"name", "armR"}, {"parent", "torso"}, {"x", 19}, {"y", 36}, {"length", 24}}),
                     Obj({{"name", "weapon"}, {"parent", "armR"}, {"y", -22}}),
                     Obj({{"name", "capeTip"}, {"parent", "hip"}, {"y", -24}}),
                     // The bones the leaders' weapon lights follow, at the weapon.
                     Obj({{"name", "bone17"}, {"parent", "weapon"}}), Obj({{"name", "bone30"}, {"parent", "weapon"}})});
  // The list order is the draw order, back to front: the cape lies behind the legs and body, armR
  // and the weapon in front. Animations reach slots by these names, and LookTemplate colours
  // weapon, cape and body through them.
  Value slots = Arr({Obj({{"name", "cape"}, {"bone", "torso"}, {"attachment", "cape"}}),
                     Obj({{"name", "legL"}, {"bone", "legL"}, {"attachment", "leg"}}),
                     Obj({{"name", "legR"}, {"bone", "legR"}, {"attachment", "leg"}}),
                     Obj({{"name", "armL"}, {"bone", "armL"}, {"attachment", "arm"}}),
                     Obj({{"name", "body"}, {"bone", "torso"}, {"attachment", "body"}}),
                     Obj({{"name", "head"}, {"bone", "head"}, {"attachment", "head"}}),
                     Obj({{"name", "armR"}, {"bone", "armR"}, {"attachment", "arm"}}),
                     Obj({{"name", "weapon"}, {"bone", "weapon"}, {"attachment", "weapon"}})});
  // x and y move the picture's centre away from its bone. A leg 36 high sits at -18, so its top is
  // at the joint and it hangs down; the weapon, 64 high at 18, spans -14 to 50, which leaves the
  // hand near the lower quarter.
  auto region = [](float x, float y, int w, int h) { return Obj({{"x", x}, {"y", y}, {"width", w}, {"height", h}}); };
  // Each vertex is written as the number of bones, then bone index, x, y and weight. The two upper
  // corners follow the torso (4) and the two lower ones capeTip (9), with full weight, so moving
  // capeTip swings the hem while the shoulders stay put. Two triangles make up the four-cornered
  // cloth.
  Value cape = Obj({{"type", "skinnedmesh"},
                    {"uvs", Arr({0, 0, 1, 0, 1, 1, 0, 1})},
                    {"vertices", Arr({1, 4, -16, 38, 1, 1, 4, 16, 38, 1, 1, 9, 20, -4, 1, 1, 9, -20, -4, 1})},
                    {"triangles", Arr({0, 1, 2, 0, 2, 3})}});
  // Outer keys are slots and inner keys are attachments, whose names match the atlas regions. Both
  // legs use the region leg and both arms the region arm, so the page holds one of each.
  Value skins = Obj({{"default", Obj({{"cape", Obj({{"cape", cape}})},
                                      {"legL", Obj({{"leg", region(0, -18, 12, 36)}})},
                                      {"legR", Obj({{"leg", region(0, -18, 12, 36)}})},
                                      {"armL", Obj({{"arm", region(0, -11, 10, 26)}})},
                                      {"body", Obj({{"body", region(0, 20, 32, 40)}})},
                                      {"head", Obj({{"head", region(0, 12, 28, 28)}})},
                                      {"armR", Obj({{"arm", region(0, -11, 10, 26)}})},
                                      {"weapon", Obj({{"weapon", region(0, 18, 16, 64)}})}})}});
  (void)g;
  // The idle poses the main screen plays: "relex3" for most places, "relex4" to "relex6" for the centre spot.
  auto idle = [](float period, float bob, float weaponSway, float headTurn, float armL, float cape) {
    // The middle keys sit at half the period and the last keys repeat the first, so the loop
    // closes without a jump. For relex3 with 1.4 s, the torso is 2 up at 0.7 s, the head goes from
    // -2 to 2 and back, and armL from -8 to -14 and back.
    const float h = period / 2;
    return Obj(
        {{"bones",
          Obj({{"torso", Obj({{"translate", Keys({Move(0, 0, 0), Move(h, 0, bob), Move(period, 0, 0)})}})},
               {"head", Obj({{"rotate", Keys({Rot(0, -headTurn), Rot(h, headTurn), Rot(period, -headTurn)})}})},
               {"armR", Obj({{"rotate", Keys({Rot(0, 0), Rot(h, weaponSway), Rot(period, 0)})}})},
               {"armL", Obj({{"rotate", Keys({Rot(0, armL), Rot(h, armL - 6), Rot(period, armL)})}})},
               {"capeTip", Obj({{"translate", Keys({Move(0, 0, 0), Move(h, -cape, 1), Move(period, 0, 0)})}})}})}});
  };
  // Looping motions end on the pose they start with. The attacks raise a hit event at the moment
  // of the blow, as atk at 0.4 s when the arm reaches -40 degrees; moving those keys means moving
  // the event. Poses also join up across animations: dead2 ends with the torso at -16 and the hip
  // 5 down, which is where hurt3 begins and ends, and hurt2 starts from the torso angle of -8 that
  // relex2 idles around.
  Value animations = Obj({
      {"relex3", idle(1.4f, 2.0f, 8, 2, -8, 4)},
      {"relex4", idle(1.6f, 1.5f, 20, 4, -20, 3)},
      {"relex5", idle(1.2f, 2.5f, -10, 6, 10, 5)},
      {"relex6", idle(1.8f, 1.0f, 4, 1, -30, 6)},
      {"relex",
       Obj({{"bones",
             Obj({{"torso", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.6f, 0, 1.5f), Move(1.2f, 0, 0)})}})},
                  {"head", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, 3), Rot(1.2f, 0)})}})},
                  {"armR", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, 6), Rot(1.2f, 0)})}})},
                  {"armL", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, -6), Rot(1.2f, 0)})}})},
                  {"capeTip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.6f, -3, 0), Move(1.2f, 0, 0)})}})}})}})},
      {"move",
       Obj({{"bones", Obj({{"legL", Obj({{"rotate", Keys({Rot(0, 25), Rot(0.4f, -25), Rot(0.8f, 25)})}})},
                           {"legR", Obj({{"rotate", Keys({Rot(0, -25), Rot(0.4f, 25), Rot(0.8f, -25)})}})},
                           {"armL", Obj({{"rotate", Keys({Rot(0, -20), Rot(0.4f, 20), Rot(0.8f, -20)})}})},
                           {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.2f, 0, 3), Move(0.4f, 0, 0),
                                                            Move(0.6f, 0, 3), Move(0.8f, 0, 0)})}})},
                           {"capeTip",
                            Obj({{"translate", Keys({Move(0, -8, 0), Move(0.4f, -10, 2), Move(0.8f, -8, 0)})}})}})}})},
      {"atk",
       Obj({{"bones",
             Obj({{"armR",
                   Obj({{"rotate", Keys({Rot(0, 0), Rot(0.25f, 150), Rot(0.32f, 60), Rot(0.4f, -40), Rot(0.8f, 0)})}})},
                  {"torso", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.25f, 8), Rot(0.4f, -10), Rot(0.8f, 0)})}})}})},
            {"events", Arr({Obj({{"time", 0.4f}, {"name", "hit"}})})}})},
      {"skill_a",
       Obj({{"bones",
             Obj({{"armR",
                   Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, 170), Rot(0.4f, 60), Rot(0.5f, -60), Rot(1, 0)})}})},
                  {"weapon", Obj({{"scale", Keys({Move(0, 1, 1), Move(0.3f, 1.5f, 1.5f), Move(0.6f, 1, 1)})}})}})},
            {"slots", Obj({{"weapon", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.3f, "ffff80ff"),
                                                           Tint(0.6f, "ffffffff")})}})}})},
            {"events", Arr({Obj({{"time", 0.5f}, {"name", "hit"}})})}})},
      {"skill_b",
       Obj({{"bones",
             Obj({{"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.4f, 0, 40), Move(0.7f, 0, 0)})}})},
                  {"armR",
                   Obj({{"rotate", Keys({Rot(0, 0), Rot(0.4f, 160), Rot(0.55f, 50), Rot(0.7f, -50), Rot(1.2f, 0)})}})},
                  {"capeTip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.4f, 0, -12), Move(0.7f, 0, 0)})}})}})},
            {"events", Arr({Obj({{"time", 0.7f}, {"name", "hit"}})})}})},
      // The fight's kinds: the tired idle of the second HP stage, the spin attack, hurts, falls and the stagger
      // into the third stage.
      {"relex2",
       Obj({{"bones", Obj({{"torso", Obj({{"translate", Keys({Move(0, 0, -2), Move(0.8f, 0, -4), Move(1.6f, 0, -2)})},
                                          {"rotate", Keys({Rot(0, -8), Rot(0.8f, -11), Rot(1.6f, -8)})}})},
                           {"head", Obj({{"rotate", Keys({Rot(0, -10), Rot(0.8f, -14), Rot(1.6f, -10)})}})},
                           {"armR", Obj({{"rotate", Keys({Rot(0, -30), Rot(0.8f, -36), Rot(1.6f, -30)})}})},
                           {"armL", Obj({{"rotate", Keys({Rot(0, 10), Rot(0.8f, 14), Rot(1.6f, 10)})}})}})}})},
      {"skill_c",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.2f, 20), Rot(0.45f, -40), Rot(0.7f, 0)})}})},
                  {"armR", Obj({{"rotate",
                                 Keys({Rot(0, 0), Rot(0.2f, 120), Rot(0.45f, -120), Rot(0.6f, -160), Rot(0.9f, 0)})}})},
                  {"armL", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.2f, -60), Rot(0.45f, 60), Rot(0.9f, 0)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.3f, 0, 16), Move(0.6f, 0, 0)})}})}})},
            {"events", Arr({Obj({{"time", 0.45f}, {"name", "hit"}})})}})},
      {"wound",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.08f, -16), Rot(0.4f, 0)})}})},
                  {"head", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.08f, -14), Rot(0.4f, 0)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.08f, -6, 0), Move(0.4f, 0, 0)})}})}})},
            {"slots", Obj({{"body", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.06f, "ff8080ff"),
                                                         Tint(0.3f, "ffffffff")})}})}})}})},
      {"hurt",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.08f, -10), Rot(0.35f, 0)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.08f, -4, 0), Move(0.35f, 0, 0)})}})}})},
            {"slots", Obj({{"body", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.06f, "ff9090ff"),
                                                         Tint(0.3f, "ffffffff")})}})}})}})},
      {"hurt2",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, -8), Rot(0.08f, -22), Rot(0.45f, -8)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, -2), Move(0.08f, -8, -3), Move(0.45f, 0, -2)})}})}})},
            {"slots", Obj({{"body", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.06f, "ff7070ff"),
                                                         Tint(0.3f, "ffffffff")})}})}})}})},
      {"hurt3",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, -16), Rot(0.1f, -30), Rot(0.5f, -16)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, -5), Move(0.1f, -10, -7), Move(0.5f, 0, -5)})}})}})},
            {"slots", Obj({{"body", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.06f, "ff5050ff"),
                                                         Tint(0.3f, "ffffffff")})}})}})}})},
      {"down",
       Obj({{"bones",
             Obj({{"hip", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, -80)})},
                               {"translate", Keys({Move(0, 0, 0), Move(0.15f, -10, 10), Move(0.3f, -18, -26)})}})},
                  {"legL", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, 30)})}})},
                  {"armR", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, 60)})}})}})}})},
      {"dead",
       Obj({{"bones", Obj({{"hip", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.2f, 10), Rot(0.6f, -88)})},
                                        {"translate", Keys({Move(0, 0, 0), Move(0.2f, 4, 6), Move(0.6f, -22, -28)})}})},
                           {"head", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, -20)})}})},
                           {"armR", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, 90)})}})},
                           {"armL", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.6f, -70)})}})}})},
            {"slots", Obj({{"body", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.6f, "a0a0a0ff")})}})},
                           {"head", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.6f, "a0a0a0ff")})}})}})}})},
      {"dead2",
       Obj({{"bones",
             Obj({{"torso", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.15f, -30), Rot(0.6f, -16)})}})},
                  {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.15f, -12, -8), Move(0.6f, 0, -5)})}})},
                  {"head", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.15f, -20), Rot(0.6f, -8)})}})}})}})},
      {"win",
       Obj({{"bones", Obj({{"armR", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, 170)})}})},
                           {"armL", Obj({{"rotate", Keys({Rot(0, 0), Rot(0.3f, -170)})}})},
                           {"hip", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.5f, 0, 6), Move(1, 0, 0)})}})}})}})},
  });
  // The hit event is declared by name here because the animations' event lists refer to it.
  return Obj({{"skeleton", Obj({{"name", g.name}})},
              {"bones", bones},
              {"slots", slots},
              {"skins", skins},
              {"events", Obj({{"hit", Obj({})}})},
              {"animations", animations}});
}

// Makes a template of one object with a renderer on the named skeleton. The skeleton has to
// contain the animation: relex for generals, play for effects. Callers extend the result by adding
// to the root's components or children.
Value SkeletonTemplate(const std::string& name, const std::string& skeleton, const char* animation, bool loop) {
  return Obj({{"root", Obj({{"name", name},
                            {"components", Arr({Obj({{"type", "SkeletonRenderer"},
                                                     {"skeletonDataAsset", skeleton},
                                                     {"animationName", animation},
                                                     {"loop", loop}})})}})}});
}

// A general's look by its model name's suffix: the grade tiers colour the weapon, the relic tiers the cape and
// the costumes the armour, so each look the rules name is a template of its own on the general's skeleton.
Value LookTemplate(const std::string& name, const std::string& skeleton, const char* slot, const char* colour) {
  Value root = SkeletonTemplate(name, skeleton, "relex", true);
  // Added to the list inside root itself, so the returned tree carries the colouring next to the
  // renderer. The slot has to be one that GeneralSkeleton defines.
  Push(*root.AsMap().Get("root")->AsMap().Get("components"),
       Obj({{"type", "SkeletonAnimationColor"}, {"slotNames", Arr({slot})}, {"slotColors", Arr({colour})}}));
  return root;
}

// One colour variant: what is added to the model's name, the slot to tint and the tint. The first
// eight entries of the table have to stay the tiers 1 to 8 in order, because WriteActors takes the
// colour of a weapon effect from kLookSuffixes[tier - 1].
struct LookSuffix {
  const char* suffix;
  const char* slot;
  const char* colour;
};
// The grade tiers 1..8, the relic tiers and the three costumes.
constexpr LookSuffix kLookSuffixes[] = {
    {"_1", "weapon", "D8D8D8"}, {"_2", "weapon", "9CFF8A"}, {"_3", "weapon", "6AB8FF"}, {"_4", "weapon", "C88AFF"},
    {"_5", "weapon", "FFC04A"}, {"_6", "weapon", "FF8A4A"}, {"_7", "weapon", "FF5A5A"}, {"_8", "weapon", "FFF07A"},
    {"_sq", "cape", "E0E0FF"},  {"_sq1", "cape", "9CFF8A"}, {"_sq2", "cape", "6AB8FF"}, {"_sq3", "cape", "C88AFF"},
    {"_sq4", "cape", "FFC04A"}, {"_sq5", "cape", "FF5A5A"}, {"_a", "body", "FFD0D0"},   {"_b", "body", "D0FFD0"},
    {"_c", "body", "D0D8FF"},
};

// Every look of a model stem ("guanyu_1"): the panels' "<stem><suffix>.P_relex" and the showcases'
// "<stem><suffix>.P" (grade tiers and costumes).
core::Status WriteLooks(Output& out, const std::string& folder, const std::string& stem, const std::string& skeleton) {
  // Seventeen suffixes give 17 relex templates and, without the six that start with _sq, 11 plain
  // ones, so 28 files for a stem. The first failed write ends the loop and is passed on.
  for (const LookSuffix& look : kLookSuffixes) {
    const std::string relex = stem + look.suffix + ".P_relex";
    if (auto s = out.Json(folder + relex + ".prefab.json", LookTemplate(relex, skeleton, look.slot, look.colour)); !s)
      return s;
    // rfind with position 0 tests the beginning of the text, so _sq and _sq1 to _sq5 stop here
    // with just their relex template.
    if (std::string_view(look.suffix).rfind("_sq", 0) == 0) continue;
    const std::string shown = stem + look.suffix + ".P";
    if (auto s = out.Json(folder + shown + ".prefab.json", LookTemplate(shown, skeleton, look.slot, look.colour)); !s)
      return s;
  }
  return {};
}

// Effect skeletons share one page.
constexpr const char* kEffectRegions =
    "region slash 0 0 96 96\n"
    "region ring 96 0 64 64\n"
    "region glow 160 0 64 64\n"
    "region cross 96 64 32 32\n"
    "region bubble 128 64 24 24\n"
    "region shield 0 96 96 96\n";

// Paints the shapes at the places listed in kEffectRegions; the two have to change together. A
// second argument of 0 to Rgb makes the colour fully transparent, which gives the soft edges.
Image EffectPage() {
  Image page(256, 256);
  // Slash: a crescent, bright at its middle.
  FillShape(
      page, 0, 0, 96, 96,
      [](float px, float py) {
        // The crescent is one disc with another cut out of it: max(outer, -inner) is negative only
        // inside the first and outside the second. On the middle column the first disc begins at y
        // 16 and the second at y 28, so the band is 12 pixels thick there and thins out toward the
        // sides.
        const float outer = std::hypot(px - 48, py - 60) - 44, inner = std::hypot(px - 48, py - 74) - 46;
        return std::max(outer, -inner);
      },
      [](float px, float) { return Mix(Rgb(0xfffbe0), Rgb(0xffb030, 0), std::abs(px - 48) / 48); });
  Ring(page, 128, 32, 22, 30, Rgb(0xffd866));
  Ring(page, 128, 32, 25, 27, Rgb(0xffffff));
  Disc(page, 192, 32, 30, Rgb(0xffffff, 230), Rgb(0x80ff90, 0));
  RoundedBox(page, 108, 66, 8, 28, 2, Rgb(0xe8ffe8), Rgb(0x60e070), Rgb(0x309040), 1);
  RoundedBox(page, 98, 76, 28, 8, 2, Rgb(0xe8ffe8), Rgb(0x60e070), Rgb(0x309040), 1);
  Disc(page, 140, 76, 10, Rgb(0xc8ff80, 220), Rgb(0x50a020, 200));
  Disc(page, 137, 73, 3, Rgb(0xffffff, 220), Rgb(0xffffff, 0));
  Disc(page, 48, 144, 46, Rgb(0x80c8ff, 40), Rgb(0x60a0ff, 150));
  Ring(page, 48, 144, 42, 46, Rgb(0xc0e4ff, 220));
  return page;
}

struct EffectSkeleton {
  const char* name;
  Value json;
};

// Gives each part a bone under root, a slot and an attachment, all with the part's name, so an
// animation can address bone and slot by the same word. Slots follow the order of the parts, so in
// fx_heal the cross is drawn over the glow.
Value OneBoneSkeleton(const char* name, std::initializer_list<std::pair<const char*, Value>> parts, Value animations) {
  Value bones = Arr({Obj({{"name", "root"}})});
  Value slots = Value::MakeList();
  Value skin = Value::MakeMap();
  for (const auto& [slot, attachment] : parts) {
    Push(bones, Obj({{"name", slot}, {"parent", "root"}}));
    Push(slots, Obj({{"name", slot}, {"bone", slot}, {"attachment", slot}}));
    Put(skin, slot, Obj({{slot, attachment}}));
  }
  return Obj({{"skeleton", Obj({{"name", name}})},
              {"bones", bones},
              {"slots", slots},
              {"skins", Obj({{"default", skin}})},
              {"animations", animations}});
}

// The path names the atlas region apart from the attachment's own name, so bubbleA, bubbleB and
// bubbleC can share the region bubble. Width and height are the size shown, not the size on the
// page: bubbleB shows the 24-pixel cell at 16. A positive y raises the picture above its bone.
Value Region(const char* path, int w, int h, float y = 0) {
  return Obj({{"path", path}, {"y", y}, {"width", w}, {"height", h}});
}

// Each skeleton has one animation, named play, because WriteActors puts that name into the
// templates and the skeleton list. The slash, burst and heal end at alpha 00, so nothing of them
// is left showing after the last key.
std::vector<EffectSkeleton> EffectSkeletons() {
  std::vector<EffectSkeleton> out;
  // The slash sweeps from 40 to -60 degrees in 0.4 s, is at full size by 0.2 s and stays opaque
  // until 0.25 s, so the fade falls in the last part of the sweep.
  out.push_back(
      {"fx_slash",
       OneBoneSkeleton(
           "fx_slash", {{"slash", Region("slash", 96, 96)}},
           Obj({{"play",
                 Obj({{"bones",
                       Obj({{"slash", Obj({{"rotate", Keys({Rot(0, 40), Rot(0.4f, -60)})},
                                           {"scale", Keys({Move(0, 0.6f, 0.6f), Move(0.2f, 1.2f, 1.2f)})}})}})},
                      {"slots", Obj({{"slash", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.25f, "ffffffff"),
                                                                    Tint(0.4f, "ffffff00")})}})}})}})}}))});
  // The ring grows to eight times its first size, 0.2 to 1.6, while it fades over the same 0.5 s.
  out.push_back(
      {"fx_burst",
       OneBoneSkeleton(
           "fx_burst", {{"ring", Region("ring", 64, 64)}},
           Obj({{"play",
                 Obj({{"bones", Obj({{"ring", Obj({{"scale", Keys({Move(0, 0.2f, 0.2f), Move(0.5f, 1.6f, 1.6f)})}})}})},
                      {"slots",
                       Obj({{"ring", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.5f, "ffffff00")})}})}})}})}}))});
  out.push_back(
      {"fx_heal",
       OneBoneSkeleton(
           "fx_heal", {{"glow", Region("glow", 64, 64)}, {"cross", Region("cross", 32, 32)}},
           Obj({{"play",
                 Obj({{"bones", Obj({{"cross", Obj({{"translate", Keys({Move(0, 0, 0), Move(0.8f, 0, 40)})}})},
                                     {"glow", Obj({{"scale", Keys({Move(0, 0.8f, 0.8f), Move(0.4f, 1.2f, 1.2f),
                                                                   Move(0.8f, 1, 1)})}})}})},
                      {"slots", Obj({{"glow", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.8f, "ffffff00")})}})},
                                     {"cross", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(0.5f, "ffffffff"),
                                                                    Tint(0.8f, "ffffff00")})}})}})}})}}))});
  // Scale and alpha at 1 s equal those at 0, so the shield can pulse in a loop without a visible
  // seam.
  out.push_back(
      {"fx_shield",
       OneBoneSkeleton(
           "fx_shield", {{"shield", Region("shield", 96, 96, 40)}},
           Obj({{"play",
                 Obj({{"bones", Obj({{"shield", Obj({{"scale", Keys({Move(0, 1, 1), Move(0.5f, 1.08f, 1.08f),
                                                                     Move(1, 1, 1)})}})}})},
                      {"slots", Obj({{"shield", Obj({{"color", Keys({Tint(0, "ffffffb0"), Tint(0.5f, "ffffffe0"),
                                                                     Tint(1, "ffffffb0")})}})}})}})}}))});
  // The bubbles start at heights of 0, 20 and 40 and rise by 60, so they stay 20 apart throughout.
  // bubbleA and bubbleC reach alpha 00 at the top, which hides their return to the start when the
  // loop repeats.
  out.push_back(
      {"fx_poison",
       OneBoneSkeleton(
           "fx_poison",
           {{"bubbleA", Region("bubble", 24, 24)},
            {"bubbleB", Region("bubble", 16, 16)},
            {"bubbleC", Region("bubble", 20, 20)}},
           Obj({{"play",
                 Obj({{"bones", Obj({{"bubbleA", Obj({{"translate", Keys({Move(0, -14, 0), Move(1.2f, -14, 60)})}})},
                                     {"bubbleB", Obj({{"translate", Keys({Move(0, 10, 20), Move(0.6f, 12, 50),
                                                                          Move(1.2f, 10, 80)})}})},
                                     {"bubbleC", Obj({{"translate", Keys({Move(0, 2, 40), Move(1.2f, 0, 100)})}})}})},
                      {"slots", Obj({{"bubbleA", Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(1.2f, "ffffff00")})}})},
                                     {"bubbleC",
                                      Obj({{"color", Keys({Tint(0, "ffffffff"), Tint(1.2f, "ffffff00")})}})}})}})}}))});
  return out;
}

// The header names the page image and its size, and the size has to be that of the painted image:
// 128 for generals, 256 for effects. For guanyu the second line reads: page guanyu.png 128 128.
std::string AtlasText(const std::string& page, int size, const char* regions) {
  return "# Generated by content-gen.\npage " + page + " " + std::to_string(size) + " " + std::to_string(size) + "\n" +
         regions;
}

}  // namespace

// Writes the generals, then their looks, then the effect skeletons, then the templates that reuse
// those skeletons under other names. The first failed write is returned at once, and nothing here
// undoes the earlier ones. Besides the files, out.skeletons collects each skeleton's atlas text,
// JSON and page image, together with animation names.
core::Status WriteActors(Output& out) {
  using W = General::Weapon;
  // Filled by position: name, armour, trim, cape, skin, hair, weapon, then beard and models.
  // kLooks uses these names again as skeleton names, so a renamed general has to be renamed there
  // too.
  static const General kGenerals[] = {
      {"general_sword", 0xb03a2e, 0xf2c14e, 0x7a1e1e, 0xf1c7a0, 0x2a1a10, W::Sword},
      {"general_spear", 0x2e6db0, 0xd9d9e0, 0x1e3c7a, 0xe8b88f, 0x404048, W::Spear},
      {"general_bow", 0x3f8a3a, 0xe0c070, 0x2f5a1e, 0xf0c8a8, 0x603818, W::Bow},
      // The generals of the character table, each in its own colours.
      {"guanyu", 0x2f7a3a, 0xf2c14e, 0x1e5a2a, 0xc8745a, 0x141010, W::Spear, true, {"guanyu_1.P"}},
      {"zhangfei", 0x3a3a4a, 0xc8c8d0, 0x24242e, 0xd8a47c, 0x101010, W::Spear, true, {"zhangfei_1.P"}},
      {"zhaoyun", 0xdfe3ea, 0x3a78c0, 0x2e5aa0, 0xf1c7a0, 0x2a1a10, W::Spear, false, {"zhaoyun_1.P"}},
      {"zhugeliang", 0x6a4a9a, 0xf0e0b0, 0x3a2a6a, 0xf0c8a8, 0x202020, W::Fan, false, {"zhugeliang_1.P"}},
      {"sunshangxiang", 0xc03a4a, 0xf2c14e, 0x8a1e3a, 0xf6d0b0, 0x4a2a18, W::Bow, false, {"sunshangxiang_1.P"}},
      // The fight's stand-in for a general without a model of its own: a foot soldier in brown leather.
      {"mob_027", 0x7a5a3a, 0xb0a080, 0x5a3a22, 0xe8b890, 0x2a1a10, W::Sword, false, {"mob_027_a.P"}},
  };
  const std::string actors = "Actor/generated_actors/";
  for (const General& g : kGenerals) {
    const std::string name = g.name;
    // Page, atlas, skeleton and template share the general's name. The atlas text names the page
    // file and the template names the skeleton, so these names have to change together.
    if (auto s = out.Png(actors + name + ".png", GeneralPage(g)); !s) return s;
    if (auto s = out.Text(actors + name + ".atlas.txt", AtlasText(name + ".png", 128, kGeneralRegions)); !s) return s;
    if (auto s = out.Json(actors + name + ".json", GeneralSkeleton(g)); !s) return s;
    if (auto s = out.Json(actors + name + ".prefab.json", SkeletonTemplate(name, name, "relex", true)); !s) return s;
    for (const char* model : g.models)
      if (auto s = out.Json(actors + model + ".prefab.json", SkeletonTemplate(model, name, "relex", true)); !s)
        return s;
    // The same texts and page again, kept in memory. atk stands apart and the list names the other
    // 18 animations; one added to GeneralSkeleton has to be added here as well to be listed.
    out.skeletons.push_back({name,
                             AtlasText(name + ".png", 128, kGeneralRegions),
                             core::ToJson(GeneralSkeleton(g)),
                             GeneralPage(g),
                             "atk",
                             {"relex", "relex2", "relex3", "relex4", "relex5", "relex6", "move", "win", "skill_a",
                              "skill_b", "skill_c", "wound", "hurt", "hurt2", "hurt3", "down", "dead", "dead2"}});
  }
  // The looks: each table general's model with its first three skins ("_1.P" becomes "_2.P" .. "_4.P"), and the
  // leaders' growth previews "mob_003_n.P" / "mob_023_n.P" for the six stages.
  struct Looks {
    // The skeleton shown, which need not share the model's name: mob_003 borrows zhaoyun and
    // mob_023 borrows sunshangxiang.
    const char* skeleton;
    const char* model;  // the model name's stem before its skin number
    int stems;
  };
  static const Looks kLooks[] = {
      {"guanyu", "guanyu", 4},         {"zhangfei", "zhangfei", 4},           {"zhaoyun", "zhaoyun", 4},
      {"zhugeliang", "zhugeliang", 4}, {"sunshangxiang", "sunshangxiang", 4}, {"zhaoyun", "mob_003", 6},
      {"sunshangxiang", "mob_023", 6}};
  // Five generals with 4 stems and two leaders with 6 make 32 stems. WriteLooks adds 28 templates
  // to each, 896 in all, besides the plain ones.
  for (const Looks& looks : kLooks)
    for (int n = 1; n <= looks.stems; ++n) {
      const std::string stem = std::string(looks.model) + "_" + std::to_string(n);
      // The first skin of a table general was already written through its models entry, so it is
      // skipped here; the mob_ stems have no such entry and are written from 1. guanyu therefore
      // adds guanyu_2.P to guanyu_4.P, and mob_003 adds mob_003_1.P to mob_003_6.P.
      if (n > 1 || std::string_view(looks.model).rfind("mob_", 0) == 0)
        if (auto s = out.Json(actors + stem + ".P.prefab.json",
                              SkeletonTemplate(stem + ".P", looks.skeleton, "relex", true));
            !s)
          return s;
      if (auto s = WriteLooks(out, actors, stem, looks.skeleton); !s) return s;
    }
  // Effect skeletons live with the actors (skeleton data are looked up in actor packages); their templates are
  // the effect and buff packages.
  const Image effects = EffectPage();
  if (auto s = out.Png(actors + "fx.png", effects); !s) return s;
  for (const EffectSkeleton& fx : EffectSkeletons()) {
    const std::string name = fx.name;
    // The text is the same for each effect, but it is written under each skeleton's own name, next
    // to its JSON.
    const std::string atlas = AtlasText("fx.png", 256, kEffectRegions);
    if (auto s = out.Text(actors + name + ".atlas.txt", atlas); !s) return s;
    if (auto s = out.Json(actors + name + ".json", fx.json); !s) return s;
    // The shield and the poison become buffs: they go to another folder, loop, and swap the
    // prefix, so substr(3) turns fx_shield into buff_shield. The skeleton keeps the name
    // fx_shield, and the template refers to it by that.
    const bool buff = name == "fx_shield" || name == "fx_poison";
    const std::string templateName = buff ? "buff_" + name.substr(3) : name;
    const std::string folder = buff ? "Buff/generated_buffs/" : "Effect/generated_effects/";
    if (auto s = out.Json(folder + templateName + ".prefab.json", SkeletonTemplate(templateName, name, "play", buff));
        !s) {
      return s;
    }
    out.skeletons.push_back({name, atlas, core::ToJson(fx.json), effects, "play"});
  }
  // The battle HUD's effects on the same skeletons: the ready glow and the used mark of an ultimate, the full
  // combination energy, the combination button's glow, frame and burst, the walk dust and the rise from lying.
  struct NamedEffect {
    const char* name;
    // One of the skeletons from EffectSkeletons, since those have the animation play; no new
    // skeleton is written for these templates.
    const char* skeleton;
    bool loop;
  };
  // Lasting marks and glows loop, while flashes and bursts play once. The names are used unchanged
  // as file names, so a .P and the letter case belong to them.
  static const NamedEffect kHudEffects[] = {
      {"UIEffect_RpMax", "fx_burst", true},
      {"UIEffect_BiShaUsed", "fx_heal", false},
      {"UIEffect_Hetijimap", "fx_shield", true},  // over the combination backdrop
      {"OneBattlePartnerIconHetiEffect.P", "fx_burst", true},
      {"fx_heti_glow", "fx_shield", true},
      {"fx_heti_frame", "fx_burst", true},
      {"fx_heti_burst", "fx_burst", false},
      {"fx_move_dust", "fx_poison", true},
      {"fx_rise", "fx_heal", false},
      // The fight's fixed effects: the ultimate's flash over the field and its marks, the combination's frame, the
      // victory's burst.
      {"bisha_action", "fx_burst", false},
      {"bisha.P", "fx_burst", false},
      {"bisha-eff", "fx_heal", false},
      {"HETIJI-fd-eff", "fx_shield", false},
      {"Battle-win.P", "fx_burst", false},
      // A promotion material flying from its cell into the general's model.
      {"UIEffect_PromoteItem", "fx_heal", false},
      // The glows on a general's bones: the promotion light, its aura, the relic light, the leaders' weapon lights.
      {"fx_bone_light", "fx_burst", true},
      {"fx_bone_aura", "fx_heal", true},
      {"fx_bone_relic", "fx_heal", true},
      {"mob_003_1a_eff.P", "fx_burst", true},
      {"mob_003_1b_eff.P", "fx_burst", true},
      {"mob_003_1c_eff.P", "fx_burst", true},
      {"mob_023_1a_eff.P", "fx_burst", true},
      {"mob_023_1b_eff.P", "fx_burst", true},
      {"mob_023_1c_eff.P", "fx_burst", true},
  };
  // The promotion's weapon effects: each of the eight weapons in the eight look tiers, "wuqi-dao1-n.P" ..
  // "wuqi-shanzi8-n.P", coloured as the tier's weapon; the weapon panel shows the same looks as "wuqi-dao1" ...
  static const char* const kWeapons[] = {"wuqi-dao", "wuqi-bian", "wuqi-gun", "wuqi-jjq",
                                         "wuqi-sq",  "wuqi-qt",   "wuqi-yx",  "wuqi-shanzi"};
  // Eight weapons in eight tiers, each under two names, make 128 templates. Tier 3 of wuqi-dao
  // gives wuqi-dao3-n.P and wuqi-dao3, both in the colour of the third suffix, 6AB8FF.
  for (const char* weapon : kWeapons)
    for (int tier = 1; tier <= 8; ++tier) {
      const std::string look = std::string(weapon) + std::to_string(tier);
      for (const std::string& name : {look + "-n.P", look}) {
        Value effect = SkeletonTemplate(name, "fx_burst", "play", true);
        // The whole effect is tinted instead of a named slot, because fx_burst has the slot ring
        // and no slot called weapon.
        Push(*effect.AsMap().Get("root")->AsMap().Get("components"),
             Obj({{"type", "SkeletonAnimationColor"},
                  {"allChangeColor", true},
                  {"allColor", kLookSuffixes[tier - 1].colour}}));
        if (auto s = out.Json("Effect/generated_effects/" + name + ".prefab.json", effect); !s) return s;
      }
    }
  for (const NamedEffect& effect : kHudEffects)
    if (auto s = out.Json(std::string("Effect/generated_effects/") + effect.name + ".prefab.json",
                          SkeletonTemplate(effect.name, effect.skeleton, "play", effect.loop));
        !s)
      return s;
  // The combination skill's stage (ST_HeTiJi "effect"): a burst whose script puts the casting generals on its
  // three anchors, placed for the own side (the enemy's stage is the mirror).
  {
    // Anchors and references are filled side by side in one loop, so a reference's place in its
    // list is that of its anchor, in the order of kAnchors.
    Value anchors = Arr({}), refs = Arr({});
    const float kAnchors[][3] = {{-220, 20, 100}, {-320, 80, 400}, {-320, -50, -250}};
    for (size_t i = 0; i < std::size(kAnchors); ++i) {
      const std::string anchor = "Caster" + std::to_string(i);
      Push(anchors, Obj({{"name", anchor}, {"position", Arr({kAnchors[i][0], kAnchors[i][1], kAnchors[i][2]})}}));
      // A path from the root: the first one, Casters/Caster0, leads to its anchor only because the
      // anchors are put under a child named Casters below.
      Push(refs, Obj({{"ref", "Casters/" + anchor}}));
    }
    Value stage = SkeletonTemplate("fx_heti_stage", "fx_burst", "play", false);
    // Refers into stage, so the component and the children added through it are part of what is
    // written at the end.
    const Value& root = *stage.AsMap().Get("root");
    Push(*root.AsMap().Get("components"),
         Obj({{"type", "QoScirptBehaviour"}, {"scriptFileName", "HeTiEffectCasters"}, {"gameObjects", refs}}));
    Put(root, "children", Arr({Obj({{"name", "Casters"}, {"children", anchors}})}));
    if (auto s = out.Json("Effect/generated_effects/fx_heti_stage.prefab.json", stage); !s) return s;
  }
  // The weapon panel's other effects: the leader's three title weapons, the stages' pedestals and the selection
  // frame.
  std::vector<std::pair<std::string, const char*>> weaponEffects;
  // The names are gathered in a list first, since some are built by number, and then written in
  // one loop: 3 title weapons, 8 pedestals and 1 frame make 12 templates, all looping.
  for (const char* title : {"wuqi-dao_a", "wuqi-dao_b", "wuqi-dao_c"}) weaponEffects.emplace_back(title, "fx_slash");
  for (int n = 1; n <= 8; ++n)
    weaponEffects.emplace_back("weapon_pedestal" + std::to_string(n) + "-dizuo.P", "fx_shield");
  weaponEffects.emplace_back("xuanzhongkuang.P", "fx_heal");
  for (const auto& [name, skeleton] : weaponEffects)
    if (auto s = out.Json("Effect/generated_effects/" + name + ".prefab.json",
                          SkeletonTemplate(name, skeleton, "play", true));
        !s)
      return s;
  return {};
}

}  // namespace contentgen
