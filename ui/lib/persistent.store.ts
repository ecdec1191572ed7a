import { goto } from '$app/navigation';
import { Store, SETTINGS_PATH } from '$lib/shell';

/** The one settings file that holds the whole session. */
export const persistentStore = new Store(SETTINGS_PATH);

/** Keys the UI layer keeps in the settings store. */
export const SessionKey = {
	machineId: 'machine_id',
	osPlatform: 'os_platform',
	userToken: 'user_token',
	refreshToken: 'refresh_token',
	identifier: 'identifier',
	isSuperuser: 'is_superuser',
	programCode: 'program_code',
	isBypassed: 'is_bypassed',
	isMaterialLightboxOpened: 'is_material_lightbox_opened'
} as const;

/**
 * Not saved: the cleared state reaches the file with the next save or the
 * exit write, so a failed write cannot leave half a session behind.
 */
export async function signOut(): Promise<void> {
	await persistentStore.clear();
	window.localStorage.clear();
	window.sessionStorage.clear();
	await goto('/login');
}
