import { describe, expect, it } from 'vitest';
import { avatarPicture, webPage } from './links';

describe('webPage', () => {
	it.each([
		['www.kavro.example', 'https://www.kavro.example/bantuan'],
		['127.0.0.1:47212', 'http://127.0.0.1:47212/bantuan'],
		['localhost:8080', 'http://localhost:8080/bantuan'],
		['127.0.0.1.example.com', 'https://127.0.0.1.example.com/bantuan'],
		['localhost.example', 'https://localhost.example/bantuan']
	])('%s', (host, expected) => {
		expect(webPage(host, '/bantuan')).toBe(expected);
	});
});

describe('avatarPicture', () => {
	it.each([
		[{ name: 'Budi Santoso', email: 'budi@mail.test' }, 'name=Budi+Santoso'],
		[{ name: '', email: 'budi@mail.test' }, 'name=budi%40mail.test'],
		[{ name: null, email: 'a b@mail.test' }, 'name=a+b%40mail.test'],
		[{ name: 'Ana & Co' }, 'name=Ana+%26+Co']
	])('%j', (person, nameQuery) => {
		expect(avatarPicture('avatars.example', person)).toBe(
			`https://avatars.example/api/?${nameQuery}&background=A2F6C1&color=28A745`
		);
	});
});
