import { fileURLToPath } from 'node:url';
import { sveltekit } from '@sveltejs/kit/vite';
import tailwindcss from '@tailwindcss/vite';
import { defineConfig } from 'vitest/config';
import { offlineIcons } from './tools/offline-icons';
import { publicEnvFile } from './tools/public-env-file';

export default defineConfig({
	plugins: [
		tailwindcss(),
		sveltekit(),
		offlineIcons(fileURLToPath(new URL('lib/icons.json', import.meta.url))),
		publicEnvFile()
	],
	// Component tests mount components, which needs Svelte's browser build.
	resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
	test: {
		include: ['lib/**/*.test.ts', 'tools/**/*.test.ts'],
		environment: 'node'
	}
});
