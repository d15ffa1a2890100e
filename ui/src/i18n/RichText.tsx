import type { JSX } from "preact";
import { type TextParams, uiText } from "./texts";

// Runs between pairs of "**" are bold; the text is never read as markup.
export function richParts(text: string): { text: string; bold: boolean }[] {
  const pieces = text.split("**");
  if (pieces.length % 2 === 0) {
    // An unpaired "**" stays as written.
    const last = pieces.pop() ?? "";
    pieces[pieces.length - 1] += `**${last}`;
  }
  return pieces.map((piece, i) => ({ text: piece, bold: i % 2 === 1 })).filter((p) => p.text !== "");
}

export function RichText({ k, params }: { k: string; params?: TextParams }): JSX.Element {
  return (
    <>
      {richParts(uiText(k, params)).map((part, i) =>
        part.bold ? <strong key={i}>{part.text}</strong> : part.text,
      )}
    </>
  );
}
