// A stand-in for the global fetch: records every call and answers with a
// scripted body, or fails the way an unreachable host does.
import { vi } from 'vitest';

export interface SentRequest {
	url: string;
	method: string;
	headers: Record<string, string>;
	body: unknown;
}

export type FetchAnswer = { json: unknown; httpStatus?: number } | { text: string } | { networkError: string };

/** One answer for every request, or one chosen per request. */
export function fakeFetch(answers: FetchAnswer | ((request: SentRequest) => FetchAnswer)) {
	const sent: SentRequest[] = [];
	const fetch = vi.fn(async (url: string, init: RequestInit = {}) => {
		const request: SentRequest = {
			url,
			method: init.method ?? 'GET',
			headers: { ...(init.headers as Record<string, string>) },
			body: typeof init.body === 'string' ? JSON.parse(init.body) : init.body
		};
		sent.push(request);
		const answer = typeof answers === 'function' ? answers(request) : answers;
		if ('networkError' in answer) throw new TypeError(answer.networkError);
		if ('text' in answer) return new Response(answer.text, { status: 200 });
		return new Response(JSON.stringify(answer.json), { status: answer.httpStatus ?? 200 });
	});
	vi.stubGlobal('fetch', fetch);
	return { sent };
}

/** An envelope as the service writes it. */
export const envelope = (status: number, message: string, data: unknown = null) => ({
	meta: { status, message },
	data
});
