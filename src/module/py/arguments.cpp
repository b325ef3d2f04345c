#include "module/py/arguments.h"

#include "foundation/connstring/connection_string_text.h"
#include "module/py/convert.h"
#include "module/py/errors.h"
#include "runtime/format.h"

namespace tazmir {

size_t ArgumentCount(PyObject* args, PyObject* keywords) {
  return ItemsOf(args).size() + (keywords ? static_cast<size_t>(PyDict_Size(keywords)) : 0);
}

void RaiseIncorrectArgumentCount() {
  RaiseError(kProgrammingError, "incorrect number of arguments");
}

std::string KeywordsToConnectString(PyObject* keywords) {
  if (!keywords) return {};
  const PyRef copy = PyRef::Adopt(PyDict_Copy(keywords));  // Out of the reach of any __str__.
  std::string text;
  PyObject* key = nullptr;
  PyObject* object = nullptr;
  for (Py_ssize_t position = 0; PyDict_Next(copy.get(), &position, &key, &object);) {
    const std::string_view name = PyObjectToString(key);
    if (name.find_first_of(kDefaultQuotedChars) != name.npos || name.find("/*") != name.npos) {
      throw EConnectionStringError(Format("Connection parameter name is unknown: %s", name));
    }
    const PyRef str = PyRef::Adopt(PyObject_Str(object));
    const std::string_view value = PyObjectToString(str.get());
    AppendText(text,
               Format("%s=%s", name, IsWellQuoted(value) ? std::string(value) : QuoteValue(value)));
  }
  return text;
}

std::string ArgumentsToConnectString(PyObject* args, PyObject* keywords) {
  if (ItemsOf(args).size() > 1) RaiseIncorrectArgumentCount();
  const char* given = "";
  ParseArguments(args, "|s", &given);
  std::string text = given;
  AppendText(text, KeywordsToConnectString(keywords));
  if (text.find('\0') != text.npos) RaiseClassError(PyExc_ValueError, "embedded null character");
  return text;
}

}  // namespace tazmir
