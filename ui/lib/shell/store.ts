import { invoke, type CommandArgs } from './ipc';

export const SETTINGS_PATH = '.settings.dat';

/**
 * A key-value file kept by the shell. Writes live in the shell's memory until
 * `save` (or the exit write), so callers save after each group of writes.
 */
export class Store {
	constructor(readonly path: string = SETTINGS_PATH) {}

	set(key: string, value: unknown): Promise<void> {
		return this.call('set', { key, value });
	}

	/** null when the key was never written. */
	get<T>(key: string): Promise<T | null> {
		return this.call('get', { key });
	}

	has(key: string): Promise<boolean> {
		return this.call('has', { key });
	}

	/** true when the key was present. */
	delete(key: string): Promise<boolean> {
		return this.call('delete', { key });
	}

	clear(): Promise<void> {
		return this.call('clear');
	}

	reset(): Promise<void> {
		return this.call('reset');
	}

	keys(): Promise<string[]> {
		return this.call('keys');
	}

	values<T = unknown>(): Promise<T[]> {
		return this.call('values');
	}

	entries<T = unknown>(): Promise<[string, T][]> {
		return this.call('entries');
	}

	length(): Promise<number> {
		return this.call('length');
	}

	/** Merges the file into the shell's copy. */
	load(): Promise<void> {
		return this.call('load');
	}

	save(): Promise<void> {
		return this.call('save');
	}

	private call<T>(command: string, args: CommandArgs = {}): Promise<T> {
		return invoke<T>(`plugin:store|${command}`, { path: this.path, ...args });
	}
}
