import type http from "node:http";

/** A JSON answer that no cache keeps, with the given Set-Cookie lines. */
export function sendJson(res: http.ServerResponse, status: number, body: unknown, cookies: string[] = []) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    "content-type": "application/json; charset=utf-8",
    "cache-control": "no-store",
    ...(cookies.length ? { "set-cookie": cookies } : {}),
  });
  res.end(text);
}
