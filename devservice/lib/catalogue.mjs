// Educational content: modules, exercises with their series, and try-out
// exams, per study program.
import { ok, envelope, validationFailed } from "./envelope.mjs";
import { accountForBearer, programRefusal, tokenNotFound } from "./accounts.mjs";

const CATEGORIES = ["Modul", "Latihan", "Simulasi"];
const FIRST_ID = 1001;

function recordsOfProgram(program, links, newId) {
  const common = { program_study_code: program.code, parent_id: null };
  const records = [];
  const add = (build) => {
    const id = newId();
    records.push({ id, ...common, ...build(id) });
    return id;
  };
  for (const module of program.content.modules) {
    add((id) => ({
      category: "Modul", title: module.title,
      image_url: module.cover === false ? null : links.cover("module", id), content_url: links.practice(id),
    }));
  }
  for (const exercise of program.content.exercises) {
    const exerciseId = add(() => ({ category: "Latihan", name: exercise.name, total_series: exercise.series }));
    for (let number = 1; number <= exercise.series; number += 1) {
      add((id) => ({
        category: "Latihan", parent_id: exerciseId,
        title: `${exercise.name} - Seri ${number}`, content_url: links.practice(id),
      }));
    }
  }
  for (const title of program.content.exams) {
    add((id) => ({ category: "Simulasi", title, content_url: links.practice(id) }));
  }
  return records;
}

export function buildCatalogue(seedPrograms, links) {
  let nextId = FIRST_ID;
  const newId = () => nextId++;
  return seedPrograms.filter((program) => program.content).flatMap((program) => recordsOfProgram(program, links, newId));
}

export const findContent = (store, id) => store.catalogue.find((record) => String(record.id) === String(id));

const isPositiveInteger = (text) => /^[1-9]\d*$/.test(text);

function parentFor(store, params) {
  if (params.exerciseId === undefined) return { parentId: null };
  if (params.category !== "Latihan" || !isPositiveInteger(params.exerciseId)) {
    return { refusal: validationFailed([{ field: "exercise_id", message: "ID latihan tidak valid" }]) };
  }
  const exercise = findContent(store, params.exerciseId);
  const isExerciseOfProgram = exercise?.category === "Latihan" && exercise.parent_id === null
    && exercise.program_study_code === params.programCode;
  return isExerciseOfProgram ? { parentId: exercise.id } : { refusal: envelope(404, "Exercise not found") };
}

// GET /apps/educational-content/:programCode/:category[/:exerciseId], bearer
export function listContent({ store, params, headers }) {
  const account = accountForBearer(store, headers);
  if (!account) return tokenNotFound();
  if (!CATEGORIES.includes(params.category)) return envelope(404, "Category not found");
  const refusal = programRefusal(store, account, params.programCode);
  if (refusal) return refusal;
  const { parentId, refusal: parentRefusal } = parentFor(store, params);
  if (parentRefusal) return parentRefusal;
  return ok(store.catalogue.filter((record) => record.program_study_code === params.programCode
    && record.category === params.category && record.parent_id === parentId));
}

// GET /apps/educational-content/show/:id
export function showContent({ store, params }) {
  const record = findContent(store, params.id);
  return record ? ok(record) : envelope(404, "Content not found");
}
