// Route table matching: ":name" captures one path segment (or part of one,
// as in ":id.pdf"), a trailing "*" captures the rest of the path.

const escapeRegExp = (text) => text.replace(/[.+?^${}()|[\]\\]/g, "\\$&");

function compile(pattern) {
  const names = [];
  const source = escapeRegExp(pattern)
    .replace(/:([a-zA-Z]+)/g, (_, name) => {
      names.push(name);
      return "([^/]+?)";
    })
    .replace(/\*$/, () => {
      names.push("rest");
      return "(.+)";
    });
  return { regex: new RegExp(`^${source}$`), names };
}

function decodeSegment(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// routes: [[method, pattern, handler]]; the first matching row wins.
export function createRouter(routes) {
  const table = routes.map(([method, pattern, handler]) => ({ method, handler, ...compile(pattern) }));
  return function match(method, path) {
    const allowed = [];
    for (const route of table) {
      const found = route.regex.exec(path);
      if (!found) continue;
      if (route.method !== method) {
        allowed.push(route.method);
        continue;
      }
      const params = Object.fromEntries(route.names.map((name, index) => [name, decodeSegment(found[index + 1])]));
      return { handler: route.handler, params };
    }
    return { allowed };
  };
}
