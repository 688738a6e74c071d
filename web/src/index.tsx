import './index.css';
import './utils/i18n';
import { createRoot } from 'react-dom/client';
import { AppWithProviders } from './index/AppWithProviders';
import { startUp } from './index/start-up';

startUp();

const root = document.getElementById('root');
if (!root) throw new Error('Root element not found');
createRoot(root).render(<AppWithProviders />);
