// One-time codes that move an account to another machine. "Sending by
// e-mail" keeps the last code per account, where tests and the log read it.
import { randomInt } from "node:crypto";
import { ok, envelope, validationFailed } from "./envelope.mjs";
import { isText } from "./checks.mjs";
import {
  accessCodeNotFound, bindToMachine, brandMismatch, changesLeft, findByAccessCode, findByEmail,
  isBoundElsewhere, limitReached, maskEmail, sessionData,
} from "./accounts.mjs";

const secondsSince = (earlier, later) => (later.getTime() - earlier.getTime()) / 1000;

function sendOneTimeCode(store, account, at, log) {
  const code = String(randomInt(0, 1_000_000)).padStart(6, "0");
  store.oneTimeCodes.set(account.identifier, { code, sentAt: at });
  log(`one-time code for ${account.email}: ${code}`);
}

function sentRecently(store, account, at) {
  const last = store.oneTimeCodes.get(account.identifier);
  return Boolean(last) && secondsSince(last.sentAt, at) < store.settings.oneTimeCode.resendAfterSeconds;
}

// Asking to sign in again at once must not flood the mailbox.
export function sendOneTimeCodeUnlessRecent(store, account, at, log) {
  if (!sentRecently(store, account, at)) sendOneTimeCode(store, account, at, log);
}

// By e-mail address or access code; null when none was sent.
export function lastOneTimeCode(store, emailOrAccessCode) {
  const account = findByAccessCode(store, emailOrAccessCode) ?? findByEmail(store, emailOrAccessCode);
  return (account && store.oneTimeCodes.get(account.identifier)?.code) ?? null;
}

function accountFor({ store, params }) {
  const account = findByAccessCode(store, params.accessCode);
  if (!account) return { refusal: accessCodeNotFound() };
  if (account.brand !== params.brand) return { refusal: brandMismatch() };
  return { account };
}

// GET /apps/activation/:brand/otp/:accessCode
export function requestOneTimeCode(context) {
  const { store, now, log } = context;
  const { account, refusal } = accountFor(context);
  if (refusal) return refusal;
  if (changesLeft(store, account) === 0) return limitReached(store);
  const at = now();
  if (sentRecently(store, account, at)) return envelope(422, "Please wait for a minute before requesting a new code");
  sendOneTimeCode(store, account, at, log);
  const { validForSeconds } = store.settings.oneTimeCode;
  return ok({ sent_to: maskEmail(account.email), expires_in: validForSeconds }, "One-time code sent");
}

function isCurrentCode(store, account, code, at) {
  const last = store.oneTimeCodes.get(account.identifier);
  return Boolean(last) && !last.used && last.code === code.trim()
    && secondsSince(last.sentAt, at) <= store.settings.oneTimeCode.validForSeconds;
}

// POST /apps/activation/:brand/otp/:accessCode/:machine { code }
export function confirmOneTimeCode(context) {
  const { store, params, body, now } = context;
  if (!isText(body?.code)) {
    return validationFailed([{ field: "code", message: "Kode OTP wajib diisi" }]);
  }
  const { account, refusal } = accountFor(context);
  if (refusal) return refusal;
  if (isBoundElsewhere(account, params.machine) && changesLeft(store, account) === 0) return limitReached(store);
  if (!isCurrentCode(store, account, body.code, now())) return envelope(422, "Invalid / expired code");
  store.oneTimeCodes.get(account.identifier).used = true;
  bindToMachine(store, account, params.machine);
  return ok(sessionData(store, account), "Device changed");
}
