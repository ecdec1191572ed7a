import { afterEach, describe, expect, it, vi } from 'vitest';
import { PUBLIC_API_URL, PUBLIC_BRAND_CODE } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer } from '$lib/testing/fake-fetch';
import { INVALID, checkEmailActivation, fetchProfile } from './auth';

afterEach(() => {
	vi.unstubAllGlobals();
	vi.restoreAllMocks();
});

const profile = { name: 'Sari', email: 'sari@example.org', is_superuser: false, product: { name: 'Bidan', code: 'KAVROBID' } };

function quietConsole() {
	return vi.spyOn(console, 'error').mockImplementation(() => {});
}

const logged = (log: ReturnType<typeof quietConsole>) => log.mock.calls.flat().map(String).join(' | ');

describe('fetchProfile', () => {
	it('asks for the profile of the identifier and program with the bearer token', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok', profile) });
		await fetchProfile('tok', 'ID-1', 'KAVROBID');
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/profile/ID-1/KAVROBID`,
				method: 'GET',
				headers: { 'Content-Type': 'application/json', Authorization: 'Bearer tok' },
				body: undefined
			}
		]);
	});

	it('keeps a stored value with "/" inside its segment', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok', profile) });
		await fetchProfile('tok', 'a/b', 'P?x');
		expect(sent[0].url).toBe(`${PUBLIC_API_URL}/apps/profile/a%2Fb/P%3Fx`);
	});

	it.each<[string, FetchAnswer, unknown, RegExp | null]>([
		['the profile on 200', { json: envelope(200, 'ok', profile) }, profile, null],
		['nothing on 200 without data', { json: envelope(200, 'ok') }, null, null],
		['"invalid" when the token is unknown', { json: envelope(401, 'Token not found'), httpStatus: 401 }, INVALID, null],
		['"invalid" when the message only contains it', { json: envelope(403, 'Error: Token not found.') }, INVALID, null],
		['nothing on another failure', { json: envelope(500, 'Internal error') }, null, /500 Internal error/],
		['nothing on a 401 of another kind', { json: envelope(401, 'Unauthorized') }, null, /401 Unauthorized/],
		['nothing on an answer that is not JSON', { text: 'Bad gateway' }, null, /SyntaxError/],
		['nothing when the service is unreachable', { networkError: 'Failed to fetch' }, null, /Failed to fetch/]
	])('yields %s', async (_, answer, expected, written) => {
		const log = quietConsole();
		fakeFetch(answer);
		await expect(fetchProfile('tok', 'ID-1', 'KAVROBID')).resolves.toEqual(expected);
		if (written) expect(logged(log)).toMatch(written);
		else expect(log).not.toHaveBeenCalled();
	});
});

describe('checkEmailActivation', () => {
	it('posts the address to the brand activation path without a token', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok', { is_superuser: false }) });
		await checkEmailActivation('sari@example.org');
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/activation/${PUBLIC_BRAND_CODE}`,
				method: 'POST',
				headers: { 'Content-Type': 'application/json' },
				body: { email: 'sari@example.org' }
			}
		]);
	});

	const superuser = { is_superuser: true, token: { token: 't', refreshToken: 'r', identifier: 'i' } };

	it.each<[string, FetchAnswer, unknown]>([
		['a student record', { json: envelope(200, 'ok', { is_superuser: false }) }, { is_superuser: false }],
		['a superuser record with its token', { json: envelope(200, 'ok', superuser) }, superuser]
	])('yields %s on 200', async (_, answer, expected) => {
		const log = quietConsole();
		fakeFetch(answer);
		await expect(checkEmailActivation('a@b.c')).resolves.toEqual(expected);
		expect(log).not.toHaveBeenCalled();
	});

	it.each<[string, FetchAnswer, RegExp[]]>([
		['a failure status', { json: envelope(404, 'Email not registered') }, [/404 Email not registered/, /Failed to check email activation: .*Error: Email not registered/]],
		['an answer that is not JSON', { text: '<html>' }, [/Failed to check email activation: .*SyntaxError/]],
		['a network failure', { networkError: 'Failed to fetch' }, [/Failed to check email activation: .*Failed to fetch/]]
	])('yields nothing and explains %s on the console', async (_, answer, patterns) => {
		const log = quietConsole();
		fakeFetch(answer);
		await expect(checkEmailActivation('a@b.c')).resolves.toBeNull();
		for (const pattern of patterns) expect(logged(log)).toMatch(pattern);
	});
});
