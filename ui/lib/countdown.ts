// A seconds countdown that a restart replaces, so two never run at once.
import { writable, type Readable } from 'svelte/store';

export interface Countdown {
	seconds: Readable<number>;
	restart(): void;
	stop(): void;
}

export function createCountdown(from: number, stepMs = 1000): Countdown {
	const seconds = writable(from);
	let timer: ReturnType<typeof setInterval> | undefined;

	function stop() {
		clearInterval(timer);
		timer = undefined;
	}

	function restart() {
		stop();
		let left = from;
		seconds.set(left);
		timer = setInterval(() => {
			left -= 1;
			seconds.set(left);
			if (left <= 0) stop();
		}, stepMs);
	}

	return { seconds, restart, stop };
}
