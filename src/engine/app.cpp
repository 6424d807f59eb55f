#include "engine/app.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/io/png.hpp"

namespace engine {

Vec2 expand_logical_size(int w, int h, Vec2 design, Insets safe) {
  if (design.x <= 0 || design.y <= 0) return {static_cast<float>(std::max(0, w)), static_cast<float>(std::max(0, h))};
  if (w <= 0 || h <= 0) return design;
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  float room_w = fw - safe.total().x, room_h = fh - safe.total().y;
  if (!(room_w > 0 && room_h > 0)) room_w = fw, room_h = fh;
  float scale = std::min(room_w / design.x, room_h / design.y);
  return {std::round(fw / scale), std::round(fh / scale)};
}

App::App(std::unique_ptr<Platform> platform, AppOptions options)
    : platform_(std::move(platform)), options_(std::move(options)), root_(std::make_unique<Element>("root")) {
  int w = options_.window_w, h = options_.window_h;
  platform_error_ = platform_->open(options_, w, h);
  if (!platform_error_.empty()) {
    w = options_.window_w;
    h = options_.window_h;
  }
  window_w_ = w;
  window_h_ = h;
  fit_design(w, h);
  root_->set_size(logical_);
  now_ = options_.virtual_clock ? 0.0 : platform_->window().clock_seconds();
  last_frame_ = now_;
  root_->attach_root(this);
  randomize();
}

App::~App() {
  // Elements go before the platform that their sounds and fonts live in. Each leaves the
  // tree before it is destroyed, as on any removal, so that its watchers hear of it
  // while it and they are still whole.
  scene_ = nullptr;
  pressed_ = nullptr;
  while (!root_->children().empty()) root_->take_child(root_->children().back().get());
  root_.reset();
}

void App::register_layout(std::string path, Builder builder) { layouts_[std::move(path)] = std::move(builder); }

bool App::has_layout(std::string_view path) const { return layouts_.find(path) != layouts_.end(); }

std::unique_ptr<Element> App::instance(std::string_view path) {
  auto it = layouts_.find(path);
  if (it == layouts_.end()) return nullptr;
  return it->second(*this);
}

bool App::change_scene(std::string_view path) {
  if (!has_layout(path)) return false;
  next_scene_ = std::string(path);
  return true;
}

void App::randomize() {
  // On the virtual clock the seed comes from virtual time alone, so every run repeats and
  // the seed option varies it. On the real clock whole ticks and the process's number go
  // in, so launches differ however long the machine has been up, and two at once differ.
  std::uint64_t ticks = 0, process = 0;
  if (options_.virtual_clock) {
    ticks = static_cast<std::uint64_t>(std::llround(now_ * 1e9));
  } else {
    ticks = options_.seed_clock ? options_.seed_clock()
                                : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    process = options_.seed_process.value_or(static_cast<std::uint64_t>(::getpid()));
  }
  std::uint64_t s = 0;
  for (std::uint64_t part : {ticks, process, options_.seed, ++seed_counter_}) s = splitmix64(s ^ part);
  random_.seed(s);
}

TextService& App::text() { return platform_->text(); }
AudioService& App::audio() { return platform_->audio(); }

void App::set_master_mute(bool m) {
  muted_ = m;
  platform_->audio().set_master_mute(m);
}

std::filesystem::path App::data_dir() const {
  if (options_.data_dir) return *options_.data_dir;
  return platform_->user_data().folder(options_.org, options_.title);
}

void App::set_window_icon(std::string_view picture) {
  window_icon_ = std::string(picture);
  if (frame_ > 0) give_window_icon();
}

// Painting the icon costs about a millisecond, which the first frame need not wait for;
// a headless window is never seen, and gets none.
void App::give_window_icon() {
  if (!window_icon_ || options_.headless) return;
  platform_->window().set_icon(painters_.paint(*window_icon_, kWindowIconPx, kWindowIconPx), kWindowIconPx, kWindowIconPx);
  window_icon_.reset();
}

Font* App::make_font(Element& owner, int size, std::string file) {
  return owner.keep(std::make_unique<Font>(&text(), size, std::move(file)));
}

void App::forget(Element* e) {
  if (pressed_ == e) pressed_ = nullptr;
  if (hovered_ == e) hovered_ = nullptr;
  focus_.forget(e);
  to_free_.erase(std::remove(to_free_.begin(), to_free_.end(), e), to_free_.end());
  if (scene_ == e) scene_ = nullptr;
  std::erase_if(after_pause_, [e](const AfterPause& a) { return a.owner == e; });
}

void App::block(int ms, Element* owner, std::function<void()> then) {
  if (ms > 0 && !platform_->window().can_block()) {
    const double until = now_ + ms / 1000.0;
    pause_until_ = std::max(pause_until_.value_or(until), until);
    if (then) after_pause_.push_back({owner, std::move(then)});
    return;
  }
  if (ms > 0) wait_blocked(ms);
  if (then) then();
}

void App::wait_blocked(int ms) {
  if (options_.virtual_clock)
    now_ += ms / 1000.0;
  else
    platform_->window().delay(ms);
  std::vector<InputEvent> during;
  platform_->window().poll(during, logical_);
  hold_input(during);
}

void App::hold_input(const std::vector<InputEvent>& during) {
  // Nothing is handled during the block. A press made in it is dropped: it was aimed at a
  // screen that did not answer. The rest, a release above all, is handled in the next
  // frame, so that the pointer is up after the block when it is up on the device.
  for (const InputEvent& e : during)
    if (e.type != InputEvent::Type::pointer_press) held_input_.push_back(e);
}

// The window's new events, then those pushed (by a script or the keyboard) since the last
// frame.
void App::gather_input(std::vector<InputEvent>& out) {
  platform_->window().poll(out, logical_);
  out.insert(out.end(), pending_input_.begin(), pending_input_.end());
  pending_input_.clear();
}

// A frame of the pause (see block): true while it lasts. Its input is held as a block
// holds it; the frame that ends it is a whole frame, whose time step spans the pause.
bool App::pause_frame() {
  if (!pause_until_) return false;
  if (now_ < *pause_until_) {
    std::vector<InputEvent> during;
    gather_input(during);
    hold_input(during);
    return true;
  }
  pause_until_.reset();
  awake_ = true;  // the frame the pause kept back is drawn now
  return false;
}

void App::fit_design(int w, int h) {
  const Vec2 wide = options_.landscape_design_size;
  landscape_ = wide.x > 0 && wide.y > 0 && w > h;
  logical_ = expand_logical_size(w, h, design_size(), safe_points_);
}

void App::set_landscape_design(Vec2 size) {
  if (size == options_.landscape_design_size) return;
  options_.landscape_design_size = size;
  apply_resize(window_w_, window_h_);
}

void App::set_safe_area(Insets window_points) {
  auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  window_points = {clean(window_points.left), clean(window_points.top), clean(window_points.right),
                   clean(window_points.bottom)};
  if (window_points == safe_points_) return;
  safe_points_ = window_points;
  apply_resize(window_w_, window_h_);
}

void App::apply_resize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  window_w_ = w;
  window_h_ = h;
  fit_design(w, h);
  // Insets that leave no room are no insets (expand_logical_size ignores them too).
  const bool room = safe_points_.total().x < static_cast<float>(w) && safe_points_.total().y < static_cast<float>(h);
  safe_logical_ = room && logical_.x > 0 ? safe_points_ / (static_cast<float>(w) / logical_.x) : Insets{};
  root_->set_size(logical_);
  if (scene_) {
    scene_->set_size(logical_);
    scene_->set_frame_insets(safe_logical_);
  }
  root_->apply_anchors();
  // Also when the logical size stays (a window twice as large, say): the ad plugin places
  // its banner in device pixels, so every change of the window's size is news to it.
  window_resized.emit(logical_);
}

namespace {
struct Candidate {
  Element* e;
  int layer, z, order;
};

void collect(const Element* e, std::vector<Candidate>& out, int& order, bool want_pointer) {
  if (!e->visible()) return;
  if (!want_pointer || e->takes_pointer()) out.push_back({const_cast<Element*>(e), e->layer(), e->effective_z(), order});
  ++order;
  for (auto& c : e->children()) collect(c.get(), out, order, want_pointer);
}

void draw_tree(const Element* e, DrawList& out, int& order) {
  if (!e->visible()) return;
  Color tint = e->global_modulate();
  if (tint.a > 0.0f) {
    DrawCmd base;
    base.layer = e->layer();
    base.z = e->effective_z();
    base.order = order;
    base.rect = e->global_rect();
    base.color = tint;
    e->draw(out, base);
  }
  ++order;
  for (auto& c : e->children()) draw_tree(c.get(), out, order);
}
}  // namespace

Element* App::hit_test(Vec2 p) const {
  std::vector<Candidate> cands;
  int order = 0;
  collect(root_.get(), cands, order, true);
  const Candidate* best = nullptr;
  for (const Candidate& c : cands) {
    if (!c.e->global_rect().contains(p)) continue;
    if (!best || std::tie(c.layer, c.z, c.order) > std::tie(best->layer, best->z, best->order)) best = &c;
  }
  return best ? best->e : nullptr;
}

void App::build_draw_list(DrawList& out) const {
  out.clear();
  int order = 0;
  draw_tree(root_.get(), out, order);
  out.sort();
  // The hover's outline gives way to the focus ring on the same element.
  if (hovered_ && hovered_->visible_in_tree() && !(focus_.ring_shown() && focus_.current() == hovered_)) {
    const HoverStyle& h = hover_style_;
    out.cmds.push_back(outline_around(*hovered_, h.color, h.margin, h.thickness, h.radius, 999));
  }
  focus_.draw(out);
}

void App::set_hovered(Element* e) {
  if (e == hovered_) return;
  Element* was = hovered_;
  hovered_ = e;
  awake_ = true;
  if (was) was->pointer_hovered(false);
  if (e) e->pointer_hovered(true);
}

void App::follow_hover() {
  if (!pointer_resting_ || pointer_down_ || keyed_press_) {
    set_hovered(nullptr);
    return;
  }
  Element* hit = hit_test(pointer_);
  set_hovered(hit && hit->shows_hover() ? hit : nullptr);
}

void App::press(Element* e, Vec2 at) {
  pointer_ = at;
  pointer_down_ = true;
  pressed_ = e;
  e->pointer_pressed(at);
  element_pressed.emit(e);
}

void App::release(Vec2 at) {
  pointer_ = at;
  pointer_down_ = false;
  if (Element* p = pressed_) {
    pressed_ = nullptr;
    bool inside = p->visible_in_tree() && p->global_rect().contains(at);
    p->pointer_released(at, inside);
  }
}

bool App::press_and_release(Element* e, Vec2 at) {
  if (!e || pointer_down_) return false;
  keyed_press_ = true;
  // The press puts the pointer on the element; where the mouse is, only its next move tells.
  pointer_resting_ = false;
  set_hovered(nullptr);
  press(e, at);
  return true;
}

void App::dispatch_key(const InputEvent& e) {
  Element& scope = focus_scope();
  focus_.keep_valid(scope);
  if (scene_ && scene_->key_pressed(e)) return;
  switch (e.key) {
    case Key::tab: focus_.step(scope, e.shift); break;
    case Key::left: focus_.move(scope, {-1, 0}); break;
    case Key::right: focus_.move(scope, {1, 0}); break;
    case Key::up: focus_.move(scope, {0, -1}); break;
    case Key::down: focus_.move(scope, {0, 1}); break;
    case Key::enter:
    case Key::space:
      if (!focus_.ring_shown() || !focus_.current()) {
        focus_.show(scope);  // nothing is done to what the player cannot see
      } else {
        Element* f = focus_.current();
        press_and_release(f, f->global_rect().center());
      }
      break;
    case Key::none: break;
  }
}

void App::dispatch(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::pointer_press: {
      if (keyed_press_) break;
      pointer_ = e.pos;
      if (pointer_down_) break;  // one pointer: a second press without release is ignored
      focus_.hide_ring();
      // The pointer is down: a mouse hovers no more (a touch never did).
      pointer_resting_ = false;
      set_hovered(nullptr);
      if (Element* hit = hit_test(e.pos)) {
        press(hit, e.pos);
      } else {
        pointer_down_ = true;
      }
      break;
    }
    case InputEvent::Type::pointer_move:
      if (!keyed_press_) pointer_ = e.pos;
      if (!pointer_down_ && !keyed_press_) {
        pointer_resting_ = true;
        follow_hover();
      }
      break;
    case InputEvent::Type::pointer_leave:
      pointer_resting_ = false;
      set_hovered(nullptr);
      break;
    case InputEvent::Type::pointer_release: {
      if (keyed_press_) break;
      release(e.pos);
      break;
    }
    case InputEvent::Type::key_press: dispatch_key(e); break;
    case InputEvent::Type::back_request:
      if (back_handler_) back_handler_(e.from);
      break;
    case InputEvent::Type::resize:
      if (e.width > 0 && e.height > 0 && (e.width != window_w_ || e.height != window_h_)) {
        auto [w, h] = platform_->window().set_size(e.width, e.height);
        apply_resize(w, h);
      }
      break;
    case InputEvent::Type::toggle_fullscreen:
      // The window's new size comes back from it as a resize, as any other change of size.
      platform_->window().set_fullscreen(!platform_->window().info().fullscreen);
      break;
    case InputEvent::Type::hidden:
      hidden_ = true;
      pointer_resting_ = false;
      set_hovered(nullptr);
      break;
    case InputEvent::Type::shown: hidden_ = false; break;
    case InputEvent::Type::quit: quit_ = true; break;
  }
}

namespace {
void process_tree(Element* e, double dt) {
  if (e->queued_for_removal()) return;
  e->process(dt);
  std::vector<Element*> kids;
  kids.reserve(e->children().size());
  for (auto& c : e->children()) kids.push_back(c.get());
  for (Element* c : kids)
    if (c->parent() == e) process_tree(c, dt);
}
}  // namespace

void App::end_of_frame() {
  while (!to_free_.empty()) {
    Element* e = to_free_.front();
    to_free_.erase(to_free_.begin());
    if (Element* p = e->parent()) {
      std::unique_ptr<Element> gone = p->take_child(e);
    }
  }
  if (next_scene_) {
    std::string path = std::move(*next_scene_);
    next_scene_.reset();
    if (scene_) {
      Element* old = scene_;
      std::unique_ptr<Element> gone = root_->take_child(old);
      scene_ = nullptr;
      gone.reset();
    }
    pressed_ = nullptr;
    pointer_down_ = false;
    std::unique_ptr<Element> next = instance(path);
    if (next) {
      next->set_size(logical_);
      next->set_frame_insets(safe_logical_);
      next->apply_anchors();  // placed for this window before its set-up reads positions
      scene_ = next.get();
      scene_path_ = path;
      root_->add_child(std::move(next));
    }
    awake_ = true;
  }
}

void App::step(bool drawn) {
  if (options_.virtual_clock)
    now_ += 1.0 / 60.0;
  else
    now_ = platform_->window().clock_seconds();
  if (pause_frame()) return;
  double dt = std::max(0.0, now_ - last_frame_);
  last_frame_ = now_;
  bool was_awake = awake_;
  awake_ = false;
  wake_at_.reset();

  // A press made by a key lets go at the start of the frame after it.
  if (keyed_press_) {
    keyed_press_ = false;
    release(pointer_);
    awake_ = true;
  }
  // The window's events go first, those kept from a block before the newer ones: they
  // are older than the ones pushed since the last frame, and a resize we made ourselves
  // comes back from the window a frame later, so after it it would undo a newer scripted
  // resize.
  std::vector<InputEvent> events = std::move(held_input_);
  held_input_.clear();
  gather_input(events);
  for (const InputEvent& e : events) dispatch(e);
  if (!paused())
    for (AfterPause& a : std::exchange(after_pause_, {})) a.then();
  if (!events.empty() || pointer_down_) awake_ = true;

  process_tree(root_.get(), dt);
  end_of_frame();
  if (focus_.ring_shown()) focus_.keep_valid(focus_scope());
  if (hovered_ && !(hovered_->shows_hover() && hovered_->visible_in_tree() && !hovered_->queued_for_removal()))
    set_hovered(nullptr);
  if (pointer_resting_ && (was_awake || awake_)) follow_hover();

  // A frame in which nothing happened looks like the last one: no need to draw it.
  bool draw = was_awake || awake_ || !events.empty() || frame_ == 0;
  if (!drawn) awake_ = true;  // the next frame is drawn
  if (drawn && !options_.headless && !hidden_ && draw && !paused()) draw_frame(true);
  if (frame_ == 0) give_window_icon();
  ++frame_;
}

int App::run() {
  while (!quit_) loop_once(5.0);
  return 0;
}

void App::loop_once(double max_wait) {
  if (options_.virtual_clock) {
    step();
    return;
  }
  if (resting()) {
    Window& window = platform_->window();
    double wait = std::min(max_wait, platform_->audio().rest(window.clock_seconds()));
    if (wake_at_) wait = std::min(wait, std::max(0.0, *wake_at_ - window.clock_seconds()));
    window.wait_for_event(wait);
  }
  pace_frame();
  step();
}

// Without a present that waits for the display, frames would come as fast as they can be
// made: a frame waits for its turn instead, one refresh after the one before. The turns
// are kept on the clock, so the rate holds however the sleeps round (a turn missed by a
// sleep's rounding at most is made up); a frame later than that (a slow one, or the first
// after a rest) starts the turns anew, so that the frames after it never come sooner.
void App::pace_frame() {
  Window& window = platform_->window();
  // Where the host owns the frame loop (a browser's, in step with the screen), it paces.
  if (!window.can_block() || (!options_.headless && platform_->renderer().vsync())) return;
  const int hz = options_.headless ? 0 : window.refresh_rate();
  const double period = 1.0 / (hz > 0 ? hz : 60);
  double now = window.clock_seconds();
  if (now < next_frame_) {
    window.delay(static_cast<int>(std::ceil((next_frame_ - now) * 1000.0)));
    now = window.clock_seconds();
  }
  constexpr double kSleepRounding = 0.002;
  next_frame_ = now - next_frame_ <= kSleepRounding ? next_frame_ + period : now + period;
}

void App::draw_frame(bool present) {
  DrawList list;
  build_draw_list(list);
  platform_->renderer().render(list, painters_, logical_, present);
}

void App::render_frame() { draw_frame(false); }

bool App::prepare_frame(double seconds) {
  DrawList list;
  build_draw_list(list);
  return platform_->renderer().prepare(list, painters_, logical_, seconds);
}

bool App::screenshot(const std::filesystem::path& png, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  render_frame();
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  // A huge window makes a picture of several gigabytes: not having the memory for it is
  // a failed screenshot, not the end of the game.
  auto no_memory = [&] {
    return fail("not enough memory for a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
  };
  try {
    if (!platform_->renderer().read_pixels(rgba, w, h)) return fail("the picture could not be read back");
  } catch (const std::bad_alloc&) {
    return no_memory();
  }
  if (!io::write_png(png, w, h, rgba.data(), w * 4)) return errno == ENOMEM ? no_memory() : fail(std::strerror(errno));
  return true;
}

}  // namespace engine
