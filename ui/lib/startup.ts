// What the root layout does once per run: bind the machine, show the main
// window, then answer the shell's menu and close events.
import {
	CLOSE_REQUESTED,
	CREATE_ERROR,
	confirm,
	createWebview,
	getWindow,
	invoke,
	type Store
} from '$lib/shell';

export const MAIN_WINDOW = 'main';

export const MACHINE_ID_FAILED =
	'ID perangkat tidak dapat dibaca atau disimpan. Tutup aplikasi lalu buka kembali; jika masih gagal, hubungi CS.';

export interface SecondaryPage {
	label: string;
	title: string;
	url: string;
}

export interface StartupOptions {
	store: Store;
	faq: SecondaryPage;
	customerCare: SecondaryPage;
}

async function rememberMachine(store: Store): Promise<void> {
	const machineId = await invoke<string>('get_machine_id');
	await store.set('machine_id', machineId);
	await store.save();
}

/** A second request while the window is open fails to create it, and so closes it. */
export function toggleSecondary({ label, title, url }: SecondaryPage): void {
	createWebview(label, { title, url }).on(CREATE_ERROR, () => getWindow(label).close());
}

export async function confirmClose(): Promise<void> {
	const ok = await confirm('Apakah Kamu yakin ingin menutup aplikasi?', {
		title: 'Konfirmasi',
		kind: 'warning',
		okLabel: 'Ok',
		cancelLabel: 'Cancel'
	});
	if (ok) await getWindow(MAIN_WINDOW).close();
}

/**
 * Answers an Indonesian message for the user when the machine could not be
 * bound; the window is shown either way, since a hidden window cannot tell
 * anyone what went wrong.
 */
export async function startUp({ store, faq, customerCare }: StartupOptions): Promise<string | null> {
	let problem: string | null = null;
	try {
		await rememberMachine(store);
	} catch (error) {
		console.error('Failed to store the machine identifier:', error);
		problem = MACHINE_ID_FAILED;
	}
	const main = getWindow(MAIN_WINDOW);
	await main.show();
	await main.listen('open-faq', () => toggleSecondary(faq));
	await main.listen('open-customer-care', () => toggleSecondary(customerCare));
	await main.listen(CLOSE_REQUESTED, () => void confirmClose());
	return problem;
}
