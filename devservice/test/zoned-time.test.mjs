import { test } from "node:test";
import assert from "node:assert/strict";
import { addDays, formatWallClock, instantAt, isTimeZone, wallClock } from "../lib/zoned-time.mjs";

const clocks = [
  { instant: "2025-03-10T07:00:00Z", zone: "Asia/Jakarta", shown: "2025-03-10 14:00:00" },
  { instant: "2025-03-10T16:30:00Z", zone: "Asia/Makassar", shown: "2025-03-11 00:30:00" },
  { instant: "2025-01-15T12:00:00Z", zone: "Europe/Berlin", shown: "2025-01-15 13:00:00" },
  { instant: "2025-07-15T12:00:00Z", zone: "Europe/Berlin", shown: "2025-07-15 14:00:00" },
  { instant: "2024-12-31T23:59:59Z", zone: "UTC", shown: "2024-12-31 23:59:59" },
  { instant: "2025-03-09T07:30:00Z", zone: "America/New_York", shown: "2025-03-09 03:30:00" },
];
for (const { instant, zone, shown } of clocks) {
  test(`${instant} reads ${shown} in ${zone}, and back`, () => {
    const clock = wallClock(new Date(instant), zone);
    assert.equal(formatWallClock(clock), shown);
    assert.equal(instantAt(clock, zone).toISOString(), new Date(instant).toISOString());
  });
}

const days = [
  { from: { year: 2025, month: 1, day: 31 }, add: 1, to: { year: 2025, month: 2, day: 1 } },
  { from: { year: 2024, month: 2, day: 28 }, add: 1, to: { year: 2024, month: 2, day: 29 } },
  { from: { year: 2025, month: 1, day: 10 }, add: -120, to: { year: 2024, month: 9, day: 12 } },
  { from: { year: 2025, month: 12, day: 20 }, add: 62, to: { year: 2026, month: 2, day: 20 } },
];
for (const { from, add, to } of days) {
  test(`${JSON.stringify(from)} plus ${add} days`, () => {
    assert.deepEqual(addDays(from, add), to);
  });
}

test("only IANA zone names are time zones", () => {
  assert.deepEqual(["Asia/Jakarta", "UTC", "Mars/Olympus", ""].map(isTimeZone), [true, true, false, false]);
});
