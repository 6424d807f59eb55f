// The browser's clipboard for the game's copy (WebWindow::set_clipboard): the text the game
// hands over, written the newer way, or the older one where a browser refuses that. The
// last text copied stays readable as Module.copiedText.
(function () {
  function older(text) {
    var area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', 'readonly');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    var done = false;
    try { done = document.execCommand('copy'); } catch (e) { done = false; }
    document.body.removeChild(area);
    if (Module.canvas) Module.canvas.focus();
    return done;
  }

  // 1 when the text is on its way to the clipboard, 0 when the browser has none for it.
  Module.velmoCopy = function () {
    var text = Module.ccall('velmo_clipboard_text', 'string');
    Module.copiedText = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () {
        if (!older(text)) console.warn('velmo-pilvex: this browser kept the copied result off its clipboard');
      });
      return 1;
    }
    return older(text) ? 1 : 0;
  };
})();
