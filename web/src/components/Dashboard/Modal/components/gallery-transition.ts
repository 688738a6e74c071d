/** Thumbnails carry their file's id under this attribute, so the gallery can find where a file opened from. */
export const GALLERY_ORIGIN_ATTR = 'data-gallery-origin';
