#include "dataaccess/sql/sql_cursor.h"
#include "dataaccess/sql/sql_info.h"

namespace tazmir {
namespace {

// Walks a FROM clause. Parenthesised joins only raise a depth count, so there is no recursion.
class TTableWalker {
 public:
  TTableWalker(const TSQLInfo& info, std::string_view sql, TCRTablesInfo& tables)
      : info_(info), cursor_(sql, info.ParserClass(), /*keep_quotes=*/false), tables_(tables) {}

  void Run() {
    cursor_.SkipTo(lxFROM);
    cursor_.Next();
    for (bool expect_table = true; !AtEndOfList();) {
      if (AtSeparator()) {
        cursor_.Next();
        expect_table = true;
      } else if (cursor_.Skip(lxRightBracket)) {
        --depth_;
        expect_table = false;
      } else if (cursor_.Skip(lxLeftBracket)) {
        expect_table = expect_table && cursor_.Code() != lxSELECT && cursor_.Code() != lxWITH;
        if (expect_table) {
          ++depth_;
        } else {
          cursor_.SkipPastClose();
        }
      } else if (expect_table) {
        ReadReference();
        if (depth_ == 0 && AtRowLimit()) return;
        expect_table = false;
      } else {
        cursor_.Next();
      }
    }
  }

 private:
  bool AtEndOfList() const {
    const bool closes =
        cursor_.Code() == lxRightBracket || cursor_.Parser().IsClauseLexem(cursor_.Code());
    return cursor_.AtEnd() || (depth_ == 0 && closes);
  }

  bool AtSeparator() const {
    return cursor_.Code() == lxComma || cursor_.Parser().IsJoinLexem(cursor_.Code());
  }

  bool AtRowLimit() const {
    const int code = cursor_.Code();
    return code == lxLIMIT || code == lxOFFSET || code == lxFETCH || code == lxFOR ||
           code == lxLOCK;
  }

  std::string ReadName() {
    std::string name;
    while (cursor_.IsWord() || cursor_.Code() == lxPoint) {
      const bool is_word = cursor_.IsWord();
      name += cursor_.Take();
      if (is_word && cursor_.Code() != lxPoint) break;
    }
    return name;
  }

  std::string ReadAlias() {
    const bool announced = info_.TableAliasAsAllowed() && cursor_.Skip(lxAS);
    const bool reserved = AtSeparator() || cursor_.Code() == lxON ||
                          cursor_.Parser().IsClauseLexem(cursor_.Code()) ||
                          (!announced && AtRowLimit());
    return cursor_.IsWord() && !reserved ? cursor_.Take() : "";
  }

  void ReadReference() {
    const std::string name = info_.NormalizeName(ReadName());
    if (name.empty()) return;
    const std::string alias = info_.NormalizeName(ReadAlias());
    const bool is_function = cursor_.Code() == lxLeftBracket;
    if (!is_function && !tables_.FindByNameAndAlias(name, alias, /*alias_must_match=*/false)) {
      tables_.Add(name, alias);
    }
  }

  const TSQLInfo& info_;
  TSQLCursor cursor_;
  TCRTablesInfo& tables_;
  size_t depth_ = 0;
};

}  // namespace

void TSQLInfo::ParseTablesInfo(std::string_view sql, TCRTablesInfo& tables) const {
  TTableWalker(*this, sql, tables).Run();
}

}  // namespace tazmir
