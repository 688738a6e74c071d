// Push messages register the device here once they exist; until then no token
// is ever obtained and nothing is stored.
export const pushRegistration: {
  fetchToken: () => Promise<string | null>;
  storeToken: (token: string) => Promise<unknown>;
} = {
  fetchToken: async () => null,
  storeToken: async () => undefined,
};
