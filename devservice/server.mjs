// Stand-in for the learning platform service the app talks to, for
// development and tests. Run: node devservice/server.mjs [--port 47212] [--host 127.0.0.1]
import { createReadStream, statSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { seed } from "./seed.mjs";
import { corsHeaders, isPreflight, preflightAnswer } from "./lib/cors.mjs";
import { envelope, noRoute, validationFailed } from "./lib/envelope.mjs";
import { createLinks } from "./lib/links.mjs";
import { lastOneTimeCode } from "./lib/one-time-codes.mjs";
import { createRouter } from "./lib/router.mjs";
import { API_PREFIX, routes } from "./lib/routes.mjs";
import { createStore } from "./lib/store.mjs";
import { TEST_PREFIX, answerTestHook } from "./lib/test-hooks.mjs";

const DEFAULT_MEDIA_DIR = path.join(path.dirname(fileURLToPath(import.meta.url)), "media");
const DEFAULT_PORT = 47212;
const MAX_BODY_BYTES = 1 << 20;

async function readBody(request) {
  const chunks = [];
  let size = 0;
  for await (const chunk of request) {
    size += chunk.length;
    if (size > MAX_BODY_BYTES) return { tooLarge: true };
    chunks.push(chunk);
  }
  return { text: Buffer.concat(chunks).toString("utf8") };
}

// { value } for JSON or an empty body (null), { invalid: true } otherwise.
function parseJsonBody(text) {
  if (text.trim() === "") return { value: null };
  try {
    return { value: JSON.parse(text) };
  } catch {
    return { invalid: true };
  }
}

// The log keeps JSON bodies parsed and anything else as text.
function loggedBody(body) {
  if (body.tooLarge) return null;
  const json = parseJsonBody(body.text);
  return json.invalid ? body.text : json.value;
}

function send(response, result, headers) {
  if (result.json !== undefined) {
    response.writeHead(result.status, { ...headers, "content-type": "application/json; charset=utf-8" });
    return response.end(JSON.stringify(result.json));
  }
  if (result.file) {
    response.writeHead(result.status, { ...headers, "content-type": result.type, "content-length": statSync(result.file).size });
    return createReadStream(result.file).pipe(response);
  }
  response.writeHead(result.status, result.type ? { ...headers, "content-type": result.type } : headers);
  return response.end(result.body);
}

function answer(request, url, body, env) {
  if (isPreflight(request.method, request.headers)) return preflightAnswer(request.headers, env.appOrigins);
  if (env.service.failure) return envelope(env.service.failure.status, env.service.failure.message);
  const { handler, params, allowed } = env.match(request.method, url.pathname);
  if (!handler) return noRoute(allowed);
  if (body.tooLarge) return envelope(413, "Body too large");
  const json = parseJsonBody(body.text);
  if (json.invalid) return validationFailed([{ field: "body", message: "Body harus berupa JSON" }]);
  return handler({
    params, query: url.searchParams, headers: request.headers, body: json.value,
    store: env.state.store, now: env.now, log: env.log, mediaDir: env.mediaDir,
  });
}

async function handle(request, response, env) {
  const url = new URL(request.url, "http://service.invalid");
  const body = await readBody(request);
  const cors = corsHeaders(request.headers, env.appOrigins);
  if (url.pathname.startsWith(TEST_PREFIX)) {
    const hookAnswer = answerTestHook({
      method: request.method, path: url.pathname, remoteAddress: request.socket.remoteAddress, service: env.service,
    });
    return send(response, hookAnswer, cors);
  }
  env.service.requests.push({
    method: request.method,
    path: url.pathname + url.search,
    headers: request.headers,
    body: loggedBody(body),
  });
  const result = answer(request, url, body, env);
  env.log(`${request.method} ${url.pathname}${url.search} -> ${result.status}`);
  // A preflight answer carries its own cross-origin headers, also when refused.
  send(response, result, result.headers ?? cors);
}

function listen(listener, port, host) {
  return new Promise((resolve, reject) => {
    listener.once("error", reject);
    listener.listen(port, host, resolve);
  });
}

// Loopback by default; port 0 picks a free one. `now` is the service's clock:
// the live-class schedule is laid out around it, and one-time codes age by it.
export async function startLearningService({
  port = 0, host = "127.0.0.1", now = () => new Date(), mediaDir = DEFAULT_MEDIA_DIR,
  appOrigins = ["tembu://localhost"], log = () => {},
} = {}) {
  const listener = http.createServer();
  await listen(listener, port, host);
  const url = `http://${host.includes(":") ? `[${host}]` : host}:${listener.address().port}`;
  const links = createLinks(url);
  const state = { store: createStore({ seed, now, links }) };
  const service = {
    url,
    apiUrl: url + API_PREFIX,
    requests: [],
    lastOneTimeCode: (emailOrAccessCode) => lastOneTimeCode(state.store, emailOrAccessCode),
    setReviewStatus: (key, status) => {
      state.store.reviewStatus[key] = status;
    },
    // Every operation answers this envelope until the next reset, as a broken backend would.
    failure: null,
    simulateFailure: (status = 500, message = "Internal server error") => {
      service.failure = { status, message };
    },
    reset: () => {
      state.store = createStore({ seed, now, links });
      service.requests.length = 0;
      service.failure = null;
    },
    close: () => new Promise((resolve) => {
      listener.close(resolve);
      listener.closeAllConnections();
    }),
  };
  const env = { service, state, now, log, mediaDir, appOrigins, match: createRouter(routes) };
  listener.on("request", (request, response) => {
    handle(request, response, env).catch((error) => {
      console.error(error);
      if (!response.headersSent) send(response, envelope(500, "Internal server error"), {});
    });
  });
  return service;
}

async function runFromCommandLine() {
  const { values } = parseArgs({
    options: { port: { type: "string", default: String(DEFAULT_PORT) }, host: { type: "string", default: "127.0.0.1" } },
  });
  const service = await startLearningService({ port: Number(values.port), host: values.host, log: (line) => console.log(line) });
  console.log(`learning service on ${service.url} (API base ${service.apiUrl})`);
  for (const signal of ["SIGINT", "SIGTERM"]) process.once(signal, () => service.close().then(() => process.exit(0)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) await runFromCommandLine();
