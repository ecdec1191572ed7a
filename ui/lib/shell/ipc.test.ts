import { afterEach, describe, expect, it } from 'vitest';
import { vi } from 'vitest';
import { FakeShell } from '$lib/testing/fake-shell';
import { invoke } from './ipc';

afterEach(() => vi.unstubAllGlobals());

describe('invoke', () => {
	it('sends the command, its arguments and two distinct reply ids', () => {
		const shell = new FakeShell();
		void invoke('get_machine_id', { extra: [1, 2] });
		const message = shell.last();
		expect(message).toMatchObject({ cmd: 'get_machine_id', extra: [1, 2] });
		expect(message.callback).not.toBe(message.error);
		for (const id of [message.callback, message.error]) {
			expect(Number.isInteger(id) && id >= 0 && id <= 0xffffffff).toBe(true);
		}
	});

	it('uses fresh ids for every command', () => {
		const shell = new FakeShell();
		for (let i = 0; i < 50; i++) void invoke('x');
		const ids = shell.sent.flatMap((m) => [m.callback, m.error]);
		expect(new Set(ids).size).toBe(ids.length);
	});

	it.each([
		['success', 'ok', 'callback'],
		['failure', 'fail', 'error']
	] as const)('removes both reply functions on %s', async (_, kind, field) => {
		const shell = new FakeShell();
		const result = invoke('get_machine_id');
		const message = shell.last();
		shell.call(message[field], 'answer');

		expect(shell.hasReply(message.callback)).toBe(false);
		expect(shell.hasReply(message.error)).toBe(false);
		if (kind === 'ok') await expect(result).resolves.toBe('answer');
		else await expect(result).rejects.toBe('answer');
	});

	it('defines reply functions that cannot be overwritten but can be deleted', () => {
		const shell = new FakeShell();
		void invoke('get_machine_id');
		const { callback, error } = shell.last();
		for (const id of [callback, error]) {
			const descriptor = Object.getOwnPropertyDescriptor(shell.page, `_${id}`);
			expect(descriptor).toMatchObject({ writable: false, configurable: true });
			expect(typeof descriptor?.value).toBe('function');
		}
	});

	it('rejects and leaves nothing behind outside the shell', async () => {
		const page: Record<string, unknown> = {};
		vi.stubGlobal('window', page);
		await expect(invoke('get_machine_id')).rejects.toThrow(/bridge is not available/);
		expect(Object.keys(page)).toEqual([]);
	});
});
