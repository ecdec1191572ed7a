import { test } from "node:test";
import assert from "node:assert/strict";
import { renderPdf } from "../lib/pdf.mjs";

const slide = (heading, lines = ["- satu", "- dua"]) => ({ heading, lines, footer: "kaki" });

// Object offsets from the cross-reference table, checked against the file.
function checkStructure(text) {
  const xrefAt = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)[1]);
  assert.ok(text.startsWith("xref\n", xrefAt), "startxref points at the table");
  const [, first, count] = /^xref\n(\d+) (\d+)\n/.exec(text.slice(xrefAt));
  assert.equal(Number(first), 0);
  const entries = text.slice(xrefAt).split("\n").slice(2, 2 + Number(count));
  entries.slice(1).forEach((entry, index) => {
    assert.equal(entry.length, 19, "entries are 20 bytes with their line end");
    const offset = Number(entry.slice(0, 10));
    assert.ok(text.startsWith(`${index + 1} 0 obj\n`, offset), `object ${index + 1} at ${offset}`);
  });
  for (const found of text.matchAll(/<< \/Length (\d+) >>\nstream\n/g)) {
    const start = found.index + found[0].length;
    assert.ok(text.startsWith("\nendstream", start + Number(found[1])), "stream length");
  }
  return Number(count);
}

for (const pages of [1, 3, 12]) {
  test(`a document of ${pages} pages has a consistent structure`, () => {
    const text = renderPdf({ title: "Materi", pages: Array.from({ length: pages }, (_, index) => slide(`Bagian ${index}`)) })
      .toString("latin1");
    assert.equal(checkStructure(text), 5 + pages * 2);
    assert.equal(Number(/\/Count (\d+)/.exec(text)[1]), pages);
    assert.equal(text.match(/\/Type \/Page /g).length, pages);
  });
}

const texts = [
  { given: "Asuhan (lanjutan)", written: "(Asuhan \\(lanjutan\\))" },
  { given: "C:\\data", written: "(C:\\\\data)" },
  { given: "Pengkajian – dasar", written: "(Pengkajian ? dasar)" },
  { given: "Kebijakan é", written: "(Kebijakan e)" },
];
for (const { given, written } of texts) {
  test(`text ${JSON.stringify(given)} is written as ${written}`, () => {
    const file = renderPdf({ title: "t", pages: [slide(given)] });
    const text = file.toString("latin1");
    assert.ok(text.includes(`${written} Tj`), text);
    assert.equal(file.length, text.length, "plain ASCII only");
    checkStructure(text);
  });
}
