// `timerSalir`: the back-button exit guard, a process-wide object with its own drawing
// layer above every screen. A first back request only shows a notice for a second; a
// second one within that second goes home to `Main`, or quits when `Main` is showing.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app.hpp"
#include "engine/core/timer.hpp"

namespace game {

inline constexpr double kSalirSeconds = 1.0;

class TimerSalir : public engine::Element {
 public:
  TimerSalir();  // with its one-shot timer `timerSalir`
  bool salir = false;  // armed: from a first request until its second is over
  // The notice says what a second request would do: leave the game from the main
  // menu, go home from anywhere else.
  std::string aviso_salir = "press back again to leave";
  std::string aviso_inicio = "press back again to go home";

  // The window's close request, Escape and the phone's back key all land here.
  void request();
  bool notice_shown() const;

  void entered() override;
  void ready() override;
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  void fit_to_window();
};

// Creates the guard under the app's root (its look from the layout "timerSalir": the
// notice pop-up in its layer) and makes it the app's back request handler.
void make_timer_salir(engine::App& app);

TimerSalir* timer_salir(engine::App& app);

}  // namespace game
