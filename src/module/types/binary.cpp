#include "module/types/binary.h"

#include <algorithm>

#include "module/info/docstrings.h"
#include "module/py/arguments.h"
#include "module/py/convert.h"

namespace tazmir {
namespace {

struct TPythonBinary {
  PyRef bytes;  // Nothing before __init__.
};

PyRef& BytesOf(PyObject* self) { return StateOf<TPythonBinary>(self).bytes; }

PyRef BytesOrEmpty(PyObject* self) { return BytesOf(self) ? BytesOf(self) : ToPython(ByteView()); }

PyRef GetValue(PyObject* self) { return BytesOf(self) ? BytesOf(self) : PyNone(); }

PyRef CopyBuffer(PyObject* value) {
  Py_buffer view;
  CheckStatus(PyObject_GetBuffer(value, &view, PyBUF_ND));
  const ScopeExit release([&] { PyBuffer_Release(&view); });
  return ToPython(ByteView(static_cast<const uint8_t*>(view.buf), static_cast<size_t>(view.len)));
}

void SetValue(PyObject* self, PyObject* value) {
  BytesOf(self) =
      PyUnicode_Check(value) ? ToPython(AsBytes(PyObjectToString(value))) : CopyBuffer(value);
}

void Init(PyObject* self, PyObject* args, PyObject* keywords) {
  if (ArgumentCount(args, keywords) != 1) RaiseIncorrectArgumentCount();
  PyObject* value = nullptr;
  ParseArguments(args, keywords, "O", {"value"}, &value);
  SetValue(self, value);
}

PyRef Str(PyObject* self) { return PyRef::Adopt(PyObject_Repr(BytesOrEmpty(self).get())); }

PyRef Repr(PyObject* self) {
  const std::string details = "value=" + std::string(PyObjectToString(Str(self).get()));
  return MakeRepr(Py_TYPE(self)->tp_name, self, details);
}

PyRef Compare(PyObject* self, PyObject* other, int operation) {
  const bool is_binary = TypeObject<TPythonBinaryType>().IsInstance(other);
  const bool comparable = is_binary || PyUnicode_Check(other) || PyBytes_Check(other);
  if (!comparable || !IsEqualityTest(operation)) return PyNotImplemented();
  const ByteView theirs = is_binary ? BinaryData(other) : AsBytes(PyObjectToString(other));
  return AnswerEquality(operation, std::ranges::equal(BinaryData(self), theirs));
}

// The view belongs to the bytes object, so it stays valid when the value is replaced.
void GetBuffer(PyObject* self, Py_buffer* view, int flags) {
  if (!view) {
    PyErr_SetObject(PyExc_BufferError, self);
    throw EPythonPending();
  }
  view->obj = nullptr;
  CheckStatus(PyObject_GetBuffer(BytesOrEmpty(self).get(), view, flags));
}

}  // namespace

TPythonBinaryType::TPythonBinaryType() : TPythonObjectType("binary", doc::kBinaryType) {
  static PyGetSetDef attributes[] = {Attribute<GetValue, SetValue>("value", doc::kBinaryValue), {}};
  static PyBufferProcs buffer{.bf_getbuffer = kGuarded<GetBuffer>};

  HoldState<TPythonBinary>();
  record_.tp_init = kGuarded<Init, kProgrammingError>;
  record_.tp_repr = kGuarded<Repr>;
  record_.tp_str = kGuarded<Str>;
  record_.tp_richcompare = kGuarded<Compare>;
  record_.tp_getset = attributes;
  record_.tp_as_buffer = &buffer;
}

PyRef BytesToBinary(ByteView bytes) {
  PyRef binary = TypeObject<TPythonBinaryType>().CreateObject();
  BytesOf(binary.get()) = ToPython(bytes);
  return binary;
}

ByteView BinaryData(PyObject* binary) {
  const PyRef& bytes = BytesOf(binary);
  return bytes ? AsBytes(PyObjectToString(bytes.get())) : ByteView();
}

}  // namespace tazmir
