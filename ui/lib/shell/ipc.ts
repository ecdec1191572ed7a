// Page side of the command bridge: commands go out through the shell's
// `__SHELL_IPC__`, answers come back through one-shot global reply functions.

export type CommandArgs = Record<string, unknown>;

export interface CommandMessage extends CommandArgs {
	cmd: string;
	callback: number;
	error: number;
}

declare global {
	interface Window {
		__SHELL_IPC__?: (message: CommandMessage) => void;
	}
}

const replyName = (id: number): string => `_${id}`;

function freshId(): number {
	let id: number;
	do {
		id = crypto.getRandomValues(new Uint32Array(1))[0];
	} while (replyName(id) in window);
	return id;
}

/**
 * Defines `window["_" + id]` calling `handler` and answers the id. A `once`
 * function removes itself before it runs, so a late second answer finds nothing.
 */
export function registerReply(handler: (answer: unknown) => void, once: boolean): number {
	const id = freshId();
	const name = replyName(id);
	Object.defineProperty(window, name, {
		value: (answer: unknown) => {
			if (once) dropReply(id);
			handler(answer);
		},
		writable: false,
		configurable: true
	});
	return id;
}

function dropReply(id: number): void {
	Reflect.deleteProperty(window, replyName(id));
}

/** Sends a command; settles with the shell's answer, rejects with its failure text. */
export function invoke<T = unknown>(cmd: string, args: CommandArgs = {}): Promise<T> {
	return new Promise<T>((resolve, reject) => {
		const callback = registerReply((answer) => {
			dropReply(error);
			resolve(answer as T);
		}, true);
		const error = registerReply((failure) => {
			dropReply(callback);
			reject(failure);
		}, true);

		const send = window.__SHELL_IPC__;
		if (typeof send !== 'function') {
			// Outside the shell (a plain browser) nothing would ever answer.
			dropReply(callback);
			dropReply(error);
			reject(new Error('the shell bridge is not available in this page'));
			return;
		}
		send({ cmd, callback, error, ...args });
	});
}
