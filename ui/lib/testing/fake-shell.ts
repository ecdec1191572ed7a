// A stand-in for the shell's page globals: records every command message and
// answers through the page's reply functions the way the shell's scripts do.
import { vi } from 'vitest';
import type { CommandMessage } from '$lib/shell/ipc';

/** "Module.cmd" for a built-in command, the command name otherwise. */
export function nameOf(message: CommandMessage): string {
	return message.cmd === 'shell'
		? `${message.__shellModule}.${(message.message as { cmd: string }).cmd}`
		: message.cmd;
}

type Answer = { ok: unknown } | { fail: string };
type Responder = (message: CommandMessage) => Answer | undefined;

export class FakeShell {
	readonly page: Record<string, unknown> = {};
	readonly sent: CommandMessage[] = [];
	private responder: Responder = () => undefined;

	constructor() {
		this.page.__SHELL_IPC__ = (message: CommandMessage) => {
			// The shell sees JSON text, so whatever JSON drops the page must not rely on.
			const received = JSON.parse(JSON.stringify(message)) as CommandMessage;
			this.sent.push(received);
			const answer = this.responder(received);
			if (answer) queueMicrotask(() => this.settle(received, answer));
		};
		vi.stubGlobal('window', this.page);
	}

	/** Answers each later command automatically; undefined leaves it pending. */
	respondWith(responder: Responder): void {
		this.responder = responder;
	}

	settle(message: CommandMessage, answer: Answer): void {
		const id = 'ok' in answer ? message.callback : message.error;
		this.call(id, 'ok' in answer ? answer.ok : answer.fail);
	}

	/** Calls the page's reply function, as the shell's answer script does. */
	call(id: number, value: unknown): void {
		const reply = this.page[`_${id}`];
		if (typeof reply !== 'function') throw new Error(`no reply function _${id}`);
		reply(value);
	}

	hasReply(id: number): boolean {
		return `_${id}` in this.page;
	}

	/** Delivers an event to the handler of a listen command that was sent. */
	emit(listen: CommandMessage, windowLabel: string | null, payload: unknown): void {
		const { event, handler } = listen.message as { event: string; handler: number };
		this.call(handler, { event, windowLabel, payload, id: 1 });
	}

	last(): CommandMessage {
		const message = this.sent.at(-1);
		if (!message) throw new Error('no command was sent');
		return message;
	}

	/** Names of the commands sent so far, in order. */
	commands(): string[] {
		return this.sent.map(nameOf);
	}
}

/** Lets every queued answer and the continuations waiting on it run. */
export async function flush(): Promise<void> {
	for (let i = 0; i < 20; i++) await Promise.resolve();
}
