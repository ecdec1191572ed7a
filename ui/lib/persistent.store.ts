import { Store, SETTINGS_PATH } from '$lib/shell';

/** The one settings file that holds the whole session. */
export const persistentStore = new Store(SETTINGS_PATH);
