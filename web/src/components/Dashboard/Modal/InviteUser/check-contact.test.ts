import { describe, expect, it, vi } from 'vitest';
import { checkContact } from '.';

describe('checkContact', () => {
  it.each([
    ['an address already added', 'a@x.test', [{ email: 'a@x.test' }], { error: 'modals.email_already_added' }],
    ['a malformed address', 'not-an-address', [], { error: 'modals.email_invalid' }],
  ])('refuses %s without asking the server', async (_what, email, added, expected) => {
    const ask = vi.fn();
    expect(await checkContact(email, added, ask)).toEqual(expected);
    expect(ask).not.toHaveBeenCalled();
  });

  it.each([
    ['No Registered', { email: 'n@x.test' }],
    ['Pending Registration', { email: 'n@x.test' }],
    ['Pending Authentication', { email: 'n@x.test' }],
    [JSON.stringify({ firstname: 'Noor', profileImg: 'noor.png' }), { email: 'n@x.test', firstname: 'Noor', profileImg: 'noor.png' }],
  ])('accepts the answer %s, with an existing account\'s name and picture', async (answer, contact) => {
    expect(await checkContact('n@x.test', [], async () => answer)).toEqual({ contact });
  });
});
