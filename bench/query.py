"""The module on the stand-in engine beside the standard `sqlite3` module, on the same file.

Times are milliseconds of processor time, and memory is the growth of the peak in MiB. Less is
better, so the ratio is the peer's figure over ours.
"""

import os
import sqlite3
import subprocess
import sys
import tempfile
import time

from tazmir import dynamics365

ROUNDS = 5
COLUMNS = "(id INTEGER PRIMARY KEY, owner INTEGER, name VARCHAR(40), city VARCHAR(40), sum REAL)"
OURS = "import tazmir.dynamics365 as db"
PEER = "import sqlite3 as db"


def make_rows(count):
    return [(i, i * 7919, f"Account {i}", f"City {i % 1000}", i / 8) for i in range(count)]


def timed(action):
    start = time.process_time()
    action()
    return (time.process_time() - start) * 1000


def fetchall(connection):
    return timed(lambda: connection.cursor().execute("SELECT * FROM account").fetchall())


def executemany(connection):
    rows = make_rows(100_000)
    cursor = connection.cursor()
    elapsed = timed(lambda: cursor.executemany("INSERT INTO empty VALUES (?, ?, ?, ?, ?)", rows))
    connection.rollback()
    return elapsed


def one_row_10000_times(connection):
    cursor = connection.cursor()
    sql = "SELECT * FROM account WHERE id = ?"
    return timed(lambda: [cursor.execute(sql, (i,)).fetchall() for i in range(10_000)])


def in_new_process(program):
    return float(subprocess.check_output([sys.executable, "-B", "-c", program]))


def peak_memory(importing, target):
    return in_new_process(
        f"""{importing}
def peak(): return int(open("/proc/self/status").read().split("VmHWM:")[1].split()[0]) / 1024
cursor = db.connect({target!r}).cursor()
before = peak()
rows = cursor.execute("SELECT * FROM account").fetchall()
print(peak() - before)"""
    )


def import_time(importing):
    return in_new_process(
        f"from time import process_time as now; t = now(); {importing}; print((now() - t) * 1000)"
    )


def compare(name, measure, ours, peer):
    """The two sides take turns, and each keeps its best round."""
    rounds = [(measure(*ours), measure(*peer)) for _ in range(ROUNDS)]
    our_best, peer_best = map(min, zip(*rounds))
    print(f"{name} {our_best:.1f} {peer_best:.1f} {peer_best / our_best:.2f}", flush=True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "bench.db")
        peer = sqlite3.connect(path)
        peer.executescript(f"CREATE TABLE account {COLUMNS}; CREATE TABLE empty {COLUMNS}")
        peer.executemany("INSERT INTO account VALUES (?, ?, ?, ?, ?)", make_rows(200_000))
        peer.commit()
        ours = dynamics365.connect(Server=path, Autocommit=False)

        for measure in fetchall, executemany, one_row_10000_times:
            compare(measure.__name__.replace("_", "-"), measure, [ours], [peer])
        compare("fetchall-memory", peak_memory, [OURS, ours.connectstring], [PEER, path])
        compare("import", import_time, [OURS], [PEER])


if __name__ == "__main__":
    main()
