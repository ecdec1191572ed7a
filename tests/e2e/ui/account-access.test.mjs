// Signing in, device changes and the invalid-user page, in the real shell
// against the stand-in learning service.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { APP_ORIGIN, answerMessageBox, closeLikeAUser, sleep, startApp, waitFor } from "../support/app.mjs";
import { useServiceAndApp } from "../support/learning-service.mjs";
import { fill, landsOn, press, texts, toastSays } from "../support/ui.mjs";

const binary = process.env.TEMBU_APP_BINARY;

const ctx = useServiceAndApp();

const onPage = (path) => new Function(`return location.pathname === ${JSON.stringify(path)} && document.querySelector("main") !== null;`);
const stored = async () => JSON.parse(await ctx.app.settingsFile());
/** For steps that navigate before their save lands. */
const storedOnceItHas = (key) =>
  waitFor(async () => {
    const session = await stored();
    return key in session && session;
  }, { what: `"${key}" in the settings file` });

/** Starts the app and waits for the start page to send the user to sign in. */
async function startAtSignIn(settings = {}) {
  ctx.app = await startApp({ binary, ready: onPage("/login"), settings });
  return ctx.app.browser;
}

async function giveEmail(browser, email) {
  await fill(browser, "input[name=email]", email);
  await press(browser, "button[type=submit]");
}

async function giveAccessCode(browser, code) {
  await fill(browser, "input[name=access_code]", code);
  await press(browser, "button[type=submit]");
}

test("a student signs in with e-mail and access code and lands home with the session saved", async () => {
  const browser = await startAtSignIn();
  await giveEmail(browser, "budi@mail.test");
  await landsOn(browser, "/login/access-code?email=budi%40mail.test");
  await giveAccessCode(browser, "NERSBUDI2025");
  await landsOn(browser, "/home");

  const session = await stored();
  assert.equal(session.program_code, "KAVRONERS");
  assert.equal(session.is_superuser, false);
  assert.equal(session.identifier, "stu-1001");
  assert.ok(session.user_token && session.refresh_token);
  assert.equal(session.os_platform, "linux");
  const [signIn] = ctx.learning.requestsTo("/apps/activation/KAVRO").filter((request) => request.body?.activation_code);
  assert.deepEqual(signIn.body, { email: "budi@mail.test", activation_code: "NERSBUDI2025", device_id: session.machine_id });
});

test("a superuser account is signed in by its e-mail address and picks a program", async () => {
  const browser = await startAtSignIn();
  await giveEmail(browser, "admin@kavro.test");
  await landsOn(browser, "/study-programs");
  const session = await storedOnceItHas("is_superuser");
  assert.equal(session.is_superuser, true);
  assert.equal(session.identifier, "su-0001");
  assert.equal(session.program_code, undefined);
});

test("an old 10-character code is migrated without a request, and its new code signs in", async () => {
  const browser = await startAtSignIn();
  await browser.url(`${APP_ORIGIN}/login/access-code`);
  await giveAccessCode(browser, "LAMA000001");
  await landsOn(browser, "/login/access-code/migration?access_code=LAMA000001");
  assert.deepEqual(ctx.learning.service.requests, []);

  await fill(browser, "#id_number", "2019100123");
  await fill(browser, "#name", "sari dewi");
  await fill(browser, "#phone", "+62 812-3456-7890");
  await fill(browser, "#email", "sari@mail.test");
  await fill(browser, "#university", "universitas harapan");
  await (await browser.$("#class_year")).selectByIndex(5);
  await fill(browser, "#social_media", "@sari.dewi");
  assert.equal(await (await browser.$("#name")).getValue(), "Sari Dewi");
  assert.equal(await (await browser.$("#phone")).getValue(), "6281234567890");
  await press(browser, "button[type=submit]");

  await waitFor(async () => (await browser.execute(() => location.pathname)) === "/login/access-code/migration/success", { what: "the success page" });
  const [migration] = ctx.learning.requestsTo("/apps/migration-code/KAVRO");
  const year = new Date().getFullYear() - 4;
  assert.deepEqual(Object.keys(migration.body), ["id_number", "name", "email", "phone", "class_year", "university", "social_media", "tahun_angkatan", "instagram", "activation_code"]);
  assert.equal(migration.body.class_year, year);
  assert.equal(migration.body.tahun_angkatan, year);
  assert.equal(migration.body.university, "Universitas Harapan");
  const newCode = await browser.execute(() => new URLSearchParams(location.search).get("access_code"));
  assert.match(newCode, /^[A-Z0-9]{12}$/);

  await press(browser, `a[href='/login/access-code?access_code=${newCode}']`);
  await landsOn(browser, `/login/access-code?access_code=${newCode}`);
  assert.equal(await (await browser.$("input[name=access_code]")).getAttribute("type"), "text");
  await press(browser, "button[type=submit]");
  await landsOn(browser, "/home");
  assert.equal((await stored()).program_code, "KAVRONERS");
});

describe("refused access codes", () => {
  for (const { name, email, code, toast } of [
    { name: "the device-change limit", email: "lina@mail.test", code: "NERSLINA2025", toast: "Anda telah mencapai batas perpindahan device, hubungi CS untuk informasi lebih lanjut" },
    { name: "an unknown code", email: "budi@mail.test", code: "SALAHKODE123", toast: "Akun atau kode akses tidak ditemukan" },
  ]) {
    test(`${name} shows its toast and keeps the field`, async () => {
      const browser = await startAtSignIn();
      await giveEmail(browser, email);
      await landsOn(browser, `/login/access-code?email=${encodeURIComponent(email)}`);
      await giveAccessCode(browser, code);
      await toastSays(browser, toast);
      assert.equal(await browser.execute(() => document.activeElement?.name), "access_code");
      assert.equal((await stored()).user_token, undefined);
    });
  }
});

test("an account bound to another computer moves here with the one-time code", async () => {
  const browser = await startAtSignIn();
  await giveEmail(browser, "rizky@mail.test");
  await landsOn(browser, "/login/access-code?email=rizky%40mail.test");
  await giveAccessCode(browser, "D3PERRIZKY25");
  await landsOn(browser, "/change-device/otp-verification?access_code=D3PERRIZKY25&email=rizky%40mail.test");
  assert.match((await texts(browser, "form p")).join(), /Kirim Ulang dalam (60|59) detik/);

  await fill(browser, "input[name=otp_code]", "000000");
  await press(browser, "button[type=submit]");
  await toastSays(browser, "Kode OTP yang Anda masukkan tidak sesuai atau telah kedaluwarsa");

  await fill(browser, "input[name=otp_code]", ctx.learning.service.lastOneTimeCode("D3PERRIZKY25"));
  await press(browser, "button[type=submit]");
  await landsOn(browser, "/home");
  const session = await stored();
  assert.equal(session.program_code, "KAVROPER");
  assert.equal(session.identifier, "stu-1005");
});

test("a stored session that still holds skips sign-in at the next start", async () => {
  const session = await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025");
  ctx.learning.service.requests.length = 0;
  ctx.app = await startApp({ binary, ready: onPage("/home"), settings: session });
  assert.equal(ctx.learning.requestsTo("/check-device/").length, 1);
  assert.equal(ctx.learning.requestsTo("/apps/activation/KAVRO").filter((request) => request.method === "POST").length, 0);
});

test("a session ended by a move to another computer leads to the invalid-user page, whose sign-out empties the store", async () => {
  const session = await ctx.learning.studentSession("budi@mail.test", "NERSBUDI2025");
  ctx.app = await startApp({ binary, ready: onPage("/home"), settings: session });
  const { browser } = ctx.app;
  await ctx.learning.moveToAnotherMachine("NERSBUDI2025");

  await press(browser, "aside a[href='/exercises']");
  await landsOn(browser, "/invalid-user");
  assert.deepEqual(await texts(browser, "[role=note] p:first-child"), ["Peringatan"]);

  await press(browser, "button.btn-error");
  await landsOn(browser, "/login");
  // Sign-out does not save: the exit write carries the emptied store.
  await sleep(500);
  await closeLikeAUser();
  await answerMessageBox("Konfirmasi", "Return");
  await waitFor(() => ctx.app.exitStatus().then((status) => status === 0), { what: "a clean exit" });
  assert.deepEqual(await stored(), {});
});
