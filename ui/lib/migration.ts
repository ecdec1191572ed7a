// Migration of an old 10-character access code: the holder's details go to the
// service, which answers with a new 12-character code.
import { z } from 'zod';
import { SERVER_FAILED, apiPath, callApi, type ApiEnvelope } from '$lib/helpers';
import { PUBLIC_BRAND_CODE } from '$lib/public';
import { withQuery } from '$lib/utils';

const requiredText = (message: string) => z.string({ error: message }).min(1, { error: message });

const YEAR_REQUIRED = 'Harap pilih Tahun Masuk';
const PHONE_REQUIRED = 'Harap masukkan No. WhatsApp';

export const PHONE_MIN_LENGTH = 8;
export const PHONE_MAX_LENGTH = 13;

export const migrationSchema = z.object({
	id_number: requiredText('Harap masukkan NIM'),
	name: requiredText('Harap masukkan Nama Lengkap'),
	phone: z
		.string({ error: PHONE_REQUIRED })
		// An empty number only reports that it is missing, not also that it is too short.
		.min(1, { error: PHONE_REQUIRED, abort: true })
		.min(PHONE_MIN_LENGTH, { error: `No. WhatsApp minimal ${PHONE_MIN_LENGTH} digit` })
		.max(PHONE_MAX_LENGTH, { error: `No. WhatsApp maksimal ${PHONE_MAX_LENGTH} digit` }),
	email: z.email({ error: (issue) => (issue.input ? 'Harap masukkan Email dengan benar' : 'Harap masukkan Email') }),
	university: requiredText('Harap masukkan Institusi/Kampus'),
	// '' while the list still shows its placeholder. The form library wants a starting
	// value for a field of two types, and the check is typed to return a plain boolean
	// so that '' stays in the form's type instead of being narrowed away.
	class_year: z
		.union([z.number().int(), z.literal('').default('')], { error: YEAR_REQUIRED })
		.refine((year): boolean => year !== '', { error: YEAR_REQUIRED }),
	social_media: requiredText('Harap masukkan Sosial Media')
});

export type MigrationForm = z.infer<typeof migrationSchema>;
/** The form once a year is chosen, which the form check makes sure of before sending. */
export type MigrationValues = Omit<MigrationForm, 'class_year'> & { class_year: number };

export type MigrationField = keyof MigrationForm;

export function emptyMigrationForm(email: string | null): MigrationForm {
	return {
		id_number: '',
		name: '',
		phone: '',
		email: email ?? '',
		university: '',
		class_year: '',
		social_media: ''
	};
}

/** Upper-cases the first character of every space-separated word and leaves the rest as typed. */
export function capitaliseWords(text: string): string {
	return text
		.split(' ')
		.map((word) => word.charAt(0).toUpperCase() + word.slice(1))
		.join(' ');
}

export function digitsOnly(text: string): string {
	return text.replace(/[^0-9]/g, '');
}

export interface YearOption {
	value: number | '';
	label: string;
	/** Only the placeholder: it shows until a year is chosen and cannot be chosen back. */
	disabled: boolean;
}

export const YEAR_SPAN = 5;

/** The placeholder, then the current year and the four before it; the oldest stands for any earlier year too. */
export function yearOptions(today: Date): YearOption[] {
	const current = today.getFullYear();
	const years = Array.from({ length: YEAR_SPAN }, (_, i) => current - i);
	return [
		{ value: '', label: '--Pilih Salah Satu--', disabled: true },
		...years.map((year, i) => ({
			value: year,
			label: i === YEAR_SPAN - 1 ? `${year} Kebawah` : String(year),
			disabled: false
		}))
	];
}

export interface MigrationBody {
	id_number: string;
	name: string;
	email: string;
	phone: string;
	class_year: number;
	university: string;
	social_media: string;
	// The service still reads the year and the account under these older names.
	tahun_angkatan: number;
	instagram: string;
	activation_code: string;
}

export function migrationBody(values: MigrationValues, oldCode: string): MigrationBody {
	return {
		id_number: values.id_number,
		name: capitaliseWords(values.name),
		email: values.email,
		phone: digitsOnly(values.phone),
		class_year: values.class_year,
		university: capitaliseWords(values.university),
		social_media: values.social_media,
		tahun_angkatan: values.class_year,
		instagram: values.social_media,
		activation_code: oldCode
	};
}

export interface MigrationData {
	activation_code_twelve: string;
	[field: string]: unknown;
}

/** Resolves to the envelope whatever the status; rejects when the service cannot be reached or read. */
export function requestMigration(body: MigrationBody): Promise<ApiEnvelope<MigrationData | null>> {
	return callApi<MigrationData | null>(apiPath`/apps/migration-code/${PUBLIC_BRAND_CODE}`, { method: 'POST', body });
}

/** Either page without its code: the old one cannot be migrated, the new one cannot be copied. */
export const CODE_MISSING = 'Oops, kode akses tidak ditemukan, harap hubungi CS';
export const PRODUCT_NOT_FOUND = 'Produk tidak ditemukan, harap hubungi CS';
export const ACCOUNT_NOT_FOUND = 'Akun atau kode akses tidak ditemukan, harap hubungi CS';
export const CODE_UNUSABLE = 'Kode akses tidak valid atau tidak bisa digunakan, harap hubungi CS';
export const PROCESSING_FAILED = 'Terjadi kesalahan saat memproses data, harap hubungi CS';
export const CODE_COPIED = 'Kode akses berhasil disalin!';

/**
 * What an answer means for the page: the new code, a refusal to show (and log
 * with its status), or an answer that cannot be read.
 */
export type MigrationOutcome =
	| { kind: 'migrated'; newCode: string }
	| { kind: 'refused'; toast: string }
	| { kind: 'unreadable'; toast: typeof SERVER_FAILED };

const UNREADABLE = { kind: 'unreadable', toast: SERVER_FAILED } as const;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

function firstDetailMessage(details: unknown): string | null {
	if (!Array.isArray(details) || !isRecord(details[0])) return null;
	const { message } = details[0];
	return typeof message === 'string' ? message : null;
}

export function readMigrationAnswer(answer: unknown): MigrationOutcome {
	if (!isRecord(answer) || !isRecord(answer.meta)) return UNREADABLE;
	const { status, message } = answer.meta;
	if (typeof status !== 'number' || typeof message !== 'string') return UNREADABLE;
	const refused = (toast: string) => ({ kind: 'refused', toast }) as const;

	if (status === 201) {
		const newCode = isRecord(answer.data) ? answer.data.activation_code_twelve : undefined;
		return typeof newCode === 'string' && newCode !== '' ? { kind: 'migrated', newCode } : UNREADABLE;
	}
	if (status === 404) {
		if (message.includes('Product not found')) return refused(PRODUCT_NOT_FOUND);
		if (message.includes('Data not found')) return refused(ACCOUNT_NOT_FOUND);
		return refused(PROCESSING_FAILED);
	}
	if (status === 422 && message.includes('Validation failed')) {
		const detail = firstDetailMessage(answer.details);
		if (detail === null) return UNREADABLE;
		return refused(detail.includes('tidak bisa digunakan') ? CODE_UNUSABLE : message);
	}
	return refused(PROCESSING_FAILED);
}

export const successPage = (newCode: string) => withQuery('/login/access-code/migration/success', { access_code: newCode });

export const activationPage = (newCode: string | null) => withQuery('/login/access-code', { access_code: newCode });
