import { test } from "node:test";
import assert from "node:assert/strict";
import { seed } from "../seed.mjs";

const codes = seed.accounts.map(({ accessCode }) => accessCode).filter(Boolean);

test("access codes are 12 characters, old codes 10, and none repeats", () => {
  assert.ok(codes.every((code) => /^[A-Z0-9]{12}$/.test(code)), codes.join());
  assert.ok(seed.legacyCodes.every(({ code }) => /^[A-Z0-9]{10}$/.test(code)));
  assert.equal(new Set(codes).size, codes.length);
});

test("identifiers and e-mail addresses are unique, and every student's program is offered", () => {
  for (const field of ["identifier", "email"]) {
    assert.equal(new Set(seed.accounts.map((account) => account[field])).size, seed.accounts.length, field);
  }
  const offered = new Set(seed.programs.filter(({ isActive = true, code }) => isActive && code).map(({ code }) => code));
  for (const account of seed.accounts.filter(({ superuser }) => !superuser)) {
    assert.ok(offered.has(account.program), account.email);
  }
});

test("the program list holds one whose code is KAVRONERS, and superusers exist", () => {
  assert.ok(seed.programs.some(({ code }) => code === "KAVRONERS"));
  assert.ok(seed.accounts.some(({ superuser }) => superuser));
});
