// A stand-in update server on loopback: release manifests and packages for
// the shell's update check. Tests pick what it answers by setting `scenario`.
import http from "node:http";

// scenario: { manifest: object | null (null answers 204), packages: { "/path": Buffer },
//             redirects: { "/from": "/to" } }
export async function startUpdateServer({ port, host = "127.0.0.1" }) {
  const server = {
    scenario: { manifest: null, packages: {}, redirects: {} },
    requests: [],
    url: (path) => `http://${host}:${port}${path}`,
  };
  const listener = http.createServer((request, response) => {
    server.requests.push({ path: request.url, headers: request.headers });
    const { manifest, packages, redirects } = server.scenario;
    if (request.url.startsWith("/releases/desktop/")) {
      if (manifest === null) return response.writeHead(204).end();
      response.writeHead(200, { "content-type": "application/json" });
      return response.end(JSON.stringify(manifest));
    }
    if (redirects[request.url]) return response.writeHead(302, { location: redirects[request.url] }).end();
    const body = packages[request.url];
    if (!body) return response.writeHead(404).end();
    response.writeHead(200, { "content-type": "application/octet-stream", "content-length": body.length });
    response.end(body);
  });
  await new Promise((resolve, reject) => {
    listener.once("error", reject);
    listener.listen(port, host, resolve);
  });
  server.close = () => new Promise((resolve) => listener.close(resolve));
  return server;
}
