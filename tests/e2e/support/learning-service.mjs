// The stand-in learning service on the port the demo build's API address names,
// and sessions signed in on it for this machine, as the app would store them.
import { readFile } from "node:fs/promises";
import { after, afterEach, before, beforeEach } from "node:test";
import { startLearningService } from "../../../devservice/server.mjs";

export const SERVICE_PORT = 47212;

export async function startService() {
  const service = await startLearningService({ port: SERVICE_PORT });
  const machineId = (await readFile("/etc/machine-id", "utf8")).trim();

  async function post(path, body) {
    const response = await fetch(`${service.apiUrl}${path}`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify(body),
    });
    return response.json();
  }

  async function activate(body) {
    const { meta, data } = await post("/apps/activation/KAVRO", body);
    if (meta.status !== 200) throw new Error(`sign-in refused: ${meta.status} ${meta.message}`);
    return data;
  }

  const storedKeys = ({ token }) => ({ user_token: token.token, refresh_token: token.refreshToken, identifier: token.identifier });

  return {
    service,
    /** The keys a student's access-code sign-in on this machine leaves in the settings file. */
    async studentSession(email, accessCode) {
      const data = await activate({ email, activation_code: accessCode, device_id: machineId });
      return { ...storedKeys(data), is_superuser: false, program_code: data.product.code };
    },
    /** A superuser account after picking a program. */
    async superuserSession(email, programCode) {
      const data = await activate({ email });
      return { ...storedKeys(data), is_superuser: true, program_code: programCode };
    },
    /** The account moves to another computer, which ends this machine's session. */
    async moveToAnotherMachine(accessCode, machine = "machine-of-a-friend") {
      await post("/apps/activation/KAVRO", { email: null, activation_code: accessCode, device_id: machine });
      const code = service.lastOneTimeCode(accessCode);
      const { meta } = await post(`/apps/activation/KAVRO/otp/${accessCode}/${machine}`, { code });
      if (meta.status !== 200) throw new Error(`device move refused: ${meta.status} ${meta.message}`);
    },
    /** The requests the app made to addresses containing pathPart, without cross-origin preflights. */
    requestsTo: (pathPart) =>
      service.requests.filter((request) => request.method !== "OPTIONS" && request.path.includes(pathPart)),
  };
}

/**
 * For a test file: one service for all its tests, reset before each, and the
 * app a test starts (put in `app`) stopped after it.
 */
export function useServiceAndApp() {
  const context = { learning: undefined, app: undefined };
  before(async () => (context.learning = await startService()));
  after(() => context.learning.service.close());
  beforeEach(() => context.learning.service.reset());
  afterEach(async () => {
    await context.app?.stop();
    context.app = undefined;
  });
  return context;
}
