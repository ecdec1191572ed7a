// Starts a service on a free loopback port and calls it the way the app does.
import { startLearningService } from "../server.mjs";

// A clock that moves only when told to.
export function manualClock(isoTime) {
  let current = new Date(isoTime);
  return {
    now: () => new Date(current),
    advance(seconds) {
      current = new Date(current.getTime() + seconds * 1000);
    },
  };
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export async function startService(options = {}) {
  const service = await startLearningService({ port: 0, ...options });
  // { status, headers, json, text } of one request; `token` adds the bearer.
  async function call(path, { method = "GET", body, token, headers = {} } = {}) {
    const requestHeaders = { ...headers };
    if (body !== undefined) requestHeaders["content-type"] = "application/json";
    if (token) requestHeaders.authorization = `Bearer ${token}`;
    const response = await fetch(service.url + path, {
      method, headers: requestHeaders, body: body === undefined || typeof body === "string" ? body : JSON.stringify(body),
    });
    const text = await response.text();
    return { status: response.status, headers: response.headers, json: parseJson(text), text };
  }
  const api = (path, init) => call(`/api/v1${path}`, init);
  return { service, call, api };
}

// The access-code sign-in of the app.
export const signIn = (api, { email = null, code, machine }) =>
  api("/apps/activation/KAVRO", { method: "POST", body: { email, activation_code: code, device_id: machine } });

export const profile = (api, { identifier, program, token }) =>
  api(`/apps/profile/${identifier}/${program}`, { token });
