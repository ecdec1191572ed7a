declare module 'virtual:offline-icons' {
	import type { IconifyJSON } from '@iconify/types';
	const collections: IconifyJSON[];
	export default collections;
}
