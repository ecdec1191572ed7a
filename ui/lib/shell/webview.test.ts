import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell, flush } from '$lib/testing/fake-shell';
import { CREATE_ERROR, CREATED, createWebview } from './webview';

afterEach(() => vi.unstubAllGlobals());

describe('createWebview', () => {
	it('sends the label inside the window options', () => {
		const shell = new FakeShell();
		createWebview('faq', { title: 'FAQ', url: 'https://www.kavro.example/bantuan' });
		expect(shell.last()).toMatchObject({
			cmd: 'shell',
			__shellModule: 'Window',
			message: {
				cmd: 'createWebview',
				data: { options: { label: 'faq', title: 'FAQ', url: 'https://www.kavro.example/bantuan' } }
			}
		});
	});

	it.each([
		['success', { ok: null }, CREATED, null],
		['failure', { fail: 'a window with label `faq` already exists' }, CREATE_ERROR, 'a window with label `faq` already exists']
	] as const)('reports %s only to the matching local listeners', async (_, answer, event, payload) => {
		const shell = new FakeShell();
		shell.respondWith(() => answer);
		const created = vi.fn();
		const failed = vi.fn();
		const webview = createWebview('faq', { url: '/x' });
		webview.on(CREATED, created);
		webview.on(CREATE_ERROR, failed);
		await flush();

		const [called, silent] = event === CREATED ? [created, failed] : [failed, created];
		expect(called).toHaveBeenCalledExactlyOnceWith({ event, windowLabel: 'faq', payload });
		expect(silent).not.toHaveBeenCalled();
		// Creation outcomes never go over the bridge as a listen.
		expect(shell.commands()).toEqual(['Window.createWebview']);
	});
});
