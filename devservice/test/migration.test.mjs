import { after, beforeEach, test } from "node:test";
import assert from "node:assert/strict";
import { signIn, startService } from "../test-support/client.mjs";

const { service, api } = await startService();
after(() => service.close());
beforeEach(() => service.reset());

// The form as the app sends it, key order included.
const form = (changes = {}) => ({
  id_number: "2019101001", name: "Rina Oktaviani", email: "rina@mail.test", phone: "6281234567",
  class_year: 2021, university: "Universitas Nusantara Raya", social_media: "@rina", tahun_angkatan: 2021,
  instagram: "@rina", activation_code: "LAMA000001", ...changes,
});
const migrate = (body, brand = "KAVRO") => api(`/apps/migration-code/${brand}`, { method: "POST", body });

test("an old code becomes a 12-character code that signs in to the old program", async () => {
  const { json, status } = await migrate(form());
  assert.equal(status, 201);
  assert.equal(json.meta.status, 201);
  const newCode = json.data.activation_code_twelve;
  assert.match(newCode, /^[A-Z2-9]{12}$/);

  const signedIn = await signIn(api, { code: newCode, machine: "machine-a" });
  assert.equal(signedIn.json.meta.status, 200);
  assert.equal(signedIn.json.data.product.code, "KAVRONERS");
  assert.equal(signedIn.json.data.email, "rina@mail.test");

  const again = await migrate(form({ email: "other@mail.test" }));
  assert.equal(again.json.meta.status, 422);
  assert.match(again.json.details[0].message, /tidak bisa digunakan/);
});

const refusals = [
  { name: "unknown old code", changes: { activation_code: "LAMA999999" }, status: 404, message: "Data not found" },
  { name: "program no longer offered", changes: { activation_code: "LAMA000002" }, status: 404, message: "Product not found" },
  { name: "code migrated before", changes: { activation_code: "LAMA000003" }, status: 422, field: "activation_code", detail: /tidak bisa digunakan/ },
  { name: "e-mail of another account", changes: { email: "budi@mail.test" }, status: 422, field: "email" },
  { name: "phone too short", changes: { phone: "1234567" }, status: 422, field: "phone" },
  { name: "phone with a sign", changes: { phone: "+628123456" }, status: 422, field: "phone" },
  { name: "year as text", changes: { class_year: "2021" }, status: 422, field: "class_year" },
  { name: "missing name", changes: { name: "" }, status: 422, field: "name" },
  { name: "12-character code", changes: { activation_code: "NERSBUDI2025" }, status: 422, field: "activation_code" },
  { name: "another brand", changes: {}, brand: "SEKAR", status: 400, message: "Brand does not match" },
];
for (const { name, changes, brand, status, message, field, detail } of refusals) {
  test(`refused: ${name}`, async () => {
    const { json } = await migrate(form(changes), brand);
    assert.equal(json.meta.status, status);
    assert.equal(json.data, null);
    if (message) assert.match(json.meta.message, new RegExp(message));
    if (field) {
      assert.match(json.meta.message, /Validation failed/);
      assert.equal(json.details[0].field, field);
      assert.ok(detail ? detail.test(json.details[0].message) : !/tidak bisa digunakan/.test(json.details[0].message));
    }
  });
}

test("a body that is not JSON is a validation failure with details", async () => {
  const { json } = await migrate("{not json");
  assert.equal(json.meta.status, 422);
  assert.equal(json.details.length, 1);
});

test("a refused migration leaves the old code usable", async () => {
  await migrate(form({ phone: "1" }));
  assert.equal((await migrate(form())).json.meta.status, 201);
});
