// POST /apps/migration-code/:brand — an old 10-character code becomes an
// account with a new 12-character code.
import { randomInt } from "node:crypto";
import { envelope, validationFailed } from "./envelope.mjs";
import { brandMismatch, findByAccessCode, findByEmail, newAccount } from "./accounts.mjs";
import { isEmail, isText } from "./checks.mjs";
import { findProgram, productOf } from "./programs.mjs";
import { LEGACY_CODE_LENGTH } from "./activation.mjs";

const NEW_CODE_LENGTH = 12;
const CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

const FORM_RULES = [
  ["id_number", isText, "NIM wajib diisi"],
  ["name", isText, "Nama lengkap wajib diisi"],
  ["email", isEmail, "Email tidak valid"],
  ["phone", (value) => typeof value === "string" && /^\d{8,13}$/.test(value), "Nomor telepon harus 8 sampai 13 angka"],
  ["class_year", (value) => Number.isInteger(value) && value >= 1900 && value <= 9999, "Tahun masuk harus berupa angka tahun"],
  ["university", isText, "Institusi/Kampus wajib diisi"],
  ["social_media", isText, "Akun media sosial wajib diisi"],
  ["activation_code", (value) => isText(value) && value.trim().length === LEGACY_CODE_LENGTH, "Kode akses lama harus 10 karakter"],
];

const formProblems = (body) =>
  FORM_RULES.filter(([field, check]) => !check(body[field])).map(([field, , message]) => ({ field, message }));

function newAccessCode(store) {
  for (;;) {
    const code = Array.from({ length: NEW_CODE_LENGTH }, () => CODE_ALPHABET[randomInt(CODE_ALPHABET.length)]).join("");
    if (!findByAccessCode(store, code)) return code;
  }
}

function refusalFor(store, brand, legacy, email) {
  if (!legacy) return envelope(404, "Data not found");
  if (legacy.brand !== brand) return brandMismatch();
  if (!findProgram(store, legacy.program)) return envelope(404, "Product not found");
  if (legacy.migrated) {
    return validationFailed([{ field: "activation_code", message: "Kode akses ini sudah dimigrasi dan tidak bisa digunakan lagi" }]);
  }
  if (findByEmail(store, email)) return validationFailed([{ field: "email", message: "Email sudah terdaftar pada akun lain" }]);
  return null;
}

export function migrateAccessCode({ store, params, body }) {
  const form = body ?? {};
  const problems = formProblems(form);
  if (problems.length > 0) return validationFailed(problems);
  const legacy = store.legacyCodes.find((entry) => entry.code === form.activation_code.trim());
  const refusal = refusalFor(store, params.brand, legacy, form.email);
  if (refusal) return refusal;
  store.migrations += 1;
  const account = newAccount({
    identifier: `mig-${String(store.migrations).padStart(4, "0")}`,
    email: form.email.trim(), name: form.name.trim(), phone: form.phone,
    brand: legacy.brand, program: legacy.program, accessCode: newAccessCode(store),
  });
  store.accounts.push(account);
  legacy.migrated = true;
  return envelope(201, "Access code migrated", {
    activation_code_twelve: account.accessCode,
    email: account.email,
    name: account.name,
    product: productOf(store, account.programCode),
  });
}
