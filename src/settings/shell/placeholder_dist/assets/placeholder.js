// Shows the window once the page is there, as the interface does after its
// first render.
const token = new URLSearchParams(location.hash.slice(1)).get("t") ?? "";
fetch("/__tw/invoke", {
  method: "POST",
  headers: { "Content-Type": "application/json", "X-Tracewhirl-Token": token },
  body: JSON.stringify({ op: "window.show" }),
});
