// Loopback-only addresses through which tests read the request log and the
// last one-time codes, and reset the service.
import { bareJson, envelope, noRoute } from "./envelope.mjs";
import { createRouter } from "./router.mjs";

export const TEST_PREFIX = "/__test/";

const isLoopback = (address) => address === "::1" || /^(::ffff:)?127\./.test(address ?? "");

const match = createRouter([
  ["GET", "/__test/requests", ({ service }) => bareJson(200, service.requests)],
  ["POST", "/__test/reset", ({ service }) => {
    service.reset();
    return { status: 204 };
  }],
  ["GET", "/__test/last-otp/:who", ({ service, params }) => {
    const code = service.lastOneTimeCode(params.who);
    return code ? bareJson(200, { code }) : envelope(404, "No one-time code was sent");
  }],
]);

export function answerTestHook({ method, path, remoteAddress, service }) {
  if (!isLoopback(remoteAddress)) return envelope(403, "Test addresses answer on loopback only");
  const { handler, params, allowed } = match(method, path);
  return handler ? handler({ service, params }) : noRoute(allowed);
}
