import { invokeBuiltin } from './builtin';
import { ShellWindow } from './window';

export interface WebviewOptions {
	/** Absolute address, or a path under the app origin. */
	url?: string;
	title?: string;
	width?: number;
	height?: number;
	minWidth?: number;
	minHeight?: number;
	visible?: boolean;
	focus?: boolean;
	resizable?: boolean;
	decorations?: boolean;
}

export const CREATED = 'shell://created';
export const CREATE_ERROR = 'shell://error';

/** Payload of each creation outcome: nothing, or the shell's failure text. */
interface CreationPayloads {
	[CREATED]: null;
	[CREATE_ERROR]: string;
}

export type CreationEvent = keyof CreationPayloads;

export interface CreationRecord<T = unknown> {
	event: CreationEvent;
	windowLabel: string;
	payload: T;
}

type CreationHandler = (record: CreationRecord) => void;

/**
 * A window being created. Its creation outcome is reported only to listeners
 * on this object: the shell never emits these two events over the bridge.
 */
export class Webview extends ShellWindow {
	private readonly handlers = new Map<CreationEvent, CreationHandler[]>();

	constructor(label: string, options: WebviewOptions = {}) {
		super(label);
		invokeBuiltin('Window', 'createWebview', { data: { options: { ...options, label } } }).then(
			() => this.emit(CREATED, null),
			(failure: unknown) => this.emit(CREATE_ERROR, failure)
		);
	}

	on<E extends CreationEvent>(event: E, handler: (record: CreationRecord<CreationPayloads[E]>) => void): void {
		this.handlers.set(event, [...(this.handlers.get(event) ?? []), handler as CreationHandler]);
	}

	private emit(event: CreationEvent, payload: unknown): void {
		for (const handler of this.handlers.get(event) ?? []) {
			handler({ event, windowLabel: this.label, payload });
		}
	}
}

/** Asks the shell for a new window; outcomes arrive as CREATED or CREATE_ERROR on the result. */
export function createWebview(label: string, options: WebviewOptions = {}): Webview {
	return new Webview(label, options);
}
