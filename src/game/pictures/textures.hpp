// Every picture the game draws, by its texture description (see engine/platform/painters.hpp).
// The engine paints the generic shapes; the game's own pictures ("ball", "shine", "star",
// "icon:NAME") come from game/pictures/painters.cpp.
#pragma once
#include <array>
#include <string>

namespace game::textures {

// The game's own pictures.
inline constexpr const char* kBall = "ball";
inline constexpr const char* kShine = "shine";  // the highlight laid over a ball, untinted
inline constexpr const char* kStar = "star";
// A star's outline only, `width` a share of its size wide ("star:WIDTH").
inline std::string star_outline(float width) { return std::string(kStar) + ":" + std::to_string(width); }
inline constexpr const char* kIconPlay = "icon:play";
inline constexpr const char* kIconBack = "icon:back";
inline constexpr const char* kIconForward = "icon:forward";
inline constexpr const char* kIconNext = "icon:next";
inline constexpr const char* kIconHome = "icon:home";
inline constexpr const char* kIconRetry = "icon:retry";
inline constexpr const char* kIconSoundOn = "icon:sound_on";
inline constexpr const char* kIconSoundOff = "icon:sound_off";
inline constexpr const char* kIconSlash = "icon:slash";  // laid over a toggle's picture while it is off
inline constexpr const char* kIconHueSort = "icon:huesort";
inline constexpr const char* kIconLanguage = "icon:language";  // a globe: the way to the languages
inline constexpr const char* kIconCheck = "icon:check";        // the language spoken now
inline constexpr const char* kIconGallery = "icon:gallery";  // a framed picture
inline constexpr const char* kTail = "icon:tail";  // a card's point toward what it is about
inline constexpr const char* kIconCalendar = "icon:calendar";  // the daily picture
inline constexpr const char* kIconCopy = "icon:copy";

// The game's own icon, for the window and the desktop's menus (never drawn on a screen):
// a pastel ball resting on a board square.
inline constexpr const char* kAppIcon = "app_icon";
inline constexpr const char* kAppIconFull = "app_icon:full";  // the square to the picture's edges

// Generic shapes, as the game uses them.
inline constexpr const char* kGlow = "glow";
inline constexpr const char* kBlob = "disc";          // the main menu's soft blobs
inline constexpr const char* kPill = "rounded:0.5";   // the power-up's cost, the exit notice
inline constexpr const char* kButtonTile = "tile:0.3";
inline constexpr const char* kPlayTile = "tile:0.32";
inline constexpr const char* kLevelTile = "tile:0.26";
inline constexpr const char* kSquareTile = "tile:0.22";  // a board square, a colour-set button
inline constexpr const char* kScorePanel = "panel:0.3";  // the scoreboard, the power-up slot
inline constexpr const char* kBoxPanel = "panel:0.08";   // the results box, the stand-in ad's card
inline constexpr const char* kCardPanel = "panel:0.1";   // a gallery card
inline constexpr const char* kBoardPanel = "panel:0.05";
inline constexpr const char* kTrayPanel = "panel:0.12";
inline constexpr const char* kEffectRing = "ring:0.22";  // a square's flash when a ball lands
inline constexpr const char* kHintRing = "ring:0.12";
inline constexpr const char* kTargetFrame = "frame:0.26:0.1";
inline constexpr const char* kCursorFrame = "frame:0.24:0.09";
inline constexpr const char* kGoldFrame = "frame:0.24:0.03";  // round a set all gold
inline constexpr const char* kNextFrame = "frame:0.28:0.05";  // round the level to play next

inline constexpr std::array kAll{kBall,       kShine,      kStar,        kIconPlay,     kIconBack,     kIconNext,
                                 kIconHome,   kIconRetry,  kIconSoundOn, kIconSoundOff, kIconSlash,    kIconHueSort,
                                 kIconLanguage, kIconCheck, kIconGallery, kTail,       kIconForward,
                                 kGlow,       kBlob,       kPill,        kButtonTile,   kPlayTile,     kLevelTile,
                                 kSquareTile, kScorePanel, kBoxPanel, kCardPanel,    kBoardPanel,   kTrayPanel,    kEffectRing,
                                 kHintRing,   kTargetFrame, kCursorFrame, kGoldFrame,   kNextFrame,  kIconCalendar, kIconCopy};

}  // namespace game::textures
