// Runs inside pelmora.js before main: the saves folder on IndexedDB, read back before the
// game starts, and one FS.syncfs at a time for every committed write after that.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pelmora-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('pelmora: cannot read the saves from IndexedDB: ' + error);
    removeRunDependency('pelmora-saves');
  });
});

(function () {
  var syncing = false, again = false;
  Module.pelmoraSyncs = 0;  // finished syncs, for tests
  Module.pelmoraSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('pelmora: cannot store the saves in IndexedDB: ' + error);
      else Module.pelmoraSyncs++;
      if (again) { again = false; Module.pelmoraSync(); }
    });
  };
  Module.pelmoraSyncIdle = function () { return !syncing && !again; };
})();
