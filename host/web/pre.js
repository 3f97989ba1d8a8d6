// Before main: the program's folder in the browser's storage (IndexedDB),
// filled from the shipped files where they are missing, and the seed of
// index.html?seed=N as the program's argument.
(function () {
  var query = new URLSearchParams(location.search);
  if (query.has('seed')) Module['arguments'] = ['--seed', query.get('seed')];
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(korvandaPage.folder);
    FS.mount(IDBFS, {}, korvandaPage.folder);
    addRunDependency('korvanda-files');
    FS.syncfs(true, function (err) {
      if (err) korvandaPage.say('The files kept in this browser cannot be read (' + err + '); the shipped files are used.');
      korvandaPage.fs = FS;
      korvandaPage.fillFromShipped();
      removeRunDependency('korvanda-files');
    });
  });
})();
