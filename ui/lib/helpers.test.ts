import { afterEach, describe, expect, it, vi } from 'vitest';
import { PUBLIC_API_URL } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer } from '$lib/testing/fake-fetch';
import { apiPath, apiUrl, callApi, requestData } from './helpers';

afterEach(() => {
	vi.unstubAllGlobals();
	vi.restoreAllMocks();
});

describe('apiPath', () => {
	it.each<[string, string | number, string]>([
		['a plain code', 'ABC123', '/apps/activation/KAVRO/otp/ABC123'],
		['a number', 7, '/apps/activation/KAVRO/otp/7'],
		['a slash', 'a/../check-device', '/apps/activation/KAVRO/otp/a%2F..%2Fcheck-device'],
		['a question mark', 'x?brand=OTHER', '/apps/activation/KAVRO/otp/x%3Fbrand%3DOTHER'],
		['a hash and spaces', 'a b#c', '/apps/activation/KAVRO/otp/a%20b%23c'],
		['an empty value', '', '/apps/activation/KAVRO/otp/']
	])('keeps %s inside its own segment', (_, code, expected) => {
		expect(apiPath`/apps/activation/${'KAVRO'}/otp/${code}`).toBe(expected);
	});

	it('encodes every value of a path with several', () => {
		expect(apiPath`/apps/profile/${'id/1'}/${'P?Q'}`).toBe('/apps/profile/id%2F1/P%3FQ');
	});
});

describe('apiUrl', () => {
	it.each<[string, Record<string, string | number | boolean>, string]>([
		['no query', {}, '/bimbels/list'],
		['values as text', { month: 3, year: 2025, live: true }, '/bimbels/list?month=3&year=2025&live=true'],
		['form-encoded values', { q: 'a b&c=d' }, '/bimbels/list?q=a+b%26c%3Dd']
	])('puts the base before the path with %s', (_, query, expected) => {
		expect(apiUrl('/bimbels/list', query)).toBe(`${PUBLIC_API_URL}${expected}`);
	});
});

describe('callApi', () => {
	it.each([
		['json headers by default', {}, { 'Content-Type': 'application/json' }],
		['a bearer token', { token: 'tok' }, { 'Content-Type': 'application/json', Authorization: 'Bearer tok' }],
		['no headers at all', { headers: 'none' as const }, {}]
	])('sends %s', async (_, request, headers) => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok') });
		await callApi('/x', request);
		expect(sent[0].headers).toEqual(headers);
	});

	it('sends the body as JSON text with the method', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok') });
		await callApi('/apps/activation/KAVRO', { method: 'POST', body: { email: 'a@b.c' } });
		expect(sent[0]).toMatchObject({ url: `${PUBLIC_API_URL}/apps/activation/KAVRO`, method: 'POST', body: { email: 'a@b.c' } });
	});

	it('reads the envelope whatever the HTTP status', async () => {
		fakeFetch({ json: envelope(401, 'Token not found'), httpStatus: 401 });
		await expect(callApi('/x')).resolves.toEqual(envelope(401, 'Token not found'));
	});
});

describe('requestData', () => {
	it.each<[string, FetchAnswer, number, unknown]>([
		['data on status 200', { json: envelope(200, 'ok', [1, 2]) }, 200, [1, 2]],
		['data on the expected 201', { json: envelope(201, 'created', { a: 1 }) }, 201, { a: 1 }],
		['null when 200 carries no data', { json: envelope(200, 'ok') }, 200, null],
		['null on 200 when 201 is expected', { json: envelope(200, 'ok', { a: 1 }) }, 201, null],
		['null on a failure status', { json: envelope(422, 'Invalid', { a: 1 }), httpStatus: 422 }, 200, null],
		['null on HTTP success with a failing envelope', { json: envelope(500, 'Server error', [1]) }, 200, null],
		['null on an answer that is not JSON', { text: '<html>' }, 200, null],
		['null on a network failure', { networkError: 'Failed to fetch' }, 200, null]
	])('yields %s', async (_, answer, success, expected) => {
		vi.spyOn(console, 'error').mockImplementation(() => {});
		fakeFetch(answer);
		await expect(requestData('/x', {}, success)).resolves.toEqual(expected);
	});

	it.each<[string, FetchAnswer, RegExp]>([
		['the status and message of a failure', { json: envelope(422, 'Invalid email') }, /422 Invalid email/],
		['a network error', { networkError: 'Failed to fetch' }, /Failed to fetch/]
	])('writes %s to the console', async (_, answer, pattern) => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		fakeFetch(answer);
		await requestData('/x');
		expect(log.mock.calls.flat().map(String).join(' ')).toMatch(pattern);
	});

	it('writes nothing on success', async () => {
		const log = vi.spyOn(console, 'error').mockImplementation(() => {});
		fakeFetch({ json: envelope(200, 'ok', {}) });
		await requestData('/x');
		expect(log).not.toHaveBeenCalled();
	});
});
