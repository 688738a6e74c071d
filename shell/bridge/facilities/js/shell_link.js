// Link script of the `shell` facility: a click that reaches the body on a link to a web,
// mail or phone address with target "_blank" opens it with the system's default application.
(() => {
  'use strict';
  if (window.top !== window) return;
  const bridge = window.__TESSARUNE__;
  if (!bridge) return;
  const PREFIXES = ['http://', 'https://', 'mailto:', 'tel:'];

  function onClick(event) {
    const node = event.target;
    const start = node instanceof Element ? node : node && node.parentElement;
    const link = start ? start.closest('a') : null;
    if (!link) return;
    const href = link.href;
    if (typeof href !== 'string' || !PREFIXES.some((p) => href.startsWith(p)) || link.target !== '_blank') return;
    event.preventDefault();
    bridge.invoke('shell.open', { path: href }).catch((err) => console.error('shell.open failed:', err));
  }

  // Runs at document start, before there is a body.
  const attach = () => document.body && document.body.addEventListener('click', onClick);
  if (document.body) attach();
  else document.addEventListener('DOMContentLoaded', attach, { once: true });
})();
