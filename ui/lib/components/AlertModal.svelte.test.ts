// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import AlertModalParent from '$lib/testing/AlertModalParent.svelte';

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

let mounted: ReturnType<typeof mount> | undefined;
afterEach(() => {
	if (mounted) unmount(mounted);
	mounted = undefined;
});

function mountParent() {
	const props = $state({ isOpen: false, closes: 0 });
	mounted = mount(AlertModalParent, { target: document.body, props });
	return { props, dialog: () => document.querySelector('dialog') };
}

describe('AlertModal', () => {
	it('renders nothing while closed and opens as a modal on the next frame', async () => {
		const { props, dialog } = mountParent();
		expect(dialog()).toBeNull();

		props.isOpen = true;
		flushSync();
		expect(dialog()?.open).toBe(false);
		await nextFrame();
		expect(dialog()?.open).toBe(true);
	});

	it('merges caller classes over the base ones and fills the slots in order', async () => {
		const { props, dialog } = mountParent();
		props.isOpen = true;
		flushSync();
		const box = dialog()!.firstElementChild!;
		expect(dialog()!.className).toBe('modal text-center modal-bottom');
		expect(box.className).toBe('modal-box p-2');
		expect([...box.children].map((child) => child.tagName)).toEqual(['IMG', 'DIV', 'P', 'BUTTON']);
		expect([...box.querySelector('div')!.children].map((child) => child.textContent)).toEqual(['Judul', 'Keterangan']);
		expect(box.querySelector('img')!.className).toBe('mb-4');
		expect(box.querySelector('div p')!.className).toBe('text-xs');
	});

	it('a dialog that closes by itself reports isOpen false, then close; it can be opened again', async () => {
		const { props, dialog } = mountParent();
		props.isOpen = true;
		flushSync();
		await nextFrame();

		dialog()!.close();
		await new Promise((resolve) => setTimeout(resolve, 0));
		flushSync();
		expect(props.isOpen).toBe(false);
		expect(props.closes).toBe(0);
		await nextFrame();
		expect(props.closes).toBe(1);

		props.isOpen = true;
		flushSync();
		await nextFrame();
		expect(dialog()?.open).toBe(true);
	});

	it('closing from the parent emits no close event', async () => {
		const { props, dialog } = mountParent();
		props.isOpen = true;
		flushSync();
		await nextFrame();
		props.isOpen = false;
		flushSync();
		await nextFrame();
		await nextFrame();
		expect(dialog()).toBeNull();
		expect(props.closes).toBe(0);
	});
});
