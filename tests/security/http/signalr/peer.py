# The JSON hub protocol's text framing, from its published description: each record is one JSON
# object followed by the byte 0x1E. With "write", reads a JSON array of messages and prints their
# records; with "read", prints the records of its input as one JSON array.
import json
import sys

SEPARATOR = "\x1e"


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


text = sys.stdin.buffer.read().decode("utf-8")
if sys.argv[1] == "write":
    sys.stdout.write("".join(compact(message) + SEPARATOR for message in json.loads(text)))
else:
    records = text.split(SEPARATOR)
    if records.pop() != "":
        sys.exit("the input does not end with a separator")
    sys.stdout.write(compact([json.loads(record) for record in records]))
