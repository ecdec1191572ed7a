// The app's frame in the real shell against the stand-in learning service:
// error page, app-area guard, sidebar, header and the customer-care button.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { APP_ORIGIN, startApp, waitFor } from "../support/app.mjs";
import { useServiceAndApp } from "../support/learning-service.mjs";
import { landsOn, texts } from "../support/ui.mjs";

const binary = process.env.TEMBU_APP_BINARY;
const shown = () => document.readyState === "complete" && document.querySelector("main") !== null;

const ctx = useServiceAndApp();

/** Starts the app with these settings and opens a path of it, as a reload there would. */
async function openApp(path, settings) {
  ctx.app = await startApp({ binary, ready: shown, settings });
  await ctx.app.browser.url(APP_ORIGIN + path);
  await waitFor(() => ctx.app.browser.execute(shown), { what: `the page ${path}` });
  return ctx.app.browser;
}

test("an unknown path shows the not-found page, whose button leads home", async () => {
  const browser = await openApp("/no-such-page", {});
  await waitFor(async () => (await texts(browser, "h1")).includes("Halaman Tidak Ditemukan"), { what: "the 404 page" });
  assert.deepEqual(await texts(browser, "a[href='/home']"), ["Kembali"]);
  assert.deepEqual(await texts(browser, "a[target=_blank]"), [], "no customer-care button outside the sign-in screens");
  await (await browser.$("a[href='/home']")).click();
  // Without a session, home sends the user on to sign in.
  await landsOn(browser, "/login");
});

describe("the app-area guard", () => {
  test("a session without a program goes to sign in without asking the service", async () => {
    const session = await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025");
    ctx.learning.service.reset();
    const { program_code, ...withoutProgram } = session;
    const browser = await openApp("/home", withoutProgram);
    await landsOn(browser, "/login");
    assert.deepEqual(ctx.learning.requestsTo("/apps/profile"), []);
  });

  for (const { name, settings, expected } of [
    { name: "a student", settings: { is_superuser: false }, expected: "/invalid-user" },
    { name: "a superuser", settings: { is_superuser: true }, expected: "/invalid-user?is_superuser=true" },
  ]) {
    test(`an unknown token sends ${name} to the invalid-user page`, async () => {
      const stale = { user_token: "no-such-token", refresh_token: "r", identifier: "stu-1001", program_code: "KAVRONERS" };
      const browser = await openApp("/home", { ...stale, ...settings });
      await landsOn(browser, expected);
    });
  }

  test("a failing profile request goes to sign in and keeps every key", async () => {
    const session = await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025");
    ctx.learning.service.simulateFailure(500, "Internal server error");
    const browser = await openApp("/home", session);
    await landsOn(browser, "/login");
    const stored = JSON.parse(await ctx.app.settingsFile());
    for (const [key, value] of Object.entries(session)) assert.deepEqual(stored[key], value, key);
  });
});

describe("the app area", () => {
  const menu = (browser) => texts(browser, "aside nav a");

  test("a student of the nursing programme sees six entries and the profile card", async () => {
    const browser = await openApp("/exercises/series/begin", await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025"));
    await waitFor(async () => (await menu(browser)).length > 0, { what: "the sidebar" });
    assert.deepEqual(await menu(browser), ["Beranda", "Latihan", "Try Out", "Live Class", "Video Materi", "Modul Belajar"]);
    assert.deepEqual(await texts(browser, "aside nav a[aria-current=page]"), ["Latihan"]);
    assert.deepEqual(await texts(browser, "header a[href='/profile'] p"), ["Budi Santoso", "Profesi Ners"]);
    const avatar = await browser.execute(() => document.querySelector("header a[href='/profile'] img").src);
    assert.match(avatar, /\/api\/\?name=Budi\+Santoso&background=A2F6C1&color=28A745$/);
  });

  test("a student of a programme without modules sees five entries", async () => {
    const browser = await openApp("/home", await ctx.learning.studentSession("agus@mail.test", "GIZIAGUS2025"));
    await waitFor(async () => (await menu(browser)).length > 0, { what: "the sidebar" });
    assert.deepEqual(await menu(browser), ["Beranda", "Latihan", "Try Out", "Live Class", "Video Materi"]);
    assert.deepEqual(await texts(browser, "header h1"), ["Beranda"]);
  });

  test("a superuser's card names the account and its e-mail address", async () => {
    const browser = await openApp("/home", await ctx.learning.superuserSession("admin@kavro.test", "KAVROBID"));
    await waitFor(async () => (await texts(browser, "header a[href='/profile'] p")).length > 0, { what: "the profile card" });
    assert.deepEqual(await texts(browser, "header a[href='/profile'] p"), ["Super User", "admin@kavro.test", "Profesi Bidan"]);
  });

  test("the back chevron links to previous_url and is absent without it", async () => {
    const session = await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025");
    const browser = await openApp("/exercises/series?exercise_id=3&previous_url=%2Fexercises%3Fpage%3D2", session);
    await waitFor(async () => (await texts(browser, "header h1")).includes("Latihan 3"), { what: "the series title" });
    const back = () => browser.execute(() => document.querySelector("header a[aria-label=Kembali]")?.getAttribute("href") ?? null);
    assert.equal(await back(), "/exercises?page=2");

    // A change of route asks for the profile twice: the load step and the view check.
    const before = ctx.learning.requestsTo("/apps/profile").length;
    await (await browser.$("aside a[href='/home']")).click();
    await landsOn(browser, "/home");
    await waitFor(async () => (await back()) === null, { what: "the chevron to go" });
    await waitFor(() => ctx.learning.requestsTo("/apps/profile").length === before + 2, { what: "two profile requests" });
  });
});

test("the customer-care button shows on the sign-in screens only", async () => {
  const browser = await openApp("/login", {});
  // The corner button of every sign-in screen; the invalid-user page has a button of its own.
  const careButton = () => texts(browser, "main > .fixed a[target=_blank][rel='noreferrer noopener']");
  await waitFor(async () => (await careButton()).length === 1, { what: "the customer-care button" });
  assert.deepEqual(await careButton(), ["Hubungi CS"]);
  await browser.url(APP_ORIGIN + "/invalid-user");
  await waitFor(() => browser.execute(shown), { what: "the invalid-user page" });
  assert.deepEqual(await careButton(), []);
});
