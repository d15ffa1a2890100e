import { render } from "preact";
import "./style.css";
import { invokeCommand, commandClient, errorText } from "./api/commands";
import { AppLoader } from "./app/AppLoader";
import { bridge, installBridge } from "./shell/bridge";
import { LoopbackBridge } from "./shell/loopback";

installBridge(new LoopbackBridge());

// The browser harness opens the page with "?harness" to drive its client.
if (new URLSearchParams(location.search).has("harness")) {
  Object.assign(window, { tracewhirlHarness: { bridge, invokeCommand, commandClient, errorText } });
}

render(<AppLoader />, document.getElementById("root")!);
