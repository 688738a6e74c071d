// Registers the service worker that precaches the app and opens it offline. The desktop program serves the app on
// its own local origin, where no service worker registers: nothing is tried there.
(function () {
  if (location.protocol !== "https:" && location.protocol !== "http:") return;
  if (!("serviceWorker" in navigator)) {
    console.warn("Service workers are not supported here: the app will not open offline.");
    return;
  }

  function register() {
    navigator.serviceWorker
      .register("/sw.js", { scope: "/", updateViaCache: "none" })
      .then(function (registration) {
        // A browser that blocks service workers (an automation setting) may answer with nothing.
        if (!registration) return;
        registration.addEventListener("updatefound", function () {
          var worker = registration.installing;
          console.info("A new version of the app is being installed.");
          if (!worker) return;
          worker.addEventListener("statechange", function () {
            // The new worker takes over by itself; the open pages keep running.
            if (worker.state === "activated") console.info("The new version of the app is active.");
          });
        });
        document.addEventListener("visibilitychange", function () {
          if (document.visibilityState !== "visible") return;
          registration.update().catch(function (error) {
            console.warn("Checking for a new version of the app failed:", error);
          });
        });
      })
      .catch(function (error) {
        console.error("The service worker could not be registered:", error);
      });
  }

  if (document.readyState === "complete") register();
  else window.addEventListener("load", register);
})();
