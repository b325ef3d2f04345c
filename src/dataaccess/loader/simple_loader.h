#pragma once

#include <memory>

#include "dataaccess/loader/loader.h"
#include "dataaccess/provider/command.h"

namespace tazmir {

// Writes each row with one prepared INSERT, when the next row begins or DoLoad is called. A row
// that the server refuses stays the current one, with its values.
class TCRSimpleLoader : public TCRLoader {
 public:
  // A new command of the provider's class.
  explicit TCRSimpleLoader(std::unique_ptr<TCRCommand> command);

  void Reset() override;
  void DropLastRow() override;
  void DoLoad() override { FlushRow(); }
  void Finish() override;

 protected:
  void InternalPrepare() override;
  [[nodiscard]] bool IsPutColumnDataAllowed() const override;
  void BeginRow() override { FlushRow(); }
  void DoPutColumnData(int column, int row, const Variant& value) override;

 private:
  void FlushRow();
  void ReleaseRowValues();

  std::unique_ptr<TCRCommand> command_;
};

}  // namespace tazmir
