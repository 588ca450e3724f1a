// Part of the page's program, run before main(): the save folder /save lives in the browser's IndexedDB.
// main() starts only once the stored copy has been read back, so the game opens the saved store.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('rs-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('save folder: the stored copy cannot be read (' + err + '); starting without it');
    removeRunDependency('rs-save');
  });
});
