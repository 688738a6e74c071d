// The page-side scripts against the shared wire examples, in a stand-in page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

const dir = process.env.BRIDGE_DIR ?? new URL('../../../bridge', import.meta.url).pathname;
const examples = JSON.parse(readFileSync(join(dir, 'wire-examples.json'), 'utf8'));
const clientCode = readFileSync(join(dir, 'js/client.js'), 'utf8');
const relayCode = readFileSync(join(dir, 'js/relay.js'), 'utf8');

// A page: a window that is its own top, with a document to carry the DOM events.
function page({ top } = {}) {
  const window = { document: new EventTarget() };
  window.top = top ?? window;
  const requests = [];
  window.document.addEventListener('tessarune-bridge:request', (e) => requests.push(e.detail));
  const run = (code) => new Function('window', 'document', 'CustomEvent', code)(window, window.document, CustomEvent);
  run(clientCode);
  const reply = (text) => window.document.dispatchEvent(new CustomEvent('tessarune-bridge:reply', { detail: text }));
  const push = (text) => window.document.dispatchEvent(new CustomEvent('tessarune-bridge:event', { detail: text }));
  return { window, bridge: window.__TESSARUNE__, requests, reply, push, run };
}

// Example JSON -> what a page holds: {"$b64"} as bytes.
function pageValue(value) {
  if (Array.isArray(value)) return value.map(pageValue);
  if (value && typeof value === 'object') {
    const keys = Object.keys(value);
    if (keys.length === 1 && keys[0] === '$b64') return new Uint8Array(Buffer.from(value.$b64, 'base64'));
    return Object.fromEntries(keys.map((k) => [k, pageValue(value[k])]));
  }
  return value;
}

const withId = (text, id) => text.replace(/^\{"id":(\d+|null)/, `{"id":${id}`);
const tick = () => new Promise((r) => setImmediate(r));

test('requests are written exactly as the examples', () => {
  const p = page();
  for (const ex of examples.requests) {
    p.bridge.invoke(ex.command, pageValue(ex.args));
    const sent = p.requests.at(-1);
    const id = JSON.parse(sent).id;
    assert.equal(sent, withId(ex.text, id), ex.name);
  }
  // Ids are distinct; args default to {}.
  p.bridge.invoke('app.name');
  const ids = p.requests.map((t) => JSON.parse(t).id);
  assert.equal(new Set(ids).size, ids.length);
  assert.equal(p.requests.at(-1), withId('{"id":0,"cmd":"app.name","args":{}}', ids.at(-1)));
});

test('replies resolve or reject as the examples say', async () => {
  const p = page();
  for (const ex of examples.replies.filter((r) => r.id !== null)) {
    const call = p.bridge.invoke('app.name');
    const id = JSON.parse(p.requests.at(-1)).id;
    p.reply(withId(ex.text, id));
    if (ex.ok) assert.deepEqual(await call, ex.bytes ? new Uint8Array(ex.bytes) : pageValue(ex.value), ex.name);
    else await assert.rejects(call, (err) => err === ex.error, ex.name);
  }
});

test('a reply for nobody, or an unreadable one, is ignored', async () => {
  const p = page();
  const call = p.bridge.invoke('app.name');
  const id = JSON.parse(p.requests.at(-1)).id;
  p.reply('{"id":null,"ok":false,"error":"x"}');
  p.reply(`{"id":${id + 100},"ok":true,"value":1}`);
  p.reply('not json');
  p.reply(`{"id":${id},"ok":true,"value":"mine"}`);
  p.reply(`{"id":${id},"ok":true,"value":"twice"}`);
  assert.equal(await call, 'mine');
});

test('bad calls are refused in the page', async () => {
  const p = page();
  await assert.rejects(p.bridge.invoke(''), TypeError);
  await assert.rejects(p.bridge.invoke('app.name', [1]), TypeError);
  await assert.rejects(p.bridge.invoke('app.name', null), TypeError);
  assert.equal(p.requests.length, 0);
});

test('bytes use the shared base64, and malformed base64 stays as sent', async () => {
  const p = page();
  for (const ex of examples.bytes) {
    p.bridge.invoke('image.new', { rgba: new Uint8Array(ex.bytes) });
    assert.equal(JSON.parse(p.requests.at(-1)).args.rgba.$b64, ex.b64);
    const call = p.bridge.invoke('image.rgba', {});
    p.reply(JSON.stringify({ id: JSON.parse(p.requests.at(-1)).id, ok: true, value: { $b64: ex.b64 } }));
    assert.deepEqual(await call, new Uint8Array(ex.bytes));
  }
  for (const bad of examples.invalid_b64) {
    const call = p.bridge.invoke('image.rgba', {});
    p.reply(JSON.stringify({ id: JSON.parse(p.requests.at(-1)).id, ok: true, value: { $b64: bad } }));
    assert.deepEqual(await call, { $b64: bad }, bad);
  }
  // An ArrayBuffer and a view into part of a buffer.
  const buf = new Uint8Array([9, 1, 2, 3, 9]);
  p.bridge.invoke('image.new', { a: buf.buffer, b: buf.subarray(1, 4) });
  assert.deepEqual(JSON.parse(p.requests.at(-1)).args, { a: { $b64: 'CQECAwk=' }, b: { $b64: 'AQID' } });
});

// Answers event.listen with a listener id, as the shell does.
function answerListen(p, listenerId) {
  const sent = JSON.parse(p.requests.at(-1));
  assert.equal(sent.cmd, 'event.listen');
  p.reply(JSON.stringify({ id: sent.id, ok: true, value: listenerId }));
  return sent.args;
}

// listen() with the shell's answer given at once; resolves to the function that stops listening.
function listenAnswered(p, event, callback, options) {
  const listening = p.bridge.listen(event, callback, options);
  answerListen(p, 1);
  return listening;
}

test('events reach listeners as the examples say', async () => {
  const p = page();
  const got = [];
  const listening = examples.events.map((ex) => {
    const l = p.bridge.listen(ex.event, (e) => got.push(e), ex.target ? { target: ex.target } : undefined);
    assert.deepEqual(answerListen(p, 1), ex.target ? { event: ex.event, target: ex.target } : { event: ex.event });
    return l;
  });
  await Promise.all(listening);
  for (const ex of examples.events) p.push(ex.text);
  assert.deepEqual(
    got,
    examples.events.map((ex) => ({
      event: ex.event,
      target: ex.target,
      payload: ex.payload_bytes ? { ...pageValue(ex.payload), ...Object.fromEntries(Object.entries(ex.payload_bytes).map(([k, v]) => [k, new Uint8Array(v)])) } : pageValue(ex.payload),
    })),
  );
});

test('events sent to every listener wait until the page listens, then arrive in order', async () => {
  const p = page();
  for (let i = 0; i < 70; i++) p.push(JSON.stringify({ event: 'tick', target: null, payload: i }));
  p.push('{"event":"ping","target":null,"payload":"a"}');
  p.push('{"event":"ping","payload":"b"}');
  const ticks = [];
  const pings = [];
  p.bridge.listen('tick', (e) => ticks.push(e.payload));
  answerListen(p, 1);
  await tick();
  // The newest 64 are kept, and handed over once.
  assert.deepEqual(ticks, Array.from({ length: 64 }, (_, i) => i + 6));
  // A listener for a window label does not take them; the next one without a label does.
  p.bridge.listen('ping', (e) => pings.push(['meeting-A', e.payload]), { target: 'meeting-A' });
  answerListen(p, 2);
  await tick();
  assert.deepEqual(pings, []);
  p.bridge.listen('ping', (e) => pings.push(['any', e.payload]));
  answerListen(p, 3);
  await tick();
  assert.deepEqual(pings, [['any', 'a'], ['any', 'b']]);
  p.bridge.listen('tick', (e) => ticks.push(e.payload));
  answerListen(p, 4);
  await tick();
  assert.equal(ticks.length, 64);
});

test('an event for a window label is never held for a later listener', async () => {
  const p = page();
  const seen = [];
  // An opener listens for the events of the window it opens and stops at the first.
  const stops = [];
  const stop = () => stops.splice(0).forEach((s) => s());
  stops.push(await listenAnswered(p, 'window-created', () => (seen.push('opener: created'), stop()), { target: 'meeting-R' }));
  stops.push(await listenAnswered(p, 'window-error', () => (seen.push('opener: error'), stop()), { target: 'meeting-R' }));
  p.push('{"event":"window-created","target":"meeting-R","payload":null}');
  assert.deepEqual(stops, []);
  // Late news for the label, and news for a label nobody here listens to.
  p.push('{"event":"window-error","target":"meeting-R","payload":"a window labelled meeting-R already exists"}');
  p.push('{"event":"window-created","target":"meeting-S","payload":null}');
  p.push('{"event":"window-created","target":"meeting-R","payload":null}');
  // Later, unrelated listeners of the same names, with and without the label.
  await listenAnswered(p, 'window-error', (e) => seen.push(`later: error for ${e.target}`), { target: 'meeting-R' });
  await listenAnswered(p, 'window-error', (e) => seen.push(`later: error for ${e.target}`));
  await listenAnswered(p, 'window-created', (e) => seen.push(`later: created for ${e.target}`), { target: 'meeting-S' });
  await listenAnswered(p, 'window-created', (e) => seen.push(`later: created for ${e.target}`));
  await tick();
  assert.deepEqual(seen, ['opener: created']);
  // While listeners are there, events for their label still arrive.
  p.push('{"event":"window-error","target":"meeting-R","payload":"x"}');
  assert.deepEqual(seen, ['opener: created', 'later: error for meeting-R', 'later: error for meeting-R']);
});

test('unlisten stops delivery and tells the shell; a refused listen rejects', async () => {
  const p = page();
  const got = [];
  const listening = p.bridge.listen('x', (e) => got.push(e.payload));
  answerListen(p, 41);
  const unlisten = await listening;
  p.push('{"event":"x","target":null,"payload":1}');
  const stopping = unlisten();
  const sent = JSON.parse(p.requests.at(-1));
  assert.deepEqual([sent.cmd, sent.args], ['event.unlisten', { event: 'x', id: 41 }]);
  p.reply(JSON.stringify({ id: sent.id, ok: true, value: null }));
  await stopping;
  p.push('{"event":"x","target":null,"payload":2}');
  assert.deepEqual(got, [1]);

  const refused = p.bridge.listen('y', () => got.push('y'));
  const req = JSON.parse(p.requests.at(-1));
  p.reply(JSON.stringify({ id: req.id, ok: false, error: 'Command event.listen not allowed by ACL' }));
  await assert.rejects(refused, (e) => e === 'Command event.listen not allowed by ACL');
  p.push('{"event":"y","target":null,"payload":null}');
  assert.deepEqual(got, [1]);
});

test('a throwing listener does not stop the others', async () => {
  const p = page();
  const got = [];
  const errors = [];
  p.window.reportError = (err) => errors.push(err.message);
  p.bridge.listen('x', () => {
    throw new Error('listener broke');
  });
  answerListen(p, 1);
  p.bridge.listen('x', (e) => got.push(e.payload));
  answerListen(p, 2);
  p.push('{"event":"x","target":null,"payload":7}');
  await tick();
  assert.deepEqual(got, [7]);
  assert.deepEqual(errors, ['listener broke']);
});

test('only the top frame gets a client, once, and the page cannot replace it', () => {
  const top = page();
  const frame = page({ top: top.window });
  assert.equal(frame.bridge, undefined);
  const first = top.bridge;
  top.run(clientCode);
  assert.equal(top.window.__TESSARUNE__, first);
  assert.throws(() => {
    'use strict';
    top.window.__TESSARUNE__ = {};
  }, TypeError);
  assert.ok(Object.isFrozen(first));
});

test('the relay carries requests to the shell and answers back, always', async () => {
  const p = page();
  const posted = [];
  let answerWith = (text) => withId('{"id":0,"ok":true,"value":"Tessarune"}', JSON.parse(text).id);
  p.window.webkit = { messageHandlers: { tessarune: { postMessage: async (text) => (posted.push(text), answerWith(text)) } } };
  p.run(relayCode);

  assert.equal(await p.bridge.invoke('app.name'), 'Tessarune');
  assert.equal(posted.length, 1);
  assert.equal(posted[0], p.requests[0]);

  answerWith = () => undefined; // a shell that answered nothing
  await assert.rejects(p.bridge.invoke('app.name'), (e) => e === 'The shell gave no answer');
  answerWith = () => {
    throw new Error('handler gone');
  };
  await assert.rejects(p.bridge.invoke('app.name'), (e) => e === 'handler gone');
  delete p.window.webkit;
  await assert.rejects(p.bridge.invoke('app.name'), (e) => typeof e === 'string' && e.length > 0);

  const got = [];
  const l = p.bridge.listen('window-created', (e) => got.push(e));
  p.window.webkit = { messageHandlers: { tessarune: { postMessage: async (text) => withId('{"id":0,"ok":true,"value":5}', JSON.parse(text).id) } } };
  // The listen above went out before the handler came back; answer it by hand.
  p.reply(withId('{"id":0,"ok":true,"value":5}', JSON.parse(p.requests.at(-1)).id));
  await l;
  p.window.__tessaruneDeliver(examples.events[0].text);
  assert.deepEqual(got, [{ event: 'window-created', target: 'meeting-R42', payload: null }]);
});

// A shell behind the relay that answers every request with its command and records what reached it.
function fakeShell(p) {
  const posted = [];
  p.window.webkit = {
    messageHandlers: {
      tessarune: {
        postMessage: async (text) => {
          posted.push(text);
          const { id, cmd } = JSON.parse(text);
          return JSON.stringify({ id, ok: true, value: cmd });
        },
      },
    },
  };
  return posted;
}

test('requests sent before the relay is there wait for it, then go in order, once each', async () => {
  const p = page();
  const posted = fakeShell(p);
  const answers = [];
  for (const cmd of ['app.name', 'app.version', 'notification.is_permission_granted']) p.bridge.invoke(cmd).then((v) => answers.push(v));
  await tick();
  assert.deepEqual(posted, []);
  p.run(relayCode);
  p.bridge.invoke('app.identifier').then((v) => answers.push(v));
  await tick();
  assert.deepEqual(answers, ['app.name', 'app.version', 'notification.is_permission_granted', 'app.identifier']);
  const sent = posted.map((t) => JSON.parse(t));
  assert.deepEqual(sent.map((r) => r.cmd), ['app.name', 'app.version', 'notification.is_permission_granted', 'app.identifier']);
  assert.equal(new Set(sent.map((r) => r.id)).size, sent.length);

  // Another readiness signal (a forged one) sends nothing twice.
  p.window.document.dispatchEvent(new CustomEvent('tessarune-bridge:ready'));
  await tick();
  assert.equal(posted.length, 4);
});

test('with the relay there first, each request reaches the shell once', async () => {
  const window = { document: new EventTarget() };
  window.top = window;
  const p = { window, run: (code) => new Function('window', 'document', 'CustomEvent', code)(window, window.document, CustomEvent) };
  const posted = fakeShell(p);
  p.run(relayCode);
  p.run(clientCode);
  const bridge = window.__TESSARUNE__;
  assert.deepEqual(await Promise.all([bridge.invoke('app.name'), bridge.invoke('app.version')]), ['app.name', 'app.version']);
  window.document.dispatchEvent(new CustomEvent('tessarune-bridge:ready'));
  await tick();
  assert.deepEqual(posted.map((t) => JSON.parse(t).cmd), ['app.name', 'app.version']);
});

test('a page script that asks at document start, before the relay, gets its answer', async () => {
  const p = page();
  const posted = fakeShell(p);
  const answer = { 'notification.is_permission_granted': true };
  p.window.webkit.messageHandlers.tessarune.postMessage = async (text) => {
    posted.push(text);
    const { id, cmd } = JSON.parse(text);
    return JSON.stringify({ id, ok: true, value: answer[cmd] ?? null });
  };
  p.run(readFileSync(join(dir, 'facilities/js/notification.js'), 'utf8'));
  // It asks right away, not a task later.
  assert.deepEqual(p.requests.map((t) => JSON.parse(t).cmd), ['notification.is_permission_granted']);
  p.run(relayCode);
  await tick();
  assert.deepEqual(posted.map((t) => JSON.parse(t).cmd), ['notification.is_permission_granted']);
  assert.equal(p.window.Notification.permission, 'granted');
});
