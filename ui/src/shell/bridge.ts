// What the page needs of the program that serves it: commands by name, the
// shell's own window operations, and events.

export type EventHandler = (payload: unknown) => void;

export interface Bridge {
  // Runs one of the program's commands; rejects with its error value.
  invoke(command: string, args: Readonly<Record<string, unknown>>): Promise<unknown>;
  // Runs one of the shell's built-in operations, such as "window.show".
  call(operation: string, args?: Readonly<Record<string, unknown>>): Promise<unknown>;
  // Names: "show-about", "close-requested", "focus", "blur", "drag-enter",
  // "drag-over", "drag-leave", "drag-drop" (payload `DropPayload`).
  listen(event: string, handler: EventHandler): () => void;
}

export interface DropPayload {
  readonly paths: readonly string[];
  readonly position?: { readonly x: number; readonly y: number };
}

let installed: Bridge | null = null;

export function installBridge(next: Bridge): void {
  installed = next;
}

export function bridge(): Bridge {
  if (!installed) throw new Error("no bridge to the settings program");
  return installed;
}

// Listener lists shared by both bridges.
export class Listeners {
  private readonly byName = new Map<string, Set<EventHandler>>();

  add(event: string, handler: EventHandler): () => void {
    let set = this.byName.get(event);
    if (!set) this.byName.set(event, (set = new Set()));
    set.add(handler);
    return () => set.delete(handler);
  }

  emit(event: string, payload: unknown): void {
    for (const handler of [...(this.byName.get(event) ?? [])]) {
      try {
        handler(payload);
      } catch (e) {
        console.error(`event ${event}:`, e);
      }
    }
  }

  count(event: string): number {
    return this.byName.get(event)?.size ?? 0;
  }
}
