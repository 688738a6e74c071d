// Page-side client of the shell's script bridge. The shell injects it into the top frame only,
// in the page's own script world, at document start; the web client detects the shell by the
// global it defines. It talks to relay.js (an isolated world of the same frame) through DOM
// events carrying JSON text, so frames from other origins never reach the shell.
//
// WebKit may run the relay after this script. The relay takes a request by cancelling its
// event; a request nobody took waits here until the relay announces itself (a ready event),
// and the waiting requests then go out in the order they were made, each taken once.
(() => {
  'use strict';
  const GLOBAL = '__TESSARUNE__';
  if (window.top !== window || Object.prototype.hasOwnProperty.call(window, GLOBAL)) return;

  const REQUEST = 'tessarune-bridge:request';
  const REPLY = 'tessarune-bridge:reply';
  const EVENT = 'tessarune-bridge:event';
  const READY = 'tessarune-bridge:ready';
  const MAX_QUEUED = 64; // events sent to every listener, kept per name until someone listens
  const doc = window.document;

  const pending = new Map(); // request id -> {resolve, reject}
  const listeners = new Map(); // event name -> [{callback, target}]
  const queued = new Map(); // event name -> [message], oldest first
  const waiting = []; // [{id, text}] requests no relay has taken yet, oldest first
  let nextId = 1;

  // Strict base64, as the shell writes and reads it.
  const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  const SEXTET = new Map([...ALPHABET].map((c, i) => [c, i]));

  function toBase64(bytes) {
    let out = '';
    let i = 0;
    for (; i + 3 <= bytes.length; i += 3) {
      const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
      out += ALPHABET[(n >> 18) & 63] + ALPHABET[(n >> 12) & 63] + ALPHABET[(n >> 6) & 63] + ALPHABET[n & 63];
    }
    const rest = bytes.length - i;
    if (rest) {
      const n = (bytes[i] << 16) | (rest === 2 ? bytes[i + 1] << 8 : 0);
      out += ALPHABET[(n >> 18) & 63] + ALPHABET[(n >> 12) & 63] + (rest === 2 ? ALPHABET[(n >> 6) & 63] : '=') + '=';
    }
    return out;
  }

  function fromBase64(text) {
    if (text.length % 4 !== 0) return null;
    const out = [];
    for (let i = 0; i < text.length; i += 4) {
      const last = i + 4 === text.length;
      const pad = last && text[i + 3] === '=' ? (text[i + 2] === '=' ? 2 : 1) : 0;
      const a = SEXTET.get(text[i]);
      const b = SEXTET.get(text[i + 1]);
      const c = pad === 2 ? 0 : SEXTET.get(text[i + 2]);
      const d = pad >= 1 ? 0 : SEXTET.get(text[i + 3]);
      if (a === undefined || b === undefined || c === undefined || d === undefined) return null;
      if ((pad === 2 && b & 15) || (pad === 1 && c & 3)) return null; // canonical form only
      const n = (a << 18) | (b << 12) | (c << 6) | d;
      out.push((n >> 16) & 255);
      if (pad < 2) out.push((n >> 8) & 255);
      if (pad < 1) out.push(n & 255);
    }
    return new Uint8Array(out);
  }

  // Outgoing: typed arrays and array buffers become {"$b64": ...}.
  function replacer(_key, value) {
    if (value !== null && typeof value === 'object') {
      if (Object.prototype.toString.call(value) === '[object ArrayBuffer]') return { $b64: toBase64(new Uint8Array(value)) };
      if (ArrayBuffer.isView(value)) {
        return { $b64: toBase64(new Uint8Array(value.buffer, value.byteOffset, value.byteLength)) };
      }
    }
    return value;
  }

  // Incoming: {"$b64": ...} becomes a Uint8Array.
  function reviver(_key, value) {
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
      const keys = Object.keys(value);
      if (keys.length === 1 && keys[0] === '$b64' && typeof value.$b64 === 'string') {
        const bytes = fromBase64(value.$b64);
        if (bytes) return bytes;
      }
    }
    return value;
  }

  function parse(text) {
    if (typeof text !== 'string') return null;
    try {
      return JSON.parse(text, reviver);
    } catch {
      return null;
    }
  }

  function invoke(command, args = {}) {
    return new Promise((resolve, reject) => {
      if (typeof command !== 'string' || command === '') {
        reject(new TypeError('invoke: the command must be a non-empty string'));
        return;
      }
      if (args === null || typeof args !== 'object' || Array.isArray(args)) {
        reject(new TypeError('invoke: the arguments must be an object'));
        return;
      }
      const id = nextId++;
      let text;
      try {
        text = JSON.stringify({ id, cmd: command, args }, replacer);
      } catch (err) {
        reject(err);
        return;
      }
      pending.set(id, { resolve, reject });
      // Offered even while others wait: only a relay takes a request, and a relay that is
      // there has already taken the waiting ones.
      if (!offer(text)) waiting.push({ id, text });
    });
  }

  // True when the relay took the request.
  function offer(text) {
    return !doc.dispatchEvent(new CustomEvent(REQUEST, { detail: text, cancelable: true }));
  }

  doc.addEventListener(READY, () => {
    for (const request of waiting.splice(0)) {
      if (pending.has(request.id) && !offer(request.text)) waiting.push(request);
    }
  });

  doc.addEventListener(REPLY, (e) => {
    const reply = parse(e.detail);
    if (!reply || !pending.has(reply.id)) return;
    const { resolve, reject } = pending.get(reply.id);
    pending.delete(reply.id);
    const i = waiting.findIndex((request) => request.id === reply.id);
    if (i >= 0) waiting.splice(i, 1);
    if (reply.ok === true) resolve(reply.value);
    else reject(typeof reply.error === 'string' ? reply.error : 'The shell answered without a message');
  });

  function wants(entry, message) {
    return entry.target === undefined || entry.target === message.target;
  }

  function call(callback, message) {
    try {
      callback({ event: message.event, target: message.target, payload: message.payload });
    } catch (err) {
      // One failing listener must not starve the others; report it as an uncaught error.
      if (typeof window.reportError === 'function') window.reportError(err);
      else
        queueMicrotask(() => {
          throw err;
        });
    }
  }

  function deliver(message) {
    const entries = (listeners.get(message.event) || []).filter((l) => wants(l, message));
    if (entries.length === 0) {
      // An event for a window label was meant for the listeners the shell knew of when it was
      // sent; a later listener (or a target nobody here listens to) must not get it.
      if (message.target !== null && message.target !== undefined) return;
      const q = queued.get(message.event) || [];
      q.push(message);
      if (q.length > MAX_QUEUED) q.shift();
      queued.set(message.event, q);
      return;
    }
    for (const entry of entries) call(entry.callback, message);
  }

  doc.addEventListener(EVENT, (e) => {
    const message = parse(e.detail);
    if (message && typeof message.event === 'string') deliver(message);
  });

  // listen(event, callback, {target}) -> Promise of a function that stops listening.
  // Events sent to every listener that arrived before anyone listened are handed over on the
  // next microtask.
  function listen(event, callback, options = {}) {
    if (typeof event !== 'string' || typeof callback !== 'function') {
      return Promise.reject(new TypeError('listen: an event name and a callback are needed'));
    }
    const target = options && typeof options.target === 'string' ? options.target : undefined;
    const entry = { callback, target };
    const list = listeners.get(event) || [];
    list.push(entry);
    listeners.set(event, list);

    const q = queued.get(event);
    if (q) {
      const mine = q.filter((m) => wants(entry, m));
      const rest = q.filter((m) => !wants(entry, m));
      if (rest.length) queued.set(event, rest);
      else queued.delete(event);
      queueMicrotask(() => mine.forEach((m) => call(callback, m)));
    }

    const drop = () => {
      const now = listeners.get(event) || [];
      const i = now.indexOf(entry);
      if (i >= 0) now.splice(i, 1);
      if (now.length === 0) listeners.delete(event);
    };
    const args = target === undefined ? { event } : { event, target };
    return invoke('event.listen', args).then(
      (id) => () => {
        drop();
        return invoke('event.unlisten', { event, id });
      },
      (err) => {
        drop();
        throw err;
      },
    );
  }

  Object.defineProperty(window, GLOBAL, {
    value: Object.freeze({ invoke, listen }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
