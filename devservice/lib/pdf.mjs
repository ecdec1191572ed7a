// A minimal PDF writer: landscape 16:9 slides of plain text in Helvetica,
// enough for a viewer to open, count and render.

const WIDTH = 960;
const HEIGHT = 540;

// Only printable ASCII reaches the file, so string length equals byte length.
function pdfString(text) {
  const printable = String(text).normalize("NFKD").replace(/[\u0300-\u036f]/g, "").replace(/[^\x20-\x7e]/g, "?");
  return `(${printable.replace(/[\\()]/g, "\\$&")})`;
}

function textBlock({ x, y, size, color, leading = size * 1.4, lines }) {
  const shown = lines.map((line) => `${pdfString(line)} Tj T*`).join(" ");
  return `BT /F1 ${size} Tf ${color} rg ${leading} TL ${x} ${y} Td ${shown} ET`;
}

// page: { heading, lines, footer }
function pageContent({ heading, lines, footer }) {
  return [
    `0.086 0.639 0.290 rg 0 ${HEIGHT - 90} ${WIDTH} 90 re f`,
    textBlock({ x: 48, y: HEIGHT - 56, size: 28, color: "1 1 1", lines: [heading] }),
    textBlock({ x: 48, y: HEIGHT - 150, size: 20, color: "0.15 0.15 0.15", leading: 32, lines }),
    textBlock({ x: 48, y: 28, size: 12, color: "0.45 0.45 0.45", lines: [footer] }),
  ].join("\n");
}

const stream = (content) => `<< /Length ${content.length} >>\nstream\n${content}\nendstream`;

// Object n is bodies[n - 1]; pages start at object 5.
function objectBodies({ title, pages }) {
  const pageIds = pages.map((_, index) => 5 + index * 2);
  const bodies = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    `<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(" ")}] /Count ${pages.length} >>`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    `<< /Title ${pdfString(title)} >>`,
  ];
  pages.forEach((page, index) => {
    bodies.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${WIDTH} ${HEIGHT}] `
      + `/Resources << /Font << /F1 3 0 R >> >> /Contents ${pageIds[index] + 1} 0 R >>`);
    bodies.push(stream(pageContent(page)));
  });
  return bodies;
}

export function renderPdf(document) {
  const bodies = objectBodies(document);
  let text = "%PDF-1.4\n";
  const offsets = bodies.map((body, index) => {
    const offset = text.length;
    text += `${index + 1} 0 obj\n${body}\nendobj\n`;
    return offset;
  });
  const xrefAt = text.length;
  text += `xref\n0 ${bodies.length + 1}\n0000000000 65535 f \n`;
  text += offsets.map((offset) => `${String(offset).padStart(10, "0")} 00000 n \n`).join("");
  text += `trailer\n<< /Size ${bodies.length + 1} /Root 1 0 R /Info 4 0 R >>\nstartxref\n${xrefAt}\n%%EOF\n`;
  return Buffer.from(text, "latin1");
}
