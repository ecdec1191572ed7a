// The app area's session check: what its load step reads, and what it does
// with the stored keys and the profile answer.
import type { Store } from '$lib/shell';
import { SessionKey } from '$lib/persistent.store';
import { INVALID, type Profile } from '$lib/auth';

export interface StoredSession {
	userToken: string | null;
	identifier: string | null;
	programCode: string | null;
	isSuperUser: boolean | null;
	isBypassed: boolean | null;
}

export interface LayoutData extends StoredSession {
	user: Profile;
	isHaveCredentials: boolean;
}

export type ProfileAnswer = Profile | typeof INVALID | null;

export interface Redirect {
	status: 308;
	location: string;
}

const toLogin: Redirect = { status: 308, location: '/login' };

/** One read after the other, as the shell's store wants them. */
export async function readSession(store: Store): Promise<StoredSession> {
	return {
		userToken: await store.get<string>(SessionKey.userToken),
		identifier: await store.get<string>(SessionKey.identifier),
		programCode: await store.get<string>(SessionKey.programCode),
		isSuperUser: await store.get<boolean>(SessionKey.isSuperuser),
		isBypassed: await store.get<boolean>(SessionKey.isBypassed)
	};
}

export function isHaveCredentials({ userToken, identifier, programCode }: StoredSession): boolean {
	return Boolean(userToken && identifier && programCode);
}

const inAppGroup = (routeId: string | null): boolean => routeId?.startsWith('/(app)') ?? false;

/** Before any request: where a session without credentials goes; null to ask for the profile. */
export function credentialsRedirect(session: StoredSession, routeId: string | null): Redirect | null {
	return !isHaveCredentials(session) && inAppGroup(routeId) ? toLogin : null;
}

/** After the profile request: a redirect, or the data every app-area page receives. */
export function profileOutcome(session: StoredSession, answer: ProfileAnswer): Redirect | LayoutData {
	if (answer === null) return toLogin;
	if (answer === INVALID) {
		return { status: 308, location: session.isSuperUser === true ? '/invalid-user?is_superuser=true' : '/invalid-user' };
	}
	return { ...session, user: answer, isHaveCredentials: isHaveCredentials(session) };
}

export type ProfileSource = (token: string, identifier: string, programCode: string) => Promise<ProfileAnswer>;

/** The load step's decisions in order; the route turns a Redirect into a redirect. */
export async function guardAppArea(
	session: StoredSession,
	routeId: string | null,
	profileOf: ProfileSource
): Promise<Redirect | LayoutData> {
	const early = credentialsRedirect(session, routeId);
	if (early) return early;
	const answer = await profileOf(session.userToken ?? '', session.identifier ?? '', session.programCode ?? '');
	return profileOutcome(session, answer);
}

export function isRedirect(outcome: Redirect | LayoutData): outcome is Redirect {
	return 'location' in outcome;
}
