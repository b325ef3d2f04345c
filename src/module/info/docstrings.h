// The texts that help() shows.
#pragma once

#include "module/info/doc_literal.h"

namespace tazmir::doc {

// The module and its functions.

inline constexpr auto kModule =
    R"(Nerrivox for Dynamics 365 is a connectivity solution for accessing
Dynamics 365 Customer Engagement (formerly Dynamics CRM) from Python. It
implements the Python DB API 2.0 and is built for Linux.

Standard SQL syntax

    Statements are written in ANSI SQL. A simple query becomes a call of the
    Dynamics 365 API. A complex one is split into simple ones, and the embedded
    SQL engine combines their results in the local cache.)"_doc;

// The text starts directly after the opening bracket of the raw literal and stops at its last
// word, so the docstring has no blank line at either end. The suffix yields a pointer into a
// static array, which stays valid for as long as the interpreter keeps it.
inline constexpr auto kSignIn = R"(Authenticates your application to Dynamics 365 using OAuth 2.0.

SYNTAX

    signin()

ARGUMENTS

    `Server`
        The URL of your Dynamics 365 account

RETURN VALUE

    Returns a dictionary with OAuth2 credentials that can be used
    in the `connect` method.)"_doc;

// The module's constructor pairs this with Connect, which passes positional and keyword arguments
// on unchanged to the connection type. The parameter names listed here are therefore not checked
// in that function. A string "Server=x;UserID=y" and the keywords Server="x", UserID="y" are two
// forms of the same request.
inline constexpr auto kConnect =
    R"(Creates a new connection to the database.

SYNTAX

    connect(connection string|connection parameters)

ARGUMENTS

    `connection string`
        A `str` of `name=value` pairs separated by semicolons. Each pair can
        be given as a keyword argument instead.

CONNECTION PARAMETERS

    `Authentication`
        `Basic` (the default) or `OAuth`.

    `Server`
        The URL of your Dynamics 365 account.

    `UserID`
    `Password`
        The credentials for `Basic` authentication.

    `RefreshToken`
        The credential for OAuth 2.0, as `signin` returns it.

    `ProxyHostName`
    `ProxyPort`
    `ProxyUserName`
    `ProxyPassword`
        The proxy server to connect through, and its credentials.

    `PoolId`
        The number of the `connection_pool` settings to use.

    `DisablePooling`
        `True` keeps this connection out of the pools. The default is `False`.

RETURN VALUE

    Returns a `connection` object.)"_doc;

// A datetime.date takes years 1 to 9999 and a day that exists in its month: 2024, 2, 29 names a
// real day, and 2023, 2, 29 does not.
inline constexpr auto kDate =
    R"(Creates an object that holds a date value.

SYNTAX

    Date(year, month, day)

ARGUMENTS

    `year`
    `month`
    `day`
        Values of type `int` that specify the year, month, and day.

RETURN VALUE

    Returns a `datetime.date` object.)"_doc;

// A fraction in the seconds is worth microseconds: 1.5 stands for second 1 and microsecond 500000.
inline constexpr auto kTime =
    R"(Creates an object that holds a time value.

SYNTAX

    Time(hour, minute, second[, timezone])

ARGUMENTS

    `hour`
    `minute`
        Values of type `int`.

    `second`
        An `int`, or a `float` whose fraction gives the microseconds.

    `timezone`
        A `datetime.tzinfo` object, or `None`.

RETURN VALUE

    Returns a `datetime.time` object.)"_doc;

// The nested brackets mean that an argument can be given by position only if those before it are.
// A timezone needs hour, minute and second too, as in Timestamp(2024, 5, 1, 0, 0, 0, tz).
inline constexpr auto kTimestamp =
    R"(Creates an object that holds a timestamp value.

SYNTAX

    Timestamp(year, month, day[, hour[, minute[, second[, timezone]]]])

ARGUMENTS

    `year`
    `month`
    `day`
    `hour`
    `minute`
        Values of type `int`.

    `second`
        An `int`, or a `float` whose fraction gives the microseconds.

    `timezone`
        A `datetime.tzinfo` object, or `None`.

RETURN VALUE

    Returns a `datetime.datetime` object.)"_doc;

// Local time decides the day. Ticks of 0 give 1 January 1970 where local time is UTC, but 31
// December 1969 where it was behind UTC at that moment.
inline constexpr auto kDateFromTicks =
    R"(Creates an object that holds a date value from the given ticks value
(the number of seconds since the Unix epoch). See the `time` module.

SYNTAX

    DateFromTicks(ticks)

ARGUMENTS

    `ticks`
        A value of type `float`.

RETURN VALUE

    Returns a `datetime.date` object in local time.)"_doc;

// The day is lost: ticks of 5400 and 91800 lie 86400 seconds apart, and both give 01:30 where
// local time is UTC.
inline constexpr auto kTimeFromTicks =
    R"(Creates an object that holds a time value from the given ticks value
(the number of seconds since the Unix epoch). See the `time` module.

SYNTAX

    TimeFromTicks(ticks)

ARGUMENTS

    `ticks`
        A value of type `float`.

RETURN VALUE

    Returns a `datetime.time` object in local time.)"_doc;

// Ticks are seconds, not milliseconds: 86400 is midnight on 2 January 1970 where local time is
// UTC. The same ticks give another clock reading on a machine set to another zone.
inline constexpr auto kTimestampFromTicks =
    R"(Creates an object that holds a timestamp value from the given ticks value
(the number of seconds since the Unix epoch). See the `time` module.

SYNTAX

    TimestampFromTicks(ticks)

ARGUMENTS

    `ticks`
        A value of type `float`.

RETURN VALUE

    Returns a `datetime.datetime` object in local time.)"_doc;

// The inputs are the same ones that kBinaryType lists for its value attribute, so the two lists
// need to be kept in step.
inline constexpr auto kBinary =
    R"(Creates an object that holds binary data.

SYNTAX

    Binary(value)

ARGUMENTS

    `value`
        A value of type `str`, `bytes`, `bytearray`, `array.array`, or
        a `binary` object.

RETURN VALUE

    Returns a `binary` object.)"_doc;

// The exception classes.

inline constexpr auto kWarning =
    R"(This exception is raised for important warnings like data truncations while
inserting, etc. The `Warning` exception is a subclass of the Python
`Exception` class.)"_doc;

// Warning derives from Exception directly, so a handler for Error does not catch it.
inline constexpr auto kError =
    R"(This exception is the base class of all error exceptions. You can use
it to catch all errors with a single `except` statement. The `Error` exception
is a subclass of the Python `Exception` class.)"_doc;

// This is a sibling of DatabaseError, not a child. A handler for DatabaseError misses it, and one
// for Error catches both.
inline constexpr auto kInterfaceError =
    R"(This exception is raised for errors that are related to the database interface
rather than the database itself. The `InterfaceError` exception is a subclass
of `Error`.)"_doc;

// The six exception classes described next all derive from this one, so a single handler for it
// catches them too.
inline constexpr auto kDatabaseError =
    R"(This exception is raised for errors that are related to the database.
The `DatabaseError` exception is a subclass of `Error`.)"_doc;

inline constexpr auto kDataError =
    R"(This exception is raised for errors caused by issues with the processed data
like division by zero, numeric value out of range, etc. The `DataError`
exception is a subclass of `DatabaseError`.)"_doc;

// What separates this from ProgrammingError is who can act: after a lost connection the same
// statement may succeed on another attempt, while a syntax error comes back until the SQL changes.
inline constexpr auto kOperationalError =
    R"(This exception is raised for errors that are related to the database operation
and not necessarily under the control of the developer, for example,
an unexpected disconnect occurs, the data source name isn't found,
a transaction couldn't be processed, a memory allocation error occurred
during processing, etc. The OperationalError exception is a subclass
of `DatabaseError`.)"_doc;

// The value itself can be of the right type and in range, which sets this apart from DataError.
// What fails is its relation to other rows.
inline constexpr auto kIntegrityError =
    R"(This exception raised when the relational integrity of the database
is affected, for example, a foreign key check fails. The `IntegrityError`
exception is a subclass of `DatabaseError`.)"_doc;

inline constexpr auto kInternalError =
    R"(This exception is raised when the database encounters an internal error,
for example, the cursor isn't valid anymore, the transaction is out of sync,
etc. The `InternalError` exception is a subclass of `DatabaseError`.)"_doc;

inline constexpr auto kProgrammingError =
    R"(This exception is raised for programming errors, for example, table not found
or already exists, syntax error in the SQL statement, wrong number
of parameters specified, etc. The `ProgrammingError` exception is a subclass
of `DatabaseError`.)"_doc;

// Code that wants to carry on without transactions has to name this class before any handler for
// DatabaseError, since Python takes the first handler that matches.
inline constexpr auto kNotSupportedError =
    R"(This exception is raised when a method or database API isn't supported
by the database, for example, requesting a `rollback()` on a connection
that doesn't support transactions or has transactions turned off.
The `NotSupportedError` exception is a subclass of `DatabaseError`.)"_doc;

// The type objects and the special values.

inline constexpr auto kDbType =
    R"(Type objects are used to establish type correspondence
between Python and the columns of a database. Each compares equal to the type
codes that it stands for.

STRING

    This type object describes columns in a database that are string-based.

BINARY

    This type object describes binary columns in a database.

NUMBER

    This type object describes numeric columns in a database.

DATETIME

    This type object describes date/time columns in a database.

ROWID

    This type object describes the `row ID` column in a database.)"_doc;

// This describes the type, and kBinary the function that makes its objects. The module exposes
// both, and their names differ only in case: binary is the type and Binary the function.
inline constexpr auto kBinaryType =
    R"(This type object describes an object that holds binary data. By default, this
is the type in which large binary columns are fetched.

ATTRIBUTES

    `value`
        The data, as `bytes`. It can be set to a `str`, `bytes`, `bytearray`,
        `array.array`, or `binary` object.)"_doc;

// Without a line break the text has nothing for the _doc suffix to convert, so it stays a plain
// literal. The constant is a const char* either way, so a text that grows to several lines can
// take the suffix without any change to its users.
inline constexpr auto kBinaryValue =
    "Description of the `binary.value` member is not available yet.";

inline constexpr auto kSpecific = "Description of the `specific` class is not available yet.";

inline constexpr auto kNaN = "Description of the `NaN` type is not available yet.";

inline constexpr auto kInfinity = "Description of the `Infinity` type is not available yet.";

// ReadyTypeObjects readies this type together with the one for Infinity, but AddTypeObjects puts
// no attribute for it in the module.
inline constexpr auto kNegInfinity = "Description of the `NegInfinity` type is not available yet.";

// The description of a column.

inline constexpr auto kDescription = "Describes a column in a rowset returned by the cursor.";

// From here to kNullOk the texts follow the order of the seven items that DB API 2.0 gives a
// column description: the name is item 0, and the null flag is item 6.
inline constexpr auto kName = "The name of the column in the rowset.";

// This is the value to compare with a type object such as NUMBER, which equals each code that it
// stands for. Such a test can cover several database types at once, where a comparison with one
// code covers one.
inline constexpr auto kTypeCode = "The database type code.";

// The unit is characters, while kInternalSize speaks of bytes, so neither number can stand in for
// the other.
inline constexpr auto kDisplaySize =
    R"(The actual length of the column in characters for a character column,
`None` otherwise.)"_doc;

inline constexpr auto kInternalSize =
    "The size in bytes used by the connector to store the column data.";

// The count covers both sides of the decimal point: 123.45 has a precision of 5 and a scale of 2,
// which leaves 3 digits before the point.
inline constexpr auto kPrecision =
    R"(The total number of significant digits for a numeric column,
`None` otherwise.)"_doc;

// A scale of 0 means whole numbers. That is the case in which the rules of
// TPythonDynamicsConnection turn decimals of up to 18 digits into integers.
inline constexpr auto kScale =
    R"(The number of digits in the fractional part for a numeric column,
`None` otherwise.)"_doc;

// Py_True and Py_False are the C API's names for the objects that Python code sees as True and
// False.
inline constexpr auto kNullOk =
    R"(`Py_True` if the corresponding database column accepts `NULL` values,
`Py_False` otherwise.)"_doc;

// The connection.

inline constexpr auto kConnection =
    R"(The `connection` class encapsulates a database session. It provides methods
for creating cursors, ending transactions, and casting types.)"_doc;

// Work that is to last needs a commit() before this call, because closing discards whatever is
// still pending.
inline constexpr auto kConnectionClose =
    R"(Closes the connection.

SYNTAX

    close()

REMARKS

    Its cursors are closed, and a pending transaction is rolled back.)"_doc;

// The name changes what the cursor can do: one without a name can be executed again, while one
// with a name has to be replaced by a new cursor for the next statement.
inline constexpr auto kConnectionCursor =
    R"(Creates a new cursor object, which is used to manage the context of fetch
operations.

SYNTAX

    cursor([name])

ARGUMENTS

    `name`
        A cursor that has a name can be executed only once.

RETURN VALUE

    Returns a `cursor` object.)"_doc;

// Of the two closing brackets at the end, the first belongs to the call shown and the second ends
// the raw literal. The other texts that end with their syntax line do the same.
inline constexpr auto kCommit =
    R"(Commits any pending transaction to the database.

SYNTAX

    commit())"_doc;

inline constexpr auto kRollback =
    R"(Causes the database to roll back any pending transaction.

SYNTAX

    rollback())"_doc;

// Since the first rule wins, the order of the calls matters. A rule that fetches the column price
// as str, followed by one that fetches NUMBER as float, leaves price as text; in the reverse order
// a numeric price comes out as float. An int as the type is a length, so 50 means text of 50
// characters.
inline constexpr auto kAddTypeCast =
    R"(Defines a data type cast rule to use when fetching data from the cursor.

SYNTAX

    addtypecast(columns, Python type)
    addtypecast(dictionary)

ARGUMENTS

    `columns`
        A column name, a database type code, a type object such as `NUMBER`,
        a `tuple` or `list` of names and codes, or a cursor's `description`.

    `Python type`
        The type to fetch them as. An `int` stands for text of that length.

    `dictionary`
        Maps column names or type codes to Python types.

REMARKS

    The rule applies from the next `execute()` on. The first rule for a column
    wins.)"_doc;

// Connections and cursors each have a cleartypecast() and rules of their own, hence two texts. The
// cursor's is kCursorClearTypeCast.
inline constexpr auto kConnectionClearTypeCast =
    R"(Removes all data type cast rules defined for the connection.

SYNTAX

    cleartypecast())"_doc;

// Anything built from this string, such as a log line, carries the password or refresh token with
// it.
inline constexpr auto kConnectString =
    R"(A read-only attribute that returns a string literal of the form
`name=value;name=value` with which the connection was made, secrets included.)"_doc;

inline constexpr auto kAutocommit =
    "Description of the `autocommit` connection member is not available yet.";

inline constexpr auto kConnectionId =
    "Description of the `id` connection attribute is not available yet.";

inline constexpr auto kPooled =
    "Description of the `pooled` connection attribute is not available yet.";

inline constexpr auto kConnectionPoolId =
    "Description of the `pool_id` connection attribute is not available yet.";

// The cursor.

inline constexpr auto kCursor =
    R"(The `cursor` class represents a database cursor, which is used to manage
the context of fetch operations. Iterating over it yields its remaining rows.)"_doc;

// Sizes pair with parameters by position: [20, None] makes the first one text of length 20 and
// lets the value decide for the second. Because they outlast the call, they also apply to a later
// statement with other parameters unless they are set anew.
inline constexpr auto kSetInputSizes =
    R"(Predefines the types of parameters for the further call to the `execute*()`
methods.

SYNTAX

    setinputsizes([size, ...])

ARGUMENTS

    `size`
        One for each parameter: a Python type, an `int` for text of that
        length, or `None` to let the value decide.

REMARKS

    The sizes stay in force until they are set again.)"_doc;

// A dict suits markers with names, as in ":id" with {"id": 5}, and a sequence suits "?". Since the
// cursor comes back and can be iterated, a program can loop over the result of the call directly.
inline constexpr auto kExecute =
    R"(Prepares and executes a database operation.

SYNTAX

    execute(operation[, parameters])

ARGUMENTS

    `operation`
        A `str` with one SQL statement. Its markers are `:name` or `?`.

    `parameters`
        A `dict` of values by name, or a sequence of values by position.

RETURN VALUE

    Returns the cursor.)"_doc;

// Each item of the sequence is one run: [(1, "a"), (2, "b")] executes the statement twice, with
// two values each time.
inline constexpr auto kExecuteMany =
    R"(Prepares and executes a batch database operation.

SYNTAX

    executemany(operation, sequence of parameters)

ARGUMENTS

    `operation`
        A `str` with one SQL statement. Its markers are `:name` or `?`.

    `sequence of parameters`
        The parameters of each run, as `execute()` takes them.

RETURN VALUE

    Returns the cursor.)"_doc;

inline constexpr auto kCursorClose =
    R"(Closes the cursor.

SYNTAX

    close())"_doc;

// A row whose only column is NULL is still a row, such as (None,), so None by itself marks the end
// and nothing else.
inline constexpr auto kFetchOne =
    R"(Fetches the next row of a query result set.

SYNTAX

    fetchone()

RETURN VALUE

    Returns the row, or `None` when there are no more.)"_doc;

// With 25 rows left and a size of 10, successive calls return 10, 10 and 5 rows. A list shorter
// than the size is therefore not an error.
inline constexpr auto kFetchMany =
    R"(Fetches the next set of rows of a query result.

SYNTAX

    fetchmany([size])

ARGUMENTS

    `size`
        The most rows to fetch. The default is `arraysize`.

RETURN VALUE

    Returns a `list` of rows.)"_doc;

// Rows already fetched are not returned again: after one fetchone() on a result of 10 rows, the
// list has 9.
inline constexpr auto kFetchAll =
    R"(Fetches all remaning rows of a query result.

SYNTAX

    fetchall()

RETURN VALUE

    Returns a `list` of rows.)"_doc;

// The end is signalled by an exception here and by None in fetchone(), so a loop written for one
// does not stop properly with the other.
inline constexpr auto kNext =
    R"(Returns the next row from the currently executed SQL statement.

SYNTAX

    next()

REMARKS

    Raises `StopIteration` when there are no more rows.)"_doc;

// From index 5, a value of 2 moves to 7 in relative mode and to 2 in absolute mode. A negative
// relative value moves back, so -2 leads to 3.
inline constexpr auto kScroll =
    R"(Scrolls the cursor in the result set to a new position.

SYNTAX

    scroll(value[, mode])

ARGUMENTS

    `value`
        The number of rows to move by, or the 0-based index to move to.

    `mode`
        `relative` (the default) or `absolute`.

REMARKS

    Raises `IndexError` for a position outside the result set.)"_doc;

inline constexpr auto kSetOutputSize =
    R"(This method is provided for compatibility with the DB API 2.0 specification.
It has no effect.

SYNTAX

    setoutputsize(size[, column]))"_doc;

inline constexpr auto kCursorClearTypeCast =
    R"(Removes all data type cast rules defined for the cursor.

SYNTAX

    cleartypecast())"_doc;

// -1 is not a count, so code that adds up or compares counts has to test for it first. 0 is a real
// one: the statement ran and touched no rows.
inline constexpr auto kRowCount =
    R"(A read-only attribute that specifies the number of rows that the last
`execute*()` produced or affected, or -1 when that is not known.)"_doc;

// Since it is -1 whatever was inserted, a program cannot learn the key of a new record from it.
inline constexpr auto kLastRowId =
    R"(This read-only attribute is provided for compatibility with the DB API 2.0
specification. It is -1 after every execution.)"_doc;

// The argument of fetchmany() goes before this attribute: with 100 set here, fetchmany() returns
// at most 100 rows and fetchmany(5) at most 5.
inline constexpr auto kArraySize =
    R"(A read/write attribute that specifies the number of rows to fetch at a time
with `fetchmany()`.)"_doc;

// Test for None before walking the columns: DB API 2.0 prescribes it for an operation that returns
// no rows.
inline constexpr auto kCursorDescription =
    R"(A read-only attribute that describes the columns in a rowset returned
by the cursor: a `tuple` of `description` objects, or `None`.)"_doc;

// The last of 10 rows has index 9. An absolute scroll() counts in the same way.
inline constexpr auto kRowNumber =
    R"(A read-only attribute that specifies the current 0-based index of the cursor
in the result set.)"_doc;

inline constexpr auto kCursorConnection =
    R"(A read-only attribute that specifies the `connection` object
on which the cursor was created.)"_doc;

// The choice decides how a program reads a field: by position from a tuple or list, by key from a
// dict. Code that relies on positions breaks when this is set to dict.
inline constexpr auto kRowType =
    R"(A read/write attribute that specifies the type of rows fetched with
the `fetch*()` methods: `tuple` (the default), `list`, or `dict`.)"_doc;

// The connection pool.

inline constexpr auto kPool = "Description of the `connection_pool` class is not available yet.";

inline constexpr auto kPoolEnabled =
    "Description of the `connection_pool.enabled` attribute is not available yet.";

// The connect parameter PoolId selects pool settings by number; see kConnect.
inline constexpr auto kPoolId =
    "Description of the `connection_pool.id` attribute is not available yet.";

inline constexpr auto kPoolMinSize =
    "Description of the `connection_pool.min_size` attribute is not available yet.";

inline constexpr auto kPoolMaxSize =
    "Description of the `connection_pool.max_size` attribute is not available yet.";

inline constexpr auto kPoolLifetime =
    "Description of the `connection_pool.lifetime` attribute is not available yet.";

inline constexpr auto kPoolValidate =
    "Description of the `connection_pool.validate` attribute is not available yet.";

}  // namespace tazmir::doc
