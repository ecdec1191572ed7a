import { afterEach, describe, expect, it, vi } from 'vitest';
import { PUBLIC_API_URL } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer, type SentRequest } from '$lib/testing/fake-fetch';
import { MemoryStore } from '$lib/testing/memory-store';
import { decideStart, reviewAllowsSignIn, type ReviewSettings, type StartShell } from './start-page';

afterEach(() => {
	vi.unstubAllGlobals();
	vi.restoreAllMocks();
});

const quietConsole = () => vi.spyOn(console, 'error').mockImplementation(() => {});
const logged = (log: ReturnType<typeof quietConsole>) => log.mock.calls.flat().map(String).join(' | ');

const review: ReviewSettings = { appIdentifier: 'id.kavro.app', latestBuildNumber: '1', reviewAccount: 'review@kavro.test' };

function shellOn(platform: string, failing?: 'platform' | 'machineId'): StartShell {
	const fail = (name: string) => () => Promise.reject(new Error(`${name} unavailable`));
	return {
		version: async () => '1.0.9',
		platform: failing === 'platform' ? fail('platform') : async () => platform,
		machineId: failing === 'machineId' ? fail('machineId') : async () => 'machine-1'
	};
}

const reviewAccount = {
	is_superuser: true,
	token: { token: 'review-token', refreshToken: 'review-refresh', identifier: 'su-0002' }
};

/** Answers per operation; unlisted operations fail the test. */
function service(answers: { reviewStatus?: FetchAnswer; activation?: FetchAnswer; device?: FetchAnswer }) {
	return fakeFetch((request: SentRequest) => {
		const answer = request.url.includes('/check-update-ios/')
			? answers.reviewStatus
			: request.url.includes('/check-device/')
				? answers.device
				: answers.activation;
		if (!answer) throw new Error(`unexpected request ${request.url}`);
		return answer;
	});
}

const paths = (sent: SentRequest[]) => sent.map((request) => request.url.replace(PUBLIC_API_URL, ''));

describe('reviewAllowsSignIn', () => {
	it.each([
		[{ is_live: false, latest_build_number: 1 }, true],
		[{ is_live: false, latest_build_number: '1' }, true],
		[{ is_live: false, latest_build_number: '1.0' }, false],
		[{ is_live: false, latest_build_number: 2 }, false],
		[{ is_live: true, latest_build_number: 1 }, false]
	])('%j → %s', (status, expected) => {
		expect(reviewAllowsSignIn(status, '1')).toBe(expected);
	});
});

describe('decideStart', () => {
	it('shows the version, records the platform, then checks the stored sign-in for this machine', async () => {
		const store = new MemoryStore({ user_token: 'tok', identifier: 'stu/1', is_superuser: false });
		const { sent } = service({ device: { json: envelope(200, 'ok') } });
		const shown: string[] = [];

		expect(await decideStart(shellOn('win32'), store, (v) => shown.push(v), review)).toBe('/home');
		expect(shown).toEqual(['1.0.9']);
		expect(store.calls).toEqual(['get is_superuser', 'get user_token', 'get identifier', 'set os_platform', 'save']);
		expect(store.saved).toEqual([{ user_token: 'tok', identifier: 'stu/1', is_superuser: false, os_platform: 'win32' }]);
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/activation/KAVRO/check-device/machine-1/stu%2F1`,
				method: 'GET',
				headers: { 'Content-Type': 'application/json', Authorization: 'Bearer tok' },
				body: undefined
			}
		]);
	});

	it.each<[string, Record<string, unknown>, FetchAnswer | undefined, string, string | null]>([
		['a refused device goes to sign in', { user_token: 't', identifier: 'i' }, { json: envelope(401, 'Device mismatch') }, '/login', 'Device mismatch'],
		['an unreachable service goes to sign in', { user_token: 't', identifier: 'i' }, { networkError: 'offline' }, '/login', 'Failed to check credentials: TypeError: offline'],
		['a superuser needs no request', { user_token: 't', identifier: 'i', is_superuser: true }, undefined, '/home', null],
		['only a token is not a sign-in', { user_token: 't' }, undefined, '/login', null],
		['only an identifier is not a sign-in', { identifier: 'i', is_superuser: true }, undefined, '/login', null],
		['nothing stored', {}, undefined, '/login', null]
	])('%s', async (_, stored, device, target, message) => {
		const log = quietConsole();
		const { sent } = service({ device });
		expect(await decideStart(shellOn('win32'), new MemoryStore(stored), () => {}, review)).toBe(target);
		expect(sent.length).toBe(device ? 1 : 0);
		if (message) expect(logged(log)).toContain(message);
	});

	it.each(['platform', 'machineId'] as const)('goes to sign in when the shell cannot give the %s', async (failing) => {
		const log = quietConsole();
		const store = new MemoryStore({ user_token: 't', identifier: 'i', is_superuser: true });
		expect(await decideStart(shellOn('win32', failing), store, () => {}, review)).toBe('/login');
		expect(logged(log)).toContain(`${failing} unavailable`);
		expect(store.saved).toEqual([]);
	});

	describe('review mode', () => {
		it('signs the review account in on a macOS build waiting for review', async () => {
			const store = new MemoryStore();
			const { sent } = service({
				reviewStatus: { json: envelope(200, 'ok', { is_live: false, latest_build_number: '1' }) },
				activation: { json: envelope(200, 'ok', reviewAccount) }
			});
			expect(await decideStart(shellOn('darwin'), store, () => {}, review)).toBe('/home');
			expect(paths(sent)).toEqual(['/check-update-ios/id.kavro.appmac', '/apps/activation/KAVRO']);
			expect(sent[0].headers).toEqual({});
			expect(sent[1].body).toEqual({ email: 'review@kavro.test' });
			expect(store.calls.slice(5)).toEqual([
				'set is_superuser',
				'set user_token',
				'set refresh_token',
				'set identifier',
				'set program_code',
				'set is_bypassed',
				'save'
			]);
			expect(store.saved.at(-1)).toEqual({
				os_platform: 'darwin',
				is_superuser: true,
				user_token: 'review-token',
				refresh_token: 'review-refresh',
				identifier: 'su-0002',
				program_code: 'KAVROPD',
				is_bypassed: true
			});
		});

		it('a live build falls back to the stored sign-in read before review mode', async () => {
			const store = new MemoryStore({ user_token: 't', identifier: 'i', is_superuser: false });
			const { sent } = service({
				reviewStatus: { json: envelope(200, 'ok', { is_live: true, latest_build_number: 1 }) },
				device: { json: envelope(200, 'ok') }
			});
			expect(await decideStart(shellOn('darwin'), store, () => {}, review)).toBe('/home');
			expect(paths(sent)).toEqual(['/check-update-ios/id.kavro.appmac', '/apps/activation/KAVRO/check-device/machine-1/i']);
		});

		it('a review account that is no superuser is written down unsaved, and the stored keys decide', async () => {
			quietConsole();
			const store = new MemoryStore({ user_token: 't', identifier: 'i', is_superuser: true });
			service({
				reviewStatus: { json: envelope(200, 'ok', { is_live: false, latest_build_number: 1 }) },
				activation: { json: envelope(200, 'ok', { is_superuser: false }) }
			});
			// The superuser flag read at the start still holds: no device check.
			expect(await decideStart(shellOn('darwin'), store, () => {}, review)).toBe('/home');
			expect(store.values.get('is_superuser')).toBe(false);
			expect(store.saved).toHaveLength(1);
		});

		it.each<[string, FetchAnswer, string]>([
			['a refused status', { json: envelope(404, 'Unknown app') }, 'Unknown app'],
			['an unreadable status', { text: '<html>' }, 'Failed to bypass: SyntaxError']
		])('%s gives the normal decision', async (_, reviewStatus, message) => {
			const log = quietConsole();
			service({ reviewStatus });
			expect(await decideStart(shellOn('darwin'), new MemoryStore(), () => {}, review)).toBe('/login');
			expect(logged(log)).toContain(message);
		});

		it.each([
			['on Windows', 'win32', review],
			['without an application identifier', 'darwin', { ...review, appIdentifier: '' }]
		])('never runs %s', async (_, platform, settings) => {
			const { sent } = service({});
			expect(await decideStart(shellOn(platform), new MemoryStore(), () => {}, settings)).toBe('/login');
			expect(sent).toEqual([]);
		});
	});
});
