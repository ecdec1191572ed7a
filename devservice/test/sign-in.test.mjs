import { after, beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { profile, signIn, startService } from "../test-support/client.mjs";

const { service, api } = await startService();
after(() => service.close());
beforeEach(() => service.reset());

const checkEmail = (email, brand = "KAVRO") => api(`/apps/activation/${brand}`, { method: "POST", body: { email } });

describe("e-mail activation check", () => {
  test("a superuser is signed in by e-mail alone and may open any program of its brand", async () => {
    const { json } = await checkEmail("Admin@Kavro.test");
    assert.equal(json.meta.status, 200);
    assert.equal(json.data.is_superuser, true);
    const { token, refreshToken, identifier } = json.data.token;
    assert.ok(token && refreshToken);
    assert.equal(identifier, "su-0001");
    const answer = await profile(api, { identifier, program: "KAVROBID", token });
    assert.equal(answer.json.meta.status, 200);
    assert.equal(answer.json.data.is_superuser, true);
    assert.equal(answer.json.data.product.code, "KAVROBID");
  });

  const cases = [
    { name: "student", email: "budi@mail.test", status: 200, superuser: false },
    { name: "unknown address", email: "nobody@mail.test", status: 404 },
    { name: "account of the sister brand", email: "nadia@mail.test", status: 400, message: "Brand does not match" },
    { name: "empty address", email: "", status: 422, message: "Validation failed" },
  ];
  for (const { name, email, status, superuser, message } of cases) {
    test(name, async () => {
      const { json } = await checkEmail(email);
      assert.equal(json.meta.status, status);
      if (message) assert.match(json.meta.message, new RegExp(message));
      if (superuser !== undefined) assert.deepEqual(json.data, { is_superuser: superuser, email });
    });
  }
});

describe("access-code sign-in", () => {
  test("a fresh machine binds the account; the device check accepts only that machine", async () => {
    const { json } = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    assert.equal(json.meta.status, 200);
    assert.equal(json.data.product.code, "KAVRONERS");
    assert.equal(json.data.is_superuser, false);
    const { token, identifier } = json.data.token;
    const check = (machine) => api(`/apps/activation/KAVRO/check-device/${machine}/${identifier}`, { token });
    assert.equal((await check("machine-a")).json.meta.status, 200);
    assert.equal((await check("machine-b")).json.meta.status, 403);
  });

  test("the same machine may sign in again, and both sessions stay valid", async () => {
    const first = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    const second = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    assert.equal(second.json.meta.status, 200);
    assert.notEqual(second.json.data.token.token, first.json.data.token.token);
    for (const { json } of [first, second]) {
      const answer = await profile(api, { identifier: "stu-1001", program: "KAVRONERS", token: json.data.token.token });
      assert.equal(answer.json.meta.status, 200);
    }
  });

  test("an account bound to another machine asks for a device change and mails a code", async () => {
    const { json } = await signIn(api, { email: "rizky@mail.test", code: "D3PERRIZKY25", machine: "machine-new" });
    assert.equal(json.meta.status, 400);
    assert.match(json.meta.message, /Change device request/);
    assert.equal(json.data, null);
    assert.match(service.lastOneTimeCode("rizky@mail.test"), /^\d{6}$/);
  });

  const refusals = [
    { name: "wrong code", email: "budi@mail.test", code: "NERSBUDI2026", status: 404 },
    { name: "code of another account's e-mail", email: "siti@mail.test", code: "NERSBUDI2025", status: 404 },
    { name: "old 10-character code", email: "budi@mail.test", code: "LAMA000001", status: 400, message: "migrated" },
    { name: "account out of device changes", email: "lina@mail.test", code: "NERSLINA2025", status: 400, message: "Limit reached" },
    { name: "account of the sister brand", email: "nadia@mail.test", code: "SEKARNADIA25", status: 400, message: "Brand does not match" },
    { name: "no machine identifier", email: "budi@mail.test", code: "NERSBUDI2025", machine: "", status: 422, message: "Validation failed" },
  ];
  for (const { name, email, code, machine = "machine-a", status, message } of refusals) {
    test(`refused: ${name}`, async () => {
      const { json, status: httpStatus } = await signIn(api, { email, code, machine });
      assert.equal(json.meta.status, status);
      assert.equal(httpStatus, status);
      if (message) assert.match(json.meta.message, new RegExp(message));
      assert.equal(json.data, null);
    });
  }

  test("without an e-mail (after a migration) the code alone signs in", async () => {
    const { json } = await signIn(api, { code: "BIDANSITI025", machine: "machine-a" });
    assert.equal(json.meta.status, 200);
    assert.equal(json.data.product.code, "KAVROBID");
  });

  test("a refused sign-in binds nothing", async () => {
    await signIn(api, { email: "siti@mail.test", code: "NERSBUDI2025", machine: "machine-x" });
    const { json } = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    assert.equal(json.meta.status, 200);
  });
});
