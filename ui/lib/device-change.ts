// Moving an account to this machine with the one-time code sent by e-mail.
import { z } from 'zod';
import { SERVER_FAILED, apiPath, callApi, type ApiMeta } from '$lib/helpers';
import { SessionKey } from '$lib/persistent.store';
import { PUBLIC_APP_NAME, PUBLIC_BRAND_CODE } from '$lib/public';
import type { SessionStore } from '$lib/start-page';
import { failureText, writeTokens, type SessionToken } from '$lib/sign-in';

export const otpSchema = z.object({
	otp_code: z.string().min(1, 'Harap masukkan kode OTP')
});

export const RESEND_AFTER_SECONDS = 60;
export const NO_ACCESS_CODE = 'Kode Akses tidak ditemukan, harap kembali lagi';
export const OTP_SENT = 'Kode OTP berhasil dikirim, harap cek email Kamu';

/** A refusal's toast: two known cases, otherwise the service's own words. */
function refusalText({ status, message }: ApiMeta, on422: [string, string]): string {
	if (status === 400 && message?.includes('Brand does not match')) return `Oops, Akun-mu tidak terdaftar di ${PUBLIC_APP_NAME}`;
	if (status === 422 && message?.includes(on422[0])) return on422[1];
	return message;
}

export const resendToast = (meta: ApiMeta) =>
	refusalText(meta, ['Please wait for a minute', 'Harap tunggu beberapa saat, sebelum mencoba lagi']);

export const verifyToast = (meta: ApiMeta) =>
	refusalText(meta, ['Invalid / expired code', 'Kode OTP yang Anda masukkan tidak sesuai atau telah kedaluwarsa']);

export type Result = { success: string } | { error: string } | { goto: string };

async function envelopeOf<T>(path: string, request: Parameters<typeof callApi>[1]) {
	const envelope = await callApi<T>(path, request);
	if (!envelope?.meta) throw new Error('the answer has no meta');
	return envelope;
}

export async function resendCode(accessCode: string): Promise<Result> {
	try {
		const { meta } = await envelopeOf(apiPath`/apps/activation/${PUBLIC_BRAND_CODE}/otp/${accessCode}`, { headers: 'none' });
		if (meta.status === 200) return { success: OTP_SENT };
		console.error(`One-time code refused: ${meta.status} ${meta.message}`);
		return { error: resendToast(meta) };
	} catch (error) {
		console.error('Failed to send the one-time code:', error);
		return { error: SERVER_FAILED };
	}
}

interface Verification {
	product: { code: string };
	token: SessionToken;
}

export async function verifyCode(accessCode: string, machineId: string, code: string, store: SessionStore): Promise<Result> {
	let envelope;
	try {
		envelope = await envelopeOf<Verification>(apiPath`/apps/activation/${PUBLIC_BRAND_CODE}/otp/${accessCode}/${machineId}`, {
			method: 'POST',
			body: { code }
		});
	} catch (error) {
		console.error('Failed to verify the one-time code:', error);
		return { error: SERVER_FAILED };
	}
	const { meta, data } = envelope;
	if (meta.status !== 200) {
		console.error(`One-time code refused: ${meta.status} ${meta.message}`);
		return { error: verifyToast(meta) };
	}
	try {
		await store.set(SessionKey.programCode, data.product.code);
		await writeTokens(store, data.token);
		await store.set(SessionKey.isSuperuser, false);
		await store.save();
		return { goto: '/home' };
	} catch (error) {
		return { error: failureText(error) };
	}
}
