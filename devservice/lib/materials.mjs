// What a class's material says: a title slide, then one slide per part.
import { formatWallClock, wallClock } from "./zoned-time.mjs";

const POINTS = [
  "Konsep dasar dan definisi",
  "Pengkajian dan penegakan diagnosis",
  "Perencanaan dan intervensi",
  "Evaluasi dan dokumentasi",
  "Pembahasan soal kasus",
  "Rangkuman dan tips ujian",
];

const partSlide = (number, total) => ({
  heading: `Bagian ${number - 1}: ${POINTS[(number - 2) % POINTS.length]}`,
  lines: [
    "- Poin utama yang sering keluar di ujian kompetensi",
    "- Contoh kasus dan cara membaca soal vignette",
    "- Kesalahan umum yang perlu dihindari",
    `- Latihan mandiri nomor ${number - 1}`,
  ],
  footer: `Halaman ${number} dari ${total}`,
});

// entry: a live class; programName and timeZone for the title slide.
export function materialDocument(entry, programName, timeZone) {
  const presenter = entry.narasumber ?? entry.Presenter?.name ?? "-";
  const titleSlide = {
    heading: entry.event_name,
    lines: [
      "Materi Live Class",
      `Program studi: ${programName}`,
      `Narasumber: ${presenter}`,
      `Jadwal: ${formatWallClock(wallClock(entry.startsAt, timeZone)).slice(0, 16)} (${timeZone})`,
    ],
    footer: `Halaman 1 dari ${entry.pages}`,
  };
  const parts = Array.from({ length: entry.pages - 1 }, (_, index) => partSlide(index + 2, entry.pages));
  return { title: entry.event_name, pages: [titleSlide, ...parts] };
}
