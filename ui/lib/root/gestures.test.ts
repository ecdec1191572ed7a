// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { isBlockedKey, suppressGestures } from './gestures';

describe('isBlockedKey', () => {
	it.each([
		[{ altKey: true, key: 'ArrowLeft' }, true],
		[{ altKey: true, key: 'ArrowRight' }, true],
		[{ altKey: true, key: 'ArrowUp' }, true],
		[{ altKey: true, key: 'ArrowDown' }, true],
		[{ altKey: false, key: 'ArrowLeft' }, false],
		[{ altKey: true, key: 'Home' }, false],
		[{ altKey: true, key: 'a' }, false]
	])('%j → %s', (event, blocked) => {
		expect(isBlockedKey(event)).toBe(blocked);
	});
});

describe('suppressGestures', () => {
	let undo: () => void = () => {};
	afterEach(() => {
		undo();
		document.body.innerHTML = '';
	});

	const dispatch = (target: EventTarget, event: Event) => (target.dispatchEvent(event), event.defaultPrevented);
	const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

	it('cancels the context menu anywhere and Alt+arrows only', () => {
		document.body.innerHTML = '<p>teks</p>';
		undo = suppressGestures(document);
		const paragraph = document.querySelector('p')!;
		expect(dispatch(paragraph, new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))).toBe(true);
		expect(dispatch(paragraph, new KeyboardEvent('keydown', { key: 'ArrowLeft', altKey: true, bubbles: true, cancelable: true }))).toBe(true);
		expect(dispatch(paragraph, new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true, cancelable: true }))).toBe(false);
	});

	it('locks pictures, links, frames and videos, also those added later', async () => {
		document.body.innerHTML = '<img src="/a.webp"><span>teks</span>';
		undo = suppressGestures(document);
		const later = document.createElement('a');
		later.href = '/home';
		document.body.append(later);
		await settle();

		for (const element of [document.querySelector('img')!, later]) {
			expect(element.draggable).toBe(false);
			expect(dispatch(element, new Event('dragstart', { cancelable: true }))).toBe(true);
			expect(dispatch(element, new Event('drop', { cancelable: true }))).toBe(true);
		}
		expect(dispatch(document.querySelector('span')!, new Event('dragstart', { cancelable: true }))).toBe(false);
	});
});
