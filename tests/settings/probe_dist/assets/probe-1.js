// Calls the bridge and listens to its events; each outcome becomes a list
// item of the page, which the suite reads from the dumped DOM.
const token = new URLSearchParams(location.hash.slice(1)).get("t") ?? "";
const note = (name, value) => {
  const li = document.createElement("li");
  li.id = name;
  li.textContent = value;
  document.getElementById("results").append(li);
};
const post = (path, body) =>
  fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Tracewhirl-Token": token },
    body: JSON.stringify(body),
  }).then((r) => r.text());

document.addEventListener("securitypolicyviolation", (e) => note("violation", e.violatedDirective));
note("echo", await post("/__tw/invoke", { cmd: "echo", args: { text: "hi" } }));
fetch("http://example.invalid/").then(
  () => note("foreign", "reached"),
  () => note("foreign", "refused"),
);
const img = new Image();
img.onload = () => note("data-image", "loaded");
img.onerror = () => note("data-image", "failed");
img.src =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
await post("/__tw/invoke", { op: "event.listen", args: { event: "show-about" } });
note("events", await post("/__tw/events", { cursor: 0 }));
