// The JSON hub protocol as a published client speaks it, used only through its public interface.
// With "write", reads a JSON array of messages and prints their records; with "read", prints the
// messages that it finds in its input as one JSON array.
// Arguments: write|read folder-of-node-modules.
"use strict";
const path = require("path");
const { JsonHubProtocol, NullLogger } = require(
  path.resolve(process.argv[3], "@microsoft/signalr"),
);

const protocol = new JsonHubProtocol();
const chunks = [];
process.stdin.on("data", (chunk) => chunks.push(chunk));
process.stdin.on("end", () => {
  const text = Buffer.concat(chunks).toString("utf8");
  if (process.argv[2] === "write") {
    process.stdout.write(JSON.parse(text).map((message) => protocol.writeMessage(message)).join(""));
  } else {
    process.stdout.write(JSON.stringify(protocol.parseMessages(text, NullLogger.instance)));
  }
});
