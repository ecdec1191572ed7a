// The two sign-in steps: the e-mail check, then the access code bound to this machine.
import { z } from 'zod';
import { checkEmailActivation } from '$lib/auth';
import { SERVER_FAILED, apiPath, callApi, type ApiMeta } from '$lib/helpers';
import { SessionKey } from '$lib/persistent.store';
import { PUBLIC_BRAND_CODE } from '$lib/public';
import type { SessionStore } from '$lib/start-page';
import { withQuery } from '$lib/utils';

export const emailSchema = z.object({
	email: z.string().min(1, 'Harap masukkan Email').email('Harap masukkan Email dengan benar')
});

export const accessCodeSchema = z.object({
	access_code: z.string().min(1, 'Harap masukkan kode aktivasi')
});

export const EMAIL_CHECK_FAILED = 'Aktivasi gagal, silahkan coba kembali';
const CHANGE_DEVICE_REQUEST = 'Change device request';
/** Old-style codes are migrated, never sent. */
export const OLD_CODE_LENGTH = 10;

/** What a step ends in: another page, or an error toast on this one. */
export type Outcome = { goto: string } | { toast: string };

/** A store failure is shown with its own text. */
export const failureText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export interface SessionToken {
	token: string;
	refreshToken: string;
	identifier: string;
}

export async function writeTokens(store: SessionStore, { token, refreshToken, identifier }: SessionToken): Promise<void> {
	await store.set(SessionKey.userToken, token);
	await store.set(SessionKey.refreshToken, refreshToken);
	await store.set(SessionKey.identifier, identifier);
}

/**
 * The e-mail step. A superuser account is signed in by the check itself;
 * `navigate` runs before the save, so a failed save is reported on the next page.
 */
export async function continueWithEmail(
	email: string,
	store: SessionStore,
	navigate: (target: string) => Promise<void>
): Promise<{ toast: string } | null> {
	const data = await checkEmailActivation(email);
	if (!data) return { toast: EMAIL_CHECK_FAILED };
	try {
		await store.set(SessionKey.isSuperuser, data.is_superuser);
		if (data.is_superuser === true && data.token) {
			await writeTokens(store, data.token);
			await navigate('/study-programs');
		} else {
			await navigate(withQuery('/login/access-code', { email }));
		}
		await store.save();
	} catch (error) {
		return { toast: failureText(error) };
	}
	return null;
}

export function activationToast({ status, message }: ApiMeta): string {
	if (status === 400) {
		return message?.includes('Limit reached')
			? 'Anda telah mencapai batas perpindahan device, hubungi CS untuk informasi lebih lanjut'
			: 'Kode akses tidak valid';
	}
	if (status === 404) return 'Akun atau kode akses tidak ditemukan';
	return 'Terjadi kesalahan saat memproses data';
}

interface Activation {
	product: { code: string };
	token: SessionToken;
}

export interface AccessCodeStep {
	accessCode: string;
	/** From the page's address; sent as null when absent. */
	email: string | null;
	machineId: string;
}

/** The 10-character shortcut: true when the code goes to the migration instead of the service. */
export function isOldCode(accessCode: string): boolean {
	return accessCode.length === OLD_CODE_LENGTH;
}

export function migrationTarget({ accessCode, email }: Pick<AccessCodeStep, 'accessCode' | 'email'>): string {
	return withQuery('/login/access-code/migration', { access_code: accessCode, email });
}

async function signedIn(store: SessionStore, data: Activation): Promise<Outcome> {
	try {
		await store.set(SessionKey.programCode, data.product.code);
		await store.set(SessionKey.isSuperuser, false);
		await writeTokens(store, data.token);
		await store.save();
		return { goto: '/home' };
	} catch (error) {
		return { toast: failureText(error) };
	}
}

/** Sends the access code; on acceptance the session is written and saved. */
export async function activate(step: AccessCodeStep, store: SessionStore): Promise<Outcome> {
	let meta: ApiMeta | undefined;
	let data: Activation;
	try {
		({ meta, data } = await callApi<Activation>(apiPath`/apps/activation/${PUBLIC_BRAND_CODE}`, {
			method: 'POST',
			body: { email: step.email, activation_code: step.accessCode, device_id: step.machineId }
		}));
		if (!meta) throw new Error('the answer has no meta');
	} catch (error) {
		console.error('Failed to activate:', error);
		return { toast: SERVER_FAILED };
	}
	if (meta.status === 200) return signedIn(store, data);
	if (meta.message?.includes(CHANGE_DEVICE_REQUEST)) {
		return { goto: withQuery('/change-device/otp-verification', { access_code: step.accessCode, email: step.email }) };
	}
	console.error(`Activation refused: ${meta.status} ${meta.message}`);
	return { toast: activationToast(meta) };
}
