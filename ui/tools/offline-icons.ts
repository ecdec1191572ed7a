// Vite plugin behind "virtual:offline-icons": only the icons the app names
// (lib/icons.json), cut from the icon sets installed from npm, so the app
// never asks a public icon service for anything.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { getIcons } from '@iconify/utils';
import type { IconifyJSON } from '@iconify/types';
import type { Plugin } from 'vite';

const MODULE_ID = 'virtual:offline-icons';
const RESOLVED_ID = '\0' + MODULE_ID;
const require = createRequire(import.meta.url);

function groupByPrefix(names: string[]): Map<string, string[]> {
	const groups = new Map<string, string[]>();
	for (const name of names) {
		const [prefix, icon] = name.split(':');
		if (!prefix || !icon) throw new Error(`icon name "${name}" is not "set:icon"`);
		groups.set(prefix, [...(groups.get(prefix) ?? []), icon]);
	}
	return groups;
}

function installedSet(prefix: string): IconifyJSON {
	return JSON.parse(readFileSync(require.resolve(`@iconify-json/${prefix}/icons.json`), 'utf8'));
}

/** One icon set per prefix, holding exactly the named icons; fails on a name no set has. */
export function iconSubset(names: string[]): IconifyJSON[] {
	return [...groupByPrefix(names)].map(([prefix, icons]) => {
		const subset = getIcons(installedSet(prefix), icons, true);
		const missing = subset ? (subset.not_found ?? []) : icons;
		if (!subset || missing.length > 0) {
			throw new Error(`icon set "${prefix}" has no icon ${missing.map((icon) => `"${icon}"`).join(', ')}`);
		}
		delete subset.not_found;
		return subset;
	});
}

export function offlineIcons(listFile: string): Plugin {
	return {
		name: 'offline-icons',
		resolveId: (id) => (id === MODULE_ID ? RESOLVED_ID : null),
		load(id) {
			if (id !== RESOLVED_ID) return null;
			this.addWatchFile(listFile);
			const names: string[] = JSON.parse(readFileSync(listFile, 'utf8'));
			return `export default ${JSON.stringify(iconSubset(names))};`;
		}
	};
}
