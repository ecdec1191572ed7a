// Cross-origin rules: the app's pages call the service from their own origin.

const ALLOWED_METHODS = "GET, POST, OPTIONS";
const ALLOWED_HEADERS = ["authorization", "content-type", "x-timezone"];

export function corsHeaders(requestHeaders, appOrigins) {
  const origin = requestHeaders.origin;
  if (!origin || !appOrigins.includes(origin)) return { vary: "Origin" };
  return { "access-control-allow-origin": origin, vary: "Origin" };
}

export const isPreflight = (method, headers) =>
  method === "OPTIONS" && Boolean(headers["access-control-request-method"]);

// 204 when the origin, the method and every requested header are allowed.
export function preflightAnswer(requestHeaders, appOrigins) {
  const requested = (requestHeaders["access-control-request-headers"] ?? "")
    .split(",").map((name) => name.trim().toLowerCase()).filter(Boolean);
  const method = requestHeaders["access-control-request-method"];
  const allowed = appOrigins.includes(requestHeaders.origin)
    && ALLOWED_METHODS.split(", ").includes(method)
    && requested.every((name) => ALLOWED_HEADERS.includes(name));
  if (!allowed) return { status: 403, headers: { vary: "Origin" } };
  return {
    status: 204,
    headers: {
      ...corsHeaders(requestHeaders, appOrigins),
      "access-control-allow-methods": ALLOWED_METHODS,
      "access-control-allow-headers": "Authorization, Content-Type, X-TimeZone",
      "access-control-max-age": "600",
    },
  };
}
