import { Component, type ReactNode } from 'react';
import { ReadySignal } from '../../index/ReadySignal';
import { ChunkUnavailableError } from '../../utils/lazy-with-retry';
import { page } from '../../utils/page';
import { Error as ErrorView } from './Error';

interface State {
  failed: boolean;
}

/**
 * Shows the failure view when a lazy screen's code stayed unavailable after
 * this session's one reload. Its button reloads by hand; other errors go on to
 * the outer boundary. The view counts as the page's content: the splash that
 * waits for the screen must not hide it.
 */
export class ChunkErrorBoundary extends Component<{ children: ReactNode; onReady?: () => void }, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(error: unknown): State | null {
    if (error instanceof ChunkUnavailableError) return { failed: true };
    throw error;
  }

  render() {
    if (this.state.failed) {
      return (
        <>
          <ErrorView onClick={() => page.reload()} />
          <ReadySignal onReady={this.props.onReady} />
        </>
      );
    }
    return this.props.children;
  }
}
