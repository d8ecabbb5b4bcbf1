// Runs before the game's main: the data folder (saves, settings, log) lives in the page's
// IndexedDB. It is read back into memory first, and written out after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The page's settings reach the game as the environment that overrides its settings file.
  const settings = (typeof window !== "undefined" && window.zeplaraSettings) || {};
  const variables = { storeLink: "ZEPLARA_STORE_LINK", privacyUrl: "ZEPLARA_PRIVACY_URL",
                      applicationId: "ZEPLARA_APP_ID", analyticsEndpoint: "ZEPLARA_ANALYTICS_ENDPOINT" };
  for (const key in variables) {
    if (typeof settings[key] === "string" && settings[key] !== "") ENV[variables[key]] = settings[key];
  }

  const folder = "/data";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("zeplara-data");
  FS.syncfs(true, function (error) {
    if (error) console.warn("saves: IndexedDB could not be read; starting without the earlier save", error);
    removeRunDependency("zeplara-data");
  });

  // One write at a time; a save made meanwhile gets one more write after it.
  let writing = false;
  let again = false;
  Module.zeplaraSavesWritten = 0;
  // True while a save is still on its way to IndexedDB (the page must not be left meanwhile).
  Module.zeplaraSaving = function () {
    return writing || again;
  };
  Module.zeplaraPersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn("saves: IndexedDB refused the save", error);
      else Module.zeplaraSavesWritten++;
      if (again) {
        again = false;
        Module.zeplaraPersist();
      }
    });
  };
});
