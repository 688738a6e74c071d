import { create } from 'zustand';

export const SLIDEBAR_MIN_WIDTH = 350;
export const SLIDEBAR_MAX_WIDTH = 600;
export const SIDEBAR_MIN_WIDTH = 220;
export const SIDEBAR_MAX_WIDTH = 400;
const SLIDEBAR_DEFAULT = 440;
const SIDEBAR_DEFAULT = 260;

export type { ChatValues } from '../../js/types';
import type { ChatValues } from '../../js/types';
export type FolderProcessingAction = 'moving' | 'duplicating';

export interface GalleryCustomItem {
  src: string;
  alt?: string;
  name: string;
  type: string;
}

export interface Gallery {
  fileId?: string;
  category?: ChatValues;
  customItems?: GalleryCustomItem[];
  customIndex?: number;
}

export interface Modal {
  type: string;
  file?: unknown;
}

export interface DashboardState {
  chatId?: string;
  gallery?: Gallery;
  modal?: Modal;
  isSidebarActive: boolean;
  step: number;
  slidebar?: 'calendar';
  slidebarWidth: number;
  sidebarWidth: number;
  pendingAiMessage?: string;
  pendingAiChatId?: string;
  processingFolders: Record<string, FolderProcessingAction>;
  setChat: (chatId?: string) => void;
  setGallery: (fileId?: string, category?: ChatValues) => void;
  setGalleryCustom: (customItems: GalleryCustomItem[], customIndex?: number) => void;
  setModal: (type?: string | null, file?: unknown) => void;
  setIsSidebarActive: (active: boolean) => void;
  setStep: (step: number) => void;
  setSlidebar: (slidebar?: 'calendar') => void;
  setSlidebarWidth: (px: number) => void;
  setSidebarWidth: (px: number) => void;
  setPendingAiMessage: (message?: string, chatId?: string) => void;
  setFolderProcessing: (folderId: string, action?: FolderProcessingAction) => void;
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** A stored width: missing, empty or not a number gives the default; anything else is clamped. */
export function readWidth(key: string, min: number, max: number, fallback: number): number {
  let raw: string | null = null;
  try {
    raw = window.localStorage.getItem(key);
  } catch {
    return fallback;
  }
  if (raw === null || raw.trim() === '') return fallback;
  const value = Number(raw);
  return Number.isFinite(value) ? clamp(value, min, max) : fallback;
}

function storeWidth(key: string, value: number) {
  try {
    window.localStorage.setItem(key, String(value));
  } catch {
    // width stays for this page only
  }
}

// Clears the chat's active thread when the calendar drawer opens; the chat
// store registers itself here when it exists.
let clearActiveThread: () => void = () => {};
export const onCalendarDrawerOpen = (fn: () => void) => {
  clearActiveThread = fn;
};

export const useDashboardStore = create<DashboardState>()((set) => ({
  isSidebarActive: true,
  step: 0,
  slidebarWidth: readWidth('slidebar-width', SLIDEBAR_MIN_WIDTH, SLIDEBAR_MAX_WIDTH, SLIDEBAR_DEFAULT),
  sidebarWidth: readWidth('sidebar-width', SIDEBAR_MIN_WIDTH, SIDEBAR_MAX_WIDTH, SIDEBAR_DEFAULT),
  processingFolders: {},
  setChat: (chatId) => set(chatId ? { chatId, slidebar: undefined } : { chatId: undefined }),
  setGallery: (fileId, category) => set({ gallery: { fileId, category } }),
  setGalleryCustom: (customItems, customIndex = 0) => set({ gallery: { customItems, customIndex } }),
  setModal: (type, file) => set({ modal: type ? { type, file } : undefined }),
  setIsSidebarActive: (isSidebarActive) => set({ isSidebarActive }),
  setStep: (step) => set({ step }),
  setSlidebar: (slidebar) => {
    if (slidebar) {
      clearActiveThread();
      set({ slidebar, chatId: undefined });
    } else set({ slidebar: undefined });
  },
  setSlidebarWidth: (px) => {
    const width = clamp(px, SLIDEBAR_MIN_WIDTH, SLIDEBAR_MAX_WIDTH);
    storeWidth('slidebar-width', width);
    set({ slidebarWidth: width });
  },
  setSidebarWidth: (px) => {
    const width = clamp(px, SIDEBAR_MIN_WIDTH, SIDEBAR_MAX_WIDTH);
    storeWidth('sidebar-width', width);
    set({ sidebarWidth: width });
  },
  setPendingAiMessage: (pendingAiMessage, pendingAiChatId) => set({ pendingAiMessage, pendingAiChatId }),
  setFolderProcessing: (folderId, action) =>
    set((state) => {
      const next = { ...state.processingFolders };
      delete next[folderId];
      if (action) next[folderId] = action;
      return { processingFolders: next };
    }),
}));

/** True when the gallery record names something to show. */
export const isGalleryOpen = (gallery?: Gallery): boolean =>
  !!gallery && (!!gallery.fileId || !!gallery.category || (gallery.customItems?.length ?? 0) > 0);
