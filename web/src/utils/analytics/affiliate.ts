type AffiliateWindow = Window & { gr?: (...args: unknown[]) => void };

// The page shell defines `gr` only when the affiliate tracker is configured,
// so without it these calls send nothing.
export function trackReditus(event: string, data?: Record<string, unknown>, win: AffiliateWindow = window): void {
  if (typeof win.gr !== 'function') return;
  if (data === undefined) win.gr('track', event);
  else win.gr('track', event, data);
}
