import { invokeBuiltin } from './builtin';

/** Opens an http(s), mailto or tel address with the user's default application. */
export function open(path: string): Promise<void> {
	return invokeBuiltin<void>('Shell', 'open', { path });
}
