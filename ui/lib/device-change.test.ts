import { afterEach, describe, expect, it, vi } from 'vitest';
import { get } from 'svelte/store';
import { PUBLIC_API_URL } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer } from '$lib/testing/fake-fetch';
import { MemoryStore } from '$lib/testing/memory-store';
import { createCountdown } from './countdown';
import { resendCode, resendToast, verifyCode, verifyToast } from './device-change';

afterEach(() => {
	vi.unstubAllGlobals();
	vi.restoreAllMocks();
	vi.useRealTimers();
});

const quietConsole = () => vi.spyOn(console, 'error').mockImplementation(() => {});

describe('toast texts', () => {
	it.each([
		[resendToast, 400, 'Brand does not match', 'Oops, Akun-mu tidak terdaftar di Tembu'],
		[resendToast, 422, 'Please wait for a minute before asking again', 'Harap tunggu beberapa saat, sebelum mencoba lagi'],
		[resendToast, 422, 'Invalid / expired code', 'Invalid / expired code'],
		[resendToast, 400, 'Please wait for a minute', 'Please wait for a minute'],
		[resendToast, 500, 'Internal server error', 'Internal server error'],
		[verifyToast, 400, 'Brand does not match', 'Oops, Akun-mu tidak terdaftar di Tembu'],
		[verifyToast, 422, 'Invalid / expired code', 'Kode OTP yang Anda masukkan tidak sesuai atau telah kedaluwarsa'],
		[verifyToast, 422, 'Please wait for a minute', 'Please wait for a minute'],
		[verifyToast, 404, 'Brand does not match', 'Brand does not match']
	])('%o %i %s', (choose, status, message, toast) => {
		expect(choose({ status, message })).toBe(toast);
	});
});

describe('resendCode', () => {
	it('asks for a new code without headers, the code as one path segment', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'sent') });
		expect(await resendCode('AB/CD?1')).toEqual({ success: 'Kode OTP berhasil dikirim, harap cek email Kamu' });
		expect(sent).toEqual([{ url: `${PUBLIC_API_URL}/apps/activation/KAVRO/otp/AB%2FCD%3F1`, method: 'GET', headers: {}, body: undefined }]);
	});

	it.each<[FetchAnswer, string]>([
		[{ json: envelope(422, 'Please wait for a minute') }, 'Harap tunggu beberapa saat, sebelum mencoba lagi'],
		[{ networkError: 'offline' }, 'Oops, terjadi kesalahan di sisi server'],
		[{ text: 'oops' }, 'Oops, terjadi kesalahan di sisi server']
	])('%j → %s', async (answer, error) => {
		quietConsole();
		fakeFetch(answer);
		expect(await resendCode('NERSBUDI2025')).toEqual({ error });
	});
});

describe('verifyCode', () => {
	const verified = { product: { code: 'KAVRONERS' }, token: { token: 'tok', refreshToken: 'ref', identifier: 'stu-1' } };

	it('confirms the code for this machine and writes the five keys in order', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok', verified) });
		const store = new MemoryStore({ is_superuser: true });
		expect(await verifyCode('NERSBUDI2025', 'machine-1', '123456', store)).toEqual({ goto: '/home' });
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/activation/KAVRO/otp/NERSBUDI2025/machine-1`,
				method: 'POST',
				headers: { 'Content-Type': 'application/json' },
				body: { code: '123456' }
			}
		]);
		expect(store.calls).toEqual(['set program_code', 'set user_token', 'set refresh_token', 'set identifier', 'set is_superuser', 'save']);
		expect(store.saved[0]).toEqual({ program_code: 'KAVRONERS', user_token: 'tok', refresh_token: 'ref', identifier: 'stu-1', is_superuser: false });
	});

	it.each<[FetchAnswer, string]>([
		[{ json: envelope(422, 'Invalid / expired code') }, 'Kode OTP yang Anda masukkan tidak sesuai atau telah kedaluwarsa'],
		[{ json: envelope(500, 'Internal server error') }, 'Internal server error'],
		[{ networkError: 'offline' }, 'Oops, terjadi kesalahan di sisi server']
	])('a failure changes nothing: %j', async (answer, error) => {
		quietConsole();
		fakeFetch(answer);
		const store = new MemoryStore();
		expect(await verifyCode('NERSBUDI2025', 'machine-1', '000000', store)).toEqual({ error });
		expect(store.calls).toEqual([]);
	});
});

describe('createCountdown', () => {
	it('counts down once a second and stops at zero', () => {
		vi.useFakeTimers();
		const countdown = createCountdown(3);
		countdown.restart();
		expect(get(countdown.seconds)).toBe(3);
		vi.advanceTimersByTime(1000);
		expect(get(countdown.seconds)).toBe(2);
		vi.advanceTimersByTime(5000);
		expect(get(countdown.seconds)).toBe(0);
		expect(vi.getTimerCount()).toBe(0);
	});

	it('a restart replaces the running countdown instead of adding one', () => {
		vi.useFakeTimers();
		const countdown = createCountdown(60);
		countdown.restart();
		vi.advanceTimersByTime(10_000);
		countdown.restart();
		countdown.restart();
		expect(vi.getTimerCount()).toBe(1);
		vi.advanceTimersByTime(1000);
		expect(get(countdown.seconds)).toBe(59);
		countdown.stop();
		expect(vi.getTimerCount()).toBe(0);
	});
});
