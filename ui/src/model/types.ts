// Shapes of config.json as the page edits them. Members the page does not
// know travel along untouched, so every record stays open.

export interface Step {
  readonly type: string;
  readonly key?: string;
  readonly points?: readonly number[];
  readonly templates?: readonly (readonly number[])[];
  readonly edge?: number;
  readonly [field: string]: unknown;
}

export type Pattern = readonly Step[];

export interface Action {
  readonly type: string;
  readonly [field: string]: unknown;
}

export interface Binding {
  readonly pattern: Pattern;
  readonly action: Action;
  readonly id?: string;
  readonly name?: string;
  readonly name_key?: string;
  readonly gesture?: string;
  readonly draft?: boolean;
  readonly disabled?: boolean;
  readonly execute_on_match?: boolean;
  readonly hide_label?: boolean;
  readonly secured?: boolean;
  readonly added_at?: number;
  // Held only while the configuration is in the editing state.
  readonly uiId?: string;
  readonly actionUnselected?: boolean;
  readonly lastActionName?: string;
  readonly loaded?: boolean;
  readonly [field: string]: unknown;
}

export interface Scope {
  readonly id: string;
  readonly kind: string;
  readonly bindings: readonly Binding[];
  readonly name?: string;
  readonly name_key?: string;
  readonly [field: string]: unknown;
}

export interface Gesture {
  readonly id: string;
  readonly name?: string;
  readonly pattern: Pattern;
  readonly [field: string]: unknown;
}

export interface WebdavSettings {
  readonly url?: string;
  readonly username?: string;
  readonly password?: string;
  readonly path?: string;
  readonly [field: string]: unknown;
}

export interface Settings {
  readonly language?: string;
  readonly theme?: string;
  readonly webdav?: WebdavSettings;
  readonly [field: string]: unknown;
}

export interface Config {
  readonly version?: number;
  readonly gestures?: readonly Gesture[];
  readonly scopes: readonly Scope[];
  readonly settings?: Settings;
  readonly [field: string]: unknown;
}

// Where a binding sits: an index into `scopes`, then into its `bindings`.
export interface BindingRef {
  readonly scope: number;
  readonly binding: number;
}

export interface EngineStatus {
  readonly running: boolean;
  readonly autostart: boolean;
  readonly exeFound: boolean;
}
