import { invoke, type CommandArgs } from './ipc';

export type ShellModule = 'Window' | 'Dialog' | 'App' | 'Os' | 'Shell' | 'Event';

/** Built-in commands all travel as cmd "shell" with the module and a nested message. */
export function invokeBuiltin<T = unknown>(
	module: ShellModule,
	cmd: string,
	args: CommandArgs = {}
): Promise<T> {
	return invoke<T>('shell', { __shellModule: module, message: { cmd, ...args } });
}
