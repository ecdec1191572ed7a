import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import http from "node:http";
import { after, afterEach, before, describe, test } from "node:test";

import {
  APP_ORIGIN,
  answerMessageBox,
  callFromPage,
  closeLikeAUser,
  sleep,
  startApp,
  visibleAppWindows,
  waitFor,
} from "../support/app.mjs";

// A loopback stand-in for the outside pages secondary windows show.
let remote;
before(async () => {
  remote = http.createServer((_, response) => {
    response.setHeader("content-type", "text/html");
    response.end("<!DOCTYPE html><title>remote</title><p>remote page</p>");
  });
  await new Promise((resolve) => remote.listen(0, "127.0.0.1", resolve));
});
after(() => remote.close());
const remoteUrl = (path) => `http://127.0.0.1:${remote.address().port}${path}`;

let app;
afterEach(async () => {
  await app?.stop();
  app = undefined;
});

describe("start-up", () => {
  test("the main window stays hidden until its page shows it", async () => {
    app = await startApp({ settings: { fixture_stay_hidden: true } });
    await sleep(500);
    assert.deepEqual(await visibleAppWindows(), []);

    const shown = await callFromPage(app.browser, (f) => f.builtin("Window", { cmd: "manage", data: { cmd: { type: "show" } } }));
    assert.deepEqual(shown, { ok: null });
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window to appear" });
  });

  test("the page's local storage survives a restart", async () => {
    app = await startApp();
    await app.browser.execute(() => localStorage.setItem("kept", "yes"));
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    await closeLikeAUser();
    await waitFor(() => app.exitStatus().then((s) => s === 0), { what: "a clean exit" });
    await app.stop({ keepHome: true });
    app = await startApp({ home: app.home });
    assert.equal(await app.browser.execute(() => localStorage.getItem("kept")), "yes");
  });

  test("a start error is one line on stderr and a non-zero status, with no window", () => {
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(process.env.TEMBU_FIXTURE_BINARY, [], { env, encoding: "utf8", timeout: 10000 });
    assert.notEqual(run.status, 0);
    assert.equal(run.stderr, "error: the application failed to run: cannot open the display\n");
  });

  test("get_machine_id answers the trimmed machine identifier on every call", async () => {
    app = await startApp();
    const expected = (await readFile("/etc/machine-id", "utf8")).trim();
    const first = await callFromPage(app.browser, (f) => f.invoke("get_machine_id", {}));
    const second = await callFromPage(app.browser, (f) => f.invoke("get_machine_id", {}));
    assert.deepEqual(first, { ok: expected });
    assert.deepEqual(second, first);
  });
});

describe("command bridge", () => {
  test("a message without the invoke key gets no answer", async () => {
    app = await startApp();
    const outcome = await app.browser.execute(() => {
      const settled = { keyless: false };
      Object.defineProperty(window, "_101", { value: () => (settled.keyless = true), configurable: true });
      Object.defineProperty(window, "_102", { value: () => (settled.keyless = true), configurable: true });
      window.webkit.messageHandlers.shell.postMessage(JSON.stringify({ cmd: "get_machine_id", callback: 101, error: 102 }));
      // Answers come in order, so once a later keyed call is answered the first never will be.
      return window.fixture.invoke("get_machine_id", {}).then(() => settled);
    });
    assert.deepEqual(outcome, { keyless: false });
    assert.match(app.log(), /dropped a command from window `main` with a missing invoke key/);
  });

  test("maps in a command travel as plain objects", async () => {
    app = await startApp();
    await callFromPage(app.browser, (f) => f.store("set", { key: "nested", value: { inner: new Map([["a", 1]]) } }));
    assert.deepEqual(await callFromPage(app.browser, (f) => f.store("get", { key: "nested" })), { ok: { inner: { a: 1 } } });
  });

  test("the invoke key is not readable from the page", async () => {
    app = await startApp();
    const leaked = await app.browser.execute(() => {
      const message = { cmd: "get_machine_id", callback: 1, error: 2 };
      window.__SHELL_IPC__(message);
      return "__SHELL_INVOKE_KEY__" in message || Object.isFrozen(window.__SHELL_IPC__) === false;
    });
    assert.equal(leaked, false);
  });

  test("a remote page gets every command rejected with the scope error", async () => {
    app = await startApp();
    const url = remoteUrl("/help");
    await app.browser.url(url);
    const answer = await app.browser.execute(
      () =>
        new Promise((resolve) => {
          Object.defineProperty(window, "_7", { value: (v) => resolve({ ok: v }), configurable: true });
          Object.defineProperty(window, "_8", { value: (reason) => resolve({ rejected: reason }), configurable: true });
          window.__SHELL_IPC__({ cmd: "get_machine_id", callback: 7, error: 8 });
        }),
    );
    assert.deepEqual(answer, {
      rejected: `Scope not defined for window \`main\` and URL \`${url}\`. See docs/security.md for which pages may call the shell.`,
    });
  });
});

describe("native message box", () => {
  test("confirmDialog answers true for the default button and false when dismissed", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    for (const [key, expected] of [["Return", true], ["Escape", false]]) {
      const asked = callFromPage(app.browser, (f) =>
        f.builtin("Dialog", { cmd: "confirmDialog", message: "Tutup aplikasi?", title: "Konfirmasi", type: "warning" }),
      );
      await answerMessageBox("Konfirmasi", key);
      assert.deepEqual(await asked, { ok: expected });
    }
  });
});

describe("asset protocol", () => {
  test("resolves routes, trailing slashes, queries and missing files as the client router expects", async () => {
    app = await startApp();
    const results = await app.browser.execute(async (paths) => {
      const out = {};
      for (const path of paths) {
        const response = await fetch(path);
        const body = await response.text();
        out[path] = {
          status: response.status,
          type: response.headers.get("content-type"),
          title: (body.match(/<title>([^<]*)<\/title>/) || [])[1] ?? null,
        };
      }
      return out;
    }, ["/", "/home", "/exams/", "/videos/watch?id=5#top", "/_app/immutable/chunks/missing.js", "/_app/version.json", "/fonts/FakeSerif.otf"]);
    assert.deepEqual(results, {
      "/": { status: 200, type: "text/html", title: "index" },
      "/home": { status: 200, type: "text/html", title: "home" },
      "/exams/": { status: 200, type: "text/html", title: "exams" },
      "/videos/watch?id=5#top": { status: 200, type: "text/html", title: "watch" },
      "/_app/immutable/chunks/missing.js": { status: 200, type: "text/html", title: "index" },
      "/_app/version.json": { status: 200, type: "application/json", title: null },
      "/fonts/FakeSerif.otf": { status: 200, type: "application/font-sfnt", title: null },
    });
    assert.match(app.log(), /Asset `home` not found; fallback to home\.html/);
  });
});

describe("closing", () => {
  test("a page listening for its close request keeps the window and hears the request", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    await callFromPage(app.browser, (f) =>
      f.listen("shell://close-requested", "main", (event) => (window.closeRequests = (window.closeRequests || []).concat(event))),
    );
    await closeLikeAUser();
    const requests = await waitFor(() => app.browser.execute(() => window.closeRequests), { what: "the close request" });
    assert.equal(requests.length, 1);
    assert.equal(requests[0].event, "shell://close-requested");
    assert.equal(requests[0].windowLabel, "main");
    assert.equal(requests[0].payload, null);
    assert.equal((await visibleAppWindows()).length, 1);
  });

  test("without a listener the window closes and the app exits with 0", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    await closeLikeAUser();
    assert.equal(await waitFor(() => app.exitStatus().then((s) => s !== null && { s }), { what: "the exit" }).then((r) => r.s), 0);
  });

  test("with a secondary window open the app lives on until that window closes too", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    const created = await callFromPage(app.browser, (f, url) =>
      f.builtin("Window", { cmd: "createWebview", data: { options: { label: "faq", title: "Bantuan", url } } }),
      remoteUrl("/faq"),
    );
    assert.deepEqual(created, { ok: null });
    await waitFor(async () => (await visibleAppWindows("Bantuan")).length === 1, { what: "the help window" });
    assert.deepEqual(await app.browser.execute(() => window.__SHELL_METADATA__.__windows.map((w) => w.label).sort()), [
      "faq",
      "main",
    ]);

    await closeLikeAUser();
    await waitFor(async () => (await visibleAppWindows()).length === 0, { what: "the main window to close" });
    await sleep(300);
    assert.equal(await app.exitStatus(), null);

    await closeLikeAUser("Bantuan");
    await waitFor(() => app.exitStatus().then((s) => s === 0), { what: "a clean exit" });
  });

  test("a value set and never saved is in the settings file after a normal exit", async () => {
    app = await startApp({ settings: '{"kept":1}' });
    const set = await callFromPage(app.browser, (f) => f.store("set", { key: "user_token", value: "abc" }));
    assert.deepEqual(set, { ok: null });
    // Closed after the script returns, so the driver does not lose its window mid-call.
    await app.browser.execute(() => {
      setTimeout(() => window.fixture.builtin("Window", { cmd: "manage", data: { cmd: { type: "close" } } }), 300);
    });
    await waitFor(() => app.exitStatus().then((s) => s === 0), { what: "a clean exit" });
    assert.deepEqual(JSON.parse(await app.settingsFile()), { kept: 1, user_token: "abc" });
  });
});

describe("links", () => {
  test("a _blank web link opens in the default browser and the page stays", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    await (await app.browser.$("#new-window-link")).click();
    const opened = await waitFor(async () => (await app.openedAddresses()).length > 0 && app.openedAddresses(), {
      what: "the default browser",
    });
    assert.deepEqual(opened, ["https://example.test/from-link"]);
    assert.equal(await app.browser.getUrl(), `${APP_ORIGIN}/`);
  });

  test("a link without a target navigates the app itself", async () => {
    app = await startApp();
    await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
    await (await app.browser.$("#same-window-link")).click();
    await waitFor(async () => (await app.browser.getTitle()) === "home", { what: "the home page" });
    assert.equal(await app.browser.getUrl(), `${APP_ORIGIN}/home`);
    assert.deepEqual(await app.openedAddresses(), []);
  });
});
