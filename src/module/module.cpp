/*
 * Builds the interpreter's module object and readies the types behind it. The constructor of the
 * module type fills the definition and its function table, to which a descendant's constructor can
 * add. Import then loads the standard classes, readies the type objects and lets the TPythonModule
 * fill the new module, in that order, since the last step takes objects from types that must be
 * ready. The connection and cursor types also learn there which classes to instantiate.
 */
#include "module/module.h"

#include "module/connection/connection_type.h"
#include "module/connection/pooling.h"
#include "module/cursor/cursor_type.h"
#include "module/info/docstrings.h"
#include "module/info/module_info.h"
#include "module/py/convert.h"
#include "module/py/standard_classes.h"
#include "module/types/binary.h"
#include "module/types/constructors.h"
#include "module/types/db_types.h"
#include "module/types/description.h"
#include "module/types/marker_types.h"
#include "runtime/format.h"

namespace tazmir {
namespace {

using enum TPythonDbType;

constexpr std::pair<const char*, TPythonDbType> kDbTypeObjects[] = {
    {"STRING", pdString},     {"BINARY", pdBinary}, {"NUMBER", pdNumber},
    {"DATETIME", pdDateTime}, {"ROWID", pdRowId},   {"SPECIFIC", pdSpecific}};

void Add(PyObject* module, const char* name, const PyRef& value) {
  CheckStatus(PyObject_SetAttrString(module, name, value.get()));
}

template <class Type>
Type& Ready(std::string_view name) {
  Type& type = TypeObject<Type>();
  if (type.Ready()) return type;
  // The interpreter's own error is dropped, so the exception thrown next is the only report of the
  // failure.
  PyErr_Clear();
  throw Exception(Format("`%s` type object initialization failed", name));
}

PyRef Connect(PyObject* /*module*/, PyObject* args, PyObject* keywords) {
  return PyRef::Adopt(
      PyObject_Call(TypeObject<TPythonConnectionType>().AsObject(), args, keywords));
}

}  // namespace

PyRef TPythonModule::CreateModuleObject(PyModuleDef& definition) {
  // The PyRef owns the new module, so if a later step throws, the half-filled object is released.
  // The raw pointer below only borrows it.
  PyRef object = PyRef::Adopt(PyModule_Create(&definition));
  PyObject* module = object.get();
  for (const auto& [name, error_class] : TPythonErrorType::Exceptions()) {
    Add(module, name, PyRef::Retain(error_class));
  }
  AddTypeObjects(module);
  Add(module, "connection_pool", TypeObject<TPythonConnectionPoolingType>().CreateObject());
  Add(module, "apilevel", ToPython("2.0"));
  // Level 2 promises that threads may share the module and its connections, but not cursors.
  Add(module, "threadsafety", ToPython(2));
  Add(module, "paramstyle", ToPython("named"));
  Add(module, "version", ToPython(kDynamicsModuleInfo.Version));
  return object;
}

void TPythonModule::AddTypeObjects(PyObject* module) const {
  for (const auto& [name, kind] : kDbTypeObjects) {
    Add(module, name, MakeDbTypeObject(name, GetTypeCodes(kind)));
  }
  Add(module, "binary", PyRef::Retain(TypeObject<TPythonBinaryType>().Record()));
  Add(module, "NaN", TypeObject<TPythonNaNType>().Instance());
  Add(module, "Infinity", TypeObject<TPythonInfinityType>().Instance());
}

void TPythonModule::Finalize() { FreePoolManagerList(); }

TPythonModuleType::TPythonModuleType(const TClasses& classes)
    : classes_(classes),
      module_(classes.Module()),
      doc_(kDynamicsModuleInfo.GetModuleDescription()) {
  // The definition only points at the name and the docstring, so doc_ has to live as long as it
  // does.
  definition_.m_name = kDynamicsModuleInfo.ModuleName;
  definition_.m_doc = doc_.c_str();
  // -1 tells the interpreter that the module keeps its state in globals and does not support
  // sub-interpreters.
  definition_.m_size = -1;
  AddMethod(Method<Connect>("connect", doc::kConnect));
  for (const PyMethodDef& method : ValueConstructors()) AddMethod(method);
}

void TPythonModuleType::AddMethod(const PyMethodDef& method) {
  // The new entry goes before the empty one that ends the table: after the first call it holds
  // connect and the terminator. An insert can move the vector's storage, hence the fresh pointer
  // each time.
  methods_.insert(methods_.end() - 1, method);
  definition_.m_methods = methods_.data();
}

PyRef TPythonModuleType::Import() {
  ImportStandardClasses();
  ReadyTypeObjects();
  return module_->CreateModuleObject(definition_);
}

void TPythonModuleType::ReadyTypeObjects() const {
  TPythonErrorType::Ready();
  auto& connection_type = Ready<TPythonConnectionType>("connection");
  auto& cursor_type = Ready<TPythonCursorType>("cursor");
  // These links let the one connection type serve any data source.
  connection_type.ObjectClass = classes_.Connection;
  connection_type.CursorType = &cursor_type;
  cursor_type.ObjectClass = classes_.Cursor;

  Ready<TPythonDescriptionType>("description");
  Ready<TPythonBinaryType>("binary");
  Ready<TPythonDbTypesType>("typecast");
  Ready<TPythonSpecificType>("specific");
  Ready<TPythonNaNType>("NaN");
  Ready<TPythonInfinityType>("infinity");
  Ready<TPythonNegInfinityType>("neginfinity");
  Ready<TPythonConnectionPoolType>("connection_pool");
  Ready<TPythonConnectionPoolingType>("connection_pool");
}

}  // namespace tazmir
