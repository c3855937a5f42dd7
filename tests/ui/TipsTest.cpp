// The short-lived texts, pops, the line-by-line text and the toast rows: what they show, when they go, and how a
// broken template is handled; drawn offscreen.
#include "ScreenFixture.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Tween.h"
#include "ui/PanelInstance.h"
#include "ui/Tips.h"

namespace ui::test {
namespace {

// Creates each short-lived text, pop or row, lets time run with Seconds and watches when its
// object disappears. An engine::Handle is taken while the object lives, because its Get gives null
// after the object is destroyed and can still be asked then. Lifetimes are bracketed by one check
// shortly before the expected end and one after it. Deliberately broken templates cover the
// failure paths, and Shot draws some of the results.
struct TipsFixture : ScreenFixture {
  // Gives a marker text for a missing label, so the comparison fails instead of following a null
  // pointer.
  static std::string LabelText(engine::ui::UILabel* label) { return label ? label->text() : "<none>"; }
};

TEST_F(TipsFixture, PopAndMoneyTextsShowTheirTextAsGivenAndGoOnTime) {
  auto* pop = OneKTPopShowTxt::NewInstance(root, {10, 20, -3}, "MSG_TITLE");
  ASSERT_NE(pop, nullptr);
  engine::Handle<engine::GameObject> popObject(pop->gameObject());
  EXPECT_EQ(LabelText(pop->Text()), "MSG_TITLE");  // no key lookup
  EXPECT_EQ(pop->gameObject()->parent(), root);
  EXPECT_EQ(pop->gameObject()->localPosition(), (engine::Vector3{10, 20, -3}));
  EXPECT_EQ(pop->gameObject()->localScale(), engine::Vector3::One());
  auto* clips = pop->gameObject()->GetComponent<engine::ui::Animation>();
  ASSERT_NE(clips, nullptr);
  EXPECT_TRUE(clips->isPlaying());

  // The money text's clip calls OnAniEnd at 0.9 s, before its 1 s limit.
  auto* money = OneKTShowUseMoney::NewInstance(root, {0, 0, 0}, "-100");
  ASSERT_NE(money, nullptr);
  engine::Handle<engine::GameObject> moneyObject(money->gameObject());
  EXPECT_TRUE(money->gameObject()->GetComponent<engine::ui::Animation>()->IsPlaying("UseMoney"));
  EXPECT_EQ(LabelText(money->Text()), "-100");
  // Both texts start at about time 0. The money text is there at 0.8 s and gone at 1.0 s; the
  // popping text is there at 1.5 s and gone at 1.9 s, on either side of its 1.6 s limit.
  Seconds(0.8);
  EXPECT_NE(moneyObject.Get(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(moneyObject.Get(), nullptr);
  // The popping text's clip has no end call: its 1.6 s limit removes it.
  Seconds(0.5);
  EXPECT_NE(popObject.Get(), nullptr);
  Seconds(0.4);
  EXPECT_EQ(popObject.Get(), nullptr);
}

TEST_F(TipsFixture, SpritePopByType) {
  struct Case {
    int type;
    const char* sprite;  // null: nothing set
    const char* clip;
    double life;  // < 0: stays
  };
  // Types 2 and 1 each have a sprite, a clip and a lifetime. Type 7 has none of them and leaves
  // the template as it is.
  const Case cases[] = {{2, "money", "OneKTSpriteShowAnimation2", 1.0},
                        {1, "Pass", "OneKTSpriteShowAnimation1", 1.2},
                        {7, nullptr, nullptr, -1}};
  for (const Case& c : cases) {
    auto* pop = OneKTSpriteShowAnimation::NewInstance(root, {0, 0, 0}, c.type);
    ASSERT_NE(pop, nullptr) << c.type;
    engine::Handle<engine::GameObject> object(pop->gameObject());
    auto* clips = pop->gameObject()->GetComponent<engine::ui::Animation>();
    if (c.sprite) {
      EXPECT_EQ(pop->spriteShow()->spriteName(), c.sprite);
      EXPECT_TRUE(clips->IsPlaying(c.clip)) << c.type;
    } else {
      EXPECT_EQ(pop->spriteShow()->spriteName(), "star");  // the template's, untouched
      EXPECT_FALSE(clips->isPlaying());
    }
    const double life = c.life < 0 ? 3 : c.life;
    // For type 1 the checks fall at 1.1 s and 1.4 s, around a life of 1.2 s. For type 7 they fall
    // at 2.9 s and 3.2 s, and the object must exist at both.
    Seconds(life - 0.1);
    EXPECT_NE(object.Get(), nullptr) << c.type;
    Seconds(0.3);
    EXPECT_EQ(object.Get() == nullptr, c.life >= 0) << c.type;
    if (object.Get()) engine::DestroyImmediate(object.Get());
  }
}

TEST_F(TipsFixture, BrokenTemplatesAreDestroyedAndGiveNone) {
  // This one lacks the expected component altogether, while noClips has the component but no
  // Animation, which leads to a different warning.
  const std::string bare = R"({"root": {"name": "Bare", "components": [{"type": "Panel"}]}})";
  const std::string noClips = R"({"root": {"name": "T", "components": [{"type": "OneShowText"}]}})";
  struct Case {
    std::string json;
    std::function<bool()> create;  // true when it returned something
    const char* warning;           // null: fails silently
  };
  const std::vector<Case> cases = {
      {bare, [&] { return OneShowText::NewInstance(root, {}, "x", "Pop") != nullptr; },
       "OneShowText:NewInstance faild,create faild"},
      {noClips, [&] { return OneShowText::NewInstance(root, {}, "x", "Pop") != nullptr; },
       "OneShowText:NewInstance faild,animation == null"},
      {bare, [&] { return MoveFontAni::NewInstance(root, "x") != nullptr; }, "MoveFontAni == null"},
      {bare, [&] { return OneKTPopShowTxt::NewInstance(root, {}, "x") != nullptr; }, nullptr},
      {R"({"root": {"name": "T", "components": [{"type": "OneKTShowUseMoney"}]}})",
       [&] { return OneKTShowUseMoney::NewInstance(root, {}, "x") != nullptr; }, nullptr},
      {bare, [&] { return OneKTSpriteShowAnimation::NewInstance(root, {}, 1) != nullptr; }, nullptr},
  };
  const char* paths[] = {"Prefab/UI/OneShowText", "Prefab/UI/MoveFontAni", "Prefab/UI/OneKTPopShowTxt",
                         "Prefab/UI/OneKTShowUseMoney", "Prefab/UI/OneKTSpriteShowAnimation"};
  int n = 0;
  for (const Case& c : cases) {
    std::map<std::string, std::string> files;
    // All five prefab paths get the same JSON, so a case need not say which one its create call
    // loads.
    for (const char* path : paths) files[path] = c.json;
    // Each case gets a folder name of its own, broken0, broken1 and so on; in the messages below n
    // is already one higher.
    UseBuiltins("broken" + std::to_string(n++), files);
    core::LogSink::Capture log;
    EXPECT_FALSE(c.create()) << n;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(core::LogLevel::Warning, c.warning)) << c.warning;
    } else {
      EXPECT_FALSE(log.Contains(core::LogLevel::Warning, "")) << n;
    }
    // The frame lets a removal that is put off until then happen before the children are counted.
    Frame();
    EXPECT_EQ(root->childCount(), 0u) << n;  // the created object is gone
  }
  // A clip the template lacks names it, and nothing is shown.
  host.SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin");
  core::LogSink::Capture log;
  // The template is a working one again, so only the clip name is wrong.
  EXPECT_EQ(OneShowText::NewInstance(root, {}, "x", "Nope"), nullptr);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "OneShowText:NewInstance faild,not contain ani Nope"));
  Frame();
  EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(TipsFixture, ShowTextPlaysTheNamedClipUntilItsEnd) {
  auto* text = OneShowText::NewInstance(root, {0, 100, 0}, "MSG_TITLE +5", "Pop");
  ASSERT_NE(text, nullptr);
  engine::Handle<engine::GameObject> object(text->gameObject());
  EXPECT_EQ(LabelText(text->Text()), "MSG_TITLE +5");
  EXPECT_TRUE(text->gameObject()->GetComponent<engine::ui::Animation>()->IsPlaying("Pop"));
  // The object is there at 0.7 s and gone at 0.9 s, so the clip's end lies between them.
  Seconds(0.7);
  EXPECT_NE(object.Get(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(object.Get(), nullptr);  // OnAniEnd at the clip's end
}

TEST_F(TipsFixture, AttributeRowShowsTextOrPictureHeading) {
  auto* row = OneKTUpInfo::InitMenu(root);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->gameObject()->localPosition(), (engine::Vector3{0, 0, -2}));
  // A missing component counts as not shown, so EXPECT_FALSE passes for it as well; EXPECT_TRUE
  // needs the component to exist and its object to be active.
  auto shown = [](engine::Component* c) { return c && c->gameObject()->activeSelf(); };
  row->SetData("", "Attack", "100", "120", true);
  EXPECT_TRUE(shown(row->spriteBG()));
  EXPECT_TRUE(shown(row->labelHead()));
  EXPECT_FALSE(row->nzOBJ()->activeSelf());
  EXPECT_FALSE(shown(row->nzTexture()));
  EXPECT_FALSE(shown(row->labelHeadNZ()));
  EXPECT_EQ(row->labelHead()->text(), "Attack");
  EXPECT_EQ(row->labelOld()->text(), "100");
  EXPECT_EQ(row->labelNew()->text(), "120");
  // The same row is filled a second time, so SetData must hide what the first call showed and not
  // just turn on the new heading.
  row->SetData("star", "Rank", "1", "2", false);
  EXPECT_FALSE(shown(row->spriteBG()));
  EXPECT_FALSE(shown(row->labelHead()));
  EXPECT_TRUE(row->nzOBJ()->activeSelf());
  EXPECT_TRUE(shown(row->spriteOcc()));
  EXPECT_EQ(row->spriteOcc()->spriteName(), "star");
  EXPECT_TRUE(shown(row->labelHeadNZ()));
  EXPECT_EQ(row->labelHeadNZ()->text(), "Rank");
  EXPECT_EQ(row->labelHead()->text(), "Rank");
}

TEST_F(TipsFixture, LineByLineTextCutsSixteenUnitsALineAndMovesEveryMask) {
  const std::string han = "\xE4\xB8\x80";  // one UTF-16 unit, three UTF-8 bytes
  // Seventeen units take 51 bytes. The first line gets 16 units, which is 48 bytes, and the second
  // the remaining one; a cut at 16 bytes would split a character.
  std::string seventeenHan;
  for (int i = 0; i < 17; ++i) seventeenHan += han;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A hundred characters are more than five lines of 16 can hold: 40 b and the first 40 c fill 80,
  // and the last 20 c are dropped. The third line is mixed, 8 b and 8 c, since 40 = 16 + 16 + 8.
  const std::string sixteen(16, 'a'), hundred = std::string(40, 'b') + std::string(60, 'c');
  const std::vector<Case> cases = {
      {sixteen, {sixteen}},
      {sixteen + "z", {sixteen, "z"}},
      {hundred,
       {std::string(16, 'b'), std::string(16, 'b'), std::string(8, 'b') + std::string(8, 'c'), std::string(16, 'c'),
        std::string(16, 'c')}},
      {"", {}},
      {seventeenHan, {seventeenHan.substr(0, 48), han}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveFontAni::Lines(c.text), c.lines) << c.text;
    auto* text = MoveFontAni::NewInstance(root, c.text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject()->localPosition(), (engine::Vector3{0, 0, -20}));
    for (size_t i = 0; i < 5; ++i) {
      auto* label = text->labelFont(i);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->gameObject()->activeSelf(), i < c.lines.size()) << i;
      if (i < c.lines.size()) {
        EXPECT_EQ(label->text(), c.lines[i]);
      }
      // The masks stay active and slide even on rows without a line; only the labels are switched
      // off.
      auto* mask = text->spritemMask(i);
      ASSERT_NE(mask, nullptr);
      EXPECT_TRUE(mask->gameObject()->activeSelf());
      auto* slide = mask->gameObject()->GetComponent<engine::ui::TweenPosition>();
      ASSERT_NE(slide, nullptr);
      EXPECT_TRUE(slide->enabled());
      // The rows take turns: each mask starts when the one before it has finished, at 0, 6, 12, 18
      // and 24 s.
      EXPECT_FLOAT_EQ(slide->delay, 6.0f * i);
      EXPECT_FLOAT_EQ(slide->duration, 6);
      EXPECT_FLOAT_EQ(slide->to.y, -580);
      EXPECT_FLOAT_EQ(slide->to.z, -20);
      // The target keeps the mask's own x, so the slide does not shift it sideways.
      EXPECT_FLOAT_EQ(slide->to.x, mask->gameObject()->localPosition().x);
    }
    engine::DestroyImmediate(text->gameObject());
  }
}

TEST_F(TipsFixture, LineByLineTextRevealsInTurnAndAClickRemovesIt) {
  auto* text = MoveFontAni::NewInstance(root, "The gate opens at dawn; the scouts ride out.");
  ASSERT_NE(text, nullptr);
  engine::Handle<engine::GameObject> object(text->gameObject());
  Frame();
  Shot("move_font_start.png");
  // At 6.1 s the first slide of 6 s is over and the second has run for 0.1 s, a sixtieth of its
  // time, so its y is checked only against a narrow band.
  Seconds(6.1, 0.05);
  EXPECT_NEAR(text->spritemMask(0)->gameObject()->localPosition().y, -580, 1e-3);
  // The second mask has only just begun; the third waits for it.
  const float second = text->spritemMask(1)->gameObject()->localPosition().y;
  EXPECT_LT(second, 40);
  EXPECT_GT(second, 20);
  EXPECT_FLOAT_EQ(text->spritemMask(2)->gameObject()->localPosition().y, 0);
  Seconds(3, 0.05);
  Shot("move_font_reveal.png");
  Click(300, 200);
  // The click removes the text with a delay: it is still there after 0.05 s and gone after 0.3 s.
  Seconds(0.05, 0.05);
  EXPECT_NE(object.Get(), nullptr);
  Seconds(0.25, 0.05);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(TipsFixture, TextsAndRowsOnScreen) {
  OneKTPopShowTxt::NewInstance(root, {0, 160, 0}, "Critical hit!");
  OneKTShowUseMoney::NewInstance(root, {0, 100, 0}, "-500 gold");
  OneShowText::NewInstance(root, {0, 220, 0}, "Level up", "ShowUp");
  auto* row = OneKTUpInfo::InitMenu(root);
  ASSERT_NE(row, nullptr);
  // InitMenu puts both rows at the same place, so they are moved 50 units apart.
  row->gameObject()->SetLocalPosition({0, -60, -2});
  row->SetData("", "Attack", "100", "120", true);
  auto* second = OneKTUpInfo::InitMenu(root);
  second->gameObject()->SetLocalPosition({0, -110, -2});
  second->SetData("star", "Rank", "1", "2", true);
  // 0.4 s lies before the money text goes at 0.9 s, so it is still in the picture.
  Seconds(0.4, 0.05);
  Shot("tips_texts.png");
}

TEST_F(TipsFixture, ToastGoesHalfASecondOfGameTimeAfterItShows) {
  RegisterTips();
  AddTemplate("OneToastText", PanelJson("OneToastText", "OneToastText"));
  QoScirptBehaviour* toast = QoScirptBehaviour::NewInstance("OneToastText", root);
  ASSERT_NE(toast, nullptr);
  engine::Handle<engine::GameObject> object(toast->gameObject());
  Frame();
  // Time is stopped before Show, so the 2 s below must not count. Once time runs again the toast
  // is there at 0.4 s and gone at 0.6 s, around its half second.
  engine->SetTimeScale(0);
  const core::Value text[] = {core::Value("MSG_TITLE saved")};
  toast->MemberCall("Show", text);
  EXPECT_EQ(toast->labels[0].Get()->text(), "MSG_TITLE saved");
  Seconds(2);
  EXPECT_NE(object.Get(), nullptr);  // game time stands still
  engine->SetTimeScale(1);
  Seconds(0.4);
  EXPECT_NE(object.Get(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(TipsFixture, FloatingTextEndsWithItsTween) {
  // The tween sits on the root and lasts 0.5 s, so the row must still be there at 0.4 s and be
  // gone at 0.6 s.
  AddTemplate("OneFloatingText", R"({"root": {"name": "OneFloatingText", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "OneFloatingText", "labels": [{"ref": "Text"}]},
      {"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 80, 0], "duration": 0.5}],
    "children": [{"name": "Text", "components": [{"type": "UILabel", "text": "", "fontSize": 24}]}]}})");
  QoScirptBehaviour* row = QoScirptBehaviour::NewInstance("OneFloatingText", root);
  ASSERT_NE(row, nullptr);
  engine::Handle<engine::GameObject> object(row->gameObject());
  const core::Value text[] = {core::Value("+30")};
  row->MemberCall("SetData", text);
  EXPECT_EQ(row->labels[0].Get()->text(), "+30");
  Seconds(0.4);
  EXPECT_NE(object.Get(), nullptr);
  Seconds(0.2);
  EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
}  // namespace ui::test
