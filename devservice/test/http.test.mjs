import { after, beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { answerTestHook } from "../lib/test-hooks.mjs";
import { signIn, startService } from "../test-support/client.mjs";

const { service, api, call } = await startService();
after(() => service.close());
beforeEach(() => service.reset());

const APP = "tembu://localhost";

describe("cross-origin access for the app", () => {
  const preflights = [
    { name: "profile request", method: "GET", headers: "authorization,content-type", origin: APP, status: 204 },
    { name: "live-class list", method: "GET", headers: "Content-Type, X-TimeZone", origin: APP, status: 204 },
    { name: "sign-in", method: "POST", headers: "content-type", origin: APP, status: 204 },
    { name: "another origin", method: "GET", headers: "authorization", origin: "https://elsewhere.example", status: 403 },
    { name: "a header the app never sends", method: "GET", headers: "x-custom", origin: APP, status: 403 },
    { name: "a method the service has no use for", method: "DELETE", headers: "", origin: APP, status: 403 },
  ];
  for (const { name, method, headers, origin, status } of preflights) {
    test(`preflight: ${name}`, async () => {
      const answer = await api("/apps/profile/stu-1001/KAVRONERS", {
        method: "OPTIONS",
        headers: { origin, "access-control-request-method": method, "access-control-request-headers": headers },
      });
      assert.equal(answer.status, status);
      const allowed = status === 204;
      assert.equal(answer.headers.get("access-control-allow-origin"), allowed ? APP : null);
      if (allowed) {
        assert.match(answer.headers.get("access-control-allow-headers"), /Authorization.*Content-Type.*X-TimeZone/);
        assert.match(answer.headers.get("access-control-allow-methods"), new RegExp(method));
      }
    });
  }

  test("answers and media name the app's origin only when it asks", async () => {
    for (const path of ["/api/v1/check-update-ios/nothing", "/media/hls/master.m3u8"]) {
      assert.equal((await call(path, { headers: { origin: APP } })).headers.get("access-control-allow-origin"), APP);
      assert.equal((await call(path)).headers.get("access-control-allow-origin"), null);
    }
  });
});

describe("test addresses", () => {
  test("the request log holds method, path, headers and body, but not the test addresses", async () => {
    await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    await api("/bimbels/list?program_study_code=KAVRONERS", { headers: { "x-timezone": "Asia/Jakarta" } });
    await call("/__test/last-otp/budi@mail.test");
    const { json } = await call("/__test/requests");
    assert.equal(json.length, 2);
    assert.deepEqual(json.map(({ method, path }) => [method, path]), [
      ["POST", "/api/v1/apps/activation/KAVRO"],
      ["GET", "/api/v1/bimbels/list?program_study_code=KAVRONERS"],
    ]);
    assert.deepEqual(json[0].body, { email: "budi@mail.test", activation_code: "NERSBUDI2025", device_id: "machine-a" });
    assert.equal(json[0].headers["content-type"], "application/json");
    assert.equal(json[1].headers["x-timezone"], "Asia/Jakarta");
    assert.equal(json[1].body, null);
    assert.equal(service.requests.length, 2);
  });

  test("a reset forgets bindings, tokens and the log", async () => {
    const { json } = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    assert.equal((await call("/__test/reset", { method: "POST" })).status, 204);
    assert.deepEqual((await call("/__test/requests")).json, []);
    const stale = await api("/apps/profile/stu-1001/KAVRONERS", { token: json.data.token.token });
    assert.equal(stale.json.meta.message, "Token not found");
    const elsewhere = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-b" });
    assert.equal(elsewhere.json.meta.status, 200);
  });

  test("a simulated failure answers every operation until the reset, preflights still pass", async () => {
    service.simulateFailure(500, "Internal server error");
    const broken = await api("/apps/profile/stu-1001/KAVRONERS");
    assert.deepEqual(broken.json.meta, { status: 500, message: "Internal server error" });
    const preflight = await api("/apps/profile/stu-1001/KAVRONERS", {
      method: "OPTIONS",
      headers: { origin: APP, "access-control-request-method": "GET", "access-control-request-headers": "authorization" },
    });
    assert.equal(preflight.status, 204);
    service.reset();
    const { json } = await signIn(api, { email: "budi@mail.test", code: "NERSBUDI2025", machine: "machine-a" });
    assert.equal(json.meta.status, 200);
  });

  test("the test addresses refuse callers from outside the machine", () => {
    const answers = ["192.0.2.7", "::ffff:192.0.2.7", "127.0.0.1", "::1"].map((remoteAddress) =>
      answerTestHook({ method: "GET", path: "/__test/requests", remoteAddress, service }).status);
    assert.deepEqual(answers, [403, 403, 200, 200]);
  });
});

describe("review status", () => {
  test("known applications answer their store state, unknown ones are not found", async () => {
    const key = "/check-update-ios/id.kavro.learning.tembu.appmac";
    assert.deepEqual((await api(key)).json.data, { is_live: true, latest_build_number: 1 });
    service.setReviewStatus("id.kavro.learning.tembu.appmac", { is_live: false, latest_build_number: "1" });
    assert.deepEqual((await api(key)).json.data, { is_live: false, latest_build_number: "1" });
    assert.equal((await api("/check-update-ios/id.kavro.other.appmac")).json.meta.status, 404);
  });
});

describe("pictures and pages", () => {
  const avatars = [
    { query: "name=Budi+Santoso&background=A2F6C1&color=28A745", initials: ">BS<", colours: ["#A2F6C1", "#28A745"] },
    { query: "name=agus%40mail.test", initials: ">A<", colours: ["#dddddd", "#222222"] },
    { query: "name=%3Cx%3E+y&background=red", initials: ">&lt;Y<", colours: ["#dddddd"] },
  ];
  for (const { query, initials, colours } of avatars) {
    test(`initials avatar for ${query}`, async () => {
      const answer = await call(`/api/?${query}`);
      assert.equal(answer.headers.get("content-type"), "image/svg+xml");
      assert.ok(answer.text.includes(initials), answer.text);
      for (const colour of colours) assert.ok(answer.text.includes(`"${colour}"`), colour);
    });
  }

  test("an avatar needs a name", async () => {
    assert.equal((await call("/api/?background=A2F6C1")).json.meta.status, 422);
  });

  for (const slug of ["bantuan", "tentang", "kebijakan-privasi"]) {
    test(`the provider's page /${slug}`, async () => {
      const answer = await call(`/${slug}`);
      assert.equal(answer.status, 200);
      assert.match(answer.headers.get("content-type"), /^text\/html/);
      assert.match(answer.text, /<h1>[^<]+<\/h1>/);
    });
  }

  test("a class's meeting link opens a page named after it", async () => {
    const { json } = await api("/bimbels/show/1");
    const page = await call(new URL(json.data.link_zoom).pathname);
    assert.ok(page.text.includes(json.data.event_name));
  });
});

describe("recordings and materials", () => {
  test("the recording is an HLS stream with two renditions whose segments are all served", async () => {
    const master = await call("/media/hls/master.m3u8");
    assert.equal(master.headers.get("content-type"), "application/vnd.apple.mpegurl");
    const variants = master.text.split("\n").filter((line) => line && !line.startsWith("#"));
    assert.equal(variants.length, 2);
    assert.equal(master.text.match(/#EXT-X-STREAM-INF:.*RESOLUTION=\d+x\d+/g).length, 2);
    for (const variant of variants) {
      const playlist = await call(`/media/hls/${variant}`);
      const segments = playlist.text.split("\n").filter((line) => line.endsWith(".ts"));
      assert.ok(segments.length > 0 && playlist.text.includes("#EXT-X-ENDLIST"));
      for (const segment of segments) {
        const file = await call(`/media/hls/${variant.replace(/[^/]+$/, segment)}`);
        assert.equal(file.headers.get("content-type"), "video/mp2t");
        assert.equal(file.status, 200);
      }
    }
  });

  test("files outside the stream folder are not served", async () => {
    for (const path of ["/media/hls/..%2f..%2fseed.mjs", "/media/hls/%2e%2e/make-media.sh", "/media/hls/360p"]) {
      assert.equal((await call(path)).status, 404, path);
    }
  });

  test("a class's material is a PDF of several pages; a class without one has none", async () => {
    const classes = (await api("/bimbels/list?program_study_code=KAVRONERS&limit=100")).json.data;
    const withMaterial = classes.find(({ is_pdf_uploaded }) => is_pdf_uploaded);
    const without = classes.find(({ is_pdf_uploaded }) => !is_pdf_uploaded);
    const pdf = await call(new URL(withMaterial.pdf_url).pathname);
    assert.equal(pdf.headers.get("content-type"), "application/pdf");
    assert.ok(pdf.text.startsWith("%PDF-1.4"));
    assert.ok(Number(/\/Count (\d+)/.exec(pdf.text)[1]) > 1);
    assert.equal((await call(`/media/materials/${without.id}.pdf`)).status, 404);
  });
});

describe("addresses the service does not have", () => {
  const cases = [
    { path: "/api/v1/nothing/here", method: "GET", status: 404 },
    { path: "/api/v1/bimbels/list", method: "POST", status: 405 },
    { path: "/api/v1/apps/activation/KAVRO", method: "GET", status: 405 },
  ];
  for (const { path, method, status } of cases) {
    test(`${method} ${path}`, async () => {
      const { json } = await call(path, { method });
      assert.equal(json.meta.status, status);
    });
  }
});
