#pragma once

#include <cstdint>
#include <memory>

#include "dataaccess/recordset/record_set.h"
#include "dataaccess/recordset/sql_generator.h"
#include "dataaccess/sqlgen/generator_service.h"

namespace tazmir {

using TSQLGeneratorClass =
    std::unique_ptr<TSQLGenerator> (*)(std::shared_ptr<const TSQLGeneratorService> service);

template <class Generator>
[[nodiscard]] std::unique_ptr<TSQLGenerator> MakeSQLGenerator(
    std::shared_ptr<const TSQLGeneratorService> service) {
  return std::make_unique<Generator>(std::move(service));
}

// The number of rows in the result of an open record set. If that does not hold them all, the
// server is asked through a second one; -1 when it cannot tell.
[[nodiscard]] int64_t CountRows(TCRRecordSet& record_set, TSQLGeneratorClass generator_class);

}  // namespace tazmir
