import { ApolloClient, HttpLink, InMemoryCache } from "@apollo/client";

// Interim client: the full link chain replaces this shortly.
export function createGraphqlClient() {
  const uri = (import.meta.env.VITE_API_URL || window.location.origin) + "/";
  return new ApolloClient({
    link: new HttpLink({ uri, credentials: "include" }),
    cache: new InMemoryCache(),
  });
}
