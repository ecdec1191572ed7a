import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { profile, signIn, startService } from "../test-support/client.mjs";

const { service, api, call } = await startService();
after(() => service.close());

let student;
let superuser;
before(async () => {
  student = (await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" })).json.data.token;
  const checked = await api("/apps/activation/KAVRO", { method: "POST", body: { email: "admin@kavro.test" } });
  superuser = checked.json.data.token;
});

const content = (path, token) => api(`/apps/educational-content/${path}`, { token });

describe("study programs", () => {
  test("the list is a bare array of the brand's programs, inactive and code-less ones included", async () => {
    const { status, json } = await api("/program-study-exam/combo-data/KAVRO/d4");
    assert.equal(status, 200);
    assert.ok(Array.isArray(json));
    assert.ok(json.every(({ category }) => category === "d4"));
    assert.ok(json.some(({ is_active }) => !is_active));
    assert.ok(json.some(({ code }) => code === ""));
  });

  test("without a category every program of the brand is listed", async () => {
    const { json } = await api("/program-study-exam/combo-data/KAVRO");
    assert.deepEqual(new Set(json.map(({ category }) => category)), new Set(["profesi", "d3", "d4"]));
    assert.ok(json.some(({ code }) => code === "KAVRONERS"));
    assert.ok(!json.some(({ code }) => code === "SEKARNERS"));
  });

  test("an unknown brand is an HTTP failure", async () => {
    assert.equal((await api("/program-study-exam/combo-data/NOPE/d3")).status, 404);
  });
});

describe("educational content", () => {
  const categories = [
    { category: "Modul", field: "title", opens: true },
    { category: "Latihan", field: "name", opens: false },
    { category: "Simulasi", field: "title", opens: true },
  ];
  for (const { category, field, opens } of categories) {
    test(`${category}: the program's records carry ${field}`, async () => {
      const { json } = await content(`KAVRONERS/${category}`, student.token);
      assert.equal(json.meta.status, 200);
      assert.ok(json.data.length > 0);
      for (const record of json.data) {
        assert.equal(record.category, category);
        assert.equal(record.program_study_code, "KAVRONERS");
        assert.equal(typeof record[field], "string");
        assert.equal(Boolean(record.content_url), opens);
      }
    });
  }

  test("an exercise's series open practice pages, and each record shows without a token", async () => {
    const exercises = (await content("KAVRONERS/Latihan", student.token)).json.data;
    const exercise = exercises.find(({ total_series }) => total_series > 1);
    const series = (await content(`KAVRONERS/Latihan/${exercise.id}`, student.token)).json.data;
    assert.equal(series.length, exercise.total_series);
    for (const record of series) {
      assert.equal(record.parent_id, exercise.id);
      assert.deepEqual((await api(`/apps/educational-content/show/${record.id}`)).json.data, record);
      const page = await call(new URL(record.content_url).pathname);
      assert.equal(page.status, 200);
      assert.match(page.headers.get("content-type"), /text\/html/);
      assert.ok(page.text.includes(record.title));
    }
  });

  test("a module without a cover has no picture to fetch", async () => {
    const modules = (await content("KAVRONERS/Modul", student.token)).json.data;
    const bare = modules.find(({ image_url }) => image_url === null);
    const covered = modules.find(({ image_url }) => image_url !== null);
    assert.ok(bare && covered);
    assert.equal((await call(`/media/covers/module/${bare.id}.svg`)).status, 404);
    const picture = await call(new URL(covered.image_url).pathname);
    assert.equal(picture.headers.get("content-type"), "image/svg+xml");
    assert.ok(picture.text.includes(covered.title.split(" ").at(-1)));
  });

  test("a superuser lists any program of its brand", async () => {
    const { json } = await content("KAVROBID/Simulasi", superuser.token);
    assert.equal(json.meta.status, 200);
    assert.ok(json.data.length > 0);
  });

  const refusals = [
    { name: "no token", path: "KAVRONERS/Modul", status: 401, message: "Token not found" },
    { name: "another program", path: "KAVROBID/Modul", token: "student", status: 403 },
    { name: "unknown category", path: "KAVRONERS/Kuis", token: "student", status: 404 },
    { name: "exercise id for modules", path: "KAVRONERS/Modul/1", token: "student", status: 422 },
    { name: "exercise id not a number", path: "KAVRONERS/Latihan/abc", token: "student", status: 422 },
    { name: "exercise of another program", path: "KAVRONERS/Latihan/99999", token: "student", status: 404 },
    { name: "program of the sister brand", path: "SEKARNERS/Modul", token: "superuser", status: 403 },
  ];
  for (const { name, path, token, status, message } of refusals) {
    test(`refused: ${name}`, async () => {
      const tokens = { student: student.token, superuser: superuser.token };
      const { json } = await content(path, tokens[token]);
      assert.equal(json.meta.status, status);
      if (message) assert.equal(json.meta.message, message);
    });
  }

  test("an unknown record is not found", async () => {
    assert.equal((await api("/apps/educational-content/show/424242")).json.meta.status, 404);
  });
});

describe("profile", () => {
  test("a student's profile names the study program", async () => {
    const { json } = await profile(api, { identifier: "stu-1001", program: "KAVRONERS", token: student.token });
    assert.equal(json.meta.status, 200);
    assert.equal(json.data.name, "Budi Santoso");
    assert.equal(json.data.is_superuser, false);
    assert.deepEqual(json.data.product, { id: 1, code: "KAVRONERS", name: "Profesi Ners", category: "profesi" });
  });

  const refusals = [
    { name: "no token", identifier: "stu-1001", program: "KAVRONERS", status: 401 },
    { name: "another account's identifier", identifier: "stu-1002", program: "KAVRONERS", token: "student", status: 403 },
    { name: "another program", identifier: "stu-1001", program: "KAVROBID", token: "student", status: 403 },
    { name: "unknown program", identifier: "su-0001", program: "KAVRONOPE", token: "superuser", status: 404 },
    { name: "inactive program", identifier: "su-0001", program: "KAVROD4FT", token: "superuser", status: 404 },
  ];
  for (const { name, identifier, program, token, status } of refusals) {
    test(`refused: ${name}`, async () => {
      const tokens = { student: student.token, superuser: superuser.token };
      const { json } = await profile(api, { identifier, program, token: tokens[token] });
      assert.equal(json.meta.status, status);
    });
  }
});
