import { NO_USER_COLOR } from './user-color';

const HEX_COLOR = /^#[0-9a-f]{3,8}$/i;

/**
 * A collaborator's caret with its name: the name goes in as text and a colour that is not a plain hex value is
 * replaced, so nothing another client puts in its presence reaches the page as markup or style.
 */
export function renderCursor(user: { name?: unknown; color?: unknown }): HTMLElement {
  const color = typeof user.color === 'string' && HEX_COLOR.test(user.color) ? user.color : NO_USER_COLOR;
  const caret = document.createElement('span');
  caret.className = 'bn-collaboration-cursor__base';
  const inner = document.createElement('span');
  inner.className = 'bn-collaboration-cursor__caret';
  inner.contentEditable = 'false';
  inner.style.backgroundColor = color;
  const label = document.createElement('span');
  label.className = 'bn-collaboration-cursor__label';
  label.style.backgroundColor = color;
  label.style.color = '#fff';
  label.textContent = typeof user.name === 'string' ? user.name : '';
  inner.append(label);
  caret.append('\u2060', inner, '\u2060');
  return caret;
}
