// Every route is a pre-built page shell; all rendering happens in the web view.
export const prerender = true;
export const ssr = false;
export const trailingSlash = 'never';
