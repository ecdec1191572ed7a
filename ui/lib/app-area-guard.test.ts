import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '$lib/testing/fake-shell';
import { Store } from '$lib/shell';
import { INVALID, type Profile } from '$lib/auth';
import {
	guardAppArea,
	isRedirect,
	readSession,
	type ProfileAnswer,
	type StoredSession
} from './app-area-guard';

afterEach(() => vi.unstubAllGlobals());

const user: Profile = { name: 'Sari', email: 's@example.org', is_superuser: false, product: { name: 'Bidan', code: 'KAVROBID' } };

const signedIn: StoredSession = {
	userToken: 'tok',
	identifier: 'ID-1',
	programCode: 'KAVROBID',
	isSuperUser: false,
	isBypassed: null
};

const HOME = '/(app)/home';
const login = { status: 308, location: '/login' };

describe('guardAppArea', () => {
	it.each<[string, Partial<StoredSession>, string | null, ProfileAnswer, object]>([
		['no token', { userToken: null }, HOME, user, login],
		['an empty identifier', { identifier: '' }, HOME, user, login],
		['no program code', { programCode: null }, HOME, user, login],
		['a failed profile request', {}, HOME, null, login],
		['an unknown token', {}, HOME, INVALID, { status: 308, location: '/invalid-user' }],
		['an unknown token of a superuser', { isSuperUser: true }, HOME, INVALID, { status: 308, location: '/invalid-user?is_superuser=true' }],
		['an unknown token, superuser never stored', { isSuperUser: null }, HOME, INVALID, { status: 308, location: '/invalid-user' }],
		['no credentials outside the app group, profile refused', { userToken: null }, '/(auth)/login', null, login],
		['no route id and no credentials, profile refused', { programCode: null }, null, null, login]
	])('redirects on %s', async (_, change, routeId, answer, expected) => {
		const outcome = await guardAppArea({ ...signedIn, ...change }, routeId, async () => answer);
		expect(outcome).toEqual(expected);
		expect(isRedirect(outcome)).toBe(true);
	});

	it.each<[string, Partial<StoredSession>, string | null, object]>([
		['a student', {}, HOME, { isHaveCredentials: true }],
		['a review-mode session', { isBypassed: true, programCode: 'KAVROPD' }, HOME, { isBypassed: true, programCode: 'KAVROPD' }],
		['a superuser', { isSuperUser: true }, '/(app)/videos/watch', { isSuperUser: true }],
		['an answer outside the app group without credentials', { userToken: null }, '/(auth)/login', { isHaveCredentials: false, userToken: null }]
	])('gives the layout data for %s', async (_, change, routeId, expected) => {
		const session = { ...signedIn, ...change };
		const outcome = await guardAppArea(session, routeId, async () => user);
		expect(outcome).toEqual({ ...session, user, isHaveCredentials: true, ...expected });
	});

	it.each<[string, Partial<StoredSession>, string, string[][]]>([
		['asks with the stored values', {}, HOME, [['tok', 'ID-1', 'KAVROBID']]],
		['asks nothing without a program code', { programCode: null }, HOME, []],
		['asks with empty values outside the app group', { userToken: null, identifier: null }, '/(auth)/login', [['', '', 'KAVROBID']]]
	])('%s', async (_, change, routeId, calls) => {
		const profileOf = vi.fn(async () => null);
		await guardAppArea({ ...signedIn, ...change }, routeId, profileOf);
		expect(profileOf.mock.calls).toEqual(calls);
	});
});

describe('readSession', () => {
	it('reads the five keys one after the other', async () => {
		const shell = new FakeShell();
		const stored: Record<string, unknown> = { user_token: 'tok', identifier: 'ID-1', program_code: 'KAVROBID', is_superuser: true };
		let pending = 0;
		shell.respondWith((m) => {
			expect(pending++).toBe(0);
			queueMicrotask(() => pending--);
			return { ok: stored[m.key as string] ?? null };
		});

		await expect(readSession(new Store())).resolves.toEqual({ ...signedIn, isSuperUser: true, isBypassed: null });
		expect(shell.sent.map((m) => [m.cmd, m.key])).toEqual(
			['user_token', 'identifier', 'program_code', 'is_superuser', 'is_bypassed'].map((key) => ['plugin:store|get', key])
		);
	});

	it('fails when the store fails, so the load fails', async () => {
		const shell = new FakeShell();
		shell.respondWith(() => ({ fail: 'store not loaded' }));
		await expect(readSession(new Store())).rejects.toBe('store not loaded');
	});
});
