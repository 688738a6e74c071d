// The notification page script against a stand-in bridge: what it sends and how it maps answers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

const dir = process.env.BRIDGE_DIR ?? new URL('../../../bridge', import.meta.url).pathname;
const code = readFileSync(join(dir, 'facilities/js/notification.js'), 'utf8');
const tick = () => new Promise((r) => setTimeout(r, 5));

// A top-level page whose bridge answers each command with answers[command] (a function of the args).
function page(answers) {
  const calls = [];
  const window = {};
  window.top = window;
  window.__TESSARUNE__ = {
    invoke(cmd, args = {}) {
      calls.push([cmd, args]);
      try {
        return Promise.resolve(answers[cmd] ? answers[cmd](args) : null);
      } catch (e) {
        return Promise.reject(e);
      }
    },
  };
  new Function('window', code)(window);
  return { window, calls };
}

test('the permission comes from is_permission_granted at load', async () => {
  const cases = [
    [() => true, 'granted'],
    [() => false, 'denied'],
    [() => null, 'default'],
    [() => {
      throw 'Command notification.is_permission_granted not allowed by ACL';
    }, 'default'],
  ];
  for (const [answer, expected] of cases) {
    const p = page({ 'notification.is_permission_granted': answer });
    assert.equal(p.window.Notification.permission, 'default', 'before the answer');
    await tick();
    assert.equal(p.window.Notification.permission, expected);
    assert.deepEqual(p.calls, [['notification.is_permission_granted', {}]]);
  }
});

test('the permission is asked for as the script loads, not a task later', () => {
  const p = page({ 'notification.is_permission_granted': () => true });
  assert.deepEqual(p.calls, [['notification.is_permission_granted', {}]]);
});

test('the page cannot write the permission', () => {
  const p = page({});
  assert.throws(() => {
    p.window.Notification.permission = 'granted';
  }, { message: 'Readonly property' });
  assert.equal(p.window.Notification.permission, 'default');
});

test('requestPermission maps the prompt answers to default', async () => {
  for (const [answer, expected] of [
    ['granted', 'granted'],
    ['denied', 'denied'],
    ['prompt', 'default'],
    ['prompt-with-rationale', 'default'],
  ]) {
    const p = page({ 'notification.request_permission': () => answer });
    let fromCallback;
    assert.equal(await p.window.Notification.requestPermission((r) => (fromCallback = r)), expected);
    assert.equal(fromCallback, expected);
  }
});

test('constructing a notification sends the options with the title', async () => {
  const p = page({});
  const n = new p.window.Notification('Hi', { body: '<b>x</b>', tag: 't', title: 'ignored' });
  new p.window.Notification(42);
  await tick();
  const notifies = p.calls.filter(([cmd]) => cmd === 'notification.notify').map(([, args]) => args);
  assert.deepEqual(notifies, [{ body: '<b>x</b>', tag: 't', title: 'Hi' }, { title: '42' }]);
  assert.equal(n.title, 'Hi');
  assert.equal(n.body, '<b>x</b>');
});

test('only the top frame gets the replacement', () => {
  const window = { top: {}, __TESSARUNE__: { invoke: () => Promise.resolve(null) } };
  new Function('window', code)(window);
  assert.equal(window.Notification, undefined);
});
