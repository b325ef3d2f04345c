#include "module/cursor/row_count.h"

#include "dataaccess/provider/connection.h"

namespace tazmir {
namespace {

// The two texts change places: a generated statement is parsed again, so it needs the markers as
// they were written.
class TPythonSQLGeneratorService final : public TSQLGeneratorService {
 public:
  explicit TPythonSQLGeneratorService(const TCRCommand& command) : command_(command) {}

  std::string GetFinalSQL() const override { return command_.SQL(); }
  std::string GetSQL() const override { return command_.FinalSQL(); }

 private:
  const TCRCommand& command_;
};

bool CanBeSubquery(TParsedSQLType type) {
  using enum TParsedSQLType;
  return type == qtUnparsed || type == qtUnknown || type == qtSelect || type == qtCursor ||
         type == qtSelectProc;
}

int64_t QueryRowCount(const TCRCommand& query, TSQLGenerator& generator) {
  const std::unique_ptr<TCRRecordSet> counter = query.Provider().RecordSetClass();
  counter->SetConnection(query.GetConnection());
  counter->SetProp(prFetchAll, false);
  counter->SetProp(prFieldsOrigin, false);
  counter->SetSQL(generator.GenerateRecCountSQL(/*use_final_sql=*/true));
  for (size_t i = 0; i < query.Params().Count(); ++i) {
    TParamDesc& param = counter->GetCommand().Params().Items(i);
    param.Assign(query.Params().Items(i));
    param.SetValue(query.Params().Items(i).GetValue());
  }

  counter->Open();
  const TRecordBuffer record = counter->AllocRecBuf();
  counter->GetNextRecord(record);
  if (counter->GetEof()) return -1;
  return counter->GetRecordFieldAsVariant(counter->FieldDescs().Items(0), record).To<int64_t>();
}

}  // namespace

int64_t CountRows(TCRRecordSet& record_set, TSQLGeneratorClass generator_class) {
  if (record_set.GetProp(prFetchAll).To<bool>()) return record_set.GetRecordCount();
  const TCRCommand& query = record_set.GetCommand();
  if (!CanBeSubquery(query.SQLType())) return -1;
  try {
    return QueryRowCount(query,
                         *generator_class(std::make_shared<TPythonSQLGeneratorService>(query)));
  } catch (const Exception&) {
    return -1;
  }
}

}  // namespace tazmir
