// Sequential calls to the host in named phases, which the host times on its
// side: "phase:<name>" starts a phase, "done" ends the run, "failed:<reason>"
// aborts it. Each phase is preceded by a warm-up phase of the same calls.
window.roundTrip = (function () {
  "use strict";
  var WARM_UP_CALLS = 50;
  var CALLS = 1000;

  function randomId() {
    return window.crypto.getRandomValues(new Uint32Array(1))[0];
  }

  // send(ok, failed) posts one call; the host answers by calling window["_" + id].
  function call(send) {
    return new Promise(function (resolve, reject) {
      var ok = randomId();
      var failed = randomId();
      function settle(then) {
        return function (value) {
          delete window["_" + ok];
          delete window["_" + failed];
          then(value);
        };
      }
      window["_" + ok] = settle(resolve);
      window["_" + failed] = settle(reject);
      send(ok, failed);
    });
  }

  async function phase(channel, name, count, send) {
    channel.postMessage("phase:" + name);
    for (var i = 0; i < count; i++) await call(send);
  }

  // phases: [{name, send}], run in order.
  return async function run(channel, phases) {
    try {
      for (var i = 0; i < phases.length; i++) {
        await phase(channel, "warmup", WARM_UP_CALLS, phases[i].send);
        await phase(channel, phases[i].name, CALLS, phases[i].send);
      }
      channel.postMessage("done");
    } catch (reason) {
      channel.postMessage("failed:" + reason);
    }
  };
})();
