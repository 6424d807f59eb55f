// The web page's own words (index.html), in English: what it says while the game loads,
// when the player leaves, and when the game cannot start. They are translated with the
// game's texts, in po/ (context "web page"): the build gathers them into the translators'
// template (xgettext reads this file as JavaScript) and makes one small table a language of
// them for the page (web/package.mjs). A name here is how the page asks for its text.
const text = (context, english) => ({ context, english });

// Shown before anything else could come (and without WebAssembly, never anything else):
// the page holds these in every language.
export const kAtOnce = {
  // TRANSLATORS: a web page: the line under the game's name while the game comes in.
  loading: text("web page", "Loading…"),
  // TRANSLATORS: a web page: the same line with how much of the game has come ("Loading… 42 %").
  loadingPercent: text("web page", "Loading… {percent} %"),
  // TRANSLATORS: a web page: what a screen reader says of the bar that shows the game coming in.
  loadingBar: text("web page", "Loading the game"),
  // TRANSLATORS: a web page: the title over a message that the game cannot run in this browser (the game's name stays as it is).
  cannotStart: text("web page", "Velmo Pilvex cannot start here"),
  // TRANSLATORS: a web page: the browser is too old for the game (WebAssembly is the name of what it lacks).
  noWebAssembly: text("web page", "This browser cannot run the game: it has no WebAssembly. Try another browser, or update this one."),
};

// Shown later: fetched beside the game's code, a small table of the player's language.
export const kLater = {
  // TRANSLATORS: a web page: the goodbye's title, once the player has left the game from its main menu.
  thanks: text("web page", "Thanks for playing!"),
  // TRANSLATORS: a web page: the goodbye's line; the stars are the player's ratings of the levels.
  saved: text("web page", "Your stars are saved in this browser. Come back any time."),
  // TRANSLATORS: a web page: the goodbye's button, which starts the game again.
  playAgain: text("web page", "Play again"),
  // TRANSLATORS: a web page: the button under a message that the game did not load or stopped.
  tryAgain: text("web page", "Try again"),
  // TRANSLATORS: a web page: the browser gives the game no surface to draw on.
  noCanvas: text("web page", "This browser gives the game nothing to draw on. Try another browser, or update this one."),
  // TRANSLATORS: a web page: the title over a message that the game's code did not come (the game's name stays as it is).
  didNotLoad: text("web page", "Velmo Pilvex did not load"),
  // TRANSLATORS: a web page: the game's code came, but broken.
  damaged: text("web page", "The game came damaged. Try again; your stars stay saved."),
  // TRANSLATORS: a web page: the game's code could not be downloaded.
  unreachable: text("web page", "The game could not be fetched. Check the connection and try again; your stars stay saved."),
  // TRANSLATORS: a web page: the title over a message that a newer version of the game is there (the game's name stays as it is).
  updated: text("web page", "Velmo Pilvex was updated"),
  // TRANSLATORS: a web page: a newer version of the game is there; the button under it says "Try again".
  newer: text("web page", "A newer version is ready. Load it to play on; your stars stay saved."),
  // TRANSLATORS: a web page: the title over a message that the game stopped while it ran (the game's name stays as it is).
  stopped: text("web page", "Velmo Pilvex stopped"),
  // TRANSLATORS: a web page: the game stopped while it ran; the button under it says "Try again".
  wentWrong: text("web page", "Something went wrong. Start again; your stars stay saved."),
};
