// Plain helpers shared by every part of the client. All dates are local time.
import { settings } from '../utils/settings';

export type DateInput = Date | string | number;
export type Translate = (key: string, defaultValue?: string) => string;

const DAY_MS = 24 * 60 * 60 * 1000;

const toDate = (value: DateInput): Date => (value instanceof Date ? value : new Date(value));

const startOfToday = (): Date => {
  const d = new Date();
  d.setHours(0, 0, 0, 0);
  return d;
};

const startOfDay = (value: DateInput): Date => {
  const d = new Date(toDate(value).getTime());
  d.setHours(0, 0, 0, 0);
  return d;
};

export const lastWeek = (): Date => new Date(Date.now() - 7 * DAY_MS);

/** Relative time ("just now", "5 mins ago", …); a month counts 30 days, a year 365. */
export function timeDiff(date: DateInput, t: Translate): string {
  const elapsed = Date.now() - toDate(date).getTime();
  const second = 1000;
  const minute = 60 * second;
  const hour = 60 * minute;
  const month = 30 * DAY_MS;
  const year = 365 * DAY_MS;

  if (elapsed < 20 * second) return t('time.justnow', 'just now');
  if (elapsed < minute) return t('time.less1min', 'less than 1 min ago');

  const counted = (unit: number, key: string, one: string, many: string) => {
    const count = Math.round(elapsed / unit);
    return count === 1 ? `${count}${t(key, one)}` : `${count}${t(`${key}_plural`, many)}`;
  };
  if (elapsed < hour) return counted(minute, 'time.minago', ' min ago', ' mins ago');
  if (elapsed < DAY_MS) return counted(hour, 'time.hago', ' hour ago', ' hours ago');
  if (elapsed < month) return counted(DAY_MS, 'time.dago', ' day ago', ' days ago');
  if (elapsed < year) return counted(month, 'time.mago', ' month ago', ' months ago');
  return counted(year, 'time.yago', ' year ago', ' years ago');
}

/** "All day" from 24 hours on, else whole hours, else whole minutes. */
export function durationDiff(start: DateInput, end: DateInput): string {
  const seconds = Math.floor((toDate(end).getTime() - toDate(start).getTime()) / 1000);
  const minutes = Math.floor(seconds / 60);
  const hours = Math.floor(minutes / 60);
  if (hours >= 24) return 'All day';
  if (hours >= 1) return `${hours} hours`;
  return `${minutes} mins`;
}

export function isToday(date: DateInput): boolean {
  const d = toDate(date);
  const now = new Date();
  return d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth() && d.getDate() === now.getDate();
}

export const isOverdue = (date: DateInput): boolean => toDate(date).getTime() < startOfToday().getTime();

export function isNextWeek(date: DateInput): boolean {
  const time = toDate(date).getTime();
  return Date.now() < time && time <= startOfToday().getTime() + 7 * DAY_MS;
}

export const isLaterWeek = (date: DateInput): boolean => toDate(date).getTime() > startOfToday().getTime() + 7 * DAY_MS;

export function taskDeadline(date: DateInput): string {
  if (isToday(date)) return 'Today';
  return toDate(date).toLocaleDateString('en-GB', { day: 'numeric', month: 'short' });
}

export function deadlineColor(date?: DateInput | null): string {
  if (date === undefined || date === null || date === '') return 'text-tertiaryText';
  if (isToday(date)) return 'text-green';
  if (isOverdue(date)) return 'text-red';
  return 'text-tertiaryText';
}

export interface EventSpan {
  start?: DateInput | null;
  startDate?: DateInput | null;
  end?: DateInput | null;
  endDate?: DateInput | null;
}

function eventBounds(event: EventSpan): { start: Date; end: Date } | null {
  const startValue = event.start ?? event.startDate;
  if (startValue === undefined || startValue === null) return null;
  const start = startOfDay(startValue);
  const endValue = event.end ?? event.endDate ?? startValue;
  const end = startOfDay(endValue);
  if (Number.isNaN(start.getTime()) || Number.isNaN(end.getTime())) return null;
  return { start, end: end < start ? start : end };
}

/**
 * True when the event touches the month (`month` 0–11). Whole dates are
 * compared, so an event from 30 December to 2 January belongs to both months.
 */
export function checkEvent(event: EventSpan, year: number, month: number): boolean {
  const bounds = eventBounds(event);
  if (!bounds) return false;
  const first = new Date(year, month, 1);
  const last = new Date(year, month + 1, 0);
  return bounds.start <= last && bounds.end >= first;
}

/** True when the event starts on the given day (`month` 0–11) and has not ended before it. */
export function checkEventDay(event: EventSpan, year: number, month: number, day: number): boolean {
  const bounds = eventBounds(event);
  if (!bounds) return false;
  const date = new Date(year, month, day);
  return bounds.start.getTime() === date.getTime() && date <= bounds.end;
}

/** Comparator: newer `createdAt` first. */
export function sortmessages(a: { createdAt?: DateInput | null }, b: { createdAt?: DateInput | null }): number {
  const time = (r: { createdAt?: DateInput | null }) => (r.createdAt ? toDate(r.createdAt).getTime() : 0);
  return time(b) - time(a);
}

/** Lets the browser run other work before continuing. */
export function yieldToMain(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: { yield?: () => Promise<void> } }).scheduler;
  if (scheduler && typeof scheduler.yield === 'function') return scheduler.yield();
  return new Promise((resolve) => setTimeout(resolve, 0));
}

// ── files, images and sizes ─────────────────────────────────────────────

export function toBase64(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('File could not be read'));
    reader.readAsDataURL(file);
  });
}

export interface CropArea {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Crops an image and scales it to 300×200 (`logo`) or 150×150 px; resolves to a PNG data URL. */
export function cropBase64(image: string, crop: CropArea, variant?: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.crossOrigin = 'anonymous';
    img.onload = () => {
      const x = Math.round(crop.x);
      const y = Math.round(crop.y);
      const width = Math.round(crop.width);
      const height = Math.round(crop.height);
      const source = document.createElement('canvas');
      source.width = width;
      source.height = height;
      const sourceContext = source.getContext('2d');
      const [outWidth, outHeight] = variant === 'logo' ? [300, 200] : [150, 150];
      const output = document.createElement('canvas');
      output.width = outWidth;
      output.height = outHeight;
      const outputContext = output.getContext('2d');
      if (!sourceContext || !outputContext) {
        reject(new Error('Canvas is not available'));
        return;
      }
      sourceContext.drawImage(img, x, y, width, height, 0, 0, width, height);
      outputContext.imageSmoothingEnabled = true;
      outputContext.imageSmoothingQuality = 'high';
      outputContext.drawImage(source, 0, 0, width, height, 0, 0, outWidth, outHeight);
      resolve(output.toDataURL('image/png'));
    };
    img.onerror = () => reject(new Error('Image could not be loaded'));
    img.src = image;
  });
}

export type FileKind = 'image' | 'video' | 'Pdf' | 'Word' | 'Html' | 'Xls' | 'unknown';

export function typeFile(mime: string | null | undefined): FileKind {
  const type = mime ?? '';
  if (type.includes('image')) return 'image';
  if (type.includes('video')) return 'video';
  if (type.includes('pdf')) return 'Pdf';
  if (type.includes('word')) return 'Word';
  if (type.includes('html')) return 'Html';
  if (type.includes('xml')) return 'Xls';
  return 'unknown';
}

function scaleBytes(bytes: number, decimals: number, units: readonly string[]): string {
  const dm = decimals < 0 ? 0 : decimals;
  const k = 1024;
  const index = Math.min(units.length - 1, Math.max(0, Math.floor(Math.log(bytes) / Math.log(k))));
  return `${parseFloat((bytes / Math.pow(k, index)).toFixed(dm))} ${units[index]}`;
}

const BYTE_UNITS = ['Bytes', 'KB', 'MB', 'GB', 'TB', 'PB', 'EB', 'ZB', 'YB'] as const;
const STORAGE_UNITS = ['B', 'KB', 'MB', 'GB', 'TB'] as const;

export function formatBytes(bytes: number, decimals = 2): string {
  if (!bytes) return '0 Bytes';
  return scaleBytes(bytes, decimals, BYTE_UNITS);
}

export function formatStorageSize(bytes?: number | null): string {
  if (!bytes) return '0 B';
  return scaleBytes(bytes, 2, STORAGE_UNITS);
}

// ── identity, text and comparison ───────────────────────────────────────

const randomHex = (digits: number): string => {
  const bytes = new Uint8Array(Math.ceil(digits / 2));
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('').slice(0, digits);
};

/** A 24-hex-digit id: Unix seconds in hex, then 16 random hex digits. */
export function ObjectId(): string {
  return Math.floor(Date.now() / 1000).toString(16).padStart(8, '0') + randomHex(16);
}

export async function sha256(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

const EMAIL_PATTERN =
  /^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$/;

export const validateEmail = (text: string): boolean => EMAIL_PATTERN.test(String(text).toLowerCase());

export function isEqual(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') return false;
  const keysA = Object.keys(a);
  const keysB = Object.keys(b);
  if (keysA.length !== keysB.length) return false;
  return keysA.every(
    (key) => Object.prototype.hasOwnProperty.call(b, key) && isEqual((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]),
  );
}

const STATE_COLORS = ['#9aafb4', '#47a1ed', '#05d677', '#fcb504', '#ff3d67'] as const;
const LEGACY_ICON_COLORS = [
  '#fb8c72', '#0ac9ef', '#fcb504', '#05d677', '#d867c7', '#d5e1e4',
  '#05d6a2', '#47a1ed', '#9aafb4', '#ff3d67', '#ffcc4c', '#1b79df',
] as const;

/** Colour of a workflow-state icon: encoded icons (100+) by their colour digit, legacy icons 1–12 by table. */
export function colorsIcon(icon: number): string {
  if (icon >= 100) return STATE_COLORS[(icon - 100) % 10] ?? STATE_COLORS[0];
  if (Number.isInteger(icon) && icon >= 1 && icon <= 12) return LEGACY_ICON_COLORS[icon - 1];
  return LEGACY_ICON_COLORS[5];
}

// ── settings and origin ─────────────────────────────────────────────────

export interface UserSetting {
  name: string;
  active: boolean;
  [field: string]: unknown;
}

const OFF_BY_DEFAULT = new Set(['darkmode', 'consults', 'tessaruners', 'task-updates']);

export function getStateSetting(list: readonly UserSetting[] | null | undefined, name: string): UserSetting {
  const found = list?.find((s) => s.name === name);
  return found ?? { name, active: !OFF_BY_DEFAULT.has(name) };
}

/** Development-like origins (including the shell's local origin) stay on the current origin. */
export function isLocalhost(location: { origin: string }, devHosts: readonly string[] = settings.devHosts()): boolean {
  const origin = location.origin;
  return ['localhost', '127.', '10.0.', '192.168.', ...devHosts].some((part) => part !== '' && origin.includes(part));
}
