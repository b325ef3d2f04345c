/*
 * Makes the Python class `connection` out of a TPythonConnection. The instance state holds the
 * connection strings and a pointer that is set while the connection is open, and closing empties
 * that pointer. Methods that need an open connection go through OpenConnectionOf, which raises
 * InterfaceError on an empty one, while some attributes answer None instead. The constructor of
 * the type fills in the slots and the method and attribute tables.
 */
#include "module/connection/connection_type.h"

#include <vector>

#include "module/info/docstrings.h"
#include "module/py/arguments.h"
#include "module/py/convert.h"
#include "runtime/format.h"
#include "runtime/number_text.h"

namespace tazmir {
namespace {

struct TPyConnection {
  std::string connect_string;
  std::string shown_string;  // The same without its secrets.
  // Null before a successful __init__ and again after close.
  std::unique_ptr<TPythonConnection> native;
};

TPyConnection& State(PyObject* self) { return StateOf<TPyConnection>(self); }

[[noreturn]] void RaiseClosed() { RaiseError(kInterfaceError, "connection is closed"); }

void Init(PyObject* self, PyObject* args, PyObject* keywords) {
  if (ArgumentCount(args, keywords) == 0) RaiseError(kProgrammingError, "no arguments specified");
  const std::string text = ArgumentsToConnectString(args, keywords);

  TPyConnection& state = State(self);
  // Python code may call __init__ again. The former connection is then closed by its destructor,
  // which drops any error.
  state.native.reset();
  std::unique_ptr<TPythonConnection> native = TypeObject<TPythonConnectionType>().ObjectClass();
  state.connect_string = text;
  // Both texts are stored before the opening, so repr can show them after a failure too. The
  // builder of the new object is enough to tell which keys are secret.
  state.shown_string = HideSecrets(text, native->Builder());
  native->OpenWithConnectString(text);
  // Set as the last step: if the opening raises, the instance stays closed.
  state.native = std::move(native);
}

PyRef Repr(PyObject* self) {
  const TPyConnection& state = State(self);
  // The string is empty until __init__ has got as far as storing it, for example in an instance
  // made by __new__ alone.
  const std::string shown = state.connect_string.empty() ? "<unintialized>" : state.shown_string;
  return MakeRepr(
      "connection", self,
      Format("connectstring=\"%s\", connected=%s", shown, BoolToStr(state.native != nullptr)));
}

// Methods

PyRef Close(PyObject* self) {
  // Taking the pointer out first leaves the instance closed even if InternalClose raises. A second
  // close finds null and raises InterfaceError.
  const std::unique_ptr<TPythonConnection> native = std::move(State(self).native);
  if (!native) RaiseClosed();
  native->InternalClose();
  return PyNone();
}

PyRef Cursor(PyObject* self, PyObject* args, PyObject* keywords) {
  PyObject* name = Py_None;
  ParseArguments(args, keywords, "|O", {"name"}, &name);
  // Calls the cursor class as Python code would, with this connection and the name, which is None
  // when omitted.
  PyObject* cursor_type = TypeObject<TPythonConnectionType>().CursorType->AsObject();
  return PyRef::Adopt(PyObject_CallFunctionObjArgs(cursor_type, self, name, nullptr));
}

// One wrapper for the operations without arguments or result: commit, rollback and cleartypecast.
template <void (TPythonConnection::*Operation)()>
PyRef Perform(PyObject* self) {
  (OpenConnectionOf(self).*Operation)();
  return PyNone();
}

PyRef AddTypeCast(PyObject* self, PyObject* args) {
  DoAddTypeCast(OpenConnectionOf(self), args);
  return PyNone();
}

// Attributes

PyRef GetConnectString(PyObject* self) {
  const std::string& text = State(self).connect_string;
  return text.empty() ? PyNone() : ToPython(text);
}

PyRef GetAutocommit(PyObject* self) { return ToPython(OpenConnectionOf(self).Autocommit()); }

void SetAutocommit(PyObject* self, PyObject* value) {
  TPythonConnection& connection = OpenConnectionOf(self);
  const bool autocommit = ToBool(value);
  // A builder can drop this key, as the ADO.NET one does.
  if (!connection.Builder().FindParamById(prPythonAutocommit)) {
    RaiseError(kNotSupportedError, "autocommit is not supported");
  }
  connection.SetAutocommit(autocommit);
}

PyRef GetId(PyObject* self) {
  const auto& native = State(self).native;
  // The address is that of the data-access connection, not of the TPythonConnection around it, so
  // an object that a pool hands out again brings its id along.
  return native ? PyRef::Adopt(PyLong_FromVoidPtr(&native->Connection())) : PyNone();
}

// After close these attributes give None, where `autocommit` raises.
template <auto Getter>
PyRef GetUnlessClosed(PyObject* self) {
  const auto& native = State(self).native;
  return native ? ToPython((*native.*Getter)()) : PyNone();
}

// One getter serves every exception class, since the class itself travels as the closure of the
// attribute. The caller gets a reference of its own.
PyRef GetErrorClass(PyObject* /*self*/, void* error_class) {
  return PyRef::Retain(static_cast<PyObject*>(error_class));
}

std::vector<PyGetSetDef> Attributes() {
  std::vector<PyGetSetDef> attributes = {
      Attribute<GetConnectString>("connectstring", doc::kConnectString),
      Attribute<GetAutocommit, SetAutocommit>("autocommit", doc::kAutocommit),
      Attribute<GetId>("id", doc::kConnectionId),
      Attribute<GetUnlessClosed<&TPythonConnection::Pooled>>("pooled", doc::kPooled),
      Attribute<GetUnlessClosed<&TPythonConnection::PoolId>>("pool_id", doc::kConnectionPoolId),
  };
  for (const auto& [name, error_class] : TPythonErrorType::Exceptions()) {
    attributes.push_back({.name = name, .get = kGuarded<GetErrorClass>, .closure = error_class});
  }
  // CPython reads the table up to an empty entry.
  attributes.push_back({});
  return attributes;
}

}  // namespace

TPythonConnectionType::TPythonConnectionType() : TPythonObjectType("connection", doc::kConnection) {
  // The type keeps pointers into both tables, so they must live as long as it does and cannot be
  // locals.
  static PyMethodDef methods[] = {
      Method<Close>("close", doc::kConnectionClose),
      Method<Cursor>("cursor", doc::kConnectionCursor),
      Method<Perform<&TPythonConnection::Commit>>("commit", doc::kCommit),
      Method<Perform<&TPythonConnection::Rollback>>("rollback", doc::kRollback),
      Method<AddTypeCast>("addtypecast", doc::kAddTypeCast),
      Method<Perform<&TPythonConnection::ClearTypeCast>>("cleartypecast",
                                                         doc::kConnectionClearTypeCast),
      {},
  };
  static Immortal<std::vector<PyGetSetDef>> attributes(Attributes());

  HoldState<TPyConnection>();
  record_.tp_init = kGuarded<Init>;
  record_.tp_repr = kGuarded<Repr>;
  record_.tp_methods = methods;
  record_.tp_getset = attributes->data();
}

TPythonConnection& OpenConnectionOf(PyObject* connection) {
  const auto& native = State(connection).native;
  if (!native) RaiseClosed();
  return *native;
}

}  // namespace tazmir
