// Browser gestures that make no sense in a desktop app: the page's context
// menu, Alt+arrow history moves, and dragging pictures, links or videos out.

const HISTORY_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);
const LOCKED_EVENTS = ['dragstart', 'dragend', 'dragenter', 'dragover', 'dragleave', 'drop', 'contextmenu'];
const LOCKED_ELEMENTS = 'img, a, iframe, video';

export function isBlockedKey(event: Pick<KeyboardEvent, 'altKey' | 'key'>): boolean {
	return event.altKey && HISTORY_KEYS.has(event.key);
}

const cancel = (event: Event) => event.preventDefault();

function lockElement(element: HTMLElement): void {
	element.draggable = false;
	for (const type of LOCKED_EVENTS) element.addEventListener(type, cancel);
}

/** Cancels the gestures on the whole document, including elements added later; returns the undo. */
export function suppressGestures(document: Document): () => void {
	const locked = new WeakSet<Element>();
	const lockAll = () => {
		for (const element of document.querySelectorAll<HTMLElement>(LOCKED_ELEMENTS)) {
			if (locked.has(element)) continue;
			locked.add(element);
			lockElement(element);
		}
	};
	const onKey = (event: KeyboardEvent) => {
		if (isBlockedKey(event)) event.preventDefault();
	};

	document.addEventListener('contextmenu', cancel);
	document.addEventListener('keydown', onKey);
	const observer = new MutationObserver(lockAll);
	observer.observe(document.body, { childList: true, subtree: true });
	lockAll();
	return () => {
		observer.disconnect();
		document.removeEventListener('contextmenu', cancel);
		document.removeEventListener('keydown', onKey);
	};
}
