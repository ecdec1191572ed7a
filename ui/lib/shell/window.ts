import { invokeBuiltin } from './builtin';
import { listen, type EventHandler } from './event';

type ManageOperation = 'show' | 'close' | 'maximize';

/** A shell window by label; the shell decides whether it exists. */
export class ShellWindow {
	constructor(readonly label: string) {}

	show(): Promise<void> {
		return this.manage('show');
	}

	/** Destroys the window at once, without a close request. */
	close(): Promise<void> {
		return this.manage('close');
	}

	maximize(): Promise<void> {
		return this.manage('maximize');
	}

	/** Listens for events emitted by this window. */
	listen<T = unknown>(event: string, handler: EventHandler<T>): Promise<number> {
		return listen(event, handler, { target: this.label });
	}

	private manage(type: ManageOperation): Promise<void> {
		return invokeBuiltin<void>('Window', 'manage', { data: { label: this.label, cmd: { type } } });
	}
}

export function getWindow(label: string): ShellWindow {
	return new ShellWindow(label);
}
