/** In-process fan-out of changed records to the open subscriptions. */

type Sub = {
  field: string;
  userId: string | null;
  accept: (record: any) => boolean;
  push: (value: any) => void;
};

export class PubSub {
  private subs = new Set<Sub>();

  /** Sends `record` on `field` to the subscribers whose user is in `audience` (null: every subscriber). */
  publish(field: string, record: unknown, audience: Iterable<string> | null): number {
    const who = audience ? new Set(audience) : null;
    let n = 0;
    for (const s of this.subs) {
      if (s.field !== field) continue;
      if (who && (!s.userId || !who.has(s.userId))) continue;
      if (!s.accept(record)) continue;
      s.push({ [field]: record });
      n++;
    }
    return n;
  }

  count(field?: string): number {
    return [...this.subs].filter((s) => !field || s.field === field).length;
  }

  iterate(field: string, userId: string | null, accept: (record: any) => boolean = () => true): AsyncIterableIterator<any> {
    const queue: any[] = [];
    let wake: ((r: IteratorResult<any>) => void) | null = null;
    let done = false;
    const sub: Sub = {
      field,
      userId,
      accept,
      push: (value) => {
        if (wake) {
          const w = wake;
          wake = null;
          w({ value, done: false });
        } else queue.push(value);
      },
    };
    this.subs.add(sub);
    const finish = async () => {
      done = true;
      this.subs.delete(sub);
      if (wake) wake({ value: undefined, done: true });
      wake = null;
      return { value: undefined, done: true } as IteratorResult<any>;
    };
    return {
      next: () => {
        if (done) return Promise.resolve({ value: undefined, done: true });
        if (queue.length) return Promise.resolve({ value: queue.shift(), done: false });
        return new Promise((r) => (wake = r));
      },
      return: finish,
      throw: async (e) => {
        await finish();
        throw e;
      },
      [Symbol.asyncIterator]() {
        return this;
      },
    };
  }
}
