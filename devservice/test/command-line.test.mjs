import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { fileURLToPath } from "node:url";

const SERVER = fileURLToPath(new URL("../server.mjs", import.meta.url));

test("run from the command line, the service prints its address and answers there", async () => {
  const child = spawn(process.execPath, [SERVER, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  try {
    const [firstOutput] = await once(child.stdout, "data");
    const [address] = /http:\/\/127\.0\.0\.1:\d+/.exec(firstOutput.toString());
    const answer = await fetch(`${address}/api/v1/check-update-ios/id.kavro.learning.tembu.appmac`);
    assert.equal((await answer.json()).meta.status, 200);
  } finally {
    child.kill("SIGTERM");
    await once(child, "exit");
  }
});
