// Small typed callback lists. A connection made with an owner is cut when either the
// signal or the owner is destroyed, so no callback ever runs into a dead object.
#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class SignalBase;

// Anything that owns connections: elements, process-wide objects, test fixtures.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable();

 private:
  friend class SignalBase;
  std::vector<std::pair<SignalBase*, int>> links_;
};

class SignalBase {
 public:
  SignalBase() = default;
  SignalBase(const SignalBase&) = delete;
  SignalBase& operator=(const SignalBase&) = delete;
  virtual ~SignalBase();
  virtual void disconnect(int id) = 0;
  virtual void disconnect_all() = 0;

 protected:
  void link(Trackable* owner, int id) {
    if (owner) owner->links_.push_back({this, id});
  }
  void unlink(Trackable* owner, int id) {
    if (!owner) return;
    auto& v = owner->links_;
    v.erase(std::remove(v.begin(), v.end(), std::pair<SignalBase*, int>{this, id}), v.end());
  }
};

inline Trackable::~Trackable() {
  auto links = std::move(links_);
  for (auto& [sig, id] : links) sig->disconnect(id);
}

inline SignalBase::~SignalBase() = default;

template <class... Args>
class Signal final : public SignalBase {
 public:
  using Fn = std::function<void(Args...)>;

  ~Signal() override { disconnect_all(); }

  // Connects a callback that lives as long as `owner` (or the signal, if owner is null).
  int connect(Trackable* owner, Fn fn) {
    int id = ++next_id_;
    slots_.push_back({id, owner, std::move(fn)});
    link(owner, id);
    return id;
  }
  int connect(Fn fn) { return connect(nullptr, std::move(fn)); }

  void disconnect(int id) override {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if (it->id == id) {
        unlink(it->owner, id);
        slots_.erase(it);
        return;
      }
    }
  }

  void disconnect_all() override {
    auto slots = std::move(slots_);
    slots_.clear();
    for (auto& s : slots) unlink(s.owner, s.id);
  }

  // Callbacks connected or cut during the emission take effect for the next one, except
  // that a callback cut before its turn does not run.
  void emit(Args... args) {
    if (slots_.empty()) return;
    std::vector<int> ids;
    ids.reserve(slots_.size());
    for (auto& s : slots_) ids.push_back(s.id);
    for (int id : ids) {
      Fn fn;
      for (auto& s : slots_)
        if (s.id == id) { fn = s.fn; break; }
      if (fn) fn(args...);
    }
  }

  std::size_t size() const { return slots_.size(); }
  // How many connections were ever made: tells whether anyone connected since a moment.
  int connect_count() const { return next_id_; }

 private:
  struct Slot {
    int id;
    Trackable* owner;
    Fn fn;
  };
  std::vector<Slot> slots_;
  int next_id_ = 0;
};

}  // namespace engine
