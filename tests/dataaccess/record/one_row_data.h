/*
 * Provides a small data set for tests, with its row in a buffer that clones share. Open creates
 * the fields from the stored description and appends a blank row; closing releases the row's
 * values before the fields go. Each hook notes its name and throws if it is the one chosen to
 * fail.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "dataaccess/record/data.h"

namespace tazmir::test {

// The least that makes a TData concrete: at most one row, and hooks that can be made to fail.
class OneRowData : public TData {
 public:
  OneRowData() = default;
  explicit OneRowData(const TTypeClasses& type_classes) : TData(type_classes) {}
  // Closing calls this class's overrides, which can no longer be reached from the base destructor.
  ~OneRowData() override { CloseQuietly(); }

  // Opens with the fields that `describe` adds, and a row of nulls.
  void OpenWith(std::function<void()> describe) {
    describe_ = std::move(describe);
    Open();
  }
  [[nodiscard]] TRecordView Row() const { return *row_; }

  void GetRecord(TRecordView record) override {
    std::copy_n(Row().data(), RecordSize(), record.data());
  }
  void PutRecord(TRecordView record) override {
    std::copy_n(record.data(), RecordSize(), Row().data());
  }
  void UpdateRecord(TRecordView record) override { PutRecord(record); }
  // Replaces the current row without releasing the values it refers to; the caller must have done
  // that.
  void AppendRecord(TRecordView record) override {
    *row_ = AllocRecBuf();
    PutRecord(record);
    record_count_ = 1;
  }
  void InsertRecord(TRecordView) override { throw EAbstractError(); }
  void DeleteRecord() override { throw EAbstractError(); }
  void GetNextRecord(TRecordView) override { throw EAbstractError(); }
  void GetPriorRecord(TRecordView) override { throw EAbstractError(); }
  [[nodiscard]] bool NeedConvertEOL() const override { return convert_eol; }

  bool convert_eol = false;
  std::string failing_hook;
  std::string hooks_run;

 private:
  void Run(const std::string& hook) {
    // Noted before the throw, so a failing hook appears in the list too.
    hooks_run += hook + " ";
    if (hook == failing_hook) throw Exception(hook);
  }

  void InternalOpen(bool) override {
    // The fields must exist first, because they determine the size of the row.
    InitFields();
    AppendBlankRecord();
    Run("open");
  }
  void AfterOpen() override { Run("filter"); }
  void InternalClose() override { Run("close"); }
  void CreateFieldDescs() override { describe_(); }
  [[nodiscard]] TRecordExtras GetRecordExtras() const override { return {.ChangedBits = true}; }

  void FreeData() override {
    // Releasing needs the field descriptions, so it comes before the base class's FreeData.
    if (Row()) FreeComplexFields(Row(), true);
    *row_ = {};
    StringHeap().Clear();
    TData::FreeData();
  }
  void ShareInternalData(TData& source) override {
    row_ = CheckedCast<OneRowData>(source).row_;
    SetActive(source.Active());
  }
  // A new holder, so that later changes no longer reach the row of a former source.
  void CreateInternalData() override { row_ = std::make_shared<TRecordBuffer>(); }

  std::function<void()> describe_;
  // Shared at the level of the holder: when one data set replaces the buffer inside, its clones
  // see the new row.
  std::shared_ptr<TRecordBuffer> row_ = std::make_shared<TRecordBuffer>();
};

}  // namespace tazmir::test
