/*
 * Splits the select list of a statement into columns, each with a name, table prefix and alias, or
 * with the text of an expression. Run calls ReadColumn for one column at a time; that tries
 * ReadName first and hands the result to ReadExpression if the column goes on. They move the same
 * cursor, which only goes forward, and share depth_, the nesting of parentheses.
 */
#include <utility>

#include "dataaccess/sql/sql_cursor.h"
#include "dataaccess/sql/sql_info.h"

namespace tazmir {
namespace {

// Allows for a.b.c.d, a column after three qualifiers.
constexpr int kMostPrefixParts = 3;

// Walks a select list.
class TColumnWalker {
 public:
  TColumnWalker(const TSQLInfo& info, std::string_view sql)
      : info_(info), cursor_(sql, info.ParserClass(), /*keep_quotes=*/true) {}

  TCRColumnsInfo Run() {
    TCRColumnsInfo columns;
    if (!cursor_.Skip(lxSELECT)) return columns;
    do {
      columns.push_back(ReadColumn());
    } while (cursor_.Skip(lxComma));
    return columns;
  }

 private:
  TCRColumnInfo ReadColumn() {
    while (cursor_.Parser().IsSelectModifier(cursor_.Code())) cursor_.Next();

    TCRColumnInfo column;
    if (AtAlias() || cursor_.Code() == lxAsterisk) ReadName(column);
    if (!AtEndOfColumn()) {
      ReadExpression(column);
    } else if (column.TablePrefix.empty() && cursor_.Parser().IsNullLexem(column.Name)) {
      // A bare NULL reads like a name but belongs to no table, so it becomes an expression.
      column.Expression = std::exchange(column.Name, {});
    }
    // Quotes were kept while reading so that this can fold unquoted names and leave the case of
    // quoted ones.
    for (std::string* name : {&column.Name, &column.TablePrefix, &column.Alias}) {
      *name = info_.NormalizeName(*name, /*quote_names=*/false, /*unquoted=*/true);
    }
    return column;
  }

  void ReadName(TCRColumnInfo& column) {
    column.Name = cursor_.Take();
    for (int parts = 0; parts < kMostPrefixParts && cursor_.Skip(lxPoint); ++parts) {
      if (!cursor_.IsWord() && cursor_.Code() != lxAsterisk) break;
      // For s.t.a the prefix grows from s to s.t, and the name ends as a.
      column.TablePrefix = Qualified(column);
      column.Name = cursor_.Take();
    }
    cursor_.Skip(lxAS);
    if (AtAlias()) column.Alias = cursor_.Take();
  }

  // What looked like a name turns out to be the start of an expression. A word that follows a
  // complete operand is held as the alias for as long as nothing comes after it.
  void ReadExpression(TCRColumnInfo& column) {
    column = {.Expression = Qualified(column)};
    for (bool after_operand = false; !AtEndOfColumn();) {
      // In a + 1 x, the x stays the alias, as the column ends there. In 1 AND 2, the AND is held
      // first and goes back into the expression when 2 follows.
      column.Expression += std::exchange(column.Alias, {});
      const int code = cursor_.Code();
      depth_ += (code == lxLeftBracket) - (code == lxRightBracket);
      // Only outside parentheses, so the AS of CAST(a AS int) starts no alias.
      if (depth_ == 0 && cursor_.Skip(lxAS)) continue;

      if (depth_ == 0)
        (cursor_.IsWord() && after_operand ? column.Alias : column.Expression) += cursor_.Text();
      after_operand =
          cursor_.IsWord() || code == lxNumber || code == lxString || code == lxRightBracket;
      cursor_.Next();
    }
  }

  static std::string Qualified(const TCRColumnInfo& column) {
    return column.TablePrefix.empty() ? column.Name : column.TablePrefix + "." + column.Name;
  }

  bool AtAlias() const { return cursor_.IsWord() && cursor_.Code() != lxFROM; }

  // Commas and FROM inside parentheses, as in SUBSTRING(a FROM 1), belong to the column.
  bool AtEndOfColumn() const {
    return cursor_.AtEnd() ||
           (depth_ == 0 && (cursor_.Code() == lxComma || cursor_.Code() == lxFROM));
  }

  const TSQLInfo& info_;
  TSQLCursor cursor_;
  int depth_ = 0;
};

}  // namespace

TCRColumnsInfo TSQLInfo::ParseColumnsInfo(std::string_view sql) const {
  return TColumnWalker(*this, sql).Run();
}

}  // namespace tazmir
