// The game's writable folder lives in the browser's storage (IndexedDB). It is read
// back before the game starts, and every file the game commits there (settings are
// written to a temporary file, then renamed over the old one) is pushed to storage
// at once, so a tab closed after a flush loses nothing. IndexedDB stores each push in
// one transaction: a closed tab leaves the old file or the new one, never half.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var folder = '/velmora-data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var busy = false, again = false;
  var push = function() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function(error) {
      busy = false;
      if (error) console.warn('velmora: the settings could not be kept in the browser', error);
      Module.velmoraPersisted = (Module.velmoraPersisted || 0) + 1;
      if (again) { again = false; push(); }
    });
  };
  Module.velmoraPersist = push;
  var rename = FS.rename;
  FS.rename = function(from, to) {
    var result = rename.apply(FS, arguments);
    if (String(to).indexOf(folder + '/') === 0) push();
    return result;
  };
  // Whatever else is there when the page goes away.
  window.addEventListener('pagehide', push);
  document.addEventListener('visibilitychange', function() { if (document.hidden) push(); });
  addRunDependency('velmora-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('velmora: the browser storage could not be read; starting afresh', error);
    removeRunDependency('velmora-storage');
  });
});
