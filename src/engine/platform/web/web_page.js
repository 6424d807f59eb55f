// The page's life as the game hears it (see web_loop.cpp): the phone's back button through
// the browser's history, the edges a phone's notch and home indicator cover, and the page
// hidden or shown. Each reaches the game through a function of web_loop.cpp, which also
// wakes the frame loop that rests while nothing moves; only while the game runs
// (Module.velmoRunning, from its first frame loop to its end).
(function () {
  function game(name) { return Module.velmoRunning ? Module['_velmo_' + name] : null; }
  // ----- the back button
  // A phone's back button is the browser's history back. The page keeps two entries of its
  // own above the one it was opened at, so that both presses of the back guard reach the
  // game; a press takes one, and the next touch or key puts it back. Entries are added
  // only right after a touch or a key: the browser's back button skips entries that a page
  // adds without one.
  var kDepth = 2;
  var guards = 0;
  var ended = false;
  // Loaded again on one of those entries (a reload): it is the page's own entry now.
  if (history.state && history.state.velmoBack) history.replaceState(null, '');
  function topUp() {
    if (ended) return;
    for (; guards < kDepth; guards++) history.pushState({ velmoBack: guards + 1 }, '');
  }
  ['pointerup', 'touchend', 'keydown'].forEach(function (type) { addEventListener(type, topUp, true); });
  addEventListener('popstate', function () {
    if (ended || guards === 0) return;
    guards--;
    var back = game('back');
    if (back) back();
  });
  // Once the game has ended the back button is the browser's again: the page's entries go.
  // Not while Escape is held: the browser takes Escape as its stop key, which would cancel
  // that walk back through the history.
  var escapeHeld = false;
  addEventListener('keydown', function (e) { if (e.key === 'Escape') escapeHeld = true; }, true);
  addEventListener('keyup', function (e) {
    if (e.key !== 'Escape') return;
    escapeHeld = false;
    if (ended) setTimeout(dropEntries, 0);
  }, true);
  function dropEntries() {
    if (escapeHeld || guards === 0) return;
    history.go(-guards);
    guards = 0;
  }
  Module.velmoBackEnded = function () {
    ended = true;
    Module.velmoRunning = false;
    setTimeout(dropEntries, 0);
  };

  // ----- the safe area
  // The edges the browser keeps clear (env(safe-area-inset-*), which viewport-fit=cover
  // gives the page), measured on a probe element as CSS pixels: the game's window points.
  var probe = null;
  function insets() {
    if (!probe) {
      probe = document.createElement('div');
      probe.setAttribute('aria-hidden', 'true');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    return [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(function (v) { return parseFloat(v) || 0; });
  }
  Module.velmoSendSafeArea = function () {
    var send = game('safe_area');
    if (!send) return;
    var i = insets();
    send(i[0], i[1], i[2], i[3]);
  };
  addEventListener('resize', function () { Module.velmoSendSafeArea(); });
  addEventListener('orientationchange', function () { Module.velmoSendSafeArea(); });

  // ----- hidden and shown
  // A hidden page (another tab, the phone's home screen, a page put away in the browser's
  // cache) makes no sound and no frames, and its clock stands still until it is shown.
  function visible(shown) {
    var tell = game('page_visible');
    if (tell) tell(shown ? 1 : 0);
  }
  function visibility() { visible(document.visibilityState !== 'hidden'); }
  document.addEventListener('visibilitychange', visibility);
  addEventListener('pagehide', function () { visible(false); });
  addEventListener('pageshow', visibility);
  Module.velmoSendVisibility = visibility;
})();
