// Every icon name in the app's code must be compiled in, or it renders as nothing.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { iconSubset } from './offline-icons';

const root = join(import.meta.dirname, '..');
const listed: string[] = JSON.parse(readFileSync(join(root, 'lib/icons.json'), 'utf8'));
const prefixes = [...new Set(listed.map((name) => name.split(':')[0]))];
const iconName = new RegExp(`['"]((?:${prefixes.join('|')}):[a-z0-9-]+)['"]`, 'g');

function sourceFiles(folder: string): string[] {
	return readdirSync(folder, { recursive: true, encoding: 'utf8' })
		.filter((file) => /\.(svelte|ts)$/.test(file) && !/\.test\.ts$/.test(file))
		.map((file) => join(folder, file));
}

describe('offline icons', () => {
	it('every icon the code names is listed', () => {
		const used = new Set(
			['lib', 'routes'].flatMap((folder) => sourceFiles(join(root, folder))).flatMap((file) =>
				[...readFileSync(file, 'utf8').matchAll(iconName)].map((match) => match[1])
			)
		);
		expect([...used].filter((name) => !listed.includes(name))).toEqual([]);
	});

	it('every listed icon exists in its installed set', () => {
		const sets = iconSubset(listed);
		const found = sets.flatMap((set) => Object.keys(set.icons).map((icon) => `${set.prefix}:${icon}`));
		expect(found.sort()).toEqual([...listed].sort());
	});

	it('an unknown icon fails the build', () => {
		expect(() => iconSubset(['mdi:no-such-icon'])).toThrow('icon set "mdi" has no icon "no-such-icon"');
	});
});
