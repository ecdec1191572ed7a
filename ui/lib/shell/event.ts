import { invokeBuiltin } from './builtin';
import { registerReply } from './ipc';

/** What a listener receives; `id` is the listener's own id. */
export interface ShellEvent<T = unknown> {
	event: string;
	windowLabel: string | null;
	payload: T;
	id: number;
}

export type EventHandler<T = unknown> = (event: ShellEvent<T>) => void;

export interface ListenOptions {
	/** Label of the window whose events are wanted; null or absent for every window. */
	target?: string | null;
}

export const CLOSE_REQUESTED = 'shell://close-requested';

/**
 * Subscribes for the life of the page (listeners are never removed), so the
 * handler's reply function stays defined. Answers the listener id.
 */
export function listen<T = unknown>(
	event: string,
	handler: EventHandler<T>,
	{ target = null }: ListenOptions = {}
): Promise<number> {
	const handlerId = registerReply((record) => handler(record as ShellEvent<T>), false);
	return invokeBuiltin<number>('Event', 'listen', {
		event,
		windowLabel: target,
		handler: handlerId
	});
}
