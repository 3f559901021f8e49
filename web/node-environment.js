// Programs of the browser build run under node (the tests, chargelot.js) see the machine's
// environment (CHARGELOT_DATA_DIR, HOME, XDG_DATA_HOME), as the desktop programs do; emscripten
// would give them a fixed one of its own.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  if (typeof process !== 'object' || typeof ENV !== 'object') return;
  for (var name in process.env) ENV[name] = process.env[name];
}]);
