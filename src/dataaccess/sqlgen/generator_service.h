#pragma once

#include <string>
#include <string_view>

#include "dataaccess/record/record_view.h"
#include "runtime/exception.h"

namespace tazmir {

// What a generator asks of the owner of its record set.
class TSQLGeneratorService {
 public:
  virtual ~TSQLGeneratorService() = default;

  // The record set's statement as it is executed, and as it was written.
  [[nodiscard]] virtual std::string GetFinalSQL() const = 0;
  [[nodiscard]] virtual std::string GetSQL() const = 0;

  // The current row before and after its change. Only statements about one row ask for them.
  [[nodiscard]] virtual TRecordView GetOldRecBuf() const { throw EAbstractError(); }
  [[nodiscard]] virtual TRecordView GetNewRecBuf() const { throw EAbstractError(); }

  [[nodiscard]] virtual bool IsBlobModified(const TFieldDesc&) const { return false; }
  [[nodiscard]] virtual bool IsParamNameUsed(std::string_view) const { return false; }

  // An override must raise too.
  [[noreturn]] virtual void RaiseError(std::string message) const {
    throw Exception(std::move(message));
  }
};

}  // namespace tazmir
