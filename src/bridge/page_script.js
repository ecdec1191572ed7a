// Installed by the shell at document start in the top frame of every window.
// @@NAME@@ tokens are replaced with JSON values when the window is created.
(function () {
  "use strict";
  var invokeKey = @@INVOKE_KEY@@;
  var listenerTableName = @@LISTENER_TABLE@@;
  var channel = window.webkit.messageHandlers.shell;
  var post = channel.postMessage.bind(channel);

  function plainMaps(_key, value) {
    return value instanceof Map ? Object.fromEntries(value) : value;
  }

  function holdsMap(value) {
    if (value instanceof Map) return true;
    if (value === null || typeof value !== "object") return false;
    for (var key in value) {
      if (Object.prototype.hasOwnProperty.call(value, key) && holdsMap(value[key])) return true;
    }
    return false;
  }

  // The key goes into a copy, so the caller's object never carries it. A
  // replacer makes serialising several times slower, so only maps get one.
  var ipc = Object.freeze(function (message) {
    var sent = Object.assign({}, message, { __SHELL_INVOKE_KEY__: invokeKey });
    post(holdsMap(sent) ? JSON.stringify(sent, plainMaps) : JSON.stringify(sent));
  });
  Object.defineProperty(window, "__SHELL_IPC__", { value: ipc });

  Object.defineProperty(window, "__SHELL_METADATA__", {
    value: { __windows: @@WINDOWS@@, __currentWindow: { label: @@LABEL@@ } },
  });

  Object.defineProperty(window, @@DISPATCH@@, {
    value: function (record) {
      var table = window[listenerTableName];
      var listeners = (table && table[record.event]) || [];
      for (var i = listeners.length - 1; i >= 0; i--) {
        var listener = listeners[i];
        if (record.windowLabel === null || listener.windowLabel === null ||
            listener.windowLabel === record.windowLabel) {
          record.id = listener.id;
          listener.handler(record);
        }
      }
    },
  });

  Object.defineProperty(window, @@REPLY@@, {
    value: function (id, value) {
      var reply = window["_" + id];
      if (typeof reply === "function") reply(value);
      else console.warn("shell: no reply function for callback id " + id + "; the page was probably reloaded");
    },
  });

  function randomId() {
    return window.crypto.getRandomValues(new Uint32Array(1))[0];
  }

  // Commands the page script sends on its own behalf: nothing waits for them.
  function send(message) {
    var ok = randomId();
    var failed = randomId();
    function settle() {
      delete window["_" + ok];
      delete window["_" + failed];
    }
    Object.defineProperty(window, "_" + ok, { value: settle, configurable: true });
    Object.defineProperty(window, "_" + failed, {
      value: function (reason) {
        settle();
        console.error(reason);
      },
      configurable: true,
    });
    message.callback = ok;
    message.error = failed;
    ipc(message);
  }

  var openable = /^(https?:\/\/|mailto:|tel:)/i;

  function linkTarget(link) {
    if (link.hasAttribute("target")) return link.getAttribute("target");
    var base = document.querySelector("base[target]");
    return base ? base.getAttribute("target") : "";
  }

  // Links meant for a new window open in the user's default application.
  document.addEventListener("click", function (event) {
    var path = event.composedPath();
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node.tagName !== "A" || !node.href) continue;
      if (linkTarget(node) !== "_blank" || !openable.test(node.href)) return;
      event.preventDefault();
      send({ cmd: "shell", __shellModule: "Shell", message: { cmd: "open", path: node.href } });
      return;
    }
  }, true);

  ipc({ cmd: "__initialized", callback: 0, error: 0, url: window.location.href });
})();
