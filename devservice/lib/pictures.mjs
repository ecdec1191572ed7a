// Pictures drawn as SVG: class and module covers, and initials avatars.
import { escapeMarkup } from "./markup.mjs";

const COVER_LINE_LENGTH = 24;
const COVER_MAX_LINES = 3;

function wrap(text, width) {
  const lines = [];
  for (const word of text.split(/\s+/).filter(Boolean)) {
    const last = lines.at(-1);
    if (last !== undefined && `${last} ${word}`.length <= width) lines[lines.length - 1] = `${last} ${word}`;
    else lines.push(word);
  }
  return lines;
}

// A 16:9 picture with the title over a gradient in the given hue.
export function coverSvg({ title, caption, hue }) {
  const lines = wrap(title, COVER_LINE_LENGTH).slice(0, COVER_MAX_LINES);
  const firstLineY = 540 - ((lines.length - 1) * 110) / 2;
  const titleLines = lines
    .map((line, index) => `<text x="140" y="${firstLineY + index * 110}" font-size="96" font-weight="700" fill="#ffffff">${escapeMarkup(line)}</text>`)
    .join("");
  return `<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080" font-family="Poppins, Arial, sans-serif">`
    + `<defs><linearGradient id="background" x1="0" y1="0" x2="1" y2="1">`
    + `<stop offset="0" stop-color="hsl(${hue}, 62%, 42%)"/><stop offset="1" stop-color="hsl(${(hue + 40) % 360}, 70%, 26%)"/>`
    + `</linearGradient></defs>`
    + `<rect width="1920" height="1080" fill="url(#background)"/>`
    + `<circle cx="1640" cy="200" r="340" fill="#ffffff" fill-opacity="0.08"/>`
    + `<circle cx="1460" cy="940" r="220" fill="#ffffff" fill-opacity="0.06"/>`
    + `<text x="140" y="${firstLineY - 150}" font-size="44" fill="#ffffff" fill-opacity="0.8">${escapeMarkup(caption)}</text>`
    + titleLines
    + `</svg>`;
}

export const hueFor = (id) => (Number(id) * 47) % 360;

function initials(name) {
  const words = name.split(/\s+/).filter(Boolean);
  return words.slice(0, 2).map((word) => word[0].toUpperCase()).join("");
}

const hexColor = (text, fallback) => (/^([0-9a-f]{3}|[0-9a-f]{6})$/i.test(text ?? "") ? `#${text}` : fallback);

export function initialsSvg({ name, background, color }) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">`
    + `<rect width="128" height="128" fill="${hexColor(background, "#dddddd")}"/>`
    + `<text x="64" y="66" text-anchor="middle" dominant-baseline="middle" font-family="Arial, sans-serif" font-size="52" fill="${hexColor(color, "#222222")}">`
    + `${escapeMarkup(initials(name))}</text></svg>`;
}
