// Calls the bridge and listens to its events; each outcome becomes a list
// item of the page, which the suite reads from the dumped DOM.
const token = new URLSearchParams(location.hash.slice(1)).get("t") ?? "";
const note = (name, value) => {
  const li = document.createElement("li");
  li.className = name;
  li.textContent = value;
  document.getElementById("results").append(li);
};
const post = (path, body) =>
  fetch(path, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Tracewhirl-Token": token },
    body: JSON.stringify(body),
  }).then((r) => r.text());

document.addEventListener("securitypolicyviolation", (e) => note("violation", e.blockedURI));
note("echo", await post("/__tw/invoke", { cmd: "echo", args: { text: "hi" } }));
await fetch("http://example.invalid/").then(
  () => note("foreign", "reached"),
  () => note("foreign", "refused"),
);
await new Promise((done) => {
  const img = new Image();
  img.onload = () => done(note("data-image", "loaded"));
  img.onerror = () => done(note("data-image", "failed"));
  img.src =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
});
await post("/__tw/invoke", { op: "event.listen", args: { event: "show-about" } });
await post("/__tw/invoke", { cmd: "emit_about" });
note("events", await post("/__tw/events", { cursor: 0 }));
note("done", "yes");
