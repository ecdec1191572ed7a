import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '$lib/testing/fake-shell';
import { getVersion } from './app';
import { confirm } from './dialog';
import { platform } from './os';
import { open } from './shell';
import { Store } from './store';
import { getWindow } from './window';

afterEach(() => vi.unstubAllGlobals());

const builtin = (module: string, message: Record<string, unknown>) => ({
	cmd: 'shell',
	__shellModule: module,
	message
});

const storeCommand = (name: string, args: Record<string, unknown> = {}, path = '.settings.dat') => ({
	cmd: `plugin:store|${name}`,
	path,
	...args
});

const store = new Store();

describe('command messages', () => {
	it.each<[string, () => Promise<unknown>, Record<string, unknown>]>([
		['show', () => getWindow('main').show(), builtin('Window', { cmd: 'manage', data: { label: 'main', cmd: { type: 'show' } } })],
		['close', () => getWindow('faq').close(), builtin('Window', { cmd: 'manage', data: { label: 'faq', cmd: { type: 'close' } } })],
		['maximize', () => getWindow('main').maximize(), builtin('Window', { cmd: 'manage', data: { label: 'main', cmd: { type: 'maximize' } } })],
		[
			'confirm with every option',
			() => confirm('Yakin?', { title: 'Konfirmasi', kind: 'warning', okLabel: 'Ya', cancelLabel: 'Tidak' }),
			builtin('Dialog', { cmd: 'confirmDialog', message: 'Yakin?', title: 'Konfirmasi', type: 'warning', buttonLabels: ['Ya', 'Tidak'] })
		],
		[
			'confirm with defaults (no title: the shell names the product)',
			() => confirm('Yakin?'),
			builtin('Dialog', { cmd: 'confirmDialog', message: 'Yakin?', buttonLabels: ['Ok', 'Cancel'] })
		],
		['getVersion', () => getVersion(), builtin('App', { cmd: 'getAppVersion' })],
		['platform', () => platform(), builtin('Os', { cmd: 'platform' })],
		['open', () => open('https://example.org/a'), builtin('Shell', { cmd: 'open', path: 'https://example.org/a' })],
		['store get', () => store.get('user_token'), storeCommand('get', { key: 'user_token' })],
		['store set', () => store.set('is_superuser', true), storeCommand('set', { key: 'is_superuser', value: true })],
		['store set object', () => store.set('k', { a: [1] }), storeCommand('set', { key: 'k', value: { a: [1] } })],
		['store has', () => store.has('k'), storeCommand('has', { key: 'k' })],
		['store delete', () => store.delete('k'), storeCommand('delete', { key: 'k' })],
		['store clear', () => store.clear(), storeCommand('clear')],
		['store reset', () => store.reset(), storeCommand('reset')],
		['store keys', () => store.keys(), storeCommand('keys')],
		['store values', () => store.values(), storeCommand('values')],
		['store entries', () => store.entries(), storeCommand('entries')],
		['store length', () => store.length(), storeCommand('length')],
		['store load', () => store.load(), storeCommand('load')],
		['store save', () => store.save(), storeCommand('save')],
		['store on another path', () => new Store('other.json').save(), storeCommand('save', {}, 'other.json')]
	])('%s', (_, call, expected) => {
		const shell = new FakeShell();
		void call();
		const { callback, error, ...rest } = shell.last();
		expect(rest).toEqual(expected);
		expect(shell.hasReply(callback) && shell.hasReply(error)).toBe(true);
	});

	it.each([
		[true, true],
		[false, false]
	])('confirm settles with the shell answer %s', async (answer, expected) => {
		const shell = new FakeShell();
		shell.respondWith(() => ({ ok: answer }));
		await expect(confirm('Yakin?')).resolves.toBe(expected);
	});

	it('rejects a store command with the shell failure text', async () => {
		const shell = new FakeShell();
		shell.respondWith(() => ({ fail: 'Failed to deserialize store. x' }));
		await expect(store.load()).rejects.toBe('Failed to deserialize store. x');
	});
});
