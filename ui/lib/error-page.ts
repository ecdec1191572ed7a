export interface ErrorText {
	heading: string;
	text: string;
}

const byStatus: Record<number, ErrorText> = {
	404: {
		heading: 'Halaman Tidak Ditemukan',
		text: 'Sepertinya halaman yang anda cari tidak ditemukan.'
	},
	500: {
		heading: 'Kesalahan di Sisi Server',
		text: 'Sepertinya terjadi kesalahan di sisi server, coba lagi nanti.'
	}
};

const fallback: ErrorText = {
	heading: 'Terjadi Kesalahan',
	text: 'Sepertinya terjadi kesalahan, coba lagi nanti.'
};

export function errorText(status: number): ErrorText {
	return byStatus[status] ?? fallback;
}
