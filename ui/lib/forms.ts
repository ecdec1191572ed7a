// The sign-in forms: schema-checked fields (on leaving a field, then on every
// change while it is flagged), and a submission the page sends itself.
import { get } from 'svelte/store';
import { defaults, superForm, type FormPathLeaves } from 'sveltekit-superforms';
import type { Infer, InferIn } from 'sveltekit-superforms/adapters';
// The Zod adapter alone, not the index that pulls in every schema library.
import { zod as zod4, zodClient as zod4Client, type ZodValidationSchema } from 'sveltekit-superforms/adapters/zod4';

export function pageForm<S extends ZodValidationSchema>(
	schema: S,
	initial: Partial<Infer<S, 'zod4'>>,
	send: () => Promise<void>
) {
	const form = superForm<Infer<S, 'zod4'>, unknown, InferIn<S, 'zod4'>>(defaults(initial, zod4(schema)), {
		SPA: true,
		validators: zod4Client(schema),
		validationMethod: 'auto',
		onSubmit: ({ cancel }) => {
			cancel();
			void send();
		}
	});

	/** The form checks a left field only after a change; one left untouched is flagged too. */
	function validateLeftField(event: FocusEvent) {
		const { name } = event.target as HTMLInputElement;
		if (name && Object.hasOwn(get(form.form), name)) void form.validate(name as FormPathLeaves<Infer<S, 'zod4'>>);
	}

	return { ...form, validateLeftField };
}
