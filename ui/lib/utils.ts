// Small rules shared by screens: the app area's menu, and addresses with queries.

export interface MenuItem {
	name: string;
	path: string;
	icon: string;
	/** Shown only for these program codes; always shown when absent. */
	programCodes?: readonly string[];
}

export const menuItems: readonly MenuItem[] = [
	{ name: 'Beranda', path: '/home', icon: 'mdi:home' },
	{ name: 'Latihan', path: '/exercises', icon: 'mdi:pen' },
	{ name: 'Try Out', path: '/exams', icon: 'healthicons:i-exam-multiple-choice' },
	{ name: 'Live Class', path: '/live-class', icon: 'bi:person-video2' },
	{ name: 'Video Materi', path: '/videos', icon: 'clarity:video-gallery-solid' },
	{
		name: 'Modul Belajar',
		path: '/modules',
		icon: 'mdi:react',
		programCodes: ['KAVROBID', 'KAVROD3BID', 'KAVRONERS', 'KAVROAPT', 'KAVROPER']
	}
];

export function menuFor(programCode: string | null): MenuItem[] {
	return menuItems.filter((item) => !item.programCodes || item.programCodes.includes(programCode ?? ''));
}

const pieces = (path: string): string[] => path.split('/').filter(Boolean);

/** Whether the entry's path covers the current path, whole pieces only. */
export function isMenuActive(itemPath: string, currentPath: string): boolean {
	const item = pieces(itemPath);
	const current = pieces(currentPath);
	const covers = item.every((piece, index) => piece === current[index]);
	if (currentPath === '/') return covers;
	return covers && itemPath !== '/';
}

export function activeMenuItem(items: readonly MenuItem[], currentPath: string): MenuItem | undefined {
	return items.find((item) => isMenuActive(item.path, currentPath));
}

/** A path with its query, every value URL-encoded; empty or missing values are left out. */
export function withQuery(path: string, query: Record<string, string | null | undefined>): string {
	const search = new URLSearchParams();
	for (const [key, value] of Object.entries(query)) if (value) search.set(key, value);
	const text = search.toString();
	return text ? `${path}?${text}` : path;
}
