import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Error as FailureView } from './Error';

describe('Error', () => {
  it('shows the failure image and texts, and Try again calls back', () => {
    const onClick = vi.fn();
    const { container } = render(<FailureView onClick={onClick} />);
    expect(container.querySelector('img')).toHaveAttribute('src', '/images/background/oops.webp');
    expect(screen.getByText('Oops! Something went wrong.')).toBeInTheDocument();
    expect(screen.getByText('Please try again in a few moments. If the problem persists, please contact our support team.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onClick).toHaveBeenCalledOnce();
  });
});
