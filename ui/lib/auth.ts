// Session requests that more than one screen uses.
import { PUBLIC_BRAND_CODE } from '$lib/public';
import { apiPath, callApi, logRejection } from '$lib/helpers';

export interface Profile {
	name: string;
	email: string;
	is_superuser: boolean;
	product: { name: string; code: string };
	[field: string]: unknown;
}

/** The service no longer knows the session's token. */
export const INVALID = 'invalid';

const TOKEN_NOT_FOUND = 'Token not found';

export async function fetchProfile(
	token: string,
	identifier: string,
	programCode: string
): Promise<Profile | typeof INVALID | null> {
	try {
		const { meta, data } = await callApi<Profile | null>(apiPath`/apps/profile/${identifier}/${programCode}`, { token });
		if (meta?.status === 200) return data ?? null;
		if (meta?.message?.includes(TOKEN_NOT_FOUND)) return INVALID;
		logRejection(meta);
	} catch (error) {
		console.error('Failed to fetch profile:', error);
	}
	return null;
}

export interface EmailActivation {
	is_superuser: boolean;
	/** Only for superuser accounts, which sign in with the e-mail address alone. */
	token?: { token: string; refreshToken: string; identifier: string };
	[field: string]: unknown;
}

export async function checkEmailActivation(email: string): Promise<EmailActivation | null> {
	try {
		const { meta, data } = await callApi<EmailActivation | null>(apiPath`/apps/activation/${PUBLIC_BRAND_CODE}`, {
			method: 'POST',
			body: { email }
		});
		if (meta?.status === 200) return data ?? null;
		logRejection(meta);
		throw new Error(meta?.message);
	} catch (error) {
		console.error('Failed to check email activation: ', error);
	}
	return null;
}
