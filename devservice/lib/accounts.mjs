// Accounts, their bearer tokens and their binding to one machine.
import { randomBytes } from "node:crypto";
import { envelope } from "./envelope.mjs";
import { findProgram, productOf } from "./programs.mjs";

// From the seed's shape, also used for accounts made by a migration.
export function newAccount(fields) {
  return {
    identifier: fields.identifier,
    email: fields.email,
    name: fields.name,
    phone: fields.phone ?? null,
    brand: fields.brand,
    isSuperuser: Boolean(fields.superuser),
    programCode: fields.program ?? null,
    accessCode: fields.accessCode ?? null,
    device: fields.device ?? null,
    deviceChanges: fields.deviceChanges ?? 0,
  };
}

export const hasEmail = (account, email) => account.email.toLowerCase() === email.trim().toLowerCase();

export const findByEmail = (store, email) => store.accounts.find((account) => hasEmail(account, email));

export const findByAccessCode = (store, code) =>
  store.accounts.find((account) => account.accessCode !== null && account.accessCode === code.trim());

export const findByIdentifier = (store, identifier) =>
  store.accounts.find((account) => account.identifier === identifier);

export function issueToken(store, account) {
  const token = randomBytes(24).toString("base64url");
  store.tokens.set(token, account.identifier);
  return { token, refreshToken: randomBytes(24).toString("base64url"), identifier: account.identifier };
}

export function accountForBearer(store, headers) {
  const found = /^Bearer (\S+)$/.exec(headers.authorization ?? "");
  const identifier = found && store.tokens.get(found[1]);
  return identifier ? findByIdentifier(store, identifier) : null;
}

export const changesLeft = (store, account) => Math.max(0, store.settings.deviceChangeLimit - account.deviceChanges);

export const isBoundElsewhere = (account, machine) => account.device !== null && account.device !== machine;

// Binding a first machine is free; moving to another one counts against the
// limit and ends every session of the account.
export function bindToMachine(store, account, machine) {
  if (account.device === machine) return;
  if (account.device !== null) {
    account.deviceChanges += 1;
    for (const [token, identifier] of store.tokens) {
      if (identifier === account.identifier) store.tokens.delete(token);
    }
  }
  account.device = machine;
}

// What a successful sign-in answers.
export function sessionData(store, account) {
  return {
    is_superuser: account.isSuperuser,
    email: account.email,
    name: account.name,
    product: account.isSuperuser ? null : productOf(store, account.programCode),
    token: issueToken(store, account),
  };
}

export function maskEmail(email) {
  const [local, domain] = email.split("@");
  return `${local.slice(0, 1)}***@${domain}`;
}

// Refusals shared by several operations.
export const tokenNotFound = () => envelope(401, "Token not found");
export const brandMismatch = () => envelope(400, "Brand does not match");
export const accessCodeNotFound = () => envelope(404, "Access code not found");
export const limitReached = (store) =>
  envelope(400, `Limit reached: an account may change devices ${store.settings.deviceChangeLimit} times`);

// Students see their own program only; superusers any program of their brand.
export function programRefusal(store, account, programCode) {
  const program = findProgram(store, programCode);
  if (!program) return envelope(404, "Program not found");
  const allowed = account.isSuperuser ? program.brand === account.brand : program.code === account.programCode;
  return allowed ? null : envelope(403, "Program does not match account");
}
