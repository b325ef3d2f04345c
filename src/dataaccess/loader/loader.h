#pragma once

#include <memory>
#include <string>

#include "dataaccess/loader/loader_columns.h"
#include "dataaccess/provider/properties.h"

namespace tazmir {

class TCRConnection;
class TCRRecordSet;
class TCRTransaction;

// Writes many rows to one table, given cell by cell. This base checks the cells and keeps count;
// a descendant sends them.
//
// Name the table, fill Columns, then: Prepare, PutColumnData for each cell in the order of the
// rows, DoLoad, Finish. Not thread-safe.
class TCRLoader {
 public:
  virtual ~TCRLoader() = default;

  std::string TableName;
  TCRLoaderColumns Columns;
  bool SkipReadOnlyFields = true;
  bool QuoteNames = false;
  bool ClearParamsAfterRow = true;  // Otherwise a cell that is not given repeats the one above.

  // Neither is owned.
  virtual void SetConnection(TCRConnection* connection) { connection_ = connection; }
  virtual void SetTransaction(TCRTransaction* transaction) { transaction_ = transaction; }

  // Both ask the server: for all the columns, and for the positions of those that have none.
  void CreateColumns();
  void ResolveColumnFieldNos();

  virtual void Prepare();
  virtual void PrepareCount(int /*row_count*/) { Prepare(); }
  virtual void Reset();

  // Columns count from 0 and rows from 1. The row is the one being filled or the next. A cell that
  // is refused changes nothing.
  void PutColumnData(int column, int row, const Variant& value);
  // Forgets the row being filled, unless it has been written.
  virtual void DropLastRow();
  virtual void DoLoad() {}
  virtual void Finish() {}

  [[nodiscard]] int LastRow() const { return last_row_; }  // From 0; -1 before the first.
  [[nodiscard]] int LoadedRows() const { return loaded_rows_; }

  // An override handles its own ids and passes the others on. An id that nobody takes raises.
  virtual void SetProp(int id, const Variant& value);
  [[nodiscard]] virtual Variant GetProp(int id) const;

 protected:
  virtual void InternalPrepare() {}
  [[nodiscard]] virtual bool IsPutColumnDataAllowed() const { return true; }
  // Before the first cell of a row is taken, while the row before it is still LastRow().
  virtual void BeginRow() {}
  virtual void DoPutColumnData(int /*column*/, int /*row*/, const Variant& /*value*/) {}

  [[nodiscard]] bool HasUnwrittenRow() const { return last_row_ >= loaded_rows_; }
  void MarkRowsWritten() { loaded_rows_ = last_row_ + 1; }

  TCRConnection* connection_ = nullptr;
  TCRTransaction* transaction_ = nullptr;

 private:
  void CheckTableName() const;
  [[nodiscard]] std::unique_ptr<TCRRecordSet> DescribeTable() const;

  int last_row_ = -1;
  int loaded_rows_ = 0;
};

}  // namespace tazmir
