// Isolated-world half of the script bridge, injected by the shell into the top frame only.
// Only this world sees the shell's message handler; it forwards the page client's requests
// and hands replies and events back as DOM events carrying JSON text. It takes a request by
// cancelling its event, and announces itself with a ready event once it listens, for requests
// the page client made before this script ran.
(() => {
  'use strict';
  if (window.top !== window) return;

  const REQUEST = 'tessarune-bridge:request';
  const REPLY = 'tessarune-bridge:reply';
  const EVENT = 'tessarune-bridge:event';
  const READY = 'tessarune-bridge:ready';
  const HANDLER = 'tessarune';
  const doc = window.document;

  const answer = (text) => doc.dispatchEvent(new CustomEvent(REPLY, { detail: text }));

  doc.addEventListener(REQUEST, (e) => {
    const text = e.detail;
    if (typeof text !== 'string') return;
    e.preventDefault(); // taken: the page client need not offer it again
    let id = null;
    try {
      const m = JSON.parse(text);
      if (m && Number.isSafeInteger(m.id) && m.id >= 0) id = m.id;
    } catch {
      // The shell answers unreadable requests itself.
    }
    const fail = (message) => answer(JSON.stringify({ id, ok: false, error: message }));
    let sent;
    try {
      sent = Promise.resolve(window.webkit.messageHandlers[HANDLER].postMessage(text));
    } catch (err) {
      sent = Promise.reject(err);
    }
    sent.then(
      (reply) => (typeof reply === 'string' ? answer(reply) : fail('The shell gave no answer')),
      (err) => fail(String((err && err.message) || err)),
    );
  });

  // The shell calls this in this world to push one event message to the page.
  Object.defineProperty(window, '__tessaruneDeliver', {
    value: (text) => {
      if (typeof text === 'string') doc.dispatchEvent(new CustomEvent(EVENT, { detail: text }));
    },
    enumerable: false,
    configurable: false,
    writable: false,
  });

  doc.dispatchEvent(new CustomEvent(READY));
})();
