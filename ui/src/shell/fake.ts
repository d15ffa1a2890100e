import { type Bridge, type EventHandler, Listeners } from "./bridge";

export interface FakeCall {
  readonly command: string;
  readonly args: Readonly<Record<string, unknown>>;
}

type Handler = (args: Readonly<Record<string, unknown>>) => unknown;

// A bridge for tests: answers come from handlers set per name (null when
// none is set; a handler that throws rejects with what it threw).
export class FakeBridge implements Bridge {
  readonly calls: FakeCall[] = [];
  readonly operations: FakeCall[] = [];
  private readonly handlers = new Map<string, Handler>();
  private readonly listeners = new Listeners();

  handle(name: string, handler: Handler): this {
    this.handlers.set(name, handler);
    return this;
  }

  private answer(name: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    const handler = this.handlers.get(name);
    try {
      return Promise.resolve(handler ? handler(args) : null);
    } catch (error) {
      return Promise.reject(error);
    }
  }

  invoke(command: string, args: Readonly<Record<string, unknown>>): Promise<unknown> {
    this.calls.push({ command, args });
    return this.answer(command, args);
  }

  call(operation: string, args: Readonly<Record<string, unknown>> = {}): Promise<unknown> {
    this.operations.push({ command: operation, args });
    return this.answer(operation, args);
  }

  listen(event: string, handler: EventHandler): () => void {
    return this.listeners.add(event, handler);
  }

  emit(event: string, payload?: unknown): void {
    this.listeners.emit(event, payload);
  }

  listenerCount(event: string): number {
    return this.listeners.count(event);
  }
}
