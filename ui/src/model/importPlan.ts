import { addGesture, deepEqual, findGesture, linkBinding, setGesturePattern } from "./library";
import type { Config, Pattern } from "./types";

export interface ImportMember {
  readonly scope: number;
  readonly binding: number;
  readonly relation: string;
  readonly consistency?: number;
}

export interface ImportGroup {
  readonly kind: "identical" | "equivalent" | "similar";
  readonly pattern: Pattern;
  readonly existing?: string | null;
  readonly members: readonly ImportMember[];
  readonly merged?: { readonly templates: readonly (readonly number[])[]; readonly consistency?: number } | null;
  readonly score?: number;
  readonly checked: boolean;
  readonly choice?: ImportChoiceValue | null;
  readonly consistency?: number;
}

export interface GestureImportPlan {
  readonly source: "global" | "all";
  readonly groups: readonly ImportGroup[];
  readonly notes?: readonly unknown[];
}

// "rep", "merge" or the index of a member.
export type ImportChoiceValue = "rep" | "merge" | number;

export interface ImportChoice {
  readonly checked: boolean;
  readonly choice: ImportChoiceValue;
  readonly skip?: boolean;
}

export function initialImportChoices(plan: GestureImportPlan): ImportChoice[] {
  return plan.groups.map((g) => ({ checked: g.checked, choice: g.choice ?? "rep" }));
}

export function importGroupPattern(config: Config, group: ImportGroup, choice: ImportChoice): Pattern {
  if (!choice.checked || choice.choice === "rep") return group.pattern;
  if (choice.choice === "merge") {
    const merged = group.merged;
    if (!merged) return group.pattern;
    return group.pattern.map((s) => (s.type === "shape" ? { ...s, templates: merged.templates } : s));
  }
  const member = group.members[choice.choice];
  const binding = member ? config.scopes[member.scope]?.bindings[member.binding] : undefined;
  return binding ? binding.pattern : group.pattern;
}

export interface ImportResult {
  config: Config;
  added: number;
  linked: number;
  replaced: number;
}

export function applyImportPlan(
  config: Config,
  plan: GestureImportPlan,
  choices: readonly (ImportChoice | undefined)[],
): ImportResult {
  const result: ImportResult = { config, added: 0, linked: 0, replaced: 0 };
  plan.groups.forEach((group, g) => {
    const choice = choices[g] ?? { checked: group.checked, choice: "rep" };
    if (choice.skip && group.kind === "identical") return;
    const target = importGroupPattern(config, group, choice);
    let id: string;
    const existing = findGesture(result.config, group.existing ?? undefined);
    if (existing) {
      id = existing.id;
      if (choice.checked && !deepEqual(existing.pattern, target)) {
        result.config = setGesturePattern(result.config, id, target);
      }
    } else {
      // A named gesture that the library lacks counts as none, so that the
      // members still get one to link to.
      const added = addGesture(result.config, target);
      result.config = added.config;
      id = added.id;
      result.added += 1;
    }
    for (const member of group.members) {
      if (member.relation === "linked") continue;
      const binding = config.scopes[member.scope]?.bindings[member.binding];
      if (!binding) continue;
      const ref = { scope: member.scope, binding: member.binding };
      if (member.relation === "seed" || member.relation === "identical" || choice.checked) {
        if (!deepEqual(binding.pattern, target)) result.replaced += 1;
        result.config = linkBinding(result.config, ref, id);
        result.linked += 1;
      } else if (plan.source === "all") {
        const own = addGesture(result.config, binding.pattern);
        result.config = linkBinding(own.config, ref, own.id);
        result.added += 1;
        result.linked += 1;
      }
    }
  });
  return result;
}
