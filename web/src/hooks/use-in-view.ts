import { useEffect, useRef, useState } from 'react';

/**
 * Becomes true the first time the element comes near the viewport, then stops watching. With `dwellMs`, only once it
 * has stayed near for that long: an element a fast scroll carries past starts nothing.
 */
export function useInView<T extends Element = HTMLDivElement>(rootMargin = '200px', dwellMs = 0) {
  const ref = useRef<T>(null);
  const [inView, setInView] = useState(false);

  useEffect(() => {
    const el = ref.current;
    if (inView || !el || typeof IntersectionObserver === 'undefined') return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const stopTimer = () => {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    };
    const observer = new IntersectionObserver(
      (entries) => {
        const hit = entries[entries.length - 1];
        if (!hit?.isIntersecting) return stopTimer();
        const done = () => {
          setInView(true);
          observer.disconnect();
        };
        if (dwellMs <= 0) done();
        else if (timer === undefined) timer = setTimeout(done, dwellMs);
      },
      { rootMargin },
    );
    observer.observe(el);
    return () => {
      stopTimer();
      observer.disconnect();
    };
  }, [inView, rootMargin, dwellMs]);

  return { ref, inView };
}
