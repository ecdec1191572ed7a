import { invokeBuiltin } from './builtin';

/** "win32" on Windows. */
export function platform(): Promise<string> {
	return invokeBuiltin<string>('Os', 'platform');
}
