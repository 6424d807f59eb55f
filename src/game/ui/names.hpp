// The names of the game's elements that are spelled for the world outside the code: the
// scripting interface taps them (`tap NAME`), stored scripts and the tests find them, and
// the screens find their own parts again by them. Each keeps its spelling under an English
// name; the layout paths are in paths.hpp.
#pragma once

namespace game::names {

// Parts that many layouts have under one name.
inline constexpr const char* kAnimator = "Animator";
inline constexpr const char* kIcon = "icon";
inline constexpr const char* kLabel = "Label";

// The process-wide objects.
inline constexpr const char* kSettings = "ajustes";
inline constexpr const char* kExitGuard = "timerSalir";  // the guard, and its one-shot timer

// The main menu.
inline constexpr const char* kTitle = "titulo";
inline constexpr const char* kTitleShade = "sombra";
inline constexpr const char* kMotto = "lema";
inline constexpr const char* kMenuBall = "bola";  // "bola1" ... "bola7"
inline constexpr const char* kPlayButton = "jugar";
inline constexpr const char* kNumbersToggle = "numeros";
inline constexpr const char* kMute = "Mute";  // the sound toggle, here and on the game screen
inline constexpr const char* kStrike = "tachado";  // the slash over the numbers toggle while it is off
inline constexpr const char* kContent = "contenido";
inline constexpr const char* kTooltip = "tooltip";  // what a button does, under it
inline constexpr const char* kStarsTotal = "stars_total";  // every star earned, of the most there are
inline constexpr const char* kGalleryButton = "gallery";
inline constexpr const char* kGalleryCaption = "gallery_caption";

// The choice screens.
inline constexpr const char* kBackButton = "volver";
inline constexpr const char* kSetChoice = "Colores";  // the colour-set screen's root
inline constexpr const char* kSetName = "nombre";
inline constexpr const char* kButtonRows = "Filas";
inline constexpr const char* kButtonRow = "Fila";  // "Fila1" ... "Fila5"
inline constexpr const char* kThumbnail = "miniatura";
inline constexpr const char* kSetTally = "tally";     // a set's stars of the most it can give
inline constexpr const char* kAllGold = "all_gold";   // the frame of a set all gold
inline constexpr const char* kNextLevel = "next_level";  // the mark of the level to play next
inline constexpr const char* kLetters = "Labels";  // the rainbow tile's word, a label a letter

// A rating's stars: on the badges of the choice buttons and on the results screen.
inline constexpr const char* kStarBadge = "star";  // a button's badge of its rating
inline constexpr const char* kBronze = "bronce";
inline constexpr const char* kSilver = "plata";
inline constexpr const char* kGold = "oro";
inline constexpr const char* kStar = "estrella";
inline constexpr const char* kRim = "borde";
inline constexpr const char* kGlow = "brillo";  // a star's light, a ball's shine on the main menu

// The languages: each language's button is named by its code ("de").
inline constexpr const char* kTick = "tick";  // the mark of the language spoken now

// The gallery.
inline constexpr const char* kGallery = "Gallery";  // its root
inline constexpr const char* kGalleryCount = "found";
inline constexpr const char* kGalleryHeading = "heading";  // the page's set and levels
inline constexpr const char* kGalleryCards = "cards";
inline constexpr const char* kGalleryCard = "card";  // "card1" ... "card25", by level
inline constexpr const char* kGalleryPicture = "picture";
inline constexpr const char* kGallerySecondLine = "texto2";  // a card's words on two lines: the second
inline constexpr const char* kGalleryPage = "page";
inline constexpr const char* kPreviousPage = "previous_page";
inline constexpr const char* kNextPage = "next_page";

// The game screen.
inline constexpr const char* kBoardBox = "CTablero";
inline constexpr const char* kTrayBox = "CPiezas";
inline constexpr const char* kBoardGround = "fondo_tablero";
inline constexpr const char* kTrayGround = "fondo_piezas";
inline constexpr const char* kTopBar = "CPuntuacion";
inline constexpr const char* kScoreboard = "Marcador";
inline constexpr const char* kMovesLabel = "movimientos";
inline constexpr const char* kScoreLabel = "puntuacion";
inline constexpr const char* kScoreboardPath = "CPuntuacion/Marcador";
inline constexpr const char* kPowerUpSlot = "SlotPoder2";
inline constexpr const char* kPowerUpToken = "BotonPoder";
inline constexpr const char* kCostPill = "coste";
inline constexpr const char* kText = "texto";  // the text of the cost pill and of the numbers toggle
inline constexpr const char* kPictureName = "nombre_fin";
inline constexpr const char* kReveal = "reveal";  // the finished board as its picture
inline constexpr const char* kPowerUpTip = "power_up_tip";  // the token's tip, shown once
// Its lines: "texto1" what it does, "texto2" what it costs, and the end of the first where
// the card is too narrow for it on one line.
inline constexpr const char* kTipSecondLine = "texto1_2";
inline constexpr const char* kTipFirstLine = "texto1";
inline constexpr const char* kTipCost = "texto2";
// The offer of the numbers on a board of close colours, and its two answers.
inline constexpr const char* kNumbersOffer = "numbers_offer";
inline constexpr const char* kOfferTake = "numbers_on";
inline constexpr const char* kOfferDecline = "no_thanks";
inline constexpr const char* kDropTarget = "objetivo";
inline constexpr const char* kHint = "pista";
inline constexpr const char* kHintAnimator = "pista/Animator";
inline constexpr const char* kCursor = "cursor";  // the keyboard's cell on the board
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSound = "Sound";  // the game screen's sounds, the set card's cheer

// A square and a ball.
inline constexpr const char* kSquare = "Cuadrado";
inline constexpr const char* kPointsPopup = "Puntos";
inline constexpr const char* kPointsLabel = "Puntos/puntuacion";
inline constexpr const char* kFlash = "efecto";  // a square's ring, a star's burst
inline constexpr const char* kNumber = "numero";
inline constexpr const char* kBall = "PiezaBall";
inline constexpr const char* kBallSound = "Sonido";
inline constexpr const char* kBallSprite = "ball";  // the ball's picture, in its element
inline constexpr const char* kTrail = "trail";

// The results screen.
inline constexpr const char* kResultsScreen = "Perder";  // its root
inline constexpr const char* kLevelBox = "LevelBox";  // the box of the title, the stars and the bar
inline constexpr const char* kLevelTitle = "LabelNivel";
inline constexpr const char* kStars = "Estrellas";
inline constexpr const char* kEmptyStar = "hueco";
inline constexpr const char* kEfficiencyBox = "puntos";
inline constexpr const char* kPercent = "porcentaje";
inline constexpr const char* kEfficiencyBar = "LevelBox/puntos/progress_bar";
inline constexpr const char* kPercentLabel = "LevelBox/puntos/porcentaje";
inline constexpr const char* kButtons = "Botones";
inline constexpr const char* kButtonsAnimator = "AnimatorBotones";
inline constexpr const char* kHomeButton = "home";
inline constexpr const char* kRetryButton = "reintentar";
inline constexpr const char* kNextButton = "siguiente";
inline constexpr const char* kNextStar = "next_star";  // what the next star needs
// A set finished on this screen, celebrated once: its card, and the button that closes it.
inline constexpr const char* kSetCelebration = "set_complete";
inline constexpr const char* kSetCelebrationOk = "hooray";
inline constexpr const char* kSetCelebrationCard = "card";
inline constexpr const char* kSetCelebrationPanel = "panel";
inline constexpr const char* kShade = "shade";
inline constexpr const char* kResultsPlayer = "Player";  // the stars' chimes

// The daily board: its process-wide object, the main menu's way to it, its screen.
inline constexpr const char* kDaily = "daily_picture";  // the process-wide object
inline constexpr const char* kDailyButton = "daily";   // the main menu's tile
inline constexpr const char* kStreak = "streak";       // the days in a row, on the main menu and the daily screen
inline constexpr const char* kDailyScreen = "Daily";   // the daily screen's root
inline constexpr const char* kDailyDate = "date";
inline constexpr const char* kDailyCard = "card";
inline constexpr const char* kDailyResult = "result";
inline constexpr const char* kBestStreak = "best";
inline constexpr const char* kDailyPlay = "play";
inline constexpr const char* kCopyButton = "copy";
inline constexpr const char* kCopyNote = "copy_note";  // "copied", for a moment

// The exit guard's notice.
inline constexpr const char* kLayer = "capa";
inline constexpr const char* kNoticePopup = "Popup";
inline constexpr const char* kNoticeShade = "sombra";
inline constexpr const char* kNoticeFace = "fondo";
inline constexpr const char* kNotice = "aviso";
inline constexpr const char* kNoticeSecondLine = "aviso_2";  // the notice's second line, in a narrow place
// The element a screen names its back notice's place with: a spot where the notice covers
// nothing that can be tapped. The first one shown holds the notice; without one the exit
// guard keeps its notice to the window's bottom.
inline constexpr const char* kNoticeSpot = "sitio_aviso";

}  // namespace game::names
