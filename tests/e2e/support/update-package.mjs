// Builds signed update packages with the real tools: a ZIP holding an
// installer program that records how it was started, signed with minisign.
import { execFile } from "node:child_process";
import { chmod, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const keys = resolve(dirname(fileURLToPath(import.meta.url)), "../../fixtures/updater");
export const SIGNER_KEY = join(keys, "test-signer.key");
export const STRANGER_KEY = join(keys, "test-stranger.key");

// The installer notes its arguments in $HOME/installer-arguments, one per line.
const INSTALLER = `#!/bin/sh
for argument in "$@"; do printf '%s\\n' "$argument"; done > "$HOME/installer-arguments"
`;

export async function signedInstallerZip(secretKey) {
  const folder = await mkdtemp(join(tmpdir(), "tembu-package-"));
  try {
    await writeFile(join(folder, "setup.exe"), INSTALLER);
    await chmod(join(folder, "setup.exe"), 0o755);
    await writeFile(join(folder, "readme.txt"), "Tembu update\n");
    await run("zip", ["-q", "-j", join(folder, "package.zip"), join(folder, "readme.txt"), join(folder, "setup.exe")]);
    await run("minisign", ["-S", "-s", secretKey, "-m", join(folder, "package.zip"), "-t", "tembu test package"]);
    return {
      bytes: await readFile(join(folder, "package.zip")),
      signature: (await readFile(join(folder, "package.zip.minisig"))).toString("base64"),
    };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}
