// Whether the app area shows its navigation, and its scrolling main region.
import { writable } from 'svelte/store';

/** When false, the sidebar and the header's profile card are hidden. */
export const showNavigation = writable(true);
export const mainElement = writable<HTMLElement | null>(null);
