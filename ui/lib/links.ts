// Outside addresses the app opens or shows.

/** Loopback hosts (the demo's stand-in service) speak plain HTTP. */
function schemeFor(host: string): string {
	return /^(127\.\d+\.\d+\.\d+|localhost|\[::1\])(:\d+)?$/.test(host) ? 'http' : 'https';
}

/** A page on a host, e.g. the provider's "/bantuan". */
export function webPage(host: string, path: string): string {
	return `${schemeFor(host)}://${host}${path}`;
}

// Placeholder number until the provider names its customer-care line.
export const CUSTOMER_CARE_CHAT = 'https://api.whatsapp.com/send?phone=6280000000000';

/** The initials picture of a person; the e-mail address stands in for a missing name. */
export function avatarPicture(host: string, person: { name?: string | null; email?: string | null }): string {
	// Form encoding writes each space as "+", as the avatar service expects.
	const query = new URLSearchParams({ name: person.name || person.email || '', background: 'A2F6C1', color: '28A745' });
	return `${webPage(host, '/api/')}?${query}`;
}
