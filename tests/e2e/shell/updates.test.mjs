import assert from "node:assert/strict";
import { after, afterEach, before, test } from "node:test";

import { startUpdateServer } from "../../../devservice/update-server.mjs";
import { answerMessageBox, callFromPage, startApp, visibleAppWindows, waitFor } from "../support/app.mjs";
import { SIGNER_KEY, STRANGER_KEY, signedInstallerZip } from "../support/update-package.mjs";

// The test build's update endpoint.
const UPDATE_PORT = 47213;
const QUESTION = "A new version of Tembu is available! ";

let server;
let app;
before(async () => {
  server = await startUpdateServer({ port: UPDATE_PORT });
});
after(() => server.close());
afterEach(async () => {
  await app?.stop();
  app = undefined;
  server.requests.length = 0;
});

function offer(version, signature, path = "/packages/update.zip") {
  return {
    version,
    notes: "Perbaikan pemutar video",
    pub_date: "2026-12-01T08:00:00Z",
    platforms: { "linux-x86_64": { url: server.url(path), signature } },
  };
}

// Collects the page's update events, then starts another check.
async function checkAgainFromPage() {
  await callFromPage(app.browser, (f) =>
    f.listen("shell://update-status", null, (event) => (window.updateStatus = (window.updateStatus || []).concat(event.payload))),
  );
  await callFromPage(app.browser, (f) => f.builtin("Event", { cmd: "emit", event: "shell://update", windowLabel: null, payload: null }));
  return waitFor(() => app.browser.execute(() => window.updateStatus), { what: "an update status" });
}

test("no newer version: no question, the status says up to date", async () => {
  for (const manifest of [null, offer("1.0.9", "unused"), offer("v1.0.8", "unused")]) {
    server.scenario = { manifest, packages: {}, redirects: {} };
    app = await startApp();
    // The check at start may answer after the page started listening, so there can be two.
    for (const status of await checkAgainFromPage()) assert.deepEqual(status, { status: "UPTODATE", error: null });
    assert.deepEqual(await visibleAppWindows(QUESTION), []);
    await app.stop();
    app = undefined;
  }
  const check = server.requests.find((r) => r.path.startsWith("/releases/"));
  assert.equal(check.path, "/releases/desktop/linux/x86_64/1.0.9");
  assert.equal(check.headers.accept, "application/json");
  assert.equal(check.headers["user-agent"], "Tembu-Updater/1.0.9");
});

test("a manifest without this platform is an error even for an older version", async () => {
  server.scenario = { manifest: { version: "1.0.1", platforms: { "windows-i686": { url: "x", signature: "y" } } }, packages: {}, redirects: {} };
  app = await startApp();
  const status = (await checkAgainFromPage()).at(-1);
  assert.equal(status.status, "ERROR");
  assert.match(status.error, /linux-x86_64/);
});

test("a newer signed package is installed after Yes, and the shell exits 0", async () => {
  const zip = await signedInstallerZip(SIGNER_KEY);
  server.scenario = {
    manifest: offer("v1.0.10", zip.signature, "/latest"),
    packages: { "/packages/update.zip": zip.bytes },
    redirects: { "/latest": "/packages/update.zip" },
  };
  app = await startApp();
  await answerMessageBox(QUESTION, "Return");
  await waitFor(() => app.exitStatus().then((s) => s === 0), { what: "a clean exit" });
  const installerArguments = await waitFor(() => app.readHomeFile("installer-arguments"), { what: "the installer" });
  assert.deepEqual(installerArguments.trim().split("\n"), ["/P", "/R", "/NS", "/UPDATE", "/ARGS"]);
  const download = server.requests.find((r) => r.path === "/packages/update.zip");
  assert.equal(download.headers.accept, "application/octet-stream");
});

test("a package signed with another key is refused: nothing written, the app keeps running", async () => {
  const zip = await signedInstallerZip(STRANGER_KEY);
  server.scenario = { manifest: offer("1.1.0", zip.signature), packages: { "/packages/update.zip": zip.bytes }, redirects: {} };
  app = await startApp();
  await callFromPage(app.browser, (f) =>
    f.listen("shell://update-status", null, (event) => (window.updateStatus = (window.updateStatus || []).concat(event.payload))),
  );
  await callFromPage(app.browser, (f) =>
    f.listen("shell://update-download-progress", null, (event) => (window.pieces = (window.pieces || []).concat(event.payload))),
  );
  await answerMessageBox(QUESTION, "Return");
  const statuses = await waitFor(
    () => app.browser.execute(() => (window.updateStatus || []).length >= 2 && window.updateStatus),
    { what: "the verification result" },
  );
  assert.deepEqual(statuses, [
    { status: "DOWNLOADED", error: null },
    { status: "ERROR", error: "Verify signature error: Unexpected key identifier" },
  ]);
  const pieces = await app.browser.execute(() => window.pieces);
  assert.equal(pieces.reduce((sum, piece) => sum + piece.chunkLength, 0), zip.bytes.length);
  for (const piece of pieces) assert.equal(piece.contentLength, zip.bytes.length);
  assert.deepEqual(await app.tempEntries(), []);
  assert.equal(await app.readHomeFile("installer-arguments"), null);
  assert.equal((await visibleAppWindows()).length, 1);
  assert.equal(await app.exitStatus(), null);
});

test("No ends the flow without a download", async () => {
  const zip = await signedInstallerZip(SIGNER_KEY);
  server.scenario = { manifest: offer("2.0.0", zip.signature), packages: { "/packages/update.zip": zip.bytes }, redirects: {} };
  app = await startApp();
  await answerMessageBox(QUESTION, "Escape");
  await waitFor(async () => (await visibleAppWindows(QUESTION)).length === 0, { what: "the question to close" });
  assert.equal(server.requests.some((r) => r.path === "/packages/update.zip"), false);
  assert.equal(await app.exitStatus(), null);
});
