// What the app area's header shows; pages write it, the frame reads it.
import { writable } from 'svelte/store';

export const headerTitle = writable('');
/** Back target from the page's "previous_url"; no back control while empty. */
export const previousUrl = writable('');
/** When set, the back control is a button that raises `leaveRequested` instead of a link. */
export const backAsButton = writable(false);
export const leaveRequested = writable(false);
export const headerElement = writable<HTMLElement | null>(null);
