// A settings store in memory that records the order of its calls and what
// each save would have written.
export class MemoryStore {
	readonly values = new Map<string, unknown>();
	readonly calls: string[] = [];
	readonly saved: Record<string, unknown>[] = [];

	constructor(initial: Record<string, unknown> = {}) {
		for (const [key, value] of Object.entries(initial)) this.values.set(key, value);
	}

	async get<T>(key: string): Promise<T | null> {
		this.calls.push(`get ${key}`);
		return (this.values.has(key) ? this.values.get(key) : null) as T | null;
	}

	async set(key: string, value: unknown): Promise<void> {
		this.calls.push(`set ${key}`);
		this.values.set(key, value);
	}

	async save(): Promise<void> {
		this.calls.push('save');
		this.saved.push(Object.fromEntries(this.values));
	}

	async clear(): Promise<void> {
		this.calls.push('clear');
		this.values.clear();
	}
}
