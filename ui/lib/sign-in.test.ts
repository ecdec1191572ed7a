import { afterEach, describe, expect, it, vi } from 'vitest';
import { PUBLIC_API_URL } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer } from '$lib/testing/fake-fetch';
import { MemoryStore } from '$lib/testing/memory-store';
import { activate, activationToast, continueWithEmail, isOldCode, migrationTarget } from './sign-in';

afterEach(() => {
	vi.unstubAllGlobals();
	vi.restoreAllMocks();
});

const quietConsole = () => vi.spyOn(console, 'error').mockImplementation(() => {});
const token = { token: 'tok', refreshToken: 'ref', identifier: 'stu-1' };

describe('continueWithEmail', () => {
	it('signs a superuser account in and goes to the program picker', async () => {
		fakeFetch({ json: envelope(200, 'ok', { is_superuser: true, token }) });
		const store = new MemoryStore();
		const visited: string[] = [];
		expect(await continueWithEmail('admin@kavro.test', store, async (t) => void visited.push(t))).toBeNull();
		expect(visited).toEqual(['/study-programs']);
		expect(store.calls).toEqual(['set is_superuser', 'set user_token', 'set refresh_token', 'set identifier', 'save']);
		expect(store.saved).toEqual([{ is_superuser: true, user_token: 'tok', refresh_token: 'ref', identifier: 'stu-1' }]);
	});

	it('sends any other account on with its address, writing only the flag', async () => {
		fakeFetch({ json: envelope(200, 'ok', { is_superuser: false }) });
		const store = new MemoryStore({ program_code: 'KAVRONERS' });
		const visited: string[] = [];
		await continueWithEmail('a+b@mail.test', store, async (t) => void visited.push(t));
		expect(visited).toEqual(['/login/access-code?email=a%2Bb%40mail.test']);
		expect(store.saved).toEqual([{ program_code: 'KAVRONERS', is_superuser: false }]);
	});

	it.each<[string, FetchAnswer]>([
		['a refusal', { json: envelope(404, 'Email not found') }],
		['no connection', { networkError: 'offline' }]
	])('%s leaves the store alone and says activation failed', async (_, answer) => {
		quietConsole();
		fakeFetch(answer);
		const store = new MemoryStore();
		expect(await continueWithEmail('x@mail.test', store, async () => {})).toEqual({ toast: 'Aktivasi gagal, silahkan coba kembali' });
		expect(store.calls).toEqual([]);
	});

	it('a store failure is shown with its own text', async () => {
		fakeFetch({ json: envelope(200, 'ok', { is_superuser: false }) });
		const store = new MemoryStore();
		store.save = () => Promise.reject(new Error('failed to save store'));
		expect(await continueWithEmail('x@mail.test', store, async () => {})).toEqual({ toast: 'failed to save store' });
	});
});

describe('activationToast', () => {
	it.each([
		[400, 'Limit reached: an account may change devices 3 times', 'Anda telah mencapai batas perpindahan device, hubungi CS untuk informasi lebih lanjut'],
		[400, 'Brand does not match', 'Kode akses tidak valid'],
		[404, 'Limit reached', 'Akun atau kode akses tidak ditemukan'],
		[500, 'Limit reached', 'Terjadi kesalahan saat memproses data'],
		[422, 'Validation failed', 'Terjadi kesalahan saat memproses data']
	])('%i %s', (status, message, toast) => {
		expect(activationToast({ status, message })).toBe(toast);
	});
});

describe('isOldCode and migrationTarget', () => {
	it.each([
		['LAMA000001', true],
		['LAMA00001', false],
		['LAMA0000011', false]
	])('%s → %s', (code, old) => {
		expect(isOldCode(code)).toBe(old);
	});

	it('passes the code, then the address when there is one', () => {
		expect(migrationTarget({ accessCode: 'LAMA000001', email: 'a@b.c' })).toBe(
			'/login/access-code/migration?access_code=LAMA000001&email=a%40b.c'
		);
		expect(migrationTarget({ accessCode: 'LAMA000001', email: null })).toBe('/login/access-code/migration?access_code=LAMA000001');
	});
});

describe('activate', () => {
	const step = { accessCode: 'NERSBUDI2025', email: null, machineId: 'machine-1' };

	it('sends the code with this machine and writes the session in order', async () => {
		const { sent } = fakeFetch({ json: envelope(200, 'ok', { product: { code: 'KAVRONERS' }, token }) });
		const store = new MemoryStore({ is_superuser: true });
		expect(await activate(step, store)).toEqual({ goto: '/home' });
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/activation/KAVRO`,
				method: 'POST',
				headers: { 'Content-Type': 'application/json' },
				body: { email: null, activation_code: 'NERSBUDI2025', device_id: 'machine-1' }
			}
		]);
		expect(store.calls).toEqual([
			'set program_code',
			'set is_superuser',
			'set user_token',
			'set refresh_token',
			'set identifier',
			'save'
		]);
		expect(store.saved[0]).toEqual({ program_code: 'KAVRONERS', is_superuser: false, user_token: 'tok', refresh_token: 'ref', identifier: 'stu-1' });
	});

	it.each([400, 409, 200.5])('"Change device request" goes to verification whatever the status (%s)', async (status) => {
		fakeFetch({ json: envelope(status, 'Change device request: a one-time code was sent to b***@mail.test') });
		const store = new MemoryStore();
		expect(await activate({ ...step, email: 'b+1@mail.test' }, store)).toEqual({
			goto: '/change-device/otp-verification?access_code=NERSBUDI2025&email=b%2B1%40mail.test'
		});
		expect(store.calls).toEqual([]);
	});

	it.each<[string, FetchAnswer, string]>([
		['a refusal picks its text', { json: envelope(404, 'Access code not found') }, 'Akun atau kode akses tidak ditemukan'],
		['no connection', { networkError: 'offline' }, 'Oops, terjadi kesalahan di sisi server'],
		['an answer that is not JSON', { text: 'Bad gateway' }, 'Oops, terjadi kesalahan di sisi server'],
		['an envelope without meta', { json: { data: null } }, 'Oops, terjadi kesalahan di sisi server']
	])('%s', async (_, answer, toast) => {
		quietConsole();
		fakeFetch(answer);
		const store = new MemoryStore();
		expect(await activate(step, store)).toEqual({ toast });
		expect(store.calls).toEqual([]);
	});
});
