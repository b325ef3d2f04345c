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
    : params_(params), infos_(params.Count()) {
  InitParamInfos(input_sizes);
  for (TParamInfo& info : infos_) info.values.resize(sets.size());
  for (size_t set = 0; set < sets.size(); ++set) BindParameterSet(sets[set], set);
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

void TPythonParamInfoRec::BindParameterSet(const TPythonSequence& values, size_t set) {
  if (values.Count() != infos_.size()) RaiseIncorrectValueCount();
  for (size_t position = 0; const auto& [value, key] : values) {
    const std::string_view name = key ? PyObjectToString(key.get()) : "";
    TPythonValueInfo& target = infos_[name.empty() ? position : FindParamIndex(name)].values[set];
    if (target.Value) RaiseIncorrectValueCount();  // Then another parameter gets none.
    target = TPythonValueInfo::Of(value.get());
    ++position;
  }
}

size_t TPythonParamInfoRec::FindParamIndex(std::string_view name) const {
  if (const std::optional<size_t> index = params_.FindParamIndex(name)) return *index;
  throw Exception(Format("parameter `%s` not found", name));
}

void TPythonParamInfoRec::ApplyParamInfos(size_t first, size_t count,
                                          const TConverterManager& converters) const {
  for (size_t i = 0; i < infos_.size(); ++i) {
    const auto values = std::span(infos_[i].values).subspan(first, count);
    const TDataType type = ChooseDataType(infos_[i].declared, values);
    TParamDesc& param = params_.Items(i);
    param.SetDataType(type);
    param.SetArraySize(count);
    for (size_t item = 0; item < count; ++item) {
      param.SetItemValue(item, ValueToVariant(values[item], type, converters));
    }
  }
}

}  // namespace tazmir
