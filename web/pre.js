// Runs inside the module, before main(): the settings folder /save kept in the browser's
// IndexedDB, the sound's autoplay rule and the page's hooks (see engine/host/WebHost.h).
(function () {
  var storeKept = true;
  var syncing = false;
  var again = false;
  Module.pfSyncs = 0;

  function storeLost(reason) {
    if (!storeKept) return;
    storeKept = false;
    // Said once; the game plays on with a store for this visit.
    console.warn("plankfall: progress will not be kept: " + reason);
    if (Module.pfNotice) Module.pfNotice("Progress will not be kept: this browser does not let the page store data.");
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/save");
    try {
      FS.mount(IDBFS, {}, "/save");
    } catch (e) {
      storeLost(String(e));
      return;
    }
    addRunDependency("pf-store");
    FS.syncfs(true, function (err) {
      if (err) storeLost(String(err && err.message || err));
      removeRunDependency("pf-store");
    });
  });

  // After every save of the store (and when the page goes away): copy /save to IndexedDB. Saves
  // arriving while a copy runs are folded into one more copy after it.
  Module.pfSyncStore = function () {
    if (!storeKept) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        storeLost(String(err && err.message || err));
        return;
      }
      Module.pfSyncs++;
      if (again) {
        again = false;
        Module.pfSyncStore();
      }
    });
  };
  Module.pfStoreIdle = function () {
    return !syncing && !again;
  };
  Module.pfStoreKept = function () {
    return storeKept;
  };

  // Browsers keep sound suspended until a gesture; touchstart is no such gesture, touchend is.
  var unlocked = false;
  var hidden = false;
  var runningWhenHidden = false;
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function unlock() {
    unlocked = true;
    var ctx = audioContext();
    if (ctx && ctx.state === "suspended" && !hidden) ctx.resume();
  }
  if (typeof document !== "undefined") {
    ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function (type) {
      document.addEventListener(type, unlock, true);
    });
    window.addEventListener("pagehide", function () {
      Module.pfSyncStore();
    });
  }
  // A hidden page is quiet whatever the game still plays; sound comes back with the page.
  Module.pfAudioHidden = function (isHidden) {
    hidden = isHidden;
    var ctx = audioContext();
    if (!ctx) return;
    if (isHidden) {
      runningWhenHidden = ctx.state === "running";
      if (runningWhenHidden) ctx.suspend();
    } else if (unlocked || runningWhenHidden) {
      ctx.resume();
    }
  };
})();
