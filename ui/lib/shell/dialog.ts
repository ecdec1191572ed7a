import { invokeBuiltin } from './builtin';

export type DialogKind = 'info' | 'warning' | 'error';

export interface ConfirmOptions {
	/** Absent: the shell uses the product name. */
	title?: string;
	kind?: DialogKind;
	okLabel?: string;
	cancelLabel?: string;
}

/** Native modal question; true when the ok button was chosen. */
export function confirm(message: string, options: ConfirmOptions = {}): Promise<boolean> {
	const { title, kind, okLabel = 'Ok', cancelLabel = 'Cancel' } = options;
	return invokeBuiltin<boolean>('Dialog', 'confirmDialog', {
		message,
		title,
		type: kind,
		buttonLabels: [okLabel, cancelLabel]
	});
}
