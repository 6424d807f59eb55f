// What the menu screens' layouts share (menu_layouts.cpp, daily_layouts.cpp): the content
// panel on both designs, labels, the soft shapes of the ground, the way back, and a font
// fitted to a width.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/button.hpp"
#include "game/ui/arrangement.hpp"

namespace game {
class Daily;
}

namespace game::layouts {

// Where a screen's design-sized panel keeps in a larger window.
enum class Panel { centred, top };

engine::Container* content_panel(Arrangement& arrange, engine::Element& root, Panel where);
engine::Label* add_label(engine::Element* parent, std::string name, engine::Font* font, std::string text, engine::Vec2 pos,
                         engine::Vec2 size, engine::Color color);
void add_blobs(engine::Element& root, const std::array<const char*, 3>& tints);
// The way back, at the panel's top left (to the layout path `to`).
game::Button* add_back_button(Arrangement& arrange, engine::Element* panel, std::string to);
// Lowers a font until the text fits the width; one shared by several labels until the
// widest of their texts does.
void fit(engine::Font* font, std::string_view text, float width);
void fit_all(engine::Font* font, const std::vector<std::string>& texts, float width);
// The top of a screen reached from the main menu: its soft ground, the panel that hugs the
// window's top, the way back to the main menu and the screen's title.
engine::Element* titled_panel(engine::App& a, Arrangement& arrange, engine::Element& root, const std::array<const char*, 3>& tints,
                              const std::string& title);

// The main menu's way to the daily picture, with the streak under it (daily_layouts.cpp);
// that line in the player's language, or in English without an App.
void add_daily_entry(engine::App& a, Arrangement& arrange, engine::Element* panel);
std::string streak_line(engine::App* a, const Daily* d);
void register_daily_layouts(engine::App& app);  // the daily screen

}  // namespace game::layouts
