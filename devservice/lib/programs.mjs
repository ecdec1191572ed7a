// Study programs: the list the picker shows, and lookups for the rest.
import { bareJson, envelope } from "./envelope.mjs";

export function programsFromSeed(seedPrograms) {
  return seedPrograms.map((program, index) => ({
    id: index + 1,
    brand: program.brand,
    code: program.code,
    name: program.name,
    category: program.category,
    is_active: program.isActive ?? true,
  }));
}

// Only programs that are offered: active and with a code.
export const findProgram = (store, code) =>
  store.programs.find((program) => program.is_active && program.code !== "" && program.code === code);

export function productOf(store, code) {
  const { id, name, category } = findProgram(store, code);
  return { id, code, name, category };
}

const listed = ({ id, code, name, category, is_active }) => ({ id, code, name, category, is_active });

// GET /program-study-exam/combo-data/:brand[/:category]: a bare array.
export function listPrograms({ store, params }) {
  const ofBrand = store.programs.filter((program) => program.brand === params.brand);
  if (ofBrand.length === 0) return envelope(404, "Brand not found");
  const inCategory = params.category ? ofBrand.filter((program) => program.category === params.category) : ofBrand;
  return bareJson(200, inCategory.map(listed));
}
