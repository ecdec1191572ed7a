import { describe, expect, it } from 'vitest';
import { providerPage } from './links';

describe('providerPage', () => {
	it.each([
		['www.kavro.example', 'https://www.kavro.example/bantuan'],
		['127.0.0.1:47212', 'http://127.0.0.1:47212/bantuan'],
		['localhost:8080', 'http://localhost:8080/bantuan'],
		['127.0.0.1.example.com', 'https://127.0.0.1.example.com/bantuan'],
		['localhost.example', 'https://localhost.example/bantuan']
	])('%s', (host, expected) => {
		expect(providerPage(host, '/bantuan')).toBe(expected);
	});
});
