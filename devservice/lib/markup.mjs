// Escaping for text placed in HTML and SVG.

const ENTITIES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

export const escapeMarkup = (text) => String(text).replace(/[&<>"']/g, (character) => ENTITIES[character]);
