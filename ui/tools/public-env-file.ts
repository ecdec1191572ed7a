// Vite plugin: writes the build settings (PUBLIC_* values) to "_app/env.js" in
// the client output too, beside the copies compiled into the code.
import { loadEnv, type Plugin } from 'vite';

export function publicEnvFile(): Plugin {
	let settings: Record<string, string> = {};
	let serverBuild = false;
	return {
		name: 'public-env-file',
		apply: 'build',
		configResolved(config) {
			settings = loadEnv(config.mode, config.envDir || config.root, 'PUBLIC_');
			serverBuild = Boolean(config.build.ssr);
		},
		generateBundle() {
			if (serverBuild) return;
			this.emitFile({ type: 'asset', fileName: '_app/env.js', source: `export const env = ${JSON.stringify(settings)};\n` });
		}
	};
}
