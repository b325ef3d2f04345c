#include "module/types/description.h"

#include <optional>
#include <string>

#include "dataaccess/recordset/cr_field_desc.h"
#include "module/info/docstrings.h"
#include "module/py/convert.h"
#include "runtime/format.h"
#include "runtime/number_text.h"
#include "runtime/text.h"

namespace tazmir {
namespace {

struct TPyDescription {
  std::string name;
  uint16_t type_code = 0;
  std::optional<int64_t> display_size;
  std::optional<int64_t> internal_size;
  std::optional<int64_t> precision;
  std::optional<int64_t> scale;
  std::optional<bool> null_ok;
};

TPyDescription& Column(PyObject* self) { return StateOf<TPyDescription>(self); }

PyRef GetNameText(PyObject* self) { return MessageToPython(Column(self).name); }
PyRef GetName(PyObject* self) { return Column(self).name.empty() ? PyNone() : GetNameText(self); }
PyRef GetTypeCode(PyObject* self) { return ToPython(Column(self).type_code); }

template <auto Member>
PyRef GetOptional(PyObject* self) {
  const auto& value = Column(self).*Member;
  return value ? ToPython(*value) : PyNone();
}

constexpr auto kGetDisplaySize = GetOptional<&TPyDescription::display_size>;
constexpr auto kGetInternalSize = GetOptional<&TPyDescription::internal_size>;
constexpr auto kGetPrecision = GetOptional<&TPyDescription::precision>;
constexpr auto kGetScale = GetOptional<&TPyDescription::scale>;
constexpr auto kGetNullOk = GetOptional<&TPyDescription::null_ok>;

constexpr PyRef (*kItems[])(PyObject*) = {GetNameText,      GetTypeCode,   kGetDisplaySize,
                                          kGetInternalSize, kGetPrecision, kGetScale,
                                          kGetNullOk};

Py_ssize_t Length(PyObject* /*self*/) { return std::ssize(kItems); }

PyRef Item(PyObject* self, Py_ssize_t index) {
  if (index < 0 || index >= Length(self)) RaiseIndexOutOfRange();
  return kItems[index](self);
}

PyRef AsTuple(PyObject* self) {
  PyRef tuple = PyRef::Adopt(PyTuple_New(Length(self)));
  for (Py_ssize_t i = 0; i < Length(self); ++i) {
    PyTuple_SET_ITEM(tuple.get(), i, Item(self, i).Detach());
  }
  return tuple;
}

// A slice is one of the tuple of the seven values; an index reads only its item.
PyRef Subscript(PyObject* self, PyObject* key) {
  if (PySlice_Check(key)) return PyRef::Adopt(PyObject_GetItem(AsTuple(self).get(), key));
  if (!PyIndex_Check(key)) {
    RaiseClassError(
        PyExc_TypeError,
        Format("description indices must be integers or slices, not %s", Py_TYPE(key)->tp_name));
  }
  const Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
  if (index == -1 && PyErr_Occurred()) throw EPythonPending();
  return Item(self, index < 0 ? index + Length(self) : index);
}

// As the tuple of the seven values compares and hashes, also with another description.
PyRef Compare(PyObject* self, PyObject* other, int operation) {
  const PyRef theirs = TypeObject<TPythonDescriptionType>().IsInstance(other)
                           ? AsTuple(other)
                           : PyRef::Retain(other);
  return PyRef::Adopt(PyTuple_Type.tp_richcompare(AsTuple(self).get(), theirs.get(), operation));
}

Py_hash_t Hash(PyObject* self) { return PyObject_Hash(AsTuple(self).get()); }

void Init(PyObject* self, PyObject* /*args*/, PyObject* /*keywords*/) { Column(self) = {}; }

PyRef Repr(PyObject* self) {
  const auto show = [](std::optional<int64_t> size) {
    return size ? std::to_string(*size) : "None";
  };
  const TPyDescription& column = Column(self);
  const TDBTypeInfo* info = DBTypeInfos().FindTypeInfo(column.type_code);
  const std::string type_name = info ? Format(" (%s)", UpperCase(info->TypeName)) : "";
  return MakeRepr("description", self,
                  Format("name=\"%s\", type_code=%d%s, display_size=%s, internal_size=%d, "
                         "precision=%s, scale=%s, null_ok=%s",
                         column.name, column.type_code, type_name, show(column.display_size),
                         column.internal_size.value_or(0), show(column.precision),
                         show(column.scale), BoolToStr(column.null_ok.value_or(false))));
}

bool HasDisplaySize(TDataType type) {
  return (type >= dtAnsiString && type <= dtWideFixedChar) || type == dtBytes ||
         type == dtBytesRef || type == dtGuid;
}

}  // namespace

TPythonDescriptionType::TPythonDescriptionType()
    : TPythonObjectType("description", doc::kDescription) {
  static PyGetSetDef attributes[] = {
      Attribute<GetName>("name", doc::kName),
      Attribute<GetTypeCode>("type_code", doc::kTypeCode),
      Attribute<kGetDisplaySize>("display_size", doc::kDisplaySize),
      Attribute<kGetInternalSize>("internal_size", doc::kInternalSize),
      Attribute<kGetPrecision>("precision", doc::kPrecision),
      Attribute<kGetScale>("scale", doc::kScale),
      Attribute<kGetNullOk>("null_ok", doc::kNullOk),
      {},
  };
  static PySequenceMethods sequence{.sq_length = kGuarded<Length>, .sq_item = kGuarded<Item>};
  static PyMappingMethods mapping{.mp_length = kGuarded<Length>,
                                  .mp_subscript = kGuarded<Subscript>};

  HoldState<TPyDescription>();
  record_.tp_init = kGuarded<Init>;
  record_.tp_repr = kGuarded<Repr>;
  record_.tp_getset = attributes;
  record_.tp_richcompare = kGuarded<Compare>;
  record_.tp_hash = kGuarded<Hash>;
  record_.tp_as_sequence = &sequence;
  record_.tp_as_mapping = &mapping;
}

PyRef DescribeField(const TCRFieldDesc& field) {
  PyRef description = TypeObject<TPythonDescriptionType>().CreateObject();
  TPyDescription& column = Column(description.get());
  column.name = field.Name;
  column.type_code = field.DBType;
  column.internal_size = field.Size;
  column.null_ok = !field.Required;
  if (HasDisplaySize(field.DataType())) column.display_size = field.Length;
  if (field.DataType() == dtBCD || field.DataType() == dtFmtBCD) {
    column.precision = field.Length;
    column.scale = field.Scale;
  }
  return description;
}

uint16_t DescribedTypeCode(PyObject* description) { return Column(description).type_code; }

}  // namespace tazmir
