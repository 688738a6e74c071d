import type { DragEvent as ReactDragEvent } from "react";

const MAX_W = 280;
const MAX_H = 168;
const OFFSET = 14;

/** Upper-cased extension after the label's last point; "FILE" when none or longer than 5. */
export function fileFormat(label: string): string {
  const dot = label.lastIndexOf(".");
  const ext = dot >= 0 ? label.slice(dot + 1) : "";
  return ext && ext.length <= 5 ? ext.toUpperCase() : "FILE";
}

function still(node: Element, label: string): HTMLElement {
  const poster = node instanceof HTMLVideoElement ? node.poster : "";
  if (poster) {
    const img = document.createElement("img");
    img.src = poster;
    Object.assign(img.style, { width: "100%", height: "100%", objectFit: "contain" });
    return img;
  }
  const tile = document.createElement("div");
  tile.textContent = fileFormat(label);
  Object.assign(tile.style, {
    width: "100%",
    height: "100%",
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    background: "var(--bg-2)",
    color: "var(--text-3)",
    fontSize: "12px",
    fontWeight: "600",
    letterSpacing: "0.06em",
  });
  return tile;
}

/** Card-sized translucent copy of the dragged row, with a count badge. */
export function setDragPreview(event: ReactDragEvent<Element> | DragEvent, label: string, count = 1): void {
  const source = event.currentTarget as HTMLElement | null;
  const dt = event.dataTransfer;
  if (!dt) return;
  const ghost = document.createElement("div");
  Object.assign(ghost.style, {
    position: "fixed",
    top: "-1000px",
    left: "-1000px",
    overflow: "hidden",
    border: "1px solid var(--border-default)",
    borderRadius: "10px",
    background: "var(--bg-1)",
    boxShadow: "var(--shadow-popup)",
    opacity: "0.8",
    pointerEvents: "none",
  });
  const rect = source?.getBoundingClientRect();
  if (!source || !rect || rect.width === 0 || rect.height === 0) {
    const text = document.createElement("div");
    text.textContent = label;
    Object.assign(text.style, {
      padding: "8px 12px",
      color: "var(--text-1)",
      fontSize: "13px",
      fontWeight: "500",
      whiteSpace: "nowrap",
      fontFamily: getComputedStyle(document.body).fontFamily,
    });
    ghost.appendChild(text);
  } else {
    const copy = source.cloneNode(true) as HTMLElement;
    copy.removeAttribute("id");
    copy.querySelectorAll("[id]").forEach((n) => n.removeAttribute("id"));
    Object.assign(copy.style, { width: `${rect.width}px`, height: `${Math.min(rect.height, MAX_H)}px`, margin: "0" });
    copy.querySelectorAll("iframe, embed, object, video").forEach((n) => n.replaceWith(still(n, label)));
    const frame = document.createElement("div");
    Object.assign(frame.style, {
      width: `${Math.min(rect.width, MAX_W)}px`,
      height: `${Math.min(rect.height, MAX_H)}px`,
      overflow: "hidden",
    });
    frame.appendChild(copy);
    ghost.appendChild(frame);
  }
  if (count > 1) {
    const badge = document.createElement("div");
    badge.textContent = String(count);
    badge.setAttribute("data-drag-count", "");
    Object.assign(badge.style, {
      position: "absolute",
      top: "6px",
      right: "6px",
      minWidth: "20px",
      padding: "2px 6px",
      borderRadius: "6px",
      background: "var(--text-1)",
      color: "var(--bg-1)",
      fontSize: "11px",
      fontWeight: "600",
      lineHeight: "1.4",
      textAlign: "center",
    });
    ghost.appendChild(badge);
  }
  document.body.appendChild(ghost);
  dt.setDragImage(ghost, OFFSET, OFFSET);
  // The browser takes the image at once; the ghost goes when this task ends.
  setTimeout(() => ghost.remove(), 0);
}
