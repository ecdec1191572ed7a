// Icons by their set name ("mdi:home"), all compiled in: see lib/icons.json.
import collections from 'virtual:offline-icons';
import { addCollection } from '@iconify/svelte/dist/offline-functions';

for (const collection of collections) addCollection(collection);

export { default as Icon } from '@iconify/svelte/dist/OfflineIcon.svelte';
