import { after, beforeEach, test } from "node:test";
import assert from "node:assert/strict";
import { manualClock, profile, signIn, startService } from "../test-support/client.mjs";

const clock = manualClock("2025-03-10T07:20:00Z");
const { service, api, call } = await startService({ now: clock.now });
after(() => service.close());
beforeEach(() => service.reset());

const BUDI = { email: "budi@mail.test", code: "NERSBUDI2025" };
const requestCode = (code = BUDI.code, brand = "KAVRO") => api(`/apps/activation/${brand}/otp/${code}`);
const confirmCode = (machine, otp, code = BUDI.code) =>
  api(`/apps/activation/KAVRO/otp/${code}/${machine}`, { method: "POST", body: { code: otp } });
const wrongCodeThan = (otp) => (otp === "000000" ? "111111" : "000000");

// Signs in on `machine`, then asks for a device change there.
async function bindThenAskFrom(firstMachine, machine) {
  const first = await signIn(api, { ...BUDI, machine: firstMachine });
  const asked = await signIn(api, { ...BUDI, machine });
  assert.match(asked.json.meta.message, /Change device request/);
  return first.json.data.token.token;
}

async function moveTo(machine) {
  clock.advance(61);
  const asked = await signIn(api, { ...BUDI, machine });
  assert.match(asked.json.meta.message, /Change device request/);
  return confirmCode(machine, service.lastOneTimeCode(BUDI.code));
}

test("the right code moves the account; the old machine's token is then unknown", async () => {
  const oldToken = await bindThenAskFrom("machine-a", "machine-b");
  const { json } = await confirmCode("machine-b", service.lastOneTimeCode(BUDI.email));
  assert.equal(json.meta.status, 200);
  assert.equal(json.data.product.code, "KAVRONERS");
  const newToken = json.data.token.token;

  const old = await profile(api, { identifier: "stu-1001", program: "KAVRONERS", token: oldToken });
  assert.equal(old.json.meta.status, 401);
  assert.match(old.json.meta.message, /Token not found/);
  assert.equal((await profile(api, { identifier: "stu-1001", program: "KAVRONERS", token: newToken })).json.meta.status, 200);
  const check = await api(`/apps/activation/KAVRO/check-device/machine-b/stu-1001`, { token: newToken });
  assert.equal(check.json.meta.status, 200);
  assert.equal(check.json.data.device_id, "machine-b");
});

test("a code is mailed at most once a minute", async () => {
  await bindThenAskFrom("machine-a", "machine-b");
  const mailed = service.lastOneTimeCode(BUDI.code);
  clock.advance(30);
  await signIn(api, { ...BUDI, machine: "machine-b" });
  assert.equal(service.lastOneTimeCode(BUDI.code), mailed, "signing in again within the minute keeps the code");

  clock.advance(29);
  const early = await requestCode();
  assert.equal(early.json.meta.status, 422);
  assert.match(early.json.meta.message, /Please wait for a minute/);

  clock.advance(1);
  const resent = await requestCode();
  assert.equal(resent.json.meta.status, 200);
  assert.equal(resent.json.data.sent_to, "b***@mail.test");
  assert.equal((await confirmCode("machine-b", service.lastOneTimeCode(BUDI.code))).json.meta.status, 200);
});

test("wrong, expired and used codes are refused and move nothing", async () => {
  const oldToken = await bindThenAskFrom("machine-a", "machine-b");
  const mailed = service.lastOneTimeCode(BUDI.code);

  for (const attempt of [wrongCodeThan(mailed), ""]) {
    const { json } = await confirmCode("machine-b", attempt);
    assert.equal(json.meta.status, 422);
    assert.match(json.meta.message, attempt === "" ? /Validation failed/ : /Invalid \/ expired code/);
  }
  clock.advance(301);
  const expired = await confirmCode("machine-b", mailed);
  assert.match(expired.json.meta.message, /Invalid \/ expired code/);
  assert.equal((await profile(api, { identifier: "stu-1001", program: "KAVRONERS", token: oldToken })).json.meta.status, 200);

  assert.equal((await requestCode()).json.meta.status, 200);
  const fresh = service.lastOneTimeCode(BUDI.code);
  assert.equal((await confirmCode("machine-b", fresh)).json.meta.status, 200);
  const reused = await confirmCode("machine-c", fresh);
  assert.match(reused.json.meta.message, /Invalid \/ expired code/);
});

test("after the allowed number of changes every further move is refused", async () => {
  await signIn(api, { ...BUDI, machine: "machine-a" });
  for (const machine of ["machine-b", "machine-c", "machine-d"]) {
    assert.equal((await moveTo(machine)).json.meta.status, 200, machine);
  }
  clock.advance(61);
  const answers = [await signIn(api, { ...BUDI, machine: "machine-e" }), await requestCode()];
  for (const { json } of answers) {
    assert.equal(json.meta.status, 400);
    assert.match(json.meta.message, /Limit reached/);
  }
  const home = await signIn(api, { ...BUDI, machine: "machine-d" });
  assert.equal(home.json.meta.status, 200, "the last machine still signs in");
});

test("one-time-code requests for unknown codes or another brand are refused", async () => {
  assert.equal((await requestCode("NOSUCHCODE12")).json.meta.status, 404);
  const otherBrand = await requestCode(BUDI.code, "SEKAR");
  assert.equal(otherBrand.json.meta.status, 400);
  assert.match(otherBrand.json.meta.message, /Brand does not match/);
});

test("the last mailed code is readable on the test address by access code or e-mail", async () => {
  assert.equal((await call(`/__test/last-otp/${BUDI.code}`)).status, 404);
  await bindThenAskFrom("machine-a", "machine-b");
  for (const who of [BUDI.code, encodeURIComponent(BUDI.email)]) {
    const { json } = await call(`/__test/last-otp/${who}`);
    assert.equal(json.code, service.lastOneTimeCode(BUDI.code));
  }
});
