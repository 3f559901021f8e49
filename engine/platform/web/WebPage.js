// The browser side of the web backend (linked with --js-library): the page events the game
// needs, handed to engine/platform/web/WebCanvas.cpp through the functions it exports.
//
// Pointer events cover mouse, fingers and pens alike, with sub-pixel positions; each finger is
// captured by the canvas, so a drag that leaves it still ends where it is released. Positions go
// over in drawable pixels with the origin at the top left.
mergeInto(LibraryManager.library, {
  // Installs every listener for the canvas `selector`; `user` comes back with each call. Key
  // names are written into `keyBuffer` (`keyBufferSize` bytes) before the key call.
  chargelot_web_install: function (user, selector, keyBuffer, keyBufferSize) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var page = { canvas: canvas, listeners: [] };
    Module['chargelotPage'] = page;
    function listen(target, type, handler, options) {
      target.addEventListener(type, handler, options || false);
      page.listeners.push([target, type, handler, options || false]);
    }
    function position(event) {
      var rect = canvas.getBoundingClientRect();
      var sx = rect.width > 0 ? canvas.width / rect.width : 1;
      var sy = rect.height > 0 ? canvas.height / rect.height : 1;
      return [(event.clientX - rect.left) * sx, (event.clientY - rect.top) * sy];
    }
    function pointer(kind) {
      return function (event) {
        var isTouch = event.pointerType !== 'mouse';
        var p = position(event);
        var type = kind;
        if (!isTouch && kind === 2 && event.button >= 0) {
          // A second mouse button pressed or released while one is held comes as a move.
          var bit = event.button === 0 ? 1 : event.button === 1 ? 4 : event.button === 2 ? 2 : 0;
          type = (event.buttons & bit) ? 1 : 3;
        }
        if (type === 1 && isTouch && canvas.setPointerCapture) {
          try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        }
        // Mouse buttons: the browser counts left 0, middle 1, right 2; the engine left, right, middle.
        var button = event.button === 1 ? 2 : event.button === 2 ? 1 : event.button;
        _chargelot_web_pointer(user, type, isTouch ? 1 : 0, event.pointerId, button, p[0], p[1]);
        if (event.target === canvas && event.cancelable) event.preventDefault();
      };
    }
    listen(canvas, 'pointerdown', pointer(1));
    // The mouse is followed over the whole window (a press may end outside the canvas).
    listen(window, 'pointermove', pointer(2));
    listen(window, 'pointerup', pointer(3));
    listen(window, 'pointercancel', pointer(4));
    // No long-press menu, no text selection, no double-tap zoom on the game.
    listen(canvas, 'contextmenu', function (event) { event.preventDefault(); });
    listen(canvas, 'touchstart', function (event) { if (event.cancelable) event.preventDefault(); }, { passive: false });
    listen(canvas, 'touchmove', function (event) { if (event.cancelable) event.preventDefault(); }, { passive: false });

    function key(down) {
      return function (event) {
        // Modifiers by side (ShiftLeft); printable keys by the character they type (layout
        // letters, as on the desktop); the rest by name (Escape, ArrowLeft, F1).
        var name = event.key && event.key.length === 1 ? event.key.toLowerCase()
                 : /^(Shift|Control|Alt)/.test(event.code) ? event.code : (event.key || '');
        if (down && event.repeat) return;
        stringToUTF8(name, keyBuffer, keyBufferSize);
        var mapped = _chargelot_web_key(user, down ? 1 : 0);
        // Browser shortcuts stay the browser's: only plain keys the game uses are kept from it.
        if (mapped && !event.ctrlKey && !event.metaKey && !event.altKey && !/^F\d+$/.test(name))
          event.preventDefault();
      };
    }
    listen(window, 'keydown', key(true));
    listen(window, 'keyup', key(false));
    listen(window, 'blur', function () { _chargelot_web_focus_lost(user); });

    function resized() { _chargelot_web_resize(user); }
    listen(window, 'resize', resized);
    listen(window, 'orientationchange', resized);
    if (window.visualViewport) listen(window.visualViewport, 'resize', resized);

    listen(document, 'visibilitychange', function () {
      _chargelot_web_visibility(user, document.visibilityState === 'hidden' ? 1 : 0);
    });
    // The page is going away (closed, reloaded, navigated): the game saves what it saves on
    // destruction. A page kept in the back-forward cache and shown again starts afresh.
    listen(window, 'pagehide', function (event) { _chargelot_web_pagehide(user, event.persisted ? 1 : 0); });
    listen(window, 'pageshow', function (event) { if (event.persisted) location.reload(); });

    listen(canvas, 'webglcontextlost', function (event) {
      event.preventDefault();  // lets the browser restore it
      _chargelot_web_context(user, 1);
    });
    listen(canvas, 'webglcontextrestored', function () { _chargelot_web_context(user, 0); });
    return 1;
  },

  chargelot_web_uninstall: function () {
    var page = Module['chargelotPage'];
    if (!page) return;
    page.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    page.listeners = [];
    if (page.insetProbe && page.insetProbe.parentNode) page.insetProbe.parentNode.removeChild(page.insetProbe);
    page.insetProbe = null;
  },

  // The canvas size in CSS pixels and the device pixel ratio: [width, height, ratio] into `out`.
  chargelot_web_canvas_size: function (out) {
    var page = Module['chargelotPage'];
    var rect = page ? page.canvas.getBoundingClientRect() : { width: 0, height: 0 };
    HEAPF64[out >> 3] = rect.width;
    HEAPF64[(out >> 3) + 1] = rect.height;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
  },

  // The safe area as the page sees it, in CSS pixels, into `out` (10 doubles): the viewport's
  // env(safe-area-inset-left, -top, -right, -bottom), the canvas's left, top, right and bottom
  // edges, the viewport's width and height. The insets are read off a hidden probe element whose
  // padding is env(...), the one way a script can learn them.
  chargelot_web_safe_area: function (out) {
    var page = Module['chargelotPage'];
    var values = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
    if (page && typeof document !== 'undefined') {
      if (!page.insetProbe) {
        var probe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
          'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
        page.insetProbe = probe;
      }
      var style = getComputedStyle(page.insetProbe);
      var rect = page.canvas.getBoundingClientRect();
      values = [parseFloat(style.paddingLeft), parseFloat(style.paddingTop), parseFloat(style.paddingRight),
                parseFloat(style.paddingBottom), rect.left, rect.top, rect.right, rect.bottom,
                window.innerWidth, window.innerHeight];
    }
    for (var i = 0; i < 10; ++i) HEAPF64[(out >> 3) + i] = values[i] || 0;
  },

  // Sets the drawable size of the canvas in pixels.
  chargelot_web_set_drawable: function (width, height) {
    var page = Module['chargelotPage'];
    if (!page) return;
    if (page.canvas.width !== width) page.canvas.width = width;
    if (page.canvas.height !== height) page.canvas.height = height;
  },

  // True on a device whose main pointer is a finger (phones, tablets).
  chargelot_web_coarse_pointer: function () {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  // Tells the page the first frame has been drawn (the loading bar goes) or that the game
  // stopped with `message`.
  chargelot_web_status: function (kind, message) {
    var text = message ? UTF8ToString(message) : '';
    if (typeof Module['onGameStatus'] === 'function') Module['onGameStatus'](kind, text);
  },

  // Plays a vibration pattern (alternating on and off milliseconds); an empty one stops it.
  chargelot_web_vibrate: function (pattern, count) {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
    var list = [];
    for (var i = 0; i < count; ++i) list.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(list.length ? list : 0); } catch (e) {}
  }
});
