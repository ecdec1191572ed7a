import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';

const output = process.env.TEMBU_UI_OUT ?? '../build';

/** @type {import('@sveltejs/kit').Config} */
const config = {
	preprocess: vitePreprocess(),
	kit: {
		// The shell's build turns this folder into its compiled-in asset table; each
		// shell build folder asks for its own, so builds of different settings never mix.
		adapter: adapter({ pages: output, assets: output, fallback: undefined }),
		files: {
			routes: 'routes',
			lib: 'lib',
			assets: 'static',
			appTemplate: 'app.html',
			errorTemplate: 'error.html',
			hooks: { client: 'hooks.client', server: 'hooks.server', universal: 'hooks' },
			params: 'params'
		},
		// Always served from the origin's root, so every page can use absolute asset paths.
		paths: { relative: false }
	}
};

export default config;
