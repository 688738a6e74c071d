import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import i18n from "../../utils/i18n";
import { fakeServer, ME, signIn, signOut, wrapper } from "../../hooks/users/workspace-fixture";
import { LANGUAGE_OPTIONS, SelectLanguage } from "./SelectLanguage";

function show() {
  const server = fakeServer({ ediUserLanguage: (v) => ({ __typename: "User", id: v.id }) });
  render(<SelectLanguage />, { wrapper: wrapper(server) });
  return server;
}

async function choose(name: string) {
  await userEvent.click(screen.getByRole("button", { name: "English" }));
  await userEvent.click(await screen.findByRole("menuitem", { name }));
}

describe("SelectLanguage", () => {
  afterEach(async () => {
    signOut();
    await i18n.changeLanguage("en");
  });

  it("lists the ten languages in their own names, in order", async () => {
    show();
    await userEvent.click(screen.getByRole("button", { name: "English" }));
    const items = await screen.findAllByRole("menuitem");
    expect(items.map((i) => i.textContent)).toEqual(LANGUAGE_OPTIONS.map((l) => l.name));
  });

  it("saves the choice for the signed-in user and switches the interface before the server answers", async () => {
    signIn(ME);
    const server = show();
    const slow = server.hold("EdiUserLanguage");
    await choose("Deutsch");
    expect(server.calls.filter((c) => c.operation === "EdiUserLanguage").map((c) => c.variables)).toEqual([
      { id: ME, language: "de", type: "profile" },
    ]);
    expect(i18n.language).toBe("de");
    expect(screen.getByRole("button", { name: "Deutsch" })).toBeInTheDocument();
    slow.release();
  });

  it("without a signed-in user only switches the interface", async () => {
    const server = show();
    await choose("Français");
    expect(i18n.language).toBe("fr");
    expect(server.calls).toEqual([]);
  });
});
