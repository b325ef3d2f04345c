// The JSON hub protocol of the npm package. With "write", reads a JSON array of messages and prints
// their records; with "read", the other way round.
const { JsonHubProtocol, NullLogger } = require(process.argv[2]);

const protocol = new JsonHubProtocol();
const input = require("fs").readFileSync(0, "utf8");
process.stdout.write(
  process.argv[3] === "write"
    ? JSON.parse(input).map((message) => protocol.writeMessage(message)).join("")
    : JSON.stringify(protocol.parseMessages(input, NullLogger.instance)),
);
