// GET /check-update-ios/:key — whether the newest build of an app is live in
// its store.
import { ok, envelope } from "./envelope.mjs";

export function showReviewStatus({ store, params }) {
  const status = store.reviewStatus[params.key];
  return status ? ok(status) : envelope(404, "Application not found");
}
