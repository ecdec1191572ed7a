// Build settings, fixed at build time from .env (or .env.<mode>).
// PUBLIC_AVATAR_HOST names the initials-picture service of the profile card.
export {
	PUBLIC_APP_NAME,
	PUBLIC_API_URL,
	PUBLIC_BRAND_CODE,
	PUBLIC_REFERER,
	PUBLIC_BYPASS_SUPERUSER,
	PUBLIC_APP_IDENTIFIER,
	PUBLIC_IS_TEST_FLIGHT,
	PUBLIC_LATEST_BUILD_NUMBER,
	PUBLIC_AVATAR_HOST
} from '$env/static/public';
