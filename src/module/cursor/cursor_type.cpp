#include "module/cursor/cursor_type.h"

#include <structmember.h>

#include <algorithm>
#include <limits>

#include "module/connection/connection_type.h"
#include "module/info/docstrings.h"
#include "module/py/arguments.h"
#include "module/py/convert.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

using enum TPythonCursorState;

struct TPyCursor {
  int arraysize = 1;  // First, where the member table finds it.
  PyRef description;
  PyRef connection;
  // Made by the first __init__ and never replaced, so that a call in progress can rely on it. It is
  // destroyed before the connection is let go.
  std::unique_ptr<TPythonCursor> native;
};

TPyCursor& State(PyObject* self) { return StateOf<TPyCursor>(self); }

TPythonCursorState CursorState(PyObject* self) {
  return State(self).native ? State(self).native->State() : psClosed;
}

TPythonCursor& OpenCursor(PyObject* self) {
  if (CursorState(self) == psClosed) RaiseCursorClosed();
  return *State(self).native;
}

void Init(PyObject* self, PyObject* args, PyObject* keywords) {
  PyObject* connection = nullptr;
  PyObject* name = Py_None;
  ParseArguments(args, keywords, "O!|O", {"conn", "name"},
                 TypeObject<TPythonConnectionType>().Record(), &connection, &name);
  const bool is_named =
      name != Py_None && !PyObjectToString(PyRef::Adopt(PyObject_Str(name)).get()).empty();

  TPyCursor& state = State(self);
  if (!state.native) state.native = TypeObject<TPythonCursorType>().ObjectClass();
  state.native->Attach(OpenConnectionOf(connection), is_named);
  state.arraysize = 1;
  state.description = {};
  state.connection = PyRef::Retain(connection);
}

// A subclass of `connection` can hold on to its cursor. Its dict is where such a cycle is broken.
int Traverse(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(State(self).connection.get());
  return 0;
}

PyRef Repr(PyObject* self) {
  static constexpr std::string_view kNames[] = {"NEW",      "PREPARED", "EXECUTED",
                                                "FETCHING", "FETCHED",  "CLOSED"};
  return MakeRepr("cursor", self,
                  Format("cursor state: %s", kNames[ToUnderlying(CursorState(self))]));
}

PyRef Close(PyObject* self) {
  OpenCursor(self).InternalClose();
  return PyNone();
}

// Statements

// Whatever becomes of the new statement, the last one's result is gone.
void ForgetResult(PyObject* self) {
  State(self).description = {};
  State(self).native->DiscardResult();
}

[[noreturn]] void RaiseInvalidQuery() { RaiseError(kProgrammingError, "invalid query specified"); }

std::string_view StatementText(PyObject* text) {
  const std::string_view sql = PyObjectToString(text);
  if (sql.find('\0') != sql.npos) RaiseInvalidQuery();
  return Trim(sql);
}

// `run` may read the parameters through Python code, which may use this very cursor.
template <class Action>
PyRef RunStatement(PyObject* self, Action run) {
  TPythonCursor& cursor = OpenCursor(self);
  cursor.CheckCanExecute();
  try {
    run(cursor);
  } catch (...) {
    ForgetResult(self);
    throw;
  }

  State(self).description = {};
  if (const TPythonResult* result = cursor.Result()) {
    std::vector<PyRef> columns = result->DescribeColumns();
    PyRef description = PyRef::Adopt(PyTuple_New(std::ssize(columns)));
    std::ranges::transform(columns, PySequence_Fast_ITEMS(description.get()), &PyRef::Detach);
    State(self).description = std::move(description);
  }
  return PyRef::Retain(self);
}

PyRef Execute(PyObject* self, PyObject* args) {
  return RunStatement(self, [args](TPythonCursor& cursor) {
    const std::span arguments = ItemsOf(args);
    if (arguments.empty()) RaiseError(kProgrammingError, "no query specified");
    const std::string_view sql = PyUnicode_Check(arguments[0]) ? StatementText(arguments[0]) : "";
    if (sql.empty()) RaiseInvalidQuery();
    if (arguments.size() == 1) return cursor.Execute(sql);

    const PyRef values = arguments.size() == 2
                             ? PyRef::Retain(arguments[1])
                             : PyRef::Adopt(PyTuple_GetSlice(args, 1, std::ssize(arguments)));
    const TPythonSequence set(values.get());
    cursor.Execute(sql, {&set, 1});
  });
}

PyRef ExecuteMany(PyObject* self, PyObject* args) {
  PyObject* operation = nullptr;
  PyObject* sets = nullptr;
  ParseArguments(args, "OO", &operation, &sets);
  return RunStatement(self, [&](TPythonCursor& cursor) {
    const PyRef text = PyRef::Adopt(PyObject_Str(operation));
    const std::string_view sql = StatementText(text.get());
    if (sql.empty()) RaiseError(kProgrammingError, "cannot execute a cursor with an empty query");
    cursor.Execute(sql, TPythonSequence::OfEachItem(sets));
  });
}

PyRef SetInputSizes(PyObject* self, PyObject* args) {
  TPythonCursor& cursor = OpenCursor(self);
  const std::span arguments = ItemsOf(args);
  TInputSizes sizes;
  if (!arguments.empty()) {
    sizes.emplace();
    for (PyObject* size : PyTuple_Check(arguments[0]) ? ItemsOf(arguments[0]) : arguments) {
      sizes->push_back(TInputSize::Of(size));
    }
  }
  cursor.InputSizes = std::move(sizes);
  return PyNone();
}

PyRef SetOutputSize(PyObject* self, PyObject* args) {
  OpenCursor(self);
  int size = 0;
  int column = 0;
  ParseArguments(args, "i|i", &size, &column);
  return PyNone();
}

PyRef AddTypeCast(PyObject* self, PyObject* args) {
  DoAddTypeCast(OpenCursor(self), args);
  return PyNone();
}

PyRef ClearTypeCast(PyObject* self) {
  OpenCursor(self).ClearTypeCast();
  return PyNone();
}

// Rows

PyRef Iterate(PyObject* self) {
  OpenCursor(self).CheckCanFetch();
  return PyRef::Retain(self);
}

// Nothing, without an error, ends an iteration.
PyRef NextRow(PyObject* self) { return OpenCursor(self).FetchRow(); }

PyRef Next(PyObject* self) {
  if (PyRef row = NextRow(self)) return row;
  PyErr_SetObject(PyExc_StopIteration, self);
  throw EPythonPending();
}

PyRef FetchOne(PyObject* self) {
  PyRef row = NextRow(self);
  return row ? row : PyNone();
}

PyRef FetchRows(PyObject* self, size_t limit) {
  PyRef rows = PyRef::Adopt(PyList_New(0));
  for (size_t count = 0; count < limit; ++count) {
    const PyRef row = NextRow(self);
    if (!row) break;
    CheckStatus(PyList_Append(rows.get(), row.get()));
  }
  return rows;
}

PyRef FetchMany(PyObject* self, PyObject* args) {
  OpenCursor(self).CheckCanFetch();
  Py_ssize_t size = 0;
  ParseArguments(args, "|n", &size);
  if (size == 0) {
    int& arraysize = State(self).arraysize;
    size = arraysize = std::max(arraysize, 1);
  }
  return FetchRows(self, std::max<Py_ssize_t>(size, 1));
}

PyRef FetchAll(PyObject* self) { return FetchRows(self, std::numeric_limits<size_t>::max()); }

PyRef Scroll(PyObject* self, PyObject* args, PyObject* keywords) {
  long long target = 0;
  const char* mode = "";
  ParseArguments(args, keywords, "L|s", {"value", "mode"}, &target, &mode);
  TPythonCursor& cursor = OpenCursor(self);
  cursor.CheckCanFetch();
  const bool is_relative = *mode == '\0' || SameText(mode, "relative");
  if (!is_relative && !SameText(mode, "absolute")) {
    RaiseError(kProgrammingError, "invalid scroll mode");
  }
  const int64_t origin = is_relative ? cursor.Result()->RowNumber() : 0;
  if (target > INT64_MAX - origin || !cursor.Scroll(origin + target)) {
    RaiseClassError(PyExc_IndexError, "invalid scroll value");
  }
  return PyRef::Retain(self);
}

// Attributes

template <PyRef TPyCursor::*Member>
PyRef GetOrNone(PyObject* self) {
  const PyRef& value = State(self).*Member;
  return value ? value : PyNone();
}

PyRef GetRowCount(PyObject* self) {
  return ToPython(CursorState(self) == psClosed ? -1 : OpenCursor(self).GetRowCount());
}

PyRef GetRowNumber(PyObject* self) {
  if (CursorState(self) == psNew || CursorState(self) == psClosed) return PyNone();
  const TPythonResult* result = OpenCursor(self).Result();
  return ToPython(result ? result->RowNumber() : 0);
}

PyRef GetLastRowId(PyObject* self) {
  const auto& cursor = State(self).native;
  return cursor && cursor->State() != psNew ? cursor->GetLastRowId() : PyNone();
}

// In the order of TPythonCursorRowType.
PyTypeObject* const kRowClasses[] = {&PyTuple_Type, &PyList_Type, &PyDict_Type};

PyRef GetRowType(PyObject* self) {
  const auto& cursor = State(self).native;
  return PyRef::Retain(kRowClasses[cursor ? ToUnderlying(cursor->RowType) : 0]);
}

// Takes a class, or its name.
void SetRowType(PyObject* self, PyObject* value) {
  TPythonCursor& cursor = OpenCursor(self);
  std::string_view name;
  if (PyType_Check(value)) name = reinterpret_cast<PyTypeObject*>(value)->tp_name;
  if (PyUnicode_Check(value)) name = Trim(PyObjectToString(value));
  const auto* found = std::ranges::find_if(
      kRowClasses, [&](const PyTypeObject* type) { return SameText(type->tp_name, name); });
  if (found == std::end(kRowClasses)) RaiseError(kProgrammingError, "invalid row type");
  cursor.RowType = static_cast<TPythonCursorRowType>(found - kRowClasses);
}

}  // namespace

TPythonCursorType::TPythonCursorType() : TPythonObjectType("cursor", doc::kCursor) {
  static PyMethodDef methods[] = {
      Method<SetInputSizes>("setinputsizes", doc::kSetInputSizes),
      Method<Execute>("execute", doc::kExecute),
      Method<ExecuteMany>("executemany", doc::kExecuteMany),
      Method<Close, kProgrammingError>("close", doc::kCursorClose),
      Method<FetchOne>("fetchone", doc::kFetchOne),
      Method<FetchMany>("fetchmany", doc::kFetchMany),
      Method<FetchAll>("fetchall", doc::kFetchAll),
      Method<Next>("next", doc::kNext),
      Method<Scroll>("scroll", doc::kScroll),
      Method<SetOutputSize>("setoutputsize", doc::kSetOutputSize),
      Method<AddTypeCast>("addtypecast", doc::kAddTypeCast),
      Method<ClearTypeCast>("cleartypecast", doc::kCursorClearTypeCast),
      {},
  };
  static PyMemberDef members[] = {{"arraysize", T_INT, kStateOffset, 0, doc::kArraySize}, {}};
  static PyGetSetDef attributes[] = {
      Attribute<GetOrNone<&TPyCursor::description>>("description", doc::kCursorDescription),
      Attribute<GetOrNone<&TPyCursor::connection>>("connection", doc::kCursorConnection),
      Attribute<GetRowNumber>("rownumber", doc::kRowNumber),
      Attribute<GetRowCount>("rowcount", doc::kRowCount),
      Attribute<GetLastRowId>("lastrowid", doc::kLastRowId),
      Attribute<GetRowType, SetRowType>("rowtype", doc::kRowType),
      {},
  };

  HoldState<TPyCursor>();
  record_.tp_flags |= Py_TPFLAGS_HAVE_GC;
  record_.tp_traverse = Traverse;
  record_.tp_init = kGuarded<Init>;
  record_.tp_repr = kGuarded<Repr>;
  record_.tp_iter = kGuarded<Iterate>;
  record_.tp_iternext = kGuarded<NextRow>;
  record_.tp_methods = methods;
  record_.tp_members = members;
  record_.tp_getset = attributes;
}

}  // namespace tazmir
