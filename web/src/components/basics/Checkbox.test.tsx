import { useState } from 'react';
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Checkbox, type CheckboxProps } from './Checkbox';

/** The checkbox in a row that listens for changes of its own. */
function inRow(props: CheckboxProps) {
  const row = { change: vi.fn() };
  render(
    <div onChange={row.change}>
      <Checkbox {...props} />
    </div>,
  );
  return { row, native: screen.getByRole('checkbox') as HTMLInputElement, box: screen.getByTestId('checkbox-box') };
}

function Controlled({ onCheckedChange }: { onCheckedChange: (v: boolean) => void }) {
  const [checked, setChecked] = useState(false);
  return (
    <Checkbox
      checked={checked}
      onCheckedChange={(v) => {
        setChecked(v);
        onCheckedChange(v);
      }}
    />
  );
}

describe('Checkbox', () => {
  it.each([
    ['unchecked', {}, { native: false, check: false, bar: false, look: ['bg-secondary', 'border-primaryBorder', 'hover:bg-secondary-hover'] }],
    ['checked', { checked: true }, { native: true, check: true, bar: false, look: ['bg-blue', 'border-blue'] }],
    ['indeterminate', { indeterminate: true }, { native: false, check: false, bar: true, look: ['bg-secondary', 'border-primaryBorder'] }],
    ['checked wins over indeterminate', { checked: true, indeterminate: true }, { native: true, check: true, bar: false, look: ['bg-blue'] }],
  ])('%s', (_label, props: CheckboxProps, want) => {
    const { native, box } = inRow(props);
    expect(native.checked).toBe(want.native);
    expect(native.indeterminate).toBe(!!props.indeterminate);
    expect(box.querySelector('svg') !== null).toBe(want.check);
    expect(screen.queryByTestId('checkbox-bar') !== null).toBe(want.bar);
    expect(box).toHaveClass('h-4', 'w-4', 'rounded-[8px]', 'border', 'transition-colors', ...want.look);
  });

  it('draws a 12 px white check and an 8 by 2 px blue bar', () => {
    const { box } = inRow({ checked: true });
    expect(box.querySelector('svg')).toHaveClass('w-[12px]', 'h-[12px]', 'text-white');
    render(<Checkbox indeterminate />);
    expect(screen.getByTestId('checkbox-bar')).toHaveClass('w-2', 'h-0.5', 'rounded-full', 'bg-blue');
  });

  it('a click on the drawn box reports the new state, and the change stays out of the row', () => {
    const onCheckedChange = vi.fn();
    render(
      <div onChange={() => onCheckedChange('row')}>
        <Controlled onCheckedChange={onCheckedChange} />
      </div>,
    );
    const box = screen.getByTestId('checkbox-box');
    fireEvent.click(box);
    expect(onCheckedChange.mock.calls).toEqual([[true]]);
    expect(screen.getByRole('checkbox')).toBeChecked();
    fireEvent.click(box);
    expect(onCheckedChange.mock.calls).toEqual([[true], [false]]);
  });

  it('an indeterminate box becomes checked when pressed', () => {
    const onCheckedChange = vi.fn();
    const { box, row } = inRow({ indeterminate: true, onCheckedChange });
    fireEvent.click(box);
    expect(onCheckedChange).toHaveBeenCalledWith(true);
    expect(row.change).not.toHaveBeenCalled();
  });

  it('the keyboard reaches it through the native box', () => {
    const onCheckedChange = vi.fn();
    const { native } = inRow({ onCheckedChange });
    expect(native).toHaveClass('sr-only');
    native.focus();
    expect(native).toHaveFocus();
    fireEvent.click(native);
    expect(onCheckedChange).toHaveBeenCalledWith(true);
  });

  it('disabled: dimmed, not-allowed, and a click reports nothing', () => {
    const onCheckedChange = vi.fn();
    const { box, native } = inRow({ disabled: true, onCheckedChange });
    expect(box).toHaveClass('opacity-50', 'cursor-not-allowed');
    expect(box).not.toHaveClass('hover:bg-secondary-hover');
    expect(native).toBeDisabled();
    fireEvent.click(box);
    expect(onCheckedChange).not.toHaveBeenCalled();
    expect(native.checked).toBe(false);
  });

  it('the native box follows a change of indeterminate', () => {
    const { rerender } = render(<Checkbox indeterminate />);
    const native = screen.getByRole('checkbox') as HTMLInputElement;
    expect(native.indeterminate).toBe(true);
    rerender(<Checkbox />);
    expect(native.indeterminate).toBe(false);
  });
});
