// Starts the real shell under WebKitWebDriver with fresh per-user folders and
// hands the test a WebDriver session on the app's own main window.
import { spawn, execFile } from "node:child_process";
import { mkdtemp, mkdir, readdir, readFile, rm, writeFile } from "node:fs/promises";
import net from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { remote } from "webdriverio";

const here = dirname(fileURLToPath(import.meta.url));
const run = promisify(execFile);
export const APP_TITLE = "Tembu";
export const APP_ORIGIN = "tembu://localhost";
const APP_IDENTIFIER = "id.kavro.learning.tembu.app";

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(check, { timeout = 10000, interval = 100, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function portOpen(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.once("connect", () => (socket.end(), resolve(true)));
    socket.once("error", () => resolve(false));
  });
}

// Per-user folders of a fresh installation (or of an earlier run's home),
// with a stand-in default browser.
async function makeHome(settings, reusedHome) {
  const home = reusedHome ?? (await mkdtemp(join(tmpdir(), "tembu-e2e-")));
  const env = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    TMPDIR: join(home, "tmp"),
  };
  await mkdir(env.TMPDIR, { recursive: true });
  const applications = join(env.XDG_DATA_HOME, "applications");
  await mkdir(applications, { recursive: true });
  await mkdir(env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    join(applications, "e2e-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=E2E Browser\nExec=${join(here, "record-address.sh")} %u\n` +
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n",
  );
  await writeFile(
    join(env.XDG_CONFIG_HOME, "mimeapps.list"),
    "[Default Applications]\n" +
      ["http", "https", "mailto"].map((s) => `x-scheme-handler/${s}=e2e-browser.desktop\n`).join(""),
  );
  const roaming = join(env.XDG_CONFIG_HOME, APP_IDENTIFIER);
  if (settings !== undefined) {
    await mkdir(roaming, { recursive: true });
    await writeFile(join(roaming, ".settings.dat"), typeof settings === "string" ? settings : JSON.stringify(settings));
  }
  return { home, env, roaming };
}

const fixtureReady = () => document.readyState === "complete" && !!window.fixture;

// binary: the fixture shell by default; ready: runs in the page until the start page is usable.
export async function startApp({
  binary = process.env.TEMBU_FIXTURE_BINARY,
  ready = fixtureReady,
  settings,
  home: reusedHome,
} = {}) {
  if (!binary) throw new Error("no shell to test: set TEMBU_FIXTURE_BINARY and TEMBU_APP_BINARY");
  const { home, env, roaming } = await makeHome(settings, reusedHome);
  const statusFile = join(home, "exit-status");
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    env: { ...process.env, ...env, TEMBU_APP: binary, TEMBU_EXIT_STATUS_FILE: statusFile },
    detached: true,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let log = "";
  driver.stdout.on("data", (chunk) => (log += chunk));
  driver.stderr.on("data", (chunk) => (log += chunk));
  const endAll = () => {
    try {
      process.kill(-driver.pid, "SIGKILL");
    } catch {}
  };

  try {
    await waitFor(() => portOpen(port), { what: "the WebDriver server" });
    const session = remote({
      hostname: "127.0.0.1",
      port,
      path: "/",
      logLevel: "error",
      connectionRetryCount: 0,
      capabilities: {
        "wdio:enforceWebDriverClassic": true,
        "webkitgtk:browserOptions": { binary: join(here, "record-exit.sh"), args: [] },
      },
    });
    // If the app never offers automation, the session request hangs.
    const browser = await Promise.race([
      session,
      sleep(30000).then(() => Promise.reject(new Error(`no WebDriver session; driver output:\n${log}`))),
    ]);
    await waitFor(() => browser.execute(ready), { what: "the start page" });
    return {
      browser,
      home,
      roaming,
      log: () => log,
      settingsFile: () => readFile(join(roaming, ".settings.dat"), "utf8"),
      openedAddresses: async () => (await readFile(join(home, "opened-addresses"), "utf8").catch(() => "")).split("\n").filter(Boolean),
      tempEntries: () => readdir(env.TMPDIR),
      readHomeFile: (name) => readFile(join(home, name), "utf8").catch(() => null),
      exitStatus: () => readFile(statusFile, "utf8").then((text) => Number(text.trim()), () => null),
      async stop({ keepHome = false } = {}) {
        await Promise.race([browser.deleteSession().catch(() => {}), sleep(3000)]);
        endAll();
        if (!keepHome) await rm(home, { recursive: true, force: true });
      },
    };
  } catch (error) {
    endAll();
    await rm(home, { recursive: true, force: true });
    throw error;
  }
}

// Calls the shell from the page through its fixture client; resolves to
// {ok: value} or {rejected: text} so failure texts can be compared. (A result
// with an "error" member would be taken for a WebDriver failure.)
export function callFromPage(browser, call, ...args) {
  return browser.execute(
    (source, args) => {
      const run = new Function("fixture", "...args", `return (${source})(fixture, ...args);`);
      return Promise.resolve(run(window.fixture, ...args)).then(
        (ok) => ({ ok }),
        (reason) => ({ rejected: String(reason) }),
      );
    },
    call.toString(),
    args,
  );
}

export async function visibleAppWindows(title = APP_TITLE) {
  try {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`]);
    return stdout.split("\n").filter(Boolean);
  } catch {
    return [];
  }
}

// Asks the window manager to close the window, as the title-bar button does.
export async function closeLikeAUser(title = APP_TITLE) {
  await run("wmctrl", ["-F", "-c", title]);
}

// Answers a native message box by its title with a key: "Return" picks the
// default (accept) button, "Escape" dismisses it.
export async function answerMessageBox(title, key) {
  // A search can trip over a window that disappears meanwhile; look again.
  await waitFor(async () => (await visibleAppWindows(title)).length === 1, { what: `the "${title}" box` });
  await sleep(200);
  await run("xdotool", ["key", key]);
}
