import { invokeBuiltin } from './builtin';

export function getVersion(): Promise<string> {
	return invokeBuiltin<string>('App', 'getAppVersion');
}
