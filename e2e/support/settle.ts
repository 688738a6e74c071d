import { expect, type Page, type Request } from "@playwright/test";

/** Longer than any wait the client starts on its own (the socket's back-off tops out at 36 s). */
export const PAST_EVERY_WAIT_MS = 60_000;

/**
 * For "nothing more happens" checks without waiting for time to pass. Call before the page loads: the page's clock
 * becomes ours (it still runs as usual until moved) and its requests are counted. `settle()` then runs the clock
 * past every wait the client could have started and waits until no request is in flight, again until a round
 * starts no request. It returns the addresses the page began to leave for meanwhile (seen in the page as each
 * navigation starts), so a page that stays put returns [].
 */
export async function watchSettling(page: Page) {
  await page.clock.install();
  await page.addInitScript(() => {
    const w = window as unknown as { __leaving: string[]; navigation?: EventTarget };
    w.__leaving = [];
    w.navigation?.addEventListener("navigate", (e) => w.__leaving.push((e as unknown as { destination: { url: string } }).destination.url));
  });
  const inFlight = new Set<Request>();
  let started = 0;
  page.on("request", (r) => {
    inFlight.add(r);
    started++;
  });
  page.on("requestfinished", (r) => inFlight.delete(r));
  page.on("requestfailed", (r) => inFlight.delete(r));
  // A document already replaced has left too.
  const leaving = () =>
    page.evaluate(() => (window as unknown as { __leaving: string[] }).__leaving.splice(0)).catch((error: Error) => [`${page.url()} (${error.message.split("\n")[0]})`]);

  return {
    async settle(): Promise<string[]> {
      await leaving();
      for (let round = 0; round < 5; round++) {
        const before = started;
        await page.clock.runFor(PAST_EVERY_WAIT_MS);
        await expect.poll(() => inFlight.size, "requests in flight").toBe(0);
        const left = await leaving();
        if (left.length || started === before) return left;
      }
      throw new Error("the page keeps starting requests");
    },
  };
}

/**
 * Resolves once the page has run the work already queued when it is called: React renders what a handler or a
 * timer set on its scheduler's message channel, so two rounds on a channel of our own come after that render and
 * its effects. It waits on no timer, so it works while the page's clock stands still.
 */
export function handled(page: Page): Promise<void> {
  return page.evaluate(async () => {
    for (let round = 0; round < 2; round++) {
      await new Promise<void>((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(null);
      });
    }
  });
}
