/** A 25-character client id: `c`, the time in base 36, random digits, padded with `0`. */
export function generateCuid(): string {
  const time = Date.now().toString(36);
  const random = Math.random().toString(36).slice(2, 15);
  const counter = Math.floor(Math.random() * 1000).toString(36);
  return `c${time}${random}${counter}`.slice(0, 25).padEnd(25, "0");
}

/** A temporary id (`temp-`, an optional kind, the time) for records whose id the server chooses. */
export const tempId = (kind?: "task" | "tag" | "team" | "videocall" | "user") => (kind ? `temp-${kind}-${Date.now()}` : `temp-${Date.now()}`);

/** A 24-hex-digit id in the server's own form: the Unix time in seconds (8 digits), then 16 random digits. */
export function hexId(): string {
  const time = Math.floor(Date.now() / 1000).toString(16).padStart(8, "0").slice(-8);
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  return time + [...bytes].map((b) => b.toString(16).padStart(2, "0")).join("");
}

export const isTempId = (id: unknown): boolean => typeof id === "string" && id.startsWith("temp-");

/** RFC 4122 version-4 UUID, for the mention entities of an optimistic message. */
export function uuidV4(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = [...bytes].map((b) => b.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
