// Widgets: the button's frame table and who gets the pointer, shared fonts, and sounds
// that end on the App clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/core/resources.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/assets.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

// A button that writes its signals into a string: P pressed, R released, A activated,
// T1 / T0 toggled on / off.
Button* logging_button(Element& parent, const std::string& name, Rect r, std::string* log) {
  // The parent owns the button and the returned pointer merely borrows it. The handlers keep the
  // raw `log` pointer, so the string must stay alive for as long as the button can still signal.
  auto* b = parent.add_child(std::make_unique<Button>(name, "rect"));
  b->set_position(r.pos);
  b->set_size(r.size);
  b->pressed.connect([log] { *log += "P"; });
  b->released.connect([log] { *log += "R"; });
  b->activated.connect([log] { *log += "A"; });
  b->toggled.connect([log](bool on) { *log += on ? "T1" : "T0"; });
  return b;
}

// The rect spans x 100 to 300 and y 100 to 200. kIn and kIn2 both lie inside it, far enough apart
// to count as a move, and kOut lies outside.
constexpr Rect kButtonRect{{100, 100}, {200, 100}};
constexpr Vec2 kIn{150, 150}, kIn2{290, 190}, kOut{500, 500};

// One step of a script for run(). press, move and release go through the app's pointer at `p`; the
// other ops change the button or its parent directly and ignore `p`.
struct Step {
  enum Op { press, move, release, disable, enable, hide, show, hide_parent };
  Op op;
  Vec2 p{};
};

// Steps run strictly in order, so a state change placed between a press and a release takes effect
// while the button is held.
void run(TestApp& t, Button* b, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    switch (s.op) {
      case Step::press: t.drive->press(s.p); break;
      case Step::move: t.drive->move(s.p); break;
      case Step::release: t.drive->release(s.p); break;
      case Step::disable: b->set_disabled(true); break;
      case Step::enable: b->set_disabled(false); break;
      case Step::hide: b->hide(); break;
      case Step::show: b->show(); break;
      // This hides whatever the button hangs under, which is why FrameTable puts an extra "screen"
      // element between the root and the button.
      case Step::hide_parent: b->parent()->hide(); break;
    }
  }
}

}  // namespace

// ------------------------------------------------------------------ Button

TEST(Button, FrameTable) {
  using S = Step;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* want;
  };
  // `want` is the exact order of signals, so a missing, extra or swapped one fails the row. "PR"
  // means the button got its release without activating. Where the pointer went in between does
  // not matter: kIn, kOut, kIn still gives "PRA". Disabling a held button keeps the activation,
  // while hiding it drops the activation but not the release.
  const Case cases[] = {
      {"tap", {{S::press, kIn}, {S::release, kIn}}, "PRA"},
      {"release elsewhere on it", {{S::press, kIn}, {S::move, kIn2}, {S::release, kIn2}}, "PRA"},
      {"release off it: released without activation", {{S::press, kIn}, {S::move, kOut}, {S::release, kOut}}, "PR"},
      {"out and back before release", {{S::press, kIn}, {S::move, kOut}, {S::move, kIn}, {S::release, kIn}}, "PRA"},
      {"press off it, release on it", {{S::press, kOut}, {S::move, kIn}, {S::release, kIn}}, ""},
      {"disabled takes no press", {{S::disable}, {S::press, kIn}, {S::release, kIn}}, ""},
      {"enabled again", {{S::disable}, {S::enable}, {S::press, kIn}, {S::release, kIn}}, "PRA"},
      {"hidden takes no press", {{S::hide}, {S::press, kIn}, {S::release, kIn}}, ""},
      {"hidden parent hides it from the pointer", {{S::hide_parent}, {S::press, kIn}, {S::release, kIn}}, ""},
      {"disabled while held still gets its release", {{S::press, kIn}, {S::disable}, {S::release, kIn}}, "PRA"},
      {"hidden while held: released, not activated", {{S::press, kIn}, {S::hide}, {S::release, kIn}}, "PR"},
      {"a second press while held is ignored", {{S::press, kIn}, {S::press, kIn2}, {S::release, kIn}}, "PRA"},
      {"release without a press", {{S::release, kIn}}, ""},
      {"two taps", {{S::press, kIn}, {S::release, kIn}, {S::press, kIn2}, {S::release, kIn2}}, "PRAPRA"},
  };
  for (const Case& k : cases) {
    // A fresh app for each row keeps a hidden parent, a disabled button or a half-finished press
    // from leaking into the next one.
    TestApp t;
    auto* screen = t.app->root().add_child(std::make_unique<Element>("screen"));
    std::string log;
    Button* b = logging_button(*screen, "b", kButtonRect, &log);
    run(t, b, k.steps);
    EXPECT_EQ(log, k.want) << k.what;
    // Checked after every row, including those that hide or disable the button in mid-press: no
    // script may leave it stuck as held.
    EXPECT_FALSE(b->held()) << k.what;
  }
}

TEST(Button, SignalsArriveInTheFrameOfTheirEvent) {
  TestApp t;
  std::string log;
  Button* b = logging_button(t.app->root(), "b", kButtonRect, &log);
  // push_input merely queues the event. The handlers run inside step(), so the log has to stay
  // empty until then.
  t.app->push_input({InputEvent::Type::pointer_press, kIn});
  EXPECT_EQ(log, "") << "nothing before the frame runs";
  t.app->step();
  EXPECT_EQ(log, "P");
  EXPECT_TRUE(b->held());
  // The app tracks the pointer apart from the button's own held(), and both must change in the
  // frame that handles the event.
  EXPECT_TRUE(t.app->pointer_down());
  t.app->push_input({InputEvent::Type::pointer_release, kIn});
  t.app->step();
  EXPECT_EQ(log, "PRA");
  EXPECT_FALSE(t.app->pointer_down());
}

TEST(Button, ReleaseGoesToThePressedButtonWherever) {
  TestApp t;
  std::string left_log, right_log;
  logging_button(t.app->root(), "left", {{0, 0}, {100, 100}}, &left_log);
  logging_button(t.app->root(), "right", {{200, 0}, {100, 100}}, &right_log);
  // The drag starts in "left" (x 0 to 100) and ends in "right" (x 200 to 300). The press binds the
  // pointer to "left", so "left" gets the release, without A because the release point is off it.
  t.drive->drag({50, 50}, {250, 50});
  EXPECT_EQ(left_log, "PR");
  EXPECT_EQ(right_log, "") << "the button under the release neither presses nor activates";
}

TEST(Button, TopmostVisibleEnabledButtonGetsThePress) {
  // Each value makes one change to the same scene of two buttons with equal rects, so that change
  // alone decides which button gets the press.
  enum class Setup { none, high_hidden, high_disabled, low_z_up, high_parent_hidden, sprite_on_top, high_in_layer_first,
                     high_shrunk, popup_shown, popup_hidden, popup_with_button };
  struct Case {
    const char* what;
    Setup setup;
    const char* want;  // name of the button that was pressed, "" for none
  };
  const Case cases[] = {
      {"later sibling is on top", Setup::none, "high"},
      {"hidden one takes nothing", Setup::high_hidden, "low"},
      {"disabled one lets it through", Setup::high_disabled, "low"},
      {"higher z wins over tree order", Setup::low_z_up, "low"},
      {"inside a hidden parent", Setup::high_parent_hidden, "low"},
      {"a picture on top does not take the pointer", Setup::sprite_on_top, "high"},
      {"a drawing layer wins over tree order", Setup::high_in_layer_first, "high"},
      {"scaled down around its centre, the corner misses it", Setup::high_shrunk, "low"},
      {"a shown popup shields what lies below", Setup::popup_shown, ""},
      {"a hidden popup does not", Setup::popup_hidden, "high"},
      {"a button on a shown popup", Setup::popup_with_button, "on_popup"},
  };
  for (const Case& k : cases) {
    TestApp t;
    Element& root = t.app->root();
    // Starts empty for each case, so "" at the end means that no watched button was pressed.
    std::string pressed_name;
    auto watch = [&pressed_name](Button* b) { b->pressed.connect([&pressed_name, b] { pressed_name = b->name(); }); };
    Layer* layer = nullptr;
    // The layer is added before the screen, so tree order alone would put "high" underneath. Its
    // layer number is what has to lift it above "low".
    if (k.setup == Setup::high_in_layer_first) layer = root.add_child(std::make_unique<Layer>("layer", 10));
    auto* screen = root.add_child(std::make_unique<Element>("screen"));
    screen->set_size({720, 1280});
    auto* low = screen->add_child(std::make_unique<Button>("low", "rect"));
    auto* holder = screen->add_child(std::make_unique<Element>("holder"));
    // "high" normally goes into the holder, which comes after "low" in the screen and is therefore
    // on top by tree order. In the layer case it hangs under the layer instead.
    auto* high = (layer ? static_cast<Element*>(layer) : holder)->add_child(std::make_unique<Button>("high", "rect"));
    for (Button* b : {low, high}) {
      b->set_position({100, 100});
      b->set_size({200, 200});
      watch(b);
    }
    // The point is inside both buttons at full size (100 to 300 on each axis) but close to their
    // corner, which is what the shrunk case needs.
    const Vec2 corner{110, 110};
    switch (k.setup) {
      case Setup::none: case Setup::high_in_layer_first: break;
      case Setup::high_hidden: high->hide(); break;
      case Setup::high_disabled: high->set_disabled(true); break;
      case Setup::low_z_up: low->set_z(1); break;
      case Setup::high_parent_hidden: holder->hide(); break;
      case Setup::sprite_on_top: {
        auto* s = screen->add_child(std::make_unique<Sprite>("cover"));
        s->set_size({720, 1280});
        break;
      }
      case Setup::high_shrunk:
        // Half size around the centre (200, 200) leaves 150 to 250 on each axis, so 110 misses.
        // With the pivot at the top left it would cover 100 to 200 and still take the press, so
        // the pivot matters here.
        high->set_pivot_center();
        high->set_scale({0.5f, 0.5f});
        break;
      case Setup::popup_shown: case Setup::popup_hidden: case Setup::popup_with_button: {
        auto* p = screen->add_child(std::make_unique<Popup>("popup"));
        p->set_size({720, 1280});
        // The hidden case just skips this call: a Popup that has been added but not opened must
        // not shield anything.
        if (k.setup != Setup::popup_hidden) p->popup();
        if (k.setup == Setup::popup_with_button) {
          auto* b = p->add_child(std::make_unique<Button>("on_popup", "rect"));
          // The button covers 0 to 300 on the popup and so contains the corner point. It shows
          // that the shield blocks what lies below the popup but not the popup's own children.
          b->set_position({0, 0});
          b->set_size({300, 300});
          watch(b);
        }
        break;
      }
    }
    t.drive->press(corner);
    t.drive->release(corner);
    EXPECT_EQ(pressed_name, k.want) << k.what;
  }
}

TEST(Button, ToggleMode) {
  TestApp t;
  std::string log;
  Button* b = logging_button(t.app->root(), "b", kButtonRect, &log);
  b->set_pressed_texture("tex-on");
  b->set_texture("tex-off");

  // Not a toggle: activation leaves the state alone.
  t.drive->press(kIn);
  t.drive->release(kIn);
  EXPECT_EQ(log, "PRA");
  EXPECT_FALSE(b->is_pressed());

  // From here on the rows share one button and its state carries over: the first switches it on,
  // the second leaves it on, the third switches it off. Their order matters.
  b->set_toggle_mode(true);
  struct Case { const char* what; std::vector<Step> steps; const char* want; bool state; };
  // T comes before A, so a handler of `activated` already sees the new state.
  const Case cases[] = {
      {"activation switches on", {{Step::press, kIn}, {Step::release, kIn}}, "PRT1A", true},
      {"release off it leaves the state", {{Step::press, kIn}, {Step::release, kOut}}, "PR", true},
      {"activation switches off", {{Step::press, kIn}, {Step::release, kIn}}, "PRT0A", false},
  };
  for (const Case& k : cases) {
    log.clear();
    run(t, b, k.steps);
    EXPECT_EQ(log, k.want) << k.what;
    EXPECT_EQ(b->is_pressed(), k.state) << k.what;
  }

  // Set from the code: toggled only on a change.
  log.clear();
  // The last row left the button off. The five calls therefore give a change, nothing, a change,
  // nothing, a change: T1 T0 T1. No P, R or A appears, since no pointer is involved.
  b->set_pressed(true);
  b->set_pressed(true);
  b->set_pressed(false);
  b->set_pressed(false);
  b->set_pressed(true);
  EXPECT_EQ(log, "T1T0T1");

  // The picture follows the state.
  DrawList list;
  // The last set_pressed left the button on, so the first build shows "tex-on". The same list is
  // then built again and read at index 0, which relies on build_draw_list replacing the old
  // commands.
  t.app->build_draw_list(list);
  ASSERT_EQ(list.cmds.size(), 1u);
  EXPECT_EQ(list.cmds[0].texture, "tex-on");
  b->set_pressed(false);
  t.app->build_draw_list(list);
  EXPECT_EQ(list.cmds[0].texture, "tex-off");
}

TEST(Button, SetTopMovesOnlyTheTopEdgeOfWhatTakesThePress) {
  TestApp t;
  std::string log;
  Button* b = logging_button(t.app->root(), "b", kButtonRect, &log);  // y from 100 to 200
  // The top edge goes from 100 to 50 and the bottom stays at 200, so the height grows from 100 to
  // 150. Moving the whole button would give 50 to 150 and lose the press at y 195.
  b->set_top(50);
  struct Case { Vec2 at; const char* want; };
  // In order: the newly covered strip, just above the bottom edge, below it, above the new top,
  // and right of the unchanged right edge at x 300.
  const Case cases[] = {{{150, 60}, "PRA"}, {{150, 195}, "PRA"}, {{150, 205}, ""}, {{150, 45}, ""}, {{305, 150}, ""}};
  for (const Case& k : cases) {
    log.clear();
    t.drive->press(k.at);
    t.drive->release(k.at);
    EXPECT_EQ(log, k.want) << k.at;
  }
  EXPECT_EQ(b->global_rect().pos, (Vec2{100, 50}));
  EXPECT_EQ(b->global_rect().size, (Vec2{200, 150}));
}

// ------------------------------------------------------------------ Font and Label

TEST(Font, LabelsSharingAFontShrinkTogether) {
  TestApp t;
  game::ensure_assets();
  auto* screen = t.app->root().add_child(std::make_unique<Element>("screen"));
  // Both fonts start at the same size, so any later difference between the labels comes from which
  // Font object they point to.
  Font* shared = t.app->make_font(*screen, 40);
  Font* own = t.app->make_font(*screen, 40);
  auto label = [&](const char* name, Font* f, const char* text) {
    auto* l = screen->add_child(std::make_unique<Label>(name, f, text));
    l->set_size({300, 60});
    return l;
  };
  label("one", shared, "first");
  label("two", shared, "second");
  label("three", own, "third");
  // Builds a fresh draw list on each call and returns the text size of every command in drawing
  // order. Comparing whole vectors also checks that there is exactly one command per label.
  auto sizes = [&] {
    DrawList list;
    t.app->build_draw_list(list);
    std::vector<float> px;
    for (const DrawCmd& c : list.cmds) px.push_back(c.font_px);
    return px;
  };
  EXPECT_EQ(sizes(), (std::vector<float>{40, 40, 40}));
  shared->set_size(28);
  EXPECT_EQ(sizes(), (std::vector<float>{28, 28, 40}));
  EXPECT_EQ(shared->size(), 28);

  // A scaled parent scales the text drawn, not the font's own size.
  screen->set_scale({2, 2});
  EXPECT_EQ(sizes(), (std::vector<float>{56, 56, 80}));

  shared->set_size(0);
  EXPECT_EQ(shared->size(), 1) << "a font never goes below one pixel";
}

// ------------------------------------------------------------------ SoundPlayer

namespace {

// A PCM WAV in memory; `extra` chunks come between "fmt " and "data".
std::vector<unsigned char> make_wav(int rate, int channels, int bits, std::uint32_t frames,
                                    const std::vector<std::pair<std::string, std::uint32_t>>& extra = {},
                                    std::uint32_t cut_data_to = UINT32_MAX) {
  std::vector<unsigned char> w;
  // Reads exactly four characters, so chunk ids passed in `extra` must be at least that long.
  auto put4 = [&](const char* s) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(s[i]));
  };
  // Written byte by byte from the low end, so these fields come out little-endian on any host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    w.push_back(static_cast<unsigned char>(v));
    w.push_back(static_cast<unsigned char>(v >> 8));
  };
  // Bytes for one sample across all channels: 2 channels of 16 bits give 4.
  const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data_len = frames * block;
  put4("RIFF");
  u32(0);  // patched below
  put4("WAVE");
  put4("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // The byte rate, which the length depends on: data bytes divided by this gives seconds.
  u32(static_cast<std::uint32_t>(rate) * block);
  u16(static_cast<std::uint16_t>(block));
  u16(static_cast<std::uint16_t>(bits));
  // The length field holds the unpadded size. A "LIST" of 7 takes 8 bytes in the file, and a
  // reader that skips just 7 would land one byte off and miss the chunks after it.
  for (const auto& [id, len] : extra) {
    put4(id.c_str());
    u32(len);
    w.resize(w.size() + len + (len & 1));  // odd chunks are padded
  }
  put4("data");
  // The header states the full length even when fewer bytes follow. That mismatch is how the
  // cut-short case is made; the default limit of UINT32_MAX cuts nothing.
  u32(data_len);
  w.resize(w.size() + std::min(data_len, cut_data_to));
  std::uint32_t riff = static_cast<std::uint32_t>(w.size() - 8);
  std::memcpy(w.data() + 4, &riff, 4);  // little-endian hosts only, like the game's targets
  return w;
}

}  // namespace

TEST(SoundPlayer, WavLengthFromTheHeader) {
  struct Case {
    const char* what;
    std::vector<unsigned char> wav;
    double want;
  };
  // Worked through for the cut row: the header claims 88200 bytes, 44100 are there, and the byte
  // rate is 88200, so the answer is 0.5 and not 1.0. The padded row has 22050 bytes at 44100 per
  // second, also 0.5.
  std::vector<Case> cases = {
      {"one second, 16-bit mono", make_wav(44100, 1, 16, 44100), 1.0},
      {"half a second, 16-bit stereo", make_wav(44100, 2, 16, 22050), 0.5},
      {"8-bit at 8 kHz", make_wav(8000, 1, 8, 2000), 0.25},
      {"chunks before the data, one of odd length", make_wav(22050, 1, 16, 11025, {{"LIST", 7}, {"fact", 4}}), 0.5},
      {"data cut short: only what is there", make_wav(44100, 1, 16, 44100, {}, 44100), 0.5},
      {"no samples", make_wav(44100, 1, 16, 0), 0.0},
  };
  // Offset 8 is where make_wav puts "WAVE"; everything else stays valid, so the form type alone
  // must cause the rejection.
  std::vector<unsigned char> not_wave = make_wav(44100, 1, 16, 100);
  std::memcpy(not_wave.data() + 8, "AVI ", 4);
  cases.push_back({"not a WAVE", not_wave, 0.0});
  cases.push_back({"too short", {'R', 'I', 'F', 'F'}, 0.0});
  std::vector<unsigned char> no_fmt = make_wav(44100, 1, 16, 100);
  std::memcpy(no_fmt.data() + 12, "junk", 4);  // the fmt chunk is unknown now: no byte rate
  cases.push_back({"data without a format", no_fmt, 0.0});
  std::vector<unsigned char> no_data = make_wav(44100, 1, 16, 100);
  // 12 bytes of RIFF header, 8 of chunk header and 16 of format make 36, so the file ends right
  // before the "data" id.
  no_data.resize(36);
  cases.push_back({"header only", no_data, 0.0});
  for (const Case& k : cases) EXPECT_NEAR(wav_seconds(k.wav.data(), k.wav.size()), k.want, 1e-12) << k.what;
}

namespace {

// An app with one player, counting its end signals and noting the frame of the latest. The handler
// captures `this`, so a scene must stay where it was built.
struct SoundScene {
  TestApp t;
  SoundPlayer* player;
  int finished = 0;
  std::uint64_t finished_in = 0;
  SoundScene() {
    game::ensure_assets();
    player = t.app->root().add_child(std::make_unique<SoundPlayer>("sfx"));
    player->finished.connect([this] {
      ++finished;
      finished_in = t.app->frame();
    });
  }
  // Frames from a play() between frames to the one in which the sound ends.
  static int frames_for(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)); }
};

constexpr const char* kSound = "resources/sounds/correct.wav";

}  // namespace

TEST(SoundPlayer, EmbeddedSoundEndsAfterItsLengthOnTheClock) {
  // Both passes expect the same frames, because a muted sound must still report its end on time
  // for whatever waits on it.
  for (bool muted : {false, true}) {
    SoundScene s;
    auto bytes = resources::find(kSound);
    ASSERT_TRUE(bytes) << kSound << " is synthesized and embedded at build time";
    const double len = wav_seconds(bytes->data(), bytes->size());
    // More than three frames at 60 per second, so there is room to see the sound still playing
    // before its last frame.
    ASSERT_GT(len, 0.05);
    s.t.app->set_master_mute(muted);
    s.player->set_stream(kSound);
    EXPECT_EQ(s.player->length(), len);
    const std::uint64_t f0 = s.t.app->frame();
    s.player->play();
    EXPECT_TRUE(s.player->playing());
    // Rounded up to whole frames: 0.5 s gives 30 and 0.51 s gives 31. The tiny amount taken off
    // inside frames_for keeps rounding noise from adding a frame to an exact length.
    const int n = SoundScene::frames_for(len);
    s.t.drive->frames(n - 1);
    EXPECT_EQ(s.finished, 0) << "muted=" << muted;
    EXPECT_TRUE(s.player->playing());
    s.t.drive->frames(1);
    EXPECT_EQ(s.finished, 1) << "muted=" << muted;
    // The first frame after play() still reads as f0, so the nth reads as f0 + n - 1. With f0 = 0
    // and n = 30, the end comes in frame 29.
    EXPECT_EQ(s.finished_in, f0 + static_cast<std::uint64_t>(n) - 1);
    EXPECT_FALSE(s.player->playing());
    s.t.drive->frames(2 * n);
    EXPECT_EQ(s.finished, 1) << "muted=" << muted;
  }
}

TEST(SoundPlayer, PlayAgainRestartsStopAndLoopNeverEnd) {
  SoundScene s;
  s.player->set_stream(kSound);
  const int n = SoundScene::frames_for(s.player->length());
  // Keeps both n / 2 and the 2 frames used below well inside the sound.
  ASSERT_GT(n, 4);

  s.player->play();
  s.t.drive->frames(n / 2);
  s.player->play();  // from the start again: one end, a whole length later
  // With n = 30 this makes 15 + 29 = 44 frames since the first play(), so an end left over from
  // that first start would show up here.
  s.t.drive->frames(n - 1);
  EXPECT_EQ(s.finished, 0);
  s.t.drive->frames(1);
  EXPECT_EQ(s.finished, 1);

  s.player->play();
  s.t.drive->frames(2);
  s.player->stop();
  EXPECT_FALSE(s.player->playing());
  s.t.drive->frames(2 * n);
  EXPECT_EQ(s.finished, 1) << "a stopped sound does not report an end";

  s.player->set_loop(true);
  s.player->play();
  // Long enough for three ends if looping were ignored. The count stays at the 1 left from the
  // first part of the test.
  s.t.drive->frames(3 * n);
  EXPECT_EQ(s.finished, 1) << "music loops on";
  EXPECT_TRUE(s.player->playing());
}

TEST(SoundPlayer, LeavingTheTreeStopsItAndAutoplayStartsOnReady) {
  SoundScene s;
  s.player->set_stream(kSound);
  const int n = SoundScene::frames_for(s.player->length());
  s.player->play();
  s.t.drive->frames(1);
  // The player goes away once frames run, so after this the test reads just the scene's counter
  // and no longer touches s.player.
  s.player->queue_free();
  s.t.drive->frames(2 * n);
  EXPECT_EQ(s.finished, 0);

  auto music = std::make_unique<SoundPlayer>("music");
  // Stream and autoplay are set before add_child, since joining the tree is what starts the sound:
  // playing() is already true below without a frame having run.
  music->set_stream(kSound);
  music->set_autoplay(true);
  int ends = 0;
  music->finished.connect([&] { ++ends; });
  SoundPlayer* m = s.t.app->root().add_child(std::move(music));
  EXPECT_TRUE(m->playing());
  s.t.drive->frames(n);
  EXPECT_EQ(ends, 1);
}

TEST(SoundPlayer, MissingSoundEndsAtOnceSoNothingWaitsForIt) {
  SoundScene s;
  s.player->set_stream("resources/sounds/no_such_sound.wav");
  // An unknown path is accepted and gives length zero. play() must then still lead to `finished`
  // within one frame, or code waiting for that signal would hang.
  EXPECT_EQ(s.player->length(), 0.0);
  s.player->play();
  s.t.drive->frames(1);
  EXPECT_EQ(s.finished, 1);
}
