// Files the records point at: the recording's HLS stream, class materials,
// cover pictures, and initials avatars.
import { existsSync, statSync } from "node:fs";
import path from "node:path";
import { envelope, validationFailed } from "./envelope.mjs";
import { findContent } from "./catalogue.mjs";
import { findLiveClass } from "./live-classes.mjs";
import { materialDocument } from "./materials.mjs";
import { renderPdf } from "./pdf.mjs";
import { coverSvg, hueFor, initialsSvg } from "./pictures.mjs";

const STREAM_TYPES = { ".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/mp2t" };
const SVG = "image/svg+xml";

const fileNotFound = () => envelope(404, "File not found");

// GET /media/hls/* from the generated stream folder, never outside it.
export function recordingFile({ params, mediaDir }) {
  const root = path.resolve(mediaDir, "hls");
  const file = path.resolve(root, params.rest);
  const type = STREAM_TYPES[path.extname(file)];
  if (!type || !file.startsWith(root + path.sep) || !existsSync(file) || !statSync(file).isFile()) return fileNotFound();
  return { status: 200, type, file };
}

// GET /media/materials/:id.pdf
export function materialFile({ store, params }) {
  const entry = findLiveClass(store, params.id);
  if (!entry || entry.pages === 0) return fileNotFound();
  const program = store.programs.find(({ code }) => code === entry.program_study_code);
  return { status: 200, type: "application/pdf", body: renderPdf(materialDocument(entry, program.name, store.settings.timeZone)) };
}

function coverSubject(store, kind, id) {
  if (kind === "live") {
    const entry = findLiveClass(store, id);
    return entry && entry.image_url !== null ? { title: entry.event_name, caption: "Live Class" } : null;
  }
  const record = kind === "module" ? findContent(store, id) : null;
  return record?.category === "Modul" && record.image_url !== null ? { title: record.title, caption: "Modul Belajar" } : null;
}

// GET /media/covers/:kind/:id.svg, kind "live" or "module"
export function coverPicture({ store, params }) {
  const subject = coverSubject(store, params.kind, params.id);
  if (!subject) return fileNotFound();
  return { status: 200, type: SVG, body: coverSvg({ ...subject, hue: hueFor(params.id) }) };
}

// GET /api/?name&background&color — the initials-avatar picture.
export function avatarPicture({ query }) {
  const name = query.get("name")?.trim();
  if (!name) return validationFailed([{ field: "name", message: "name wajib diisi" }]);
  return { status: 200, type: SVG, body: initialsSvg({ name, background: query.get("background"), color: query.get("color") }) };
}
