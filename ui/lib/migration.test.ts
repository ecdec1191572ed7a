import { afterEach, describe, expect, it, vi } from 'vitest';
import { SERVER_FAILED } from '$lib/helpers';
import { PUBLIC_API_URL } from '$lib/public';
import { envelope, fakeFetch, type FetchAnswer } from '$lib/testing/fake-fetch';
import {
	ACCOUNT_NOT_FOUND,
	CODE_UNUSABLE,
	PROCESSING_FAILED,
	PRODUCT_NOT_FOUND,
	activationPage,
	capitaliseWords,
	digitsOnly,
	emptyMigrationForm,
	migrationBody,
	migrationSchema,
	readMigrationAnswer,
	requestMigration,
	successPage,
	yearOptions,
	type MigrationField,
	type MigrationOutcome,
	type MigrationValues
} from './migration';

afterEach(() => {
	vi.unstubAllGlobals();
});

const filled: MigrationValues = {
	id_number: '2101-33',
	name: 'Sari Dewi',
	phone: '6281234567',
	email: 'sari@example.org',
	university: 'Universitas Kavro',
	class_year: 2022,
	social_media: '@sari.dewi'
};

describe('migrationSchema', () => {
	it('accepts a completely filled form', () => {
		expect(migrationSchema.safeParse(filled).success).toBe(true);
	});

	it('flags every field of the empty form with its own message', () => {
		const result = migrationSchema.safeParse(emptyMigrationForm(null));
		const messages = Object.fromEntries(result.error!.issues.map((issue) => [issue.path.join('.'), issue.message]));
		expect(messages).toEqual({
			id_number: 'Harap masukkan NIM',
			name: 'Harap masukkan Nama Lengkap',
			phone: 'Harap masukkan No. WhatsApp',
			email: 'Harap masukkan Email',
			university: 'Harap masukkan Institusi/Kampus',
			class_year: 'Harap pilih Tahun Masuk',
			social_media: 'Harap masukkan Sosial Media'
		});
		// An empty field reports only that it is missing.
		expect(result.error!.issues).toHaveLength(7);
	});

	it.each<[MigrationField, unknown, string[]]>([
		['phone', '1234567', ['No. WhatsApp minimal 8 digit']],
		['phone', '12345678', []],
		['phone', '1234567890123', []],
		['phone', '12345678901234', ['No. WhatsApp maksimal 13 digit']],
		['email', 'sari@example', ['Harap masukkan Email dengan benar']],
		['email', 'sari example.org', ['Harap masukkan Email dengan benar']],
		['email', undefined, ['Harap masukkan Email']],
		['class_year', '', ['Harap pilih Tahun Masuk']],
		['class_year', '2021', ['Harap pilih Tahun Masuk']],
		['class_year', 2021.5, ['Harap pilih Tahun Masuk']],
		['class_year', undefined, ['Harap pilih Tahun Masuk']],
		['class_year', 2021, []],
		['name', ' ', []]
	])('%s = %j gives %j', (field, value, messages) => {
		const result = migrationSchema.safeParse({ ...filled, [field]: value });
		expect(result.error?.issues.map((issue) => [issue.path.join('.'), issue.message]) ?? []).toEqual(
			messages.map((message) => [field, message])
		);
	});

	it('starts with the prefilled address and the year on its placeholder', () => {
		expect(emptyMigrationForm('sari@example.org')).toMatchObject({ email: 'sari@example.org', class_year: '', name: '' });
	});
});

describe('input shaping', () => {
	it.each([
		['budi santoso', 'Budi Santoso'],
		['mcDonald', 'McDonald'],
		['BUDI santOSO', 'BUDI SantOSO'],
		['universitas 17 agustus', 'Universitas 17 Agustus'],
		['budi  santoso ', 'Budi  Santoso '],
		[' élodie', ' Élodie'],
		['sari-dewi putri', 'Sari-dewi Putri'],
		['sari\tdewi', 'Sari\tdewi'],
		['', '']
	])('capitalises %j as %j', (typed, shown) => {
		expect(capitaliseWords(typed)).toBe(shown);
		expect(capitaliseWords(shown)).toBe(shown);
	});

	it.each([
		['+62 812-3456', '628123456'],
		['(0812) 3456 7890', '081234567890'],
		['08１２34', '0834'],
		['abc', ''],
		['', '']
	])('keeps only the digits of %j', (typed, kept) => {
		expect(digitsOnly(typed)).toBe(kept);
	});
});

describe('yearOptions', () => {
	it('lists the placeholder, then this year down to four years back', () => {
		expect(yearOptions(new Date(2025, 5, 1))).toEqual([
			{ value: '', label: '--Pilih Salah Satu--', disabled: true },
			{ value: 2025, label: '2025', disabled: false },
			{ value: 2024, label: '2024', disabled: false },
			{ value: 2023, label: '2023', disabled: false },
			{ value: 2022, label: '2022', disabled: false },
			{ value: 2021, label: '2021 Kebawah', disabled: false }
		]);
	});

	it.each([
		[new Date(2024, 0, 1, 0, 0), 2024, '2020 Kebawah'],
		[new Date(2024, 11, 31, 23, 59), 2024, '2020 Kebawah'],
		[new Date(2030, 6, 15), 2030, '2026 Kebawah']
	])('on %s starts at %i and ends at %s', (today, newest, oldest) => {
		const options = yearOptions(today);
		expect(options[1].value).toBe(newest);
		expect(options.at(-1)!.label).toBe(oldest);
		expect(options.filter((option) => option.disabled)).toHaveLength(1);
	});
});

const bodyKeys = [
	'id_number',
	'name',
	'email',
	'phone',
	'class_year',
	'university',
	'social_media',
	'tahun_angkatan',
	'instagram',
	'activation_code'
];

describe('migrationBody', () => {
	it('lists the keys in the order the service expects', () => {
		const body = migrationBody(filled, 'OLDCODE123');
		expect(Object.keys(body)).toEqual(bodyKeys);
		expect(Object.keys(JSON.parse(JSON.stringify(body)))).toEqual(bodyKeys);
	});

	it('sends the oldest listed year, the account twice and the old code', () => {
		const oldest = yearOptions(new Date(2025, 5, 1)).at(-1)!.value as number;
		const body = migrationBody({ ...filled, class_year: oldest, social_media: 'ig: @sari' }, 'OLDCODE123');
		expect(body).toMatchObject({
			class_year: 2021,
			tahun_angkatan: 2021,
			social_media: 'ig: @sari',
			instagram: 'ig: @sari',
			activation_code: 'OLDCODE123'
		});
	});

	it('shapes the name, the institution and the number even when given unshaped', () => {
		const body = migrationBody(
			{ ...filled, name: 'budi santoso', university: 'univ. kavro', phone: '+62 812-3456', id_number: 'nim 1' },
			'X'
		);
		expect(body).toMatchObject({ name: 'Budi Santoso', university: 'Univ. Kavro', phone: '628123456', id_number: 'nim 1' });
	});
});

describe('requestMigration', () => {
	it('posts the body to the brand migration path without a token', async () => {
		const { sent } = fakeFetch({ json: envelope(201, 'Access code migrated', { activation_code_twelve: 'NEWCODE12345' }) });
		const body = migrationBody(filled, 'OLDCODE123');
		await requestMigration(body);
		expect(sent).toEqual([
			{
				url: `${PUBLIC_API_URL}/apps/migration-code/KAVRO`,
				method: 'POST',
				headers: { 'Content-Type': 'application/json' },
				body
			}
		]);
		expect(Object.keys(sent[0].body as object)).toEqual(bodyKeys);
	});

	it('reads a refusal whatever the HTTP status', async () => {
		const refusal = { ...envelope(422, 'Validation failed'), details: [{ field: 'email', message: 'Email tidak valid' }] };
		fakeFetch({ json: refusal, httpStatus: 422 });
		await expect(requestMigration(migrationBody(filled, 'OLDCODE123'))).resolves.toEqual(refusal);
	});

	it.each<[string, FetchAnswer]>([
		['not JSON', { text: '<html>Bad gateway</html>' }],
		['unreachable', { networkError: 'Failed to fetch' }]
	])('rejects when the service is %s', async (_, answer) => {
		fakeFetch(answer);
		await expect(requestMigration(migrationBody(filled, 'OLDCODE123'))).rejects.toThrow();
	});
});

describe('readMigrationAnswer', () => {
	const validation = (message: string, details?: unknown) => ({ ...envelope(422, message), details });
	const refused = (toast: string): MigrationOutcome => ({ kind: 'refused', toast });
	const unreadable: MigrationOutcome = { kind: 'unreadable', toast: SERVER_FAILED };

	it.each<[string, unknown, MigrationOutcome]>([
		['201 with the new code', envelope(201, 'Access code migrated', { activation_code_twelve: 'NEWCODE12345' }), { kind: 'migrated', newCode: 'NEWCODE12345' }],
		['200 with a code', envelope(200, 'OK', { activation_code_twelve: 'NEWCODE12345' }), refused(PROCESSING_FAILED)],
		['201 without data', envelope(201, 'Access code migrated'), unreadable],
		['201 with an empty code', envelope(201, 'Access code migrated', { activation_code_twelve: '' }), unreadable],
		['201 with a numeric code', envelope(201, 'Access code migrated', { activation_code_twelve: 12 }), unreadable],
		['404 Product not found', envelope(404, 'Product not found'), refused(PRODUCT_NOT_FOUND)],
		['404 Data not found', envelope(404, 'Data not found'), refused(ACCOUNT_NOT_FOUND)],
		['404 naming both', envelope(404, 'Data not found: Product not found'), refused(PRODUCT_NOT_FOUND)],
		['404 with the text inside', envelope(404, 'Error: Data not found.'), refused(ACCOUNT_NOT_FOUND)],
		['404 in other letter case', envelope(404, 'data not found'), refused(PROCESSING_FAILED)],
		['404 otherwise', envelope(404, 'Route not found'), refused(PROCESSING_FAILED)],
		['400 Product not found', envelope(400, 'Product not found'), refused(PROCESSING_FAILED)],
		[
			'422 with an unusable code',
			validation('Validation failed', [{ field: 'activation_code', message: 'Kode akses ini sudah dimigrasi dan tidak bisa digunakan lagi' }]),
			refused(CODE_UNUSABLE)
		],
		['422 with another first detail', validation('Validation failed', [{ field: 'email', message: 'Email sudah terdaftar pada akun lain' }]), refused('Validation failed')],
		[
			'422 whose own message is longer',
			validation('Validation failed (2 problems)', [{ message: 'NIM wajib diisi' }, { message: 'tidak bisa digunakan' }]),
			refused('Validation failed (2 problems)')
		],
		['422 without details', validation('Validation failed'), unreadable],
		['422 with empty details', validation('Validation failed', []), unreadable],
		['422 whose first detail has no message', validation('Validation failed', [{ field: 'email' }]), unreadable],
		['422 of another kind', validation('Unprocessable', [{ message: 'tidak bisa digunakan' }]), refused(PROCESSING_FAILED)],
		['500', envelope(500, 'Internal error'), refused(PROCESSING_FAILED)],
		['no envelope', null, unreadable],
		['no meta', { data: { activation_code_twelve: 'NEWCODE12345' } }, unreadable],
		['a status as text', { meta: { status: '201', message: 'ok' }, data: { activation_code_twelve: 'NEWCODE12345' } }, unreadable],
		['no message', { meta: { status: 404 }, data: null }, unreadable]
	])('%s', (_, answer, outcome) => {
		expect(readMigrationAnswer(answer)).toEqual(outcome);
	});
});

describe('result links', () => {
	it.each([
		['NEWCODE12345', '/login/access-code/migration/success?access_code=NEWCODE12345'],
		['A+B/C&D=E F', '/login/access-code/migration/success?access_code=A%2BB%2FC%26D%3DE+F']
	])('leads to the success page with %j', (code, path) => {
		expect(successPage(code)).toBe(path);
		expect(new URL(path, 'http://localhost').searchParams.get('access_code')).toBe(code);
	});

	it.each([
		['A+B&C', '/login/access-code?access_code=A%2BB%26C'],
		[null, '/login/access-code']
	])('leads to activation with %j', (code, path) => {
		expect(activationPage(code)).toBe(path);
	});
});
