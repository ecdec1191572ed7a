// The real app's start-up and close confirmation, in the shell that carries the UI build.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { afterEach, test } from "node:test";

import { answerMessageBox, closeLikeAUser, sleep, startApp, visibleAppWindows, waitFor } from "../support/app.mjs";

const binary = process.env.TEMBU_APP_BINARY;
const loaded = () => document.readyState === "complete";

let app;
afterEach(async () => {
  await app?.stop();
  app = undefined;
});

test("the window appears only once the machine identifier is saved", async () => {
  app = await startApp({ binary, ready: loaded });
  await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
  const saved = JSON.parse(await app.settingsFile());
  assert.equal(saved.machine_id, (await readFile("/etc/machine-id", "utf8")).trim());
});

test("closing asks first: Cancel keeps the app, Ok ends it", async () => {
  app = await startApp({ binary, ready: loaded });
  await waitFor(async () => (await visibleAppWindows()).length === 1, { what: "the window" });
  // The page subscribes to close requests right after showing its window.
  await sleep(1000);

  await closeLikeAUser();
  await answerMessageBox("Konfirmasi", "Escape");
  await waitFor(async () => (await visibleAppWindows("Konfirmasi")).length === 0, { what: "the question to close" });
  assert.equal((await visibleAppWindows()).length, 1);
  assert.equal(await app.exitStatus(), null);

  await closeLikeAUser();
  await answerMessageBox("Konfirmasi", "Return");
  await waitFor(() => app.exitStatus().then((status) => status === 0), { what: "a clean exit" });
});
