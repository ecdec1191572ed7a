// Small HTML pages: the provider's help, about and privacy pages, practice
// pages for content records, and the meeting room a class link opens.
import { envelope } from "./envelope.mjs";
import { escapeMarkup } from "./markup.mjs";
import { findContent } from "./catalogue.mjs";
import { findLiveClass } from "./live-classes.mjs";

const STYLE = "body{font-family:Poppins,Arial,sans-serif;max-width:44rem;margin:2rem auto;padding:0 1rem;color:#1f2937}"
  + "h1{color:#16a34a}fieldset{border:1px solid #d1d5db;border-radius:.5rem;margin:1rem 0}"
  + "button{background:#16a34a;color:#fff;border:0;border-radius:2rem;padding:.6rem 1.5rem}";

function htmlPage(title, body) {
  const html = `<!doctype html><html lang="id"><head><meta charset="utf-8"><title>${escapeMarkup(title)}</title>`
    + `<meta name="viewport" content="width=device-width, initial-scale=1"><style>${STYLE}</style></head>`
    + `<body><h1>${escapeMarkup(title)}</h1>${body}</body></html>`;
  return { status: 200, type: "text/html; charset=utf-8", body: html };
}

const paragraphs = (texts) => texts.map((text) => `<p>${escapeMarkup(text)}</p>`).join("");

const INFO_PAGES = {
  bantuan: {
    title: "Bantuan",
    texts: [
      "Masuk dengan email dan kode akses 12 karakter yang Kamu terima saat pendaftaran.",
      "Kode akses lama (10 karakter) perlu dimigrasi terlebih dahulu melalui halaman migrasi.",
      "Satu akun hanya dapat digunakan di satu perangkat. Pindah perangkat memerlukan kode OTP yang dikirim ke email.",
    ],
  },
  tentang: {
    title: "Tentang Kami",
    texts: ["Platform pembelajaran dan pelatihan persiapan ujian kompetensi tenaga kesehatan."],
  },
  "kebijakan-privasi": {
    title: "Kebijakan Privasi",
    texts: [
      "Kami menyimpan email, nama, nomor telepon dan ID perangkat untuk keperluan layanan.",
      "Data tidak dibagikan kepada pihak lain tanpa persetujuan Kamu.",
    ],
  },
};

// GET /bantuan, /tentang, /kebijakan-privasi
export function infoPage({ params }) {
  const page = INFO_PAGES[params.slug];
  return page ? htmlPage(page.title, paragraphs(page.texts)) : envelope(404, "Page not found");
}

const QUESTIONS = [
  ["Tindakan pertama pada pasien dengan sumbatan jalan napas adalah...", ["Memberikan oksigen", "Membuka jalan napas", "Memasang infus"]],
  ["Nilai normal frekuensi napas orang dewasa per menit adalah...", ["12-20", "25-30", "5-10"]],
  ["Prinsip utama pencegahan infeksi adalah...", ["Kebersihan tangan", "Pemberian antibiotik", "Isolasi semua pasien"]],
];

function questionForm() {
  const items = QUESTIONS.map(([question, choices], number) => `<fieldset><legend>${number + 1}. ${escapeMarkup(question)}</legend>`
    + choices.map((choice) => `<label><input type="radio" name="q${number}"> ${escapeMarkup(choice)}</label><br>`).join("")
    + `</fieldset>`).join("");
  return `<form onsubmit="event.preventDefault();this.querySelector('output').value='Jawaban tersimpan.'">`
    + `${items}<button>Kirim Jawaban</button> <output></output></form>`;
}

function readingContent(record) {
  const cover = record.image_url ? `<img src="${escapeMarkup(record.image_url)}" alt="" width="480">` : "";
  return cover + paragraphs([
    "Bab 1. Konsep dasar dan definisi.",
    "Bab 2. Pengkajian, diagnosis dan perencanaan.",
    "Bab 3. Contoh kasus dan pembahasan.",
  ]);
}

// GET /practice/:id — the page a content record's content_url opens.
export function practicePage({ store, params }) {
  const record = findContent(store, params.id);
  if (!record?.content_url) return envelope(404, "Content not found");
  return htmlPage(record.title, record.category === "Modul" ? readingContent(record) : questionForm());
}

// GET /meeting/:id — stands in for the external meeting room.
export function meetingPage({ store, params }) {
  const entry = findLiveClass(store, params.id);
  if (!entry) return envelope(404, "Live class not found");
  return htmlPage(`Ruang Kelas: ${entry.event_name}`, paragraphs(["Kelas daring sedang berlangsung di ruang ini."]));
}
