import { Component, type ErrorInfo, type ReactNode } from 'react';
import { reportRenderError } from '../utils/analytics/sentry';

interface Props {
  children: ReactNode;
  fallback: (props: { error: unknown; resetError: () => void }) => ReactNode;
}

interface State {
  error: unknown;
  failed: boolean;
}

/** Catches render errors, reports them (when reporting is on) and shows the fallback. */
export class SentryErrorBoundary extends Component<Props, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    reportRenderError(error, info.componentStack);
  }

  resetError = () => this.setState({ error: null, failed: false });

  render() {
    if (this.state.failed) return this.props.fallback({ error: this.state.error, resetError: this.resetError });
    return this.props.children;
  }
}
