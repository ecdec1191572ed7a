// Everything the stand-in learning service starts with. Reset returns to this.
// Live-class dates are not fixed here: the schedule below is laid out around
// the service's clock when it starts (or is reset).

export const seed = {
  // Wall-clock zone of the provider's schedule; answers use the caller's
  // X-TimeZone when it sends one.
  timeZone: "Asia/Jakarta",
  deviceChangeLimit: 3,
  oneTimeCode: { resendAfterSeconds: 60, validForSeconds: 300 },

  // Keys are the application identifier followed by the platform suffix.
  reviewStatus: {
    "id.kavro.learning.tembu.appmac": { is_live: true, latest_build_number: 1 },
  },

  programs: [
    {
      brand: "KAVRO", code: "KAVRONERS", name: "Profesi Ners", category: "profesi",
      topics: ["Keperawatan Medikal Bedah", "Keperawatan Maternitas", "Keperawatan Anak", "Keperawatan Jiwa", "Keperawatan Gawat Darurat", "Manajemen Keperawatan"],
      content: {
        modules: [
          { title: "Modul Keperawatan Medikal Bedah" },
          { title: "Modul Keperawatan Maternitas" },
          { title: "Modul Keperawatan Jiwa", cover: false },
          { title: "Modul Keperawatan Komunitas" },
          { title: "Modul Manajemen Keperawatan" },
          { title: "Modul Keperawatan Gerontik" },
        ],
        exercises: [
          { name: "Latihan Keperawatan Medikal Bedah", series: 4 },
          { name: "Latihan Keperawatan Anak", series: 3 },
          { name: "Latihan Keperawatan Gawat Darurat", series: 2 },
          { name: "Latihan Manajemen Keperawatan", series: 0 },
        ],
        exams: ["Try Out UKOM Ners Nasional 1", "Try Out UKOM Ners Nasional 2", "Try Out UKOM Ners Nasional 3"],
      },
    },
    {
      brand: "KAVRO", code: "KAVROBID", name: "Profesi Bidan", category: "profesi",
      topics: ["Asuhan Kebidanan Kehamilan", "Asuhan Persalinan Normal", "Asuhan Nifas dan Menyusui", "Kesehatan Reproduksi"],
      content: {
        modules: [{ title: "Modul Asuhan Kehamilan" }, { title: "Modul Persalinan" }, { title: "Modul Nifas", cover: false }],
        exercises: [{ name: "Latihan Asuhan Kehamilan", series: 3 }, { name: "Latihan Persalinan", series: 2 }],
        exams: ["Try Out UKOM Bidan 1", "Try Out UKOM Bidan 2"],
      },
    },
    {
      brand: "KAVRO", code: "KAVROAPT", name: "Profesi Apoteker", category: "profesi",
      topics: ["Farmakoterapi", "Farmasi Klinis", "Manajemen Farmasi", "Teknologi Sediaan"],
      content: {
        modules: [{ title: "Modul Farmakoterapi" }, { title: "Modul Farmasi Klinis" }],
        exercises: [{ name: "Latihan Farmakoterapi", series: 3 }],
        exams: ["Try Out Apoteker 1"],
      },
    },
    {
      // Program of the store-review account.
      brand: "KAVRO", code: "KAVROPD", name: "Pendidikan Dokter", category: "profesi",
      topics: ["Ilmu Penyakit Dalam", "Ilmu Bedah", "Ilmu Kesehatan Anak"],
      content: {
        modules: [],
        exercises: [{ name: "Latihan Ilmu Penyakit Dalam", series: 2 }],
        exams: ["Try Out Kedokteran 1"],
      },
    },
    {
      brand: "KAVRO", code: "KAVROD3BID", name: "D3 Kebidanan", category: "d3",
      topics: ["Konsep Kebidanan", "Asuhan Bayi Baru Lahir", "Keluarga Berencana"],
      content: {
        modules: [{ title: "Modul Konsep Kebidanan" }],
        exercises: [{ name: "Latihan Bayi Baru Lahir", series: 2 }],
        exams: ["Try Out D3 Kebidanan 1"],
      },
    },
    {
      brand: "KAVRO", code: "KAVROPER", name: "D3 Keperawatan", category: "d3",
      topics: ["Keperawatan Dasar", "Keperawatan Medikal", "Komunikasi Terapeutik"],
      content: {
        modules: [{ title: "Modul Keperawatan Dasar" }],
        exercises: [{ name: "Latihan Keperawatan Dasar", series: 3 }],
        exams: ["Try Out D3 Keperawatan 1", "Try Out D3 Keperawatan 2"],
      },
    },
    {
      // Outside the module menu: the app shows no "Modul Belajar" for it.
      brand: "KAVRO", code: "KAVROD3GZ", name: "D3 Gizi", category: "d3",
      topics: ["Gizi Klinik", "Gizi Masyarakat", "Penyelenggaraan Makanan"],
      content: {
        modules: [],
        exercises: [{ name: "Latihan Gizi Klinik", series: 2 }],
        exams: ["Try Out D3 Gizi 1"],
      },
    },
    {
      brand: "KAVRO", code: "KAVROD4GZ", name: "D4 Gizi", category: "d4",
      topics: ["Dietetika", "Gizi Olahraga"],
      content: { modules: [], exercises: [], exams: ["Try Out D4 Gizi 1"] },
    },
    {
      brand: "KAVRO", code: "KAVROD4BID", name: "D4 Kebidanan", category: "d4",
      topics: ["Kebidanan Komunitas", "Kegawatdaruratan Maternal"],
      content: { modules: [], exercises: [{ name: "Latihan Kebidanan Komunitas", series: 1 }], exams: [] },
    },
    // The study-program list carries these too; the app hides them.
    { brand: "KAVRO", code: "KAVROD4FT", name: "D4 Fisioterapi", category: "d4", isActive: false },
    { brand: "KAVRO", code: "", name: "D4 Rekam Medis", category: "d4" },
    // A sister brand: its accounts are refused with "Brand does not match".
    {
      brand: "SEKAR", code: "SEKARNERS", name: "Profesi Ners (Sekar)", category: "profesi",
      topics: ["Keperawatan Dasar"],
      content: { modules: [], exercises: [], exams: [] },
    },
  ],

  accounts: [
    { identifier: "su-0001", email: "admin@kavro.test", name: "Admin Akademik", superuser: true, brand: "KAVRO" },
    { identifier: "su-0002", email: "review@kavro.test", name: "Akun Review", superuser: true, brand: "KAVRO" },
    { identifier: "stu-1001", email: "budi@mail.test", name: "Budi Santoso", phone: "081234560001", brand: "KAVRO", program: "KAVRONERS", accessCode: "NERSBUDI2025" },
    { identifier: "stu-1002", email: "siti@mail.test", name: "Siti Rahmawati", phone: "081234560002", brand: "KAVRO", program: "KAVROBID", accessCode: "BIDANSITI025" },
    { identifier: "stu-1003", email: "dewi@mail.test", name: "Dewi Lestari", phone: "081234560003", brand: "KAVRO", program: "KAVROAPT", accessCode: "APTDEWI20250" },
    { identifier: "stu-1004", email: "agus@mail.test", name: "Agus", phone: "081234560004", brand: "KAVRO", program: "KAVROD3GZ", accessCode: "GIZIAGUS2025" },
    // Already in use on another computer.
    { identifier: "stu-1005", email: "rizky@mail.test", name: "Rizky Pratama", phone: "081234560005", brand: "KAVRO", program: "KAVROPER", accessCode: "D3PERRIZKY25", device: "machine-rizky-old-laptop" },
    // Bound elsewhere and out of device changes.
    { identifier: "stu-1006", email: "lina@mail.test", name: "Lina Marlina", phone: "081234560006", brand: "KAVRO", program: "KAVRONERS", accessCode: "NERSLINA2025", device: "machine-lina-third-laptop", deviceChanges: 3 },
    { identifier: "stu-2001", email: "nadia@mail.test", name: "Nadia Putri", phone: "081234560007", brand: "SEKAR", program: "SEKARNERS", accessCode: "SEKARNADIA25" },
  ],

  // Old-style 10-character codes, migrated to 12-character ones on request.
  legacyCodes: [
    { code: "LAMA000001", brand: "KAVRO", program: "KAVRONERS" },
    { code: "LAMA000002", brand: "KAVRO", program: "KAVROKESMAS" }, // program no longer offered
    { code: "LAMA000003", brand: "KAVRO", program: "KAVROBID", migrated: true },
  ],

  // One schedule for every program. `day` counts calendar days from the day
  // the service starts, `time` is wall-clock time in `timeZone`; the `live`
  // slot starts at the top of the current hour, so it is live right away.
  // `video`: the recording is uploaded; `pages`: pages of the material.
  liveClassSchedule: [
    { live: true, pages: 5 },
    { day: 1, time: "19:00" },
    { day: 3, time: "09:00", pages: 6 },
    { day: 8, time: "19:00" },
    { day: 16, time: "19:30", cover: false },
    { day: 30, time: "19:00" },
    { day: 47, time: "09:00" },
    { day: 62, time: "19:00" },
    { day: -1, time: "19:00", video: true, pages: 12 },
    { day: -2, time: "09:00", video: false, pages: 4 },
    { day: -5, time: "19:00", video: true },
    { day: -9, time: "19:00", video: true, pages: 7 },
    { day: -13, time: "19:30", video: true, pages: 3, cover: false },
    { day: -20, time: "19:00", video: true, pages: 5 },
    { day: -27, time: "09:00", video: true, pages: 2 },
    { day: -34, time: "19:00", video: true, pages: 8 },
    { day: -41, time: "19:00", video: true, pages: 4 },
    { day: -48, time: "19:30", video: true },
    { day: -60, time: "19:00", video: true, pages: 6 },
    { day: -75, time: "09:00", video: true, pages: 3 },
    { day: -90, time: "19:00", video: true, pages: 9 },
    { day: -105, time: "19:00", video: true, pages: 4 },
    { day: -120, time: "19:00", video: true, pages: 5 },
  ],

  // Rotated over the classes. `style: "object"` gives the class a `Presenter`
  // object instead of the flat presenter fields; `photo: false` gives none.
  presenters: [
    { name: "Ns. Rina Wulandari, M.Kep", campus: "Universitas Nusantara Raya" },
    { name: "Dr. Hendra Gunawan, Sp.PD", campus: "Institut Kesehatan Cendana", style: "object" },
    { name: "Bd. Maya Sari, M.Keb", campus: "Politeknik Kesehatan Merapi", photo: false },
    { name: "apt. Yusuf Hakim, M.Farm", campus: "Universitas Bahari" },
  ],

  // Rotated over the classes; null: the class has no description.
  descriptions: [
    "Pembahasan soal-soal pilihan dan tips mengerjakan UKOM.",
    "Kelas ini membahas konsep inti topik secara runtut, mulai dari definisi, patofisiologi, hingga penerapan dalam kasus klinis.\nSiapkan catatan dan pertanyaan Kamu.",
    null,
    "Sesi intensif menjelang ujian kompetensi. Kita akan mengulas kisi-kisi terbaru, membedah soal vignette klinis yang sering muncul, dan berlatih strategi manajemen waktu saat ujian.\n\nMateri:\n- Kisi-kisi terbaru\n- Pembahasan 20 soal vignette\n- Strategi menjawab soal panjang\n\nJangan lupa mengunduh materi sebelum kelas dimulai.",
  ],
};
