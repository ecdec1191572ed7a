// Reading the real UI's pages from a WebDriver session.
import { waitFor } from "./app.mjs";

export const pathOf = (browser) => browser.execute(() => location.pathname + location.search);

export const texts = (browser, selector) =>
  browser.execute((selector) => [...document.querySelectorAll(selector)].map((element) => element.textContent.trim()), selector);

export async function landsOn(browser, expected, timeout = 10000) {
  await waitFor(async () => (await pathOf(browser)) === expected, { what: `the address ${expected}`, timeout });
}

/** Waits until an error or success toast with this text shows. */
export async function toastSays(browser, text) {
  await waitFor(async () => (await texts(browser, "[data-sonner-toast] [data-title]")).includes(text), { what: `the toast "${text}"` });
}

export async function fill(browser, selector, value) {
  const field = await browser.$(selector);
  await field.waitForDisplayed();
  await field.setValue(value);
}

export async function press(browser, selector) {
  const button = await browser.$(selector);
  await button.waitForClickable();
  await button.click();
}
