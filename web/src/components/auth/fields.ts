import type { ChangeEvent, Dispatch, SetStateAction } from "react";
import type { AuthFieldErrors } from "../../hooks/auth";

type SetErrors = Dispatch<SetStateAction<AuthFieldErrors>>;
type Field = keyof AuthFieldErrors;

/** The e-mail field as the auth pages show it. */
export const emailField = {
  type: "email",
  name: "email",
  "aria-label": "Email",
  placeholder: "Enter your email",
} as const;

/** The password field of the sign-in and sign-up forms. */
export const passwordField = {
  type: "password",
  name: "password",
  "aria-label": "Password",
  placeholder: "Enter your password",
} as const;

/** Typing in a field takes the new value and clears that field's error. */
export function editsField(setError: SetErrors, field: Field, setValue: (value: string) => void) {
  return (event: ChangeEvent<HTMLInputElement>) => {
    setValue(event.target.value);
    setError((e) => ({ ...e, [field]: false }));
  };
}

/** Leaving a field empty shows `message` on it. */
export function requiresField(setError: SetErrors, field: Field, value: string, message: string) {
  return () => {
    if (!value) setError((e) => ({ ...e, [field]: message }));
  };
}
