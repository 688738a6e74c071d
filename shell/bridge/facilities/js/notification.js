// Notification script of the `notification` facility: the page's Notification interface
// shows desktop notifications through the shell.
(() => {
  'use strict';
  if (window.top !== window) return;
  const bridge = window.__TESSARUNE__;
  if (!bridge) return;

  let permission = 'default';

  class Notification extends EventTarget {
    constructor(title, options) {
      super();
      const opts = Object.assign({}, options !== null && typeof options === 'object' ? options : {});
      opts.title = String(title);
      this.title = opts.title;
      this.body = typeof opts.body === 'string' ? opts.body : '';
      this.tag = typeof opts.tag === 'string' ? opts.tag : '';
      this.icon = typeof opts.icon === 'string' ? opts.icon : '';
      this.data = opts.data === undefined ? null : opts.data;
      this.silent = opts.silent === undefined ? null : opts.silent;
      this.onclick = this.onclose = this.onerror = this.onshow = null;
      bridge.invoke('notification.notify', opts).catch((err) => console.error('notification failed:', err));
    }

    close() {}

    static get permission() {
      return permission;
    }

    static set permission(_value) {
      throw new Error('Readonly property');
    }

    static async requestPermission(callback) {
      const answer = await bridge.invoke('notification.request_permission');
      const result = answer === 'prompt' || answer === 'prompt-with-rationale' ? 'default' : answer;
      if (typeof callback === 'function') callback(result);
      return result;
    }
  }

  Object.defineProperty(window, 'Notification', { value: Notification, writable: true, configurable: true });

  bridge.invoke('notification.is_permission_granted').then(
    (granted) => {
      permission = granted === true ? 'granted' : granted === false ? 'denied' : 'default';
    },
    () => {},
  );
})();
