import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '$lib/testing/fake-shell';
import { signOut } from './persistent.store';

const navigation = vi.hoisted(() => ({ goto: vi.fn(async (_: string) => {}) }));
vi.mock('$app/navigation', () => navigation);

afterEach(() => {
	vi.unstubAllGlobals();
	navigation.goto.mockClear();
});

function webStorage(): Storage {
	const items = new Map<string, string>([['player', 'state']]);
	return { clear: () => items.clear(), get length() { return items.size; } } as Storage;
}

function shellWithStorage(answer: { ok: unknown } | { fail: string }) {
	const shell = new FakeShell();
	shell.respondWith(() => answer);
	shell.page.localStorage = webStorage();
	shell.page.sessionStorage = webStorage();
	return shell;
}

describe('signOut', () => {
	it('clears the store without saving, empties web storage and goes to the sign-in page', async () => {
		const shell = shellWithStorage({ ok: null });
		await signOut();

		expect(shell.commands()).toEqual(['plugin:store|clear']);
		expect(shell.last()).toMatchObject({ path: '.settings.dat' });
		expect((shell.page.localStorage as Storage).length).toBe(0);
		expect((shell.page.sessionStorage as Storage).length).toBe(0);
		expect(navigation.goto).toHaveBeenCalledWith('/login');
	});

	it('stops where the store fails, leaving the page in place', async () => {
		const shell = shellWithStorage({ fail: 'store not loaded' });
		await expect(signOut()).rejects.toBe('store not loaded');
		expect((shell.page.localStorage as Storage).length).toBe(1);
		expect(navigation.goto).not.toHaveBeenCalled();
	});
});
