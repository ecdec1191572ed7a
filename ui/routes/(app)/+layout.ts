import { redirect } from '@sveltejs/kit';
import { fetchProfile } from '$lib/auth';
import { guardAppArea, isRedirect, readSession } from '$lib/app-area-guard';
import { persistentStore } from '$lib/persistent.store';
import type { LayoutLoad } from './$types';

// Runs on entering the app area and on every route change inside it; a store
// failure fails the load, which the error page shows as a server-side error.
export const load: LayoutLoad = async ({ route }) => {
	const outcome = await guardAppArea(await readSession(persistentStore), route.id, fetchProfile);
	if (isRedirect(outcome)) redirect(outcome.status, outcome.location);
	return outcome;
};
