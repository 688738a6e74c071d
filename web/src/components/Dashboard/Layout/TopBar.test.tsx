import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { USER_COLORS } from '../../basics/blocknote/user-color';
import { AccountAvatar } from './TopBar';

// jsdom reads colours back as rgb().
const rgb = (hex: string) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;

describe('account avatar', () => {
  it.each([
    // 'a' sums to 97, which picks the second colour; 'b' the third.
    ['a', 'Dana', USER_COLORS[1], 'D'],
    ['b', ' ', USER_COLORS[2], 'U'],
  ])('user %s is drawn on the user’s own colour with the initial', (id, firstname, color, initial) => {
    render(<AccountAvatar user={{ id, firstname, profileImg: null }} />);
    const avatar = screen.getByTestId('account-avatar');
    expect(avatar.style.backgroundColor).toBe(rgb(color));
    expect(avatar).toHaveTextContent(initial);
    expect(avatar.className).not.toContain('bg-accent');
  });
});
