"""A first look at the module: statements, parameters, rows and a transaction.

Run it with scripts/demo. There the engine is the stand-in, for which the server is an SQLite file.
With the real engine, give `connect` the URL of your organisation and your credentials, and leave
out the two CREATE TABLE statements.
"""

import datetime
import os
import tempfile

from tazmir import dynamics365


def create_tables(cursor):
    cursor.execute("CREATE TABLE account (accountid Int32, name String(160), revenue Double)")
    cursor.execute("CREATE TABLE contact (fullname String(160), accountid Int32, birthdate Date)")
    cursor.executemany(
        "INSERT INTO account VALUES (?, ?, ?)",
        [(1, "Alder Mills", 1250000.0), (2, "Brückner & Söhne", 480000.0), (3, "Cedar Labs", None)],
    )
    cursor.executemany(
        "INSERT INTO contact VALUES (:name, :account, :born)",
        [
            {"name": "Ines Duarte", "account": 1, "born": datetime.date(1984, 3, 9)},
            {"name": "Jonas Weber", "account": 2, "born": datetime.date(1991, 11, 23)},
            {"name": "Mei Tanaka", "account": 3, "born": None},
        ],
    )


def query(cursor):
    cursor.execute(
        """SELECT a.name, c.fullname, c.birthdate
           FROM account a JOIN contact c ON c.accountid = a.accountid
           WHERE a.revenue > :least ORDER BY a.name""",
        {"least": 100000},
    )
    print("\nContacts of the accounts with a revenue above 100,000:")
    for row in [[column.name for column in cursor.description], *cursor]:
        print("  {!s:20}{!s:16}{}".format(*row))


def roll_back(connection):
    cursor = connection.cursor()
    connection.autocommit = False
    print("\nContacts deleted:", cursor.execute("DELETE FROM contact").rowcount)
    connection.rollback()
    (count,) = cursor.execute("SELECT COUNT(*) FROM contact").fetchone()
    print("Contacts after the rollback:", count)


def main():
    print(f"dynamics365 {dynamics365.version} on the stand-in engine, which is an SQLite file.")
    with tempfile.TemporaryDirectory() as folder:
        connection = dynamics365.connect(
            Server=os.path.join(folder, "crm.db"), UserID="demo", Password="demo"
        )
        create_tables(connection.cursor())
        query(connection.cursor())
        roll_back(connection)
        connection.close()


if __name__ == "__main__":
    main()
