// Link script of the `opener` facility: a main-button click on a link with target "_blank",
// or with Control or Shift held, opens web, mail and phone addresses with the default
// application. It listens on the window, so the `shell` script on the body runs first.
(() => {
  'use strict';
  if (window.top !== window) return;
  const bridge = window.__TESSARUNE__;
  if (!bridge) return;
  const PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:'];

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((n) => n instanceof HTMLAnchorElement);
    if (!link || !link.href) return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let protocol;
    try {
      protocol = new URL(link.href).protocol;
    } catch {
      return;
    }
    if (!PROTOCOLS.includes(protocol)) return;
    event.preventDefault();
    bridge.invoke('opener.open_url', { url: link.href }).catch((err) => console.error('opener.open_url failed:', err));
  });
})();
