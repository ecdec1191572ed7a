// Conventions shared by every request to the learning platform service.
import { PUBLIC_API_URL } from '$lib/public';

export interface ApiMeta {
	status: number;
	message: string;
	[field: string]: unknown;
}

export interface ApiEnvelope<T = unknown> {
	meta: ApiMeta;
	data: T;
	details?: unknown[];
}

export type QueryValue = string | number | boolean;

/** What an interactive step shows when the service cannot be reached or read. */
export const SERVER_FAILED = 'Oops, terjadi kesalahan di sisi server';

/**
 * Builds an API path; each inserted value becomes exactly one path segment,
 * so a typed "/" or "?" cannot redirect the call to another operation.
 */
export function apiPath(parts: TemplateStringsArray, ...values: QueryValue[]): string {
	return parts.reduce((path, part, i) => path + encodeURIComponent(String(values[i - 1])) + part);
}

export function apiUrl(path: string, query: Record<string, QueryValue> = {}): string {
	const search = new URLSearchParams(Object.entries(query).map(([key, value]) => [key, String(value)]));
	const text = search.toString();
	return `${PUBLIC_API_URL}${path}${text ? `?${text}` : ''}`;
}

/** "json": Content-Type only; "none": a bare GET, as some operations want. */
export type HeaderSet = 'json' | 'none';

export interface ApiRequest {
	method?: 'GET' | 'POST';
	query?: Record<string, QueryValue>;
	body?: unknown;
	headers?: HeaderSet;
	/** Bearer token, only for operations that name one. */
	token?: string;
}

function headersFor({ headers = 'json', token }: ApiRequest): Record<string, string> {
	const sent: Record<string, string> = headers === 'json' ? { 'Content-Type': 'application/json' } : {};
	if (token !== undefined) sent.Authorization = `Bearer ${token}`;
	return sent;
}

/**
 * Sends one request and reads the answer as an envelope whatever its HTTP
 * status; rejects on a network failure or an answer that is not JSON.
 */
export async function callApi<T>(path: string, request: ApiRequest = {}): Promise<ApiEnvelope<T>> {
	const response = await fetch(apiUrl(path, request.query), {
		method: request.method ?? 'GET',
		headers: headersFor(request),
		body: request.body === undefined ? undefined : JSON.stringify(request.body)
	});
	return (await response.json()) as ApiEnvelope<T>;
}

export function logRejection(meta: ApiMeta | undefined): void {
	console.error(`API request failed: ${meta?.status} ${meta?.message}`);
}

/**
 * For loading steps: the envelope's data on the expected status, otherwise
 * null after writing what went wrong to the console.
 */
export async function requestData<T>(path: string, request: ApiRequest = {}, success = 200): Promise<T | null> {
	try {
		const envelope = await callApi<T>(path, request);
		if (envelope.meta?.status === success) return envelope.data ?? null;
		logRejection(envelope.meta);
	} catch (error) {
		console.error('API request failed:', error);
	}
	return null;
}
