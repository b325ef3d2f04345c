// The way of Python values into the parameters of a command. Unless it fails, nothing here runs
// Python code.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "dataaccess/provider/param_desc.h"
#include "module/values/param_values.h"
#include "module/values/sequence.h"

namespace tazmir {

// What `setinputsizes` said of one parameter.
struct TInputSize {
  [[nodiscard]] static TInputSize Of(PyObject* declaration);

  TPythonType PythonType = ptUnknown;  // If it is not known, the values decide.
  size_t Size = 0;
  bool IsValid = true;  // The complaint has to wait until a statement runs.
};

// Nothing when none are declared.
using TInputSizes = std::optional<std::vector<TInputSize>>;

// The values of one `execute` or `executemany`, on their way to the parameters.
class TPythonParamInfoRec {
 public:
  // Raises unless every set has exactly one value for each parameter. A dict binds by name, all
  // else by position. `params` and `sets` must outlive the record.
  TPythonParamInfoRec(TParamDescs& params, const TInputSizes& input_sizes,
                      std::span<const TPythonSequence> sets);

  [[nodiscard]] size_t Count() const { return sets_.size(); }

  // Gives each parameter its data type, and `count` items from the sets that start at `first`.
  void ApplyParamInfos(size_t first, size_t count, const TConverterManager& converters);

 private:
  struct TParamInfo {
    TInputSize declared;
    std::vector<TPythonValueInfo> values;  // One from each set that is bound.
  };

  void InitParamInfos(const TInputSizes& input_sizes);
  void BindParameterSets(std::span<const TPythonSequence> sets);
  [[nodiscard]] size_t FindParamIndex(PyObject* key, size_t position) const;

  TParamDescs& params_;
  const std::span<const TPythonSequence> sets_;
  std::vector<TParamInfo> infos_;  // By parameter.
};

}  // namespace tazmir
