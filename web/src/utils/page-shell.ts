import type { HtmlTagDescriptor } from 'vite';

// Page-shell pieces that depend on build settings. An empty setting leaves its
// tags out entirely, so a local build talks to no outside service.
export function pageShellTags(env: Record<string, string | undefined>): HtmlTagDescriptor[] {
  const tags: HtmlTagDescriptor[] = [];
  const font = env.VITE_WEB_FONT_URL ?? '';
  if (font) {
    // The stylesheet loads without CORS, the font files it names always with it: each host gets the kind of
    // connection its request will use.
    tags.push({ tag: 'link', attrs: { rel: 'preconnect', href: new URL(font).origin }, injectTo: 'head' });
    const files = env.VITE_WEB_FONT_FILES_URL ?? '';
    if (files) tags.push({ tag: 'link', attrs: { rel: 'preconnect', href: new URL(files).origin, crossorigin: true }, injectTo: 'head' });
    tags.push({ tag: 'link', attrs: { rel: 'stylesheet', href: font }, injectTo: 'head' });
  }
  const affiliateScript = env.VITE_AFFILIATE_SCRIPT_URL ?? '';
  const affiliateCustomer = env.VITE_AFFILIATE_CUSTOMER_ID ?? '';
  if (affiliateScript && affiliateCustomer) {
    // Calls made before the tracker has loaded wait on gr.q. The tracker itself loads once the page's own
    // code has run, which first takes a phone hand-off token out of the address.
    const body =
      '(function(w,d,s,u,c){w.gr=w.gr||function(){(w.gr.q=w.gr.q||[]).push(arguments)};w.gr.ce=60;' +
      'function l(){var t=d.createElement(s);t.async=1;t.src=u;var f=d.getElementsByTagName(s)[0];f.parentNode.insertBefore(t,f)}' +
      'd.readyState==="loading"?d.addEventListener("DOMContentLoaded",l):l();' +
      'w.gr("initCustomer",c)})(window,document,"script",' +
      JSON.stringify(affiliateScript) + ',' + JSON.stringify(affiliateCustomer) + ');';
    tags.push({ tag: 'script', children: body, injectTo: 'body' });
  }
  return tags;
}
