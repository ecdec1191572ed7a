import { describe, expect, it } from 'vitest';
import { activeMenuItem, isMenuActive, menuFor, menuItems, withQuery } from './utils';

describe('isMenuActive', () => {
	it.each([
		['/exercises', '/exercises/series/begin', true],
		['/videos', '/videos/watch', true],
		['/home', '/home', true],
		['/exams', '/examsx', false],
		['/exams', '/exams-archive/1', false],
		['/exercises/series', '/exercises', false],
		['/home', '/', false],
		['/', '/', true],
		['/', '/home', false],
		['/videos', '//videos/', true]
	])('entry %s on %s → %s', (entry, current, expected) => {
		expect(isMenuActive(entry, current)).toBe(expected);
	});

	it('the first covering entry in table order is the active one; "/profile" highlights none', () => {
		expect(activeMenuItem(menuItems, '/exercises/series/begin')?.name).toBe('Latihan');
		expect(activeMenuItem(menuItems, '/videos/watch')?.name).toBe('Video Materi');
		expect(activeMenuItem(menuItems, '/profile')).toBeUndefined();
	});
});

describe('menuFor', () => {
	const names = (code: string | null) => menuFor(code).map((item) => item.name);
	const everyone = ['Beranda', 'Latihan', 'Try Out', 'Live Class', 'Video Materi'];

	it.each(['KAVROBID', 'KAVROD3BID', 'KAVRONERS', 'KAVROAPT', 'KAVROPER'])('%s sees the modules too', (code) => {
		expect(names(code)).toEqual([...everyone, 'Modul Belajar']);
	});

	it.each(['KAVROPD', 'KAVROD3GZ', 'kavroners', '', null])('%j sees five entries', (code) => {
		expect(names(code)).toEqual(everyone);
	});
});

describe('withQuery', () => {
	it.each([
		[{ email: 'a+b&c@mail.test' }, '/p?email=a%2Bb%26c%40mail.test'],
		[{ access_code: 'ABC', email: null }, '/p?access_code=ABC'],
		[{ access_code: 'ABC', email: '' }, '/p?access_code=ABC'],
		[{ email: undefined }, '/p']
	])('%j', (query, expected) => {
		expect(withQuery('/p', query)).toBe(expected);
		for (const [key, value] of Object.entries(query)) {
			if (value) expect(new URL(expected, 'x://y').searchParams.get(key)).toBe(value);
		}
	});
});
