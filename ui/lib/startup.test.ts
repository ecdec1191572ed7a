import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell, flush, nameOf } from '$lib/testing/fake-shell';
import type { CommandMessage } from '$lib/shell/ipc';
import { Store } from '$lib/shell';
import { MACHINE_ID_FAILED, startUp } from './startup';

afterEach(() => vi.unstubAllGlobals());

const pages = {
	store: new Store(),
	faq: { label: 'faq', title: 'FAQ', url: 'https://www.kavro.example/bantuan' },
	customerCare: { label: 'customer-care', title: 'Customer Care', url: 'https://chat.example/send?phone=1' }
};

/** A shell that answers everything, with overrides by command name. */
function shellAnswering(overrides: Record<string, { ok: unknown } | { fail: string }> = {}) {
	const shell = new FakeShell();
	let listenerId = 0;
	shell.respondWith((m) => overrides[nameOf(m)] ?? (nameOf(m) === 'Event.listen' ? { ok: ++listenerId } : { ok: null }));
	return shell;
}

function listenFor(shell: FakeShell, event: string): CommandMessage {
	const found = shell.sent.find((m) => (m.message as { event?: string } | undefined)?.event === event);
	if (!found) throw new Error(`no listener for ${event}`);
	return found;
}

describe('startUp', () => {
	it('stores and saves the machine id before showing the window, then subscribes', async () => {
		const shell = shellAnswering({ get_machine_id: { ok: 'abc-123' } });
		await expect(startUp(pages)).resolves.toBeNull();

		expect(shell.commands()).toEqual([
			'get_machine_id',
			'plugin:store|set',
			'plugin:store|save',
			'Window.manage',
			'Event.listen',
			'Event.listen',
			'Event.listen'
		]);
		expect(shell.sent[1]).toMatchObject({ key: 'machine_id', value: 'abc-123', path: '.settings.dat' });
		expect(shell.sent[3].message).toEqual({ cmd: 'manage', data: { label: 'main', cmd: { type: 'show' } } });
		const events = shell.sent.slice(4).map((m) => m.message);
		expect(events).toEqual([
			expect.objectContaining({ event: 'open-faq', windowLabel: 'main' }),
			expect.objectContaining({ event: 'open-customer-care', windowLabel: 'main' }),
			expect.objectContaining({ event: 'shell://close-requested', windowLabel: 'main' })
		]);
	});

	it.each([
		['reading the machine id', { get_machine_id: { fail: 'registry unreadable' } }],
		['saving the settings', { 'plugin:store|save': { fail: 'disk full' } }]
	])('still shows the window with a message when %s fails', async (_, overrides) => {
		vi.spyOn(console, 'error').mockImplementation(() => {});
		const shell = shellAnswering(overrides);
		await expect(startUp(pages)).resolves.toBe(MACHINE_ID_FAILED);
		expect(shell.commands()).toContain('Window.manage');
		expect(shell.commands().filter((n) => n === 'Event.listen')).toHaveLength(3);
	});

	it.each([
		[true, ['Dialog.confirmDialog', 'Window.manage']],
		[false, ['Dialog.confirmDialog']]
	])('closes the main window on a close request only when confirmed (%s)', async (ok, expected) => {
		const shell = shellAnswering({ 'Dialog.confirmDialog': { ok } });
		await startUp(pages);
		const before = shell.sent.length;
		shell.emit(listenFor(shell, 'shell://close-requested'), 'main', null);
		await flush();

		const after = shell.sent.slice(before);
		expect(after.map(nameOf)).toEqual(expected);
		expect(after[0].message).toEqual({
			cmd: 'confirmDialog',
			message: 'Apakah Kamu yakin ingin menutup aplikasi?',
			title: 'Konfirmasi',
			type: 'warning',
			buttonLabels: ['Ok', 'Cancel']
		});
		if (ok) expect(after[1].message).toMatchObject({ data: { label: 'main', cmd: { type: 'close' } } });
	});

	it.each([
		['open-faq', pages.faq],
		['open-customer-care', pages.customerCare]
	])('%s opens its window, and closes it when it is already open', async (event, page) => {
		const shell = shellAnswering();
		await startUp(pages);
		const listener = listenFor(shell, event);

		shell.respondWith(() => ({ ok: null }));
		shell.emit(listener, 'main', '');
		await flush();
		shell.respondWith((m) =>
			nameOf(m) === 'Window.createWebview' ? { fail: `a window with label \`${page.label}\` already exists` } : { ok: null }
		);
		shell.emit(listener, 'main', '');
		await flush();

		const tail = shell.sent.slice(-3).map((m) => m.message);
		expect(tail).toEqual([
			{ cmd: 'createWebview', data: { options: { label: page.label, title: page.title, url: page.url } } },
			{ cmd: 'createWebview', data: { options: { label: page.label, title: page.title, url: page.url } } },
			{ cmd: 'manage', data: { label: page.label, cmd: { type: 'close' } } }
		]);
	});
});
