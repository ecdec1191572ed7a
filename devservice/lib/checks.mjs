// Field checks shared by the operations that validate input.

export const isText = (value) => typeof value === "string" && value.trim() !== "";

export const isEmail = (value) => isText(value) && /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(value.trim());

// Query parameters by a table { name: { parse, fallback, required } }: parse
// turns the text into a value or undefined when it is not acceptable; absent
// and empty parameters take the fallback. Answers { values, problems }.
export function parseQuery(query, table) {
  const values = {};
  const problems = [];
  for (const [name, { parse, fallback = null, required = false }] of Object.entries(table)) {
    const text = query.get(name) ?? "";
    if (text === "") {
      if (required) problems.push({ field: name, message: `${name} wajib diisi` });
      values[name] = fallback;
      continue;
    }
    values[name] = parse(text);
    if (values[name] === undefined) problems.push({ field: name, message: `${name} tidak valid` });
  }
  return { values, problems };
}

export const integerIn = (low, high) => (text) => {
  const number = /^\d+$/.test(text) ? Number(text) : NaN;
  return number >= low && number <= high ? number : undefined;
};

export const oneOf = (...choices) => (text) => (choices.includes(text) ? text : undefined);

export const anyText = (text) => text;
