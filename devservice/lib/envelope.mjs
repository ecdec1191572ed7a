// Answers of the API: every one but the study-program list is an envelope
// { meta: { status, message, ... }, data }, with the HTTP status mirroring
// meta.status.

export function envelope(status, message, data = null, { meta = {}, details } = {}) {
  const json = { meta: { status, message, ...meta }, data };
  if (details) json.details = details;
  return { status, json };
}

export const ok = (data, message = "Success", options) => envelope(200, message, data, options);

// details: [{ field, message }]
export const validationFailed = (details) => envelope(422, "Validation failed", null, { details });

export const bareJson = (status, json) => ({ status, json });

// No route for the path (404), or none for the method (405).
export const noRoute = (allowedMethods) =>
  (allowedMethods.length > 0 ? envelope(405, "Method not allowed") : envelope(404, "Route not found"));
