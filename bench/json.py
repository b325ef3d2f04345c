"""A 10 MB document parsed into a tree and written back, beside Python's json.

The figures are megabytes per second of processor time. Each round is a new process for either side.
"""

import random
import subprocess
import sys
import tempfile
from pathlib import Path

SIZE = 10_000_000
ROUNDS = 5
WORDS = ["account", "contact", "Zürich", "north", "invoice", "open", "42nd", "street", "renewal"]

# Run with -I, or this file would be found in place of the standard module.
PEER = """
import json, sys, time
data = open(sys.argv[1], "rb").read()
start = time.process_time()
size = len(json.dumps(json.loads(data), separators=(",", ":")))
print(time.process_time() - start, size)
"""


def record(number):
    """A row such as a web service returns."""
    name, city, *note = random.choices(WORDS, k=12)
    return (
        f'{{"id":{number},"key":"{random.getrandbits(128):032x}","name":"{name}",'
        f'"revenue":{random.uniform(0, 1e6):.2f},"active":true,"parent":null,'
        f'"address":{{"city":"{city}","zip":{random.randrange(100000)}}},'
        f'"scores":[{random.randrange(100)},{random.randrange(100)},{random.randrange(100)}],'
        f'"description":"\\"{name}\\": {" ".join(note)}\\n"}}'
    ).encode()


def document():
    records, size = [], 0
    while size < SIZE:
        records.append(record(len(records)))
        size += len(records[-1]) + 1
    return b"[" + b",".join(records) + b"]"


def speed(*command):
    seconds, size = subprocess.check_output(command).split()
    assert int(size) > 0.9 * SIZE, command
    return SIZE / 1e6 / float(seconds)


def main():
    random.seed(1)
    with tempfile.NamedTemporaryFile() as file:
        file.write(document())
        file.flush()
        ours = peer = 0.0
        for _ in range(ROUNDS):
            ours = max(ours, speed(Path(sys.argv[1]) / "bench_json", file.name))
            peer = max(peer, speed(sys.executable, "-I", "-c", PEER, file.name))
    print(f"json-round-trip {ours:.0f} {peer:.0f} {ours / peer:.2f}")


if __name__ == "__main__":
    main()
