// The per-user data folder in the browser's persistent storage: IndexedDB behind
// emscripten's file system, mounted at /persistent (see WebUserData). It is read in
// before the game starts, since the progress file is loaded as the game starts, and
// written back after every file the game saves (Module.velmoFlush, called by
// engine::io::write_file_atomic). A copy of the game in another tab of the same browser
// shares the storage: when one writes, the others read it in again and write back the
// ratings only they hold. Once progress is stored (the first rating's file is written),
// the browser is asked once to keep this storage for good (navigator.storage.persist()),
// so that it is not cleared when the device runs short of room.
(function () {
  var root = '/persistent';
  var usable = false;      // false until read in: a write-back would then erase the stored files
  var busy = false;        // one file system sync at a time
  var queue = [];          // 'read' and 'write', each at most once
  var idle = [];           // who waits until everything is written
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('velmo-pilvex-storage') : null;

  function say(text) { console.error('velmo-pilvex: ' + text); }

  var kProgressFile = 'velmo_pilvex.save';
  var persistAsked = false;
  function holdsProgress(dir) {
    var names;
    try { names = FS.readdir(dir); } catch (e) { return false; }
    return names.some(function (n) {
      if (n === '.' || n === '..') return false;
      var p = dir + '/' + n;
      if (n === kProgressFile) return true;
      try { return FS.isDir(FS.stat(p).mode) && holdsProgress(p); } catch (e) { return false; }
    });
  }
  function keepForGood() {
    if (persistAsked || !navigator.storage || !navigator.storage.persist || !holdsProgress(root)) return;
    persistAsked = true;
    navigator.storage.persist().then(function (granted) {
      if (!granted) console.warn('velmo-pilvex: the browser may clear the saved progress when short of room');
    }, function () {});
  }

  function next() {
    if (busy) return;
    if (!queue.length) {
      var waiting = idle; idle = [];
      waiting.forEach(function (f) { f(); });
      return;
    }
    var op = queue.shift();
    busy = true;
    FS.syncfs(op === 'read', function (err) {
      busy = false;
      if (err) say(op === 'read' ? 'the saved progress of another tab could not be read (' + err + ')'
                                 : 'progress could not be written to the browser\'s storage (' + err + ')');
      else if (op === 'write') {
        if (channel) channel.postMessage('written');
        keepForGood();
      }
      // What another tab wrote has replaced this tab's files: the game writes again what
      // only it holds.
      else if (op === 'read' && Module._velmo_storage_read) Module._velmo_storage_read();
      next();
    });
  }

  // A sync takes its list of files at once but reads them later: it starts after the
  // frame, once the save that asked for it has finished (its lock file gone again).
  function enqueue(op) {
    if (!usable) return;
    if (queue.indexOf(op) < 0) queue.push(op);
    setTimeout(next, 0);
  }

  Module.velmoFlush = function () { enqueue('write'); };
  // Resolves once every save so far is in the browser's storage.
  Module.velmoWritten = function () {
    return new Promise(function (resolve) { idle.push(resolve); setTimeout(next, 0); });
  };
  if (channel) channel.onmessage = function () { enqueue('read'); };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir(root);
    try {
      FS.mount(IDBFS, {}, root);
    } catch (e) {
      say('no persistent storage in this browser (' + e + '): progress lasts until the page is closed');
      return;
    }
    addRunDependency('velmo-persistent');
    FS.syncfs(true, function (err) {
      if (err) say('the saved progress cannot be read from this browser\'s storage (' + err + '); it is left as it is, and progress lasts until the page is closed');
      usable = !err;
      removeRunDependency('velmo-persistent');
    });
  });
})();
