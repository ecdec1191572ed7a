import { describe, expect, it } from 'vitest';
import { errorText } from './error-page';

describe('errorText', () => {
	it.each([
		[404, 'Halaman Tidak Ditemukan', 'Sepertinya halaman yang anda cari tidak ditemukan.'],
		[500, 'Kesalahan di Sisi Server', 'Sepertinya terjadi kesalahan di sisi server, coba lagi nanti.'],
		[403, 'Terjadi Kesalahan', 'Sepertinya terjadi kesalahan, coba lagi nanti.']
	])('%i', (status, heading, text) => {
		expect(errorText(status)).toEqual({ heading, text });
	});
});
