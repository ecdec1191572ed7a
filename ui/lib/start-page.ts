// Where the app goes from its start page: home with a sign-in that still holds
// on this machine, sign-in otherwise; on a store-review build of the macOS
// app, the review account is signed in by itself.
import { checkEmailActivation } from '$lib/auth';
import { apiPath, callApi, logRejection } from '$lib/helpers';
import { SessionKey } from '$lib/persistent.store';
import {
	PUBLIC_APP_IDENTIFIER,
	PUBLIC_BRAND_CODE,
	PUBLIC_BYPASS_SUPERUSER,
	PUBLIC_LATEST_BUILD_NUMBER
} from '$lib/public';

export type StartTarget = '/home' | '/login';

/** The settings-store calls the start page makes. */
export interface SessionStore {
	get<T>(key: string): Promise<T | null>;
	set(key: string, value: unknown): Promise<void>;
	save(): Promise<void>;
}

export interface StartShell {
	version(): Promise<string>;
	platform(): Promise<string>;
	machineId(): Promise<string>;
}

export interface ReviewSettings {
	appIdentifier: string;
	latestBuildNumber: string;
	reviewAccount: string;
}

export const reviewSettings: ReviewSettings = {
	appIdentifier: PUBLIC_APP_IDENTIFIER,
	latestBuildNumber: PUBLIC_LATEST_BUILD_NUMBER,
	reviewAccount: PUBLIC_BYPASS_SUPERUSER
};

export const REVIEW_PROGRAM_CODE = 'KAVROPD';

interface ReviewStatus {
	is_live: boolean;
	latest_build_number: number | string;
}

/** Whether a review status lets the review account in: a build not yet live, compared as text. */
export function reviewAllowsSignIn(status: ReviewStatus, latestBuildNumber: string): boolean {
	return status.is_live === false && String(status.latest_build_number) === latestBuildNumber;
}

async function signInReviewAccount(store: SessionStore, email: string): Promise<boolean> {
	const data = await checkEmailActivation(email);
	if (!data) {
		console.error('Failed to check email activation');
		return false;
	}
	await store.set(SessionKey.isSuperuser, data.is_superuser);
	if (data.is_superuser !== true || !data.token) return false;
	await store.set(SessionKey.userToken, data.token.token);
	await store.set(SessionKey.refreshToken, data.token.refreshToken);
	await store.set(SessionKey.identifier, data.token.identifier);
	await store.set(SessionKey.programCode, REVIEW_PROGRAM_CODE);
	await store.set(SessionKey.isBypassed, true);
	await store.save();
	return true;
}

/** Signs the review account in on a macOS build that waits for store review; true when it did. */
export async function reviewModeSignIn(platformName: string, store: SessionStore, settings: ReviewSettings): Promise<boolean> {
	if (platformName !== 'darwin' || !settings.appIdentifier) return false;
	try {
		const { meta, data } = await callApi<ReviewStatus>(apiPath`/check-update-ios/${settings.appIdentifier + 'mac'}`, {
			headers: 'none'
		});
		if (meta?.status !== 200) {
			console.error(meta?.message);
			return false;
		}
		return reviewAllowsSignIn(data, settings.latestBuildNumber) && (await signInReviewAccount(store, settings.reviewAccount));
	} catch (error) {
		console.error(`Failed to bypass: ${error}`);
		return false;
	}
}

/** Whether the service accepts the stored sign-in for this machine. */
export async function checkDevice(machineId: string, identifier: string, token: string): Promise<boolean> {
	try {
		const { meta } = await callApi(apiPath`/apps/activation/${PUBLIC_BRAND_CODE}/check-device/${machineId}/${identifier}`, {
			token
		});
		if (meta?.status === 200) return true;
		logRejection(meta);
	} catch (error) {
		console.error(`Failed to check credentials: ${error}`);
	}
	return false;
}

/**
 * The start-up decision. Any failure of the shell or the store is written to
 * the console and ends on the sign-in page rather than a splash that never leaves.
 */
export async function decideStart(
	shell: StartShell,
	store: SessionStore,
	showVersion: (version: string) => void,
	settings: ReviewSettings = reviewSettings
): Promise<StartTarget> {
	try {
		showVersion(await shell.version());
	} catch (error) {
		console.error('Failed to read the app version:', error);
	}
	try {
		const platformName = await shell.platform();
		const machineId = await shell.machineId();
		// The decision below uses these, even when review mode writes new ones.
		const isSuperuser = await store.get<boolean>(SessionKey.isSuperuser);
		const token = await store.get<string>(SessionKey.userToken);
		const identifier = await store.get<string>(SessionKey.identifier);
		await store.set(SessionKey.osPlatform, platformName);
		await store.save();

		if (platformName && (await reviewModeSignIn(platformName, store, settings))) return '/home';
		if (!token || !identifier) return '/login';
		if (isSuperuser === true) return '/home';
		return (await checkDevice(machineId, identifier, token)) ? '/home' : '/login';
	} catch (error) {
		console.error('Start-up decision failed:', error);
		return '/login';
	}
}
