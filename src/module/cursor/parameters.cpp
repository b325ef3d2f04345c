#include "module/cursor/parameters.h"

#include <algorithm>

#include "module/py/convert.h"
#include "runtime/format.h"

namespace tazmir {
namespace {

[[noreturn]] void RaiseIncorrectValueCount() {
  throw Exception("incorrect number of parameter values");
}

// A declared kind wins. Otherwise the first value that has a kind, other than None, decides.
TDataType ChooseDataType(TInputSize declared, std::span<const TPythonValueInfo> values) {
  TPythonType kind = declared.PythonType;
  size_t size = declared.Size;
  for (const TPythonValueInfo& value : values) {
    if (kind == ptUnknown || kind == ptNone) kind = value.ValueType;
    size = std::max(size, value.Size);
  }
  return PythonTypeToDataType(kind, size);
}

}  // namespace

TInputSize TInputSize::Of(PyObject* declaration) {
  switch (PythonTypeOf(declaration)) {
    case ptNone:
      return {};
    case ptType:
      return {TypeOfPythonType(declaration)};
    case ptLong:
      return {ptUnicode,
              static_cast<size_t>(std::max<int64_t>(ToInteger<int64_t>(declaration), 0))};
    default:
      return {.IsValid = false};
  }
}

TPythonParamInfoRec::TPythonParamInfoRec(TParamDescs& params, const TInputSizes& input_sizes,
                                         std::span<const TPythonSequence> sets)
    : params_(params), sets_(sets), infos_(params.Count()) {
  InitParamInfos(input_sizes);
  // Only to find a bad set before any has run. Binding again is cheaper than keeping them all.
  for (const TPythonSequence& set : sets) BindParameterSets({&set, 1});
}

void TPythonParamInfoRec::InitParamInfos(const TInputSizes& input_sizes) {
  if (!input_sizes) return;
  if (input_sizes->size() != infos_.size()) {
    throw Exception(Format("incorrect number of inputsizes, expected %d", infos_.size()));
  }
  for (size_t i = 0; const TInputSize& size : *input_sizes) {
    if (!size.IsValid) throw Exception("invalid inputsize, must be an `int` or Type Object");
    infos_[i++].declared = size;
  }
}

void TPythonParamInfoRec::BindParameterSets(std::span<const TPythonSequence> sets) {
  for (TParamInfo& info : infos_) info.values.assign(sets.size(), {});
  for (size_t item = 0; const TPythonSequence& set : sets) {
    if (set.Count() != infos_.size()) RaiseIncorrectValueCount();
    for (size_t i = 0; i < infos_.size(); ++i) {
      TPythonValueInfo& target = infos_[FindParamIndex(set.GetKey(i), i)].values[item];
      if (target.Value) RaiseIncorrectValueCount();  // Then another parameter gets none.
      target = TPythonValueInfo::Of(set.GetItem(i));
    }
    ++item;
  }
}

size_t TPythonParamInfoRec::FindParamIndex(PyObject* key, size_t position) const {
  const std::string_view name = key ? PyObjectToString(key) : "";
  if (name.empty()) return position;
  if (const std::optional<size_t> index = params_.FindParamIndex(name)) return *index;
  throw Exception(Format("parameter `%s` not found", name));
}

void TPythonParamInfoRec::ApplyParamInfos(size_t first, size_t count,
                                          const TConverterManager& converters) {
  BindParameterSets(sets_.subspan(first, count));
  for (size_t i = 0; i < infos_.size(); ++i) {
    const auto& [declared, values] = infos_[i];
    const TDataType type = ChooseDataType(declared, values);
    TParamDesc& param = params_.Items(i);
    param.SetDataType(type);
    param.SetArraySize(count);
    for (size_t item = 0; item < count; ++item) {
      param.SetItemValue(item, ValueToVariant(values[item], type, converters));
    }
  }
}

}  // namespace tazmir
