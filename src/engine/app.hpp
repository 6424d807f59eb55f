// The App: the frame loop, the element tree with its current screen, the process-wide
// objects, the clock (real, or virtual in tests), input dispatch, screen switching by
// layout path at the frame boundary, and the services of the platform it is handed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_options.hpp"
#include "engine/core/element.hpp"
#include "engine/core/focus.hpp"
#include "engine/core/input.hpp"
#include "engine/core/plugins.hpp"
#include "engine/core/random.hpp"
#include "engine/core/tree_host.hpp"
#include "engine/platform/painters.hpp"
#include "engine/platform/platform.hpp"
#include "engine/widgets/font.hpp"

namespace engine {

class App : public Trackable, public TreeHost {
 public:
  using Builder = std::function<std::unique_ptr<Element>(App&)>;

  // Opens the platform (see platform_error) and runs on it.
  App(std::unique_ptr<Platform> platform, AppOptions options = {});
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const AppOptions& options() const { return options_; }
  // Why the platform has no window or renderer for the game, in its own words; "" when it has.
  const std::string& platform_error() const { return platform_error_; }

  // ----- screens and layouts
  void register_layout(std::string path, Builder builder);
  bool has_layout(std::string_view path) const;
  // A fresh element tree from a layout; nullptr when there is no such layout.
  std::unique_ptr<Element> instance(std::string_view path);
  template <class T>
  std::unique_ptr<T> instance_as(std::string_view path) {
    auto e = instance(path);
    if (auto* t = dynamic_cast<T*>(e.get())) {
      e.release();
      return std::unique_ptr<T>(t);
    }
    return nullptr;
  }
  // Requests a switch; it happens at the end of the frame. False (and nothing happens)
  // when no layout has that path.
  bool change_scene(std::string_view path);
  Element* current_scene() const { return scene_; }
  std::string current_scene_path() const { return scene_path_; }
  Element& root() { return *root_; }
  const Element& root() const { return *root_; }

  // ----- process-wide objects: under the root, created before the first screen, never discarded
  template <class T>
  T* add_global(std::unique_ptr<T> obj) {
    return root_->add_child(std::move(obj));
  }
  template <class T>
  T* global_as(std::string_view name) const {
    for (auto& c : root_->children())
      if (c.get() != scene_ && c->name() == name) return dynamic_cast<T*>(c.get());
    return nullptr;
  }

  // ----- frame loop
  // One frame: input, process, removals, screen switch, draw. Not `drawn`, the frame is
  // made but not drawn, and the next one is (see prepare_frame).
  void step(bool drawn = true);
  // Paints the pictures the current frame shows, without drawing it, for `seconds` at most
  // (0: all of them): a first frame's work in short parts, where each part must be short
  // (a browser's frames). True once every picture is painted.
  bool prepare_frame(double seconds = 0);
  int run();    // until quit()
  // One pass of run(): on the real clock it first sleeps while nothing moves, until an
  // event or for `max_wait` seconds at most, then makes one frame, never sooner than one
  // refresh of the display after the last (60 a second when it does not say, and
  // headless). On the virtual clock it is step().
  void loop_once(double max_wait);
  // Nothing moves and no input waits: the loop may sleep until an event comes.
  bool resting() const { return !awake_ && pending_input_.empty() && held_input_.empty() && !pause_until_; }
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }
  // Stops the frame loop: no frame, no input during it. A press made during it is
  // dropped; whatever else came is handled in the next frame. Where the window cannot
  // block (a browser's), the frame loop pauses instead: the frame that asked is not
  // drawn, and the frames until the time is up handle no input, process nothing and
  // draw nothing, so the player sees and feels the same. `then`, when given, is what
  // comes after the block: at once after a real one, and after a pause in the first frame
  // past it, after that frame's input and before its tree is processed; never once
  // `owner` has left the tree.
  void block(int ms, Element* owner = nullptr, std::function<void()> then = {});
  bool paused() const { return pause_until_.has_value(); }
  double now() const override { return now_; }
  std::uint64_t frame() const { return frame_; }
  // Something moves: the loop must not sleep waiting for events.
  void keep_awake() override { awake_ = true; }
  // Something is due at `when` (on the App's clock): the loop, resting, wakes by then for
  // one frame. Asked again in each frame for as long as it is wanted.
  void wake_by(double when) { wake_at_ = std::min(wake_at_.value_or(when), when); }

  // ----- input and window
  void push_input(const InputEvent& e) { pending_input_.push_back(e); }
  Vec2 pointer_position() const { return pointer_; }
  bool pointer_down() const { return pointer_down_; }
  // The element a mouse rests over, marked with a slim outline (set_hover_style). Frame table:
  //   pointer move, nothing held           -> the topmost element under it that shows hover
  //                                           (an enabled button), or none
  //   pointer press, leaving the window, the window hidden -> none until the next move
  //                                           (so a touch, whose moves all come held, never hovers)
  //   a frame in which anything moved      -> what lies under the resting pointer now (a new
  //                                           screen, a button that appeared or went)
  // The element hears each change through pointer_hovered().
  Element* hovered() const { return hovered_; }
  void set_hover_style(const HoverStyle& s) { hover_style_ = s; }
  const HoverStyle& hover_style() const { return hover_style_; }
  Vec2 logical_size() const { return logical_; }
  // The design the screens are laid out for now: the landscape one in a window wider than
  // tall (when there is one), else the portrait one. A window's turn from one to the
  // other raises window_resized like any change of its size.
  bool landscape() const { return landscape_; }
  Vec2 design_size() const { return landscape_ ? options_.landscape_design_size : options_.design_size; }
  // Another landscape design from now on (a banner's band added, say): the screens are
  // laid out again as for a resize.
  void set_landscape_design(Vec2 size);
  // Where the window is, how small it may be dragged, whether it fills the screen.
  WindowInfo window_info() const { return platform_->window().info(); }
  Vec2 window_size() const { return {static_cast<float>(window_w_), static_cast<float>(window_h_)}; }
  // The window's edges that the screens keep clear of, in window points: what a phone's
  // notch, rounded corners and home indicator cover. The design fits into what they leave,
  // and every screen's anchored content stays inside it while its ground fills the window.
  void set_safe_area(Insets window_points);
  // The same edges in logical pixels.
  Insets safe_insets() const { return safe_logical_; }
  // Hears every back request, with what asked (the game alone decides what it does).
  void set_back_handler(std::function<void(BackFrom)> h) { back_handler_ = std::move(h); }
  Signal<Vec2> window_resized;  // every change of the window's size; gives the logical size
  // Raised for every element that a press reaches, from the pointer or from the keys.
  Signal<Element*> element_pressed;

  // ----- keyboard
  Focus& focus() { return focus_; }
  const Focus& focus() const { return focus_; }
  // The scope of the focus: the current screen.
  Element& focus_scope() { return scene_ ? *scene_ : *root_; }
  // Presses `e` with the pointer at `at` exactly as a pointer press on it would, and
  // releases it there at the start of the next frame; the platform's pointer is not
  // heard in between. Refused (false) while the pointer is held.
  bool press_and_release(Element* e, Vec2 at);

  // ----- services
  Random& random() { return random_; }
  // Seeds the generator from the clock (and the seed option).
  void randomize();
  PluginRegistry& plugins() { return plugins_; }
  TextService& text();
  AudioService& audio() override;
  Platform& platform() { return *platform_; }
  // The painters of every picture the tree may name; the game adds its own.
  Painters& painters() { return painters_; }
  // The window's picture for the system, painted from a picture description once the
  // first frame is up (never in a headless run).
  void set_window_icon(std::string_view picture);
  static constexpr int kWindowIconPx = 128;  // what task bars and switchers scale down from
  // Puts the text on the system's clipboard; false when the platform could not.
  bool copy_to_clipboard(const std::string& text) { return platform_->window().set_clipboard(text); }
  void set_master_mute(bool m);
  bool master_muted() const { return muted_; }
  std::filesystem::path data_dir() const;
  // A font owned by `owner` (it lives as long as that element).
  Font* make_font(Element& owner, int size, std::string file = kDefaultFont);

  // ----- output
  // The current frame as a PNG file; false when it cannot be made, with `why` told.
  bool screenshot(const std::filesystem::path& png, std::string* why = nullptr);
  // Draws the current frame without presenting it (also headless): what a frame costs.
  void render_frame();
  void build_draw_list(DrawList& out) const;

  // Used by elements.
  void defer_free(Element* e) override { to_free_.push_back(e); }
  void forget(Element* e) override;

 private:
  void dispatch(const InputEvent& e);
  void dispatch_key(const InputEvent& e);
  void press(Element* e, Vec2 at);
  void release(Vec2 at);
  void set_hovered(Element* e);
  void follow_hover();
  void apply_resize(int w, int h);
  void fit_design(int w, int h);  // the design for the window, and the logical size
  void wait_blocked(int ms);  // a real block, on the window or the virtual clock
  void gather_input(std::vector<InputEvent>& out);
  void hold_input(const std::vector<InputEvent>& during);
  bool pause_frame();
  void end_of_frame();
  void draw_frame(bool present);
  void give_window_icon();
  void pace_frame();
  Element* hit_test(Vec2 p) const;

  std::unique_ptr<Platform> platform_;
  AppOptions options_;
  Painters painters_;
  std::string platform_error_;
  std::unique_ptr<Element> root_;
  std::map<std::string, Builder, std::less<>> layouts_;
  Element* scene_ = nullptr;
  std::string scene_path_;
  std::optional<std::string> next_scene_;
  std::vector<Element*> to_free_;
  std::vector<InputEvent> pending_input_;
  std::vector<InputEvent> held_input_;  // the window's events that came during a block
  std::optional<std::string> window_icon_;  // to be painted and given to the window
  std::optional<double> pause_until_;   // the block of a window that cannot block
  std::optional<double> wake_at_;       // see wake_by
  struct AfterPause {
    Element* owner;
    std::function<void()> then;
  };
  std::vector<AfterPause> after_pause_;  // what comes once the pause is over
  Element* pressed_ = nullptr;  // the element holding the pointer
  Element* hovered_ = nullptr;  // the element a mouse rests over
  bool pointer_resting_ = false;  // a mouse moved over the window since the last press or leave
  HoverStyle hover_style_;
  bool keyed_press_ = false;    // the pointer is held by a key until the next frame
  Focus focus_;
  Vec2 pointer_{0, 0};
  bool pointer_down_ = false;
  Vec2 logical_{0, 0};
  int window_w_ = 0, window_h_ = 0;
  Insets safe_points_, safe_logical_;
  double now_ = 0, last_frame_ = 0;
  double next_frame_ = 0;  // the real clock's earliest start of the next frame
  std::uint64_t frame_ = 0;
  bool quit_ = false, awake_ = true, hidden_ = false, muted_ = false, landscape_ = false;
  std::function<void(BackFrom)> back_handler_;
  Random random_;
  PluginRegistry plugins_;
  std::uint64_t seed_counter_ = 0;
};

// The logical size for a window: the design size scaled to fit, grown along the longer
// side. Without a design size (0 x 0), the window's size. With safe insets the design is
// scaled to fit what they leave of the window (unless they leave nothing).
Vec2 expand_logical_size(int window_w, int window_h, Vec2 design, Insets safe = {});

// The App whose tree the element is in; nullptr when it is in none.
inline App* app_of(const Element& e) { return dynamic_cast<App*>(e.host()); }
// The same for an element that may be missing: none for none.
inline App* app_of(const Element* e) { return e ? app_of(*e) : nullptr; }

}  // namespace engine
