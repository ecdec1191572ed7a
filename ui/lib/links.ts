// Outside addresses the app opens.

/** Loopback hosts (the demo's stand-in service) speak plain HTTP. */
function schemeFor(host: string): string {
	return /^(127\.\d+\.\d+\.\d+|localhost|\[::1\])(:\d+)?$/.test(host) ? 'http' : 'https';
}

/** A page of the provider's web site, e.g. "/bantuan". */
export function providerPage(referer: string, path: string): string {
	return `${schemeFor(referer)}://${referer}${path}`;
}

// Placeholder number until the provider names its customer-care line.
export const CUSTOMER_CARE_CHAT = 'https://api.whatsapp.com/send?phone=6280000000000';
