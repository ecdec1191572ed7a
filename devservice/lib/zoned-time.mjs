// Wall-clock times in IANA time zones, with nothing but Intl.

const formatters = new Map();

function formatterFor(timeZone) {
  if (!formatters.has(timeZone)) {
    formatters.set(timeZone, new Intl.DateTimeFormat("en-US", {
      timeZone, hourCycle: "h23",
      year: "numeric", month: "numeric", day: "numeric",
      hour: "numeric", minute: "numeric", second: "numeric",
    }));
  }
  return formatters.get(timeZone);
}

export function isTimeZone(name) {
  try {
    formatterFor(name);
    return true;
  } catch {
    return false;
  }
}

// { year, month (1-12), day, hour, minute, second } of an instant in a zone.
export function wallClock(instant, timeZone) {
  const parts = {};
  for (const { type, value } of formatterFor(timeZone).formatToParts(instant)) {
    if (type !== "literal") parts[type] = Number(value);
  }
  return { year: parts.year, month: parts.month, day: parts.day, hour: parts.hour, minute: parts.minute, second: parts.second };
}

const pad = (value, width = 2) => String(value).padStart(width, "0");

// "YYYY-MM-DD HH:mm:ss"
export function formatWallClock({ year, month, day, hour, minute, second }) {
  return `${pad(year, 4)}-${pad(month)}-${pad(day)} ${pad(hour)}:${pad(minute)}:${pad(second)}`;
}

const asUtc = ({ year, month, day, hour = 0, minute = 0, second = 0 }) =>
  Date.UTC(year, month - 1, day, hour, minute, second);

function offsetAt(epochMs, timeZone) {
  const wholeSeconds = epochMs - (epochMs % 1000);
  return asUtc(wallClock(new Date(wholeSeconds), timeZone)) - wholeSeconds;
}

// The instant at which a zone's clocks show the given wall-clock time. The
// second pass settles times next to an offset change.
export function instantAt(clock, timeZone) {
  const naive = asUtc(clock);
  const first = naive - offsetAt(naive, timeZone);
  return new Date(naive - offsetAt(first, timeZone));
}

// Calendar arithmetic on a date, month overflow included.
export function addDays({ year, month, day }, days) {
  const date = new Date(Date.UTC(year, month - 1, day + days));
  return { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() };
}
