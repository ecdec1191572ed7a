// POST /apps/activation/:brand — the e-mail check and the access-code sign-in
// share one address; the body tells them apart — and the device check.
import { ok, envelope, validationFailed } from "./envelope.mjs";
import {
  accessCodeNotFound, accountForBearer, bindToMachine, brandMismatch, changesLeft, findByAccessCode,
  findByEmail, hasEmail, isBoundElsewhere, limitReached, maskEmail, sessionData, tokenNotFound,
} from "./accounts.mjs";
import { isEmail, isText } from "./checks.mjs";
import { sendOneTimeCodeUnlessRecent } from "./one-time-codes.mjs";

export const LEGACY_CODE_LENGTH = 10;

export function activate(context) {
  const body = context.body ?? {};
  return "activation_code" in body ? signIn(context, body) : checkEmail(context, body);
}

function checkEmail({ store, params }, body) {
  if (!isEmail(body.email)) {
    return validationFailed([{ field: "email", message: "Email tidak valid" }]);
  }
  const account = findByEmail(store, body.email);
  if (!account) return envelope(404, "Email not found");
  if (account.brand !== params.brand) return brandMismatch();
  if (account.isSuperuser) return ok(sessionData(store, account), "Superuser signed in");
  return ok({ is_superuser: false, email: account.email }, "Email registered");
}

function signInProblems(body) {
  const problems = [];
  if (!isText(body.activation_code)) problems.push({ field: "activation_code", message: "Kode akses wajib diisi" });
  if (!isText(body.device_id)) problems.push({ field: "device_id", message: "ID perangkat wajib diisi" });
  if (body.email != null && typeof body.email !== "string") problems.push({ field: "email", message: "Email tidak valid" });
  return problems;
}

function signIn({ store, params, now, log }, body) {
  const problems = signInProblems(body);
  if (problems.length > 0) return validationFailed(problems);
  if (body.activation_code.trim().length === LEGACY_CODE_LENGTH) {
    return envelope(400, "Invalid access code: 10-character codes must be migrated first");
  }
  const account = findByAccessCode(store, body.activation_code);
  // The e-mail is optional (absent after a migration) but must fit when given.
  if (!account || (body.email != null && !hasEmail(account, body.email))) return accessCodeNotFound();
  if (account.brand !== params.brand) return brandMismatch();
  if (isBoundElsewhere(account, body.device_id)) {
    if (changesLeft(store, account) === 0) return limitReached(store);
    sendOneTimeCodeUnlessRecent(store, account, now(), log);
    return envelope(400, `Change device request: a one-time code was sent to ${maskEmail(account.email)}`);
  }
  bindToMachine(store, account, body.device_id);
  return ok(sessionData(store, account), "Activation successful");
}

// GET /apps/activation/:brand/check-device/:machine/:identifier
export function checkDevice({ store, params, headers }) {
  const account = accountForBearer(store, headers);
  if (!account) return tokenNotFound();
  if (account.identifier !== params.identifier) return envelope(403, "Identifier does not match token");
  if (account.brand !== params.brand) return brandMismatch();
  if (!account.isSuperuser && account.device !== params.machine) return envelope(403, "Device does not match");
  return ok({ identifier: account.identifier, device_id: account.device }, "Device verified");
}
