import { after, test } from "node:test";
import assert from "node:assert/strict";
import { manualClock, startService } from "../test-support/client.mjs";

const NOW = "2025-03-10T07:20:00Z";
const clock = manualClock(NOW);
const { service, api } = await startService({ now: clock.now });
after(() => service.close());

const UTC = { "x-timezone": "UTC" };
const list = (query, headers = UTC) =>
  api(`/bimbels/list?${new URLSearchParams({ program_study_code: "KAVRONERS", sort_by: "event_date", ...query })}`, { headers });
const months = (year, brand = "KAVRO") =>
  api(`/bimbels/list-month?${new URLSearchParams({ brand, program_study_code: "KAVRONERS", year: String(year) })}`);

// The app's rule: live from 30 minutes before the start until 90 after.
function statusAt(record, nowMs) {
  const start = Date.parse(`${record.event_date.replace(" ", "T")}Z`);
  if (nowMs <= start - 30 * 60_000) return "upcoming";
  return nowMs < start + 90 * 60_000 ? "live" : "accomplished";
}

async function everyClass(query = {}, at = Date.parse(NOW)) {
  const { json } = await list({ limit: "100", sort_mode: "asc", ...query });
  return json.data.map((record) => ({ ...record, status: statusAt(record, at) }));
}

test("one class is live at the service's clock; the others are to come or recorded", async () => {
  const classes = await everyClass();
  const live = classes.filter(({ status }) => status === "live");
  assert.deepEqual(live.map(({ event_date }) => event_date), ["2025-03-10 07:00:00"]);

  const upcoming = classes.filter(({ status }) => status === "upcoming");
  const finished = classes.filter(({ status }) => status === "accomplished");
  assert.ok(upcoming.length >= 3 && finished.length >= 10, `${upcoming.length} upcoming, ${finished.length} finished`);
  assert.ok(upcoming.every((record) => !record.is_video_uploaded && record.hls_url === null));
  assert.ok(finished.filter((record) => record.is_video_uploaded).length >= finished.length - 2);
  for (const record of classes) {
    assert.equal(record.hls_url !== null, record.is_video_uploaded, `recording of ${record.id}`);
    assert.equal(record.pdf_url !== null, record.is_pdf_uploaded, `material of ${record.id}`);
    assert.ok(record.link_zoom.startsWith(service.url));
  }
});

const zones = [
  { zone: "UTC", expected: "2025-03-10 07:00:00" },
  { zone: "Asia/Jakarta", expected: "2025-03-10 14:00:00" },
  { zone: "Asia/Makassar", expected: "2025-03-10 15:00:00" },
  { zone: "America/New_York", expected: "2025-03-10 03:00:00" },
  { zone: undefined, expected: "2025-03-10 14:00:00" },
];
for (const { zone, expected } of zones) {
  test(`dates are wall-clock times of ${zone ?? "the provider's zone when no zone is sent"}`, async () => {
    const [live] = (await everyClass()).filter(({ status }) => status === "live");
    const headers = zone ? { "x-timezone": zone } : {};
    const shown = await api(`/bimbels/show/${live.id}`, { headers });
    assert.equal(shown.json.data.event_date, expected);
    const listed = (await list({ limit: "100" }, headers)).json.data.find(({ id }) => id === live.id);
    assert.equal(listed.event_date, expected);
  });
}

test("classes spread over several months, and the month summaries agree with the list", async () => {
  const at = Date.parse(NOW);
  let monthsWithClasses = 0;
  let counted = 0;
  for (const year of [2024, 2025]) {
    const { json } = await months(year);
    assert.deepEqual(json.data.map(({ id }) => id), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    for (const summary of json.data.filter(({ total_bimbel }) => total_bimbel > 0)) {
      monthsWithClasses += 1;
      counted += summary.total_bimbel;
      const inMonth = await everyClass({ month: String(summary.id), year: String(year) }, at);
      // Summaries count in the provider's zone; none of the seeded classes sits near midnight.
      assert.equal(inMonth.length, summary.total_bimbel, `${year}-${summary.id}`);
      assert.equal(inMonth.filter(({ status }) => status !== "accomplished").length, summary.total_upcoming_event);
    }
  }
  assert.ok(monthsWithClasses >= 4, `${monthsWithClasses} months`);
  assert.equal(counted, (await list({ limit: "1" })).json.meta.total);
  const march = (await months(2025)).json.data[2];
  assert.ok(march.total_upcoming_event > 0);
});

test("recordings: finished classes with a video, newest first, one left out on request", async () => {
  const query = { limit: "100", sort_mode: "desc", event_date: "latest_event", is_uploaded: "true" };
  const recordings = (await list(query)).json.data;
  assert.ok(recordings.length > 4);
  const at = Date.parse(NOW);
  assert.ok(recordings.every((record) => record.is_video_uploaded && statusAt(record, at) === "accomplished"));
  const dates = recordings.map(({ event_date }) => event_date);
  assert.deepEqual(dates, [...dates].sort().reverse());

  const others = (await list({ ...query, limit: "4", except_id: String(recordings[0].id) })).json.data;
  assert.deepEqual(others.map(({ id }) => id), recordings.slice(1, 5).map(({ id }) => id));
});

test("latest events are exactly the finished classes, uploaded or not", async () => {
  const finished = (await everyClass()).filter(({ status }) => status === "accomplished");
  const latest = (await list({ limit: "100", sort_mode: "asc", event_date: "latest_event" })).json.data;
  assert.deepEqual(latest.map(({ id }) => id), finished.map(({ id }) => id));
  assert.ok(latest.some(({ is_video_uploaded }) => !is_video_uploaded));
});

for (const limit of [1, 4, 7, 100]) {
  test(`pages of ${limit} cover the whole list once`, async () => {
    const whole = (await list({ limit: "100", sort_mode: "asc" })).json.data.map(({ id }) => id);
    const first = (await list({ limit: String(limit), sort_mode: "asc" })).json;
    assert.equal(first.meta.total, whole.length);
    assert.equal(first.meta.lastPage, Math.ceil(whole.length / limit));
    const ids = [];
    for (let page = 1; page <= first.meta.lastPage; page += 1) {
      const { json } = await list({ limit: String(limit), sort_mode: "asc", page: String(page) });
      assert.equal(json.meta.page, page);
      ids.push(...json.data.map(({ id }) => id));
    }
    assert.deepEqual(ids, whole);
    const beyond = await list({ limit: String(limit), page: String(first.meta.lastPage + 1) });
    assert.deepEqual(beyond.json.data, []);
  });
}

test("search matches class names regardless of case", async () => {
  const found = (await list({ limit: "100", search: "JIWA" })).json;
  assert.ok(found.meta.total > 0 && found.meta.total < (await list({ limit: "1" })).json.meta.total);
  assert.ok(found.data.every(({ event_name }) => event_name.includes("Jiwa")));
});

const badQueries = [
  { query: { page: "0" }, field: "page" },
  { query: { limit: "101" }, field: "limit" },
  { query: { sort_mode: "up" }, field: "sort_mode" },
  { query: { sort_by: "name" }, field: "sort_by" },
  { query: { month: "13" }, field: "month" },
  { query: { event_date: "soon" }, field: "event_date" },
  { query: { is_uploaded: "yes" }, field: "is_uploaded" },
  { query: { program_study_code: "" }, field: "program_study_code" },
  { query: {}, headers: { "x-timezone": "Mars/Olympus" }, field: "X-TimeZone" },
];
for (const { query, headers, field } of badQueries) {
  test(`refused: bad ${field}`, async () => {
    const { json } = await list(query, headers);
    assert.equal(json.meta.status, 422);
    assert.equal(json.details[0].field, field);
  });
}

test("unknown programs, classes, brands and a missing year are refused", async () => {
  assert.equal((await list({ program_study_code: "KAVRONOPE" })).json.meta.status, 404);
  assert.equal((await api("/bimbels/show/99999")).json.meta.status, 404);
  assert.equal((await months(2025, "SEKAR")).json.meta.status, 400);
  const noYear = await api("/bimbels/list-month?brand=KAVRO&program_study_code=KAVRONERS");
  assert.equal(noYear.json.details[0].field, "year");
});

test("the schedule stays put while the clock moves, and a reset lays it out anew", async () => {
  const own = manualClock(NOW);
  const moving = await startService({ now: own.now });
  try {
    const liveNow = async () => {
      const { json } = await moving.api("/bimbels/list?program_study_code=KAVROBID&limit=100", { headers: UTC });
      return json.data.filter((record) => statusAt(record, own.now().getTime()) === "live").map(({ event_date }) => event_date);
    };
    own.advance(2 * 3600);
    assert.deepEqual(await liveNow(), []);
    moving.service.reset();
    assert.deepEqual(await liveNow(), ["2025-03-10 09:00:00"]);
  } finally {
    await moving.service.close();
  }
});
