// GET /apps/profile/:identifier/:programCode — the app's session check.
import { ok, envelope } from "./envelope.mjs";
import { accountForBearer, changesLeft, programRefusal, tokenNotFound } from "./accounts.mjs";
import { productOf } from "./programs.mjs";

export function showProfile({ store, params, headers }) {
  const account = accountForBearer(store, headers);
  if (!account) return tokenNotFound();
  if (account.identifier !== params.identifier) return envelope(403, "Identifier does not match token");
  const refusal = programRefusal(store, account, params.programCode);
  if (refusal) return refusal;
  return ok({
    identifier: account.identifier,
    name: account.name,
    email: account.email,
    phone: account.phone,
    is_superuser: account.isSuperuser,
    product: productOf(store, params.programCode),
    device_id: account.device,
    device_changes_left: account.isSuperuser ? null : changesLeft(store, account),
  });
}
