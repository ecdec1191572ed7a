import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '$lib/testing/fake-shell';
import { listen } from './event';
import { getWindow } from './window';

afterEach(() => vi.unstubAllGlobals());

describe('listen', () => {
	it.each([
		['no target', undefined, null],
		['a target window', 'main', 'main']
	])('sends the event, the window label and a handler id with %s', (_, target, windowLabel) => {
		const shell = new FakeShell();
		void listen('open-faq', () => {}, target === undefined ? undefined : { target });
		const { message } = shell.last() as unknown as { message: Record<string, unknown> };
		expect(message).toMatchObject({ cmd: 'listen', event: 'open-faq', windowLabel });
		expect(shell.hasReply(message.handler as number)).toBe(true);
	});

	it('answers the listener id and keeps the handler for every later event', async () => {
		const shell = new FakeShell();
		const handler = vi.fn();
		shell.respondWith(() => ({ ok: 77 }));
		await expect(getWindow('main').listen('shell://close-requested', handler)).resolves.toBe(77);

		const sent = shell.last();
		shell.emit(sent, 'main', null);
		shell.emit(sent, 'main', 'again');

		expect(handler.mock.calls.map(([record]) => record.payload)).toEqual([null, 'again']);
		expect(handler.mock.calls[0][0]).toMatchObject({ event: 'shell://close-requested', windowLabel: 'main' });
		expect(shell.hasReply((sent.message as { handler: number }).handler)).toBe(true);
	});

	it('does not call the handler for the answer of the listen command itself', async () => {
		const shell = new FakeShell();
		const handler = vi.fn();
		shell.respondWith(() => ({ ok: 5 }));
		await listen('open-faq', handler);
		expect(handler).not.toHaveBeenCalled();
	});
});
