import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import '../../../utils/i18n';
import { useDashboardStore } from '../../stores/dashboard-state';
import { AiToolMenu, offeredActions } from './AiToolMenu';

const ids = (args: Parameters<typeof offeredActions>[0]) => offeredActions(args).map((a) => a.value);

describe('the AI toolbar menu', () => {
  afterEach(() => useDashboardStore.getState().setModal());

  it.each([
    [{ hasMessage: true, inTaskDialog: true, selectedText: 'ab' }, ['replace', 'insert', 'continue', 'discard']],
    [{ hasMessage: false, inTaskDialog: true, selectedText: 'ab' }, ['writedescription']],
    [{ hasMessage: false, inTaskDialog: false, selectedText: 'ab' }, ['shorter', 'longer', 'improve', 'spelling', 'simplify', 'summarize', 'translate', 'changetone']],
    [{ hasMessage: false, inTaskDialog: false, selectedText: 'a' }, ['writearticle', 'writedocumentation', 'writeemail', 'writeletter', 'writereport', 'writesocialmediapost']],
    [{ hasMessage: false, inTaskDialog: false, selectedText: ' ' }, ['writearticle', 'writedocumentation', 'writeemail', 'writeletter', 'writereport', 'writesocialmediapost']],
  ])('%j offers %j', (args, expected) => {
    expect(ids(args)).toEqual(expected);
  });

  it('picking Translate and Korean asks for translate with the option korean', async () => {
    const handleAction = vi.fn();
    render(<AiToolMenu selectedText="two words" hasMessage={false} handleAction={handleAction} />);
    await userEvent.click(screen.getByRole('menuitem', { name: /Translate/ }));
    await userEvent.click(screen.getByRole('menuitem', { name: /Korean/ }));
    expect(handleAction).toHaveBeenCalledWith('translate', 'korean');
  });

  it('in the task dialog a short selection offers the task writer; on a desktop nothing without a selection', async () => {
    useDashboardStore.getState().setModal('task', { id: 't1' });
    const handleAction = vi.fn();
    const { rerender } = render(<AiToolMenu selectedText=" " hasMessage={false} handleAction={handleAction} />);
    await userEvent.click(screen.getByRole('menuitem', { name: 'Write a description about this task' }));
    expect(handleAction).toHaveBeenCalledWith('writedescription');
    rerender(<AiToolMenu selectedText="" hasMessage={false} handleAction={handleAction} />);
    expect(screen.queryByTestId('ai-tool-menu')).toBeNull();
  });
});
