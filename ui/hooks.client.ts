import type { HandleClientError } from '@sveltejs/kit';

// Every unexpected error reaches the console; the error page shows only its status.
export const handleError: HandleClientError = ({ error, status, message }) => {
	console.error(`Unexpected error (${status} ${message}):`, error);
};
