// Live classes ("bimbels"): a schedule laid out around the clock at start,
// listed, shown and summed up per month. Dates are answered as wall-clock
// times in the caller's X-TimeZone, or the provider's zone without it.
import { ok, envelope, validationFailed } from "./envelope.mjs";
import { anyText, integerIn, oneOf, parseQuery } from "./checks.mjs";
import { brandMismatch } from "./accounts.mjs";
import { findProgram } from "./programs.mjs";
import { addDays, formatWallClock, instantAt, isTimeZone, wallClock } from "./zoned-time.mjs";

const CLASS_LENGTH_MS = 90 * 60_000;
const MAX_PAGE_SIZE = 100;

function slotStart(slot, anchor, timeZone) {
  if (slot.live) {
    const start = new Date(anchor);
    start.setUTCMinutes(0, 0, 0);
    return start;
  }
  const [hour, minute] = slot.time.split(":").map(Number);
  return instantAt({ ...addDays(wallClock(anchor, timeZone), slot.day), hour, minute, second: 0 }, timeZone);
}

function presenterFields({ name, campus, style, photo }, links) {
  const image = photo === false ? null : links.avatar(name);
  if (style === "object") {
    return {
      narasumber: null, narasumber_kampus: null, narasumber_image_url: null,
      Presenter: { name, image_url: image, university: campus, University: { name: campus } },
    };
  }
  return { narasumber: name, narasumber_kampus: campus, narasumber_image_url: image };
}

// index: the class's place in its program's schedule, oldest first.
function liveClass({ id, program, slot, index, seed, links }) {
  const topic = program.topics[index % program.topics.length];
  const round = Math.floor(index / program.topics.length) + 1;
  const description = seed.descriptions[index % seed.descriptions.length];
  const pages = slot.pages ?? 0;
  return {
    id,
    program_study_code: program.code,
    event_name: `${topic} - Sesi ${round}`,
    ...(description === null ? {} : { description }),
    image_url: slot.cover === false ? null : links.cover("live", id),
    link_zoom: links.meeting(id),
    is_video_uploaded: Boolean(slot.video),
    is_pdf_uploaded: pages > 0,
    pdf_url: pages > 0 ? links.material(id) : null,
    hls_url: slot.video ? links.recording() : null,
    ...presenterFields(seed.presenters[index % seed.presenters.length], links),
    startsAt: slot.startsAt,
    pages,
  };
}

export function buildSchedule(seed, anchor, links) {
  const slots = seed.liveClassSchedule
    .map((slot) => ({ ...slot, startsAt: slotStart(slot, anchor, seed.timeZone) }))
    .sort((a, b) => a.startsAt - b.startsAt);
  let nextId = 1;
  return seed.programs.filter((program) => program.topics).flatMap((program) =>
    slots.map((slot, index) => liveClass({ id: nextId++, program, slot, index, seed, links })));
}

export const findLiveClass = (store, id) => store.liveClasses.find((entry) => String(entry.id) === String(id));

const hasEnded = (entry, at) => entry.startsAt.getTime() + CLASS_LENGTH_MS <= at.getTime();

function present(entry, timeZone) {
  const { startsAt, pages, ...record } = entry;
  return { ...record, event_date: formatWallClock(wallClock(startsAt, timeZone)) };
}

function timeZoneOf(store, headers) {
  const requested = headers["x-timezone"];
  if (requested === undefined) return { timeZone: store.settings.timeZone };
  if (!isTimeZone(requested)) return { refusal: validationFailed([{ field: "X-TimeZone", message: "Zona waktu tidak dikenal" }]) };
  return { timeZone: requested };
}

const LIST_QUERY = {
  page: { parse: integerIn(1, Number.MAX_SAFE_INTEGER), fallback: 1 },
  limit: { parse: integerIn(1, MAX_PAGE_SIZE), fallback: 10 },
  program_study_code: { parse: anyText, required: true },
  sort_by: { parse: oneOf("event_date"), fallback: "event_date" },
  sort_mode: { parse: oneOf("asc", "desc"), fallback: "desc" },
  event_date: { parse: oneOf("latest_event") },
  month: { parse: integerIn(1, 12) },
  year: { parse: integerIn(1970, 9999) },
  search: { parse: (text) => text.trim().toLowerCase(), fallback: "" },
  is_uploaded: { parse: (text) => (text === "true" ? true : text === "false" ? false : undefined) },
  except_id: { parse: integerIn(1, Number.MAX_SAFE_INTEGER) },
};

const searchable = (entry) =>
  [entry.event_name, entry.description, entry.narasumber, entry.Presenter?.name].filter(Boolean).join(" ").toLowerCase();

function matches(entry, filter, timeZone, at) {
  const local = wallClock(entry.startsAt, timeZone);
  return entry.program_study_code === filter.program_study_code
    && (filter.month === null || local.month === filter.month)
    && (filter.year === null || local.year === filter.year)
    && (filter.event_date !== "latest_event" || hasEnded(entry, at))
    && (filter.is_uploaded === null || entry.is_video_uploaded === filter.is_uploaded)
    && (filter.except_id === null || entry.id !== filter.except_id)
    && (filter.search === "" || searchable(entry).includes(filter.search));
}

const byStart = (direction) => (a, b) => direction * (a.startsAt - b.startsAt || a.id - b.id);

// GET /bimbels/list?page&limit&program_study_code&sort_by&sort_mode&event_date&month&year&search&is_uploaded&except_id
export function listLiveClasses({ store, query, headers, now }) {
  const { values: filter, problems } = parseQuery(query, LIST_QUERY);
  if (problems.length > 0) return validationFailed(problems);
  const { timeZone, refusal } = timeZoneOf(store, headers);
  if (refusal) return refusal;
  if (!findProgram(store, filter.program_study_code)) return envelope(404, "Program not found");
  const at = now();
  const found = store.liveClasses
    .filter((entry) => matches(entry, filter, timeZone, at))
    .sort(byStart(filter.sort_mode === "asc" ? 1 : -1));
  const first = (filter.page - 1) * filter.limit;
  const page = found.slice(first, first + filter.limit).map((entry) => present(entry, timeZone));
  return ok(page, "Success", {
    meta: { page: filter.page, limit: filter.limit, total: found.length, lastPage: Math.ceil(found.length / filter.limit) },
  });
}

// GET /bimbels/show/:id
export function showLiveClass({ store, params, headers }) {
  const { timeZone, refusal } = timeZoneOf(store, headers);
  if (refusal) return refusal;
  const entry = findLiveClass(store, params.id);
  return entry ? ok(present(entry, timeZone)) : envelope(404, "Live class not found");
}

const MONTHS_QUERY = {
  brand: { parse: anyText, required: true },
  program_study_code: { parse: anyText, required: true },
  year: { parse: integerIn(1970, 9999), required: true },
};

// GET /bimbels/list-month?brand&program_study_code&year — all twelve months.
export function listLiveClassMonths({ store, query, headers, now }) {
  const { values, problems } = parseQuery(query, MONTHS_QUERY);
  if (problems.length > 0) return validationFailed(problems);
  const { timeZone, refusal } = timeZoneOf(store, headers);
  if (refusal) return refusal;
  const program = findProgram(store, values.program_study_code);
  if (!program) return envelope(404, "Program not found");
  if (program.brand !== values.brand) return brandMismatch();
  const at = now();
  const months = Array.from({ length: 12 }, (_, index) => ({ id: index + 1, total_bimbel: 0, total_upcoming_event: 0 }));
  for (const entry of store.liveClasses) {
    const local = wallClock(entry.startsAt, timeZone);
    if (entry.program_study_code !== program.code || local.year !== values.year) continue;
    months[local.month - 1].total_bimbel += 1;
    if (!hasEnded(entry, at)) months[local.month - 1].total_upcoming_event += 1;
  }
  return ok(months);
}
