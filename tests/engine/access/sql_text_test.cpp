#include "engine/access/sql_text.h"

#include <gtest/gtest.h>

#include "engine/access/provider.h"

namespace tazmir {
namespace {

using enum TParsedSQLType;
using Names = std::vector<std::string>;

// SQL with markers, the text that the engine is given for it, and the names of its parameters.
struct MarkerCase {
  std::string_view sql;
  std::string_view text;
  Names names;
};

void ExpectParsed(const MarkerCase& marker_case, bool scan_params) {
  const TEngineSQL parsed = ParseEngineSQL(marker_case.sql, kAdoNetSQLInfo, scan_params);
  EXPECT_EQ(parsed.Text, marker_case.text);
  EXPECT_EQ(parsed.ParamNames, marker_case.names) << marker_case.sql;
}

TEST(EngineSQL, IsClassifiedByItsOwnStatementWord) {
  const std::pair<std::string_view, TParsedSQLType> cases[] = {
      {" /* insert */ -- delete\n select 1", qtSelect},
      {"((SELECT 1)) UNION SELECT 2", qtSelect},
      {"WITH a(x) AS (SELECT 1) SELECT x FROM a", qtSelect},
      {"(WITH a AS (SELECT 1) SELECT 2)", qtSelect},
      {"WITH a AS (SELECT (1)), b AS (SELECT 2) INSERT INTO t SELECT * FROM a", qtInsert},
      {"WITH a AS (SELECT 1) UPDATE t SET x = 1 RETURNING x", qtUpdateReturning},
      {"WITH a AS (SELECT 1) DELETE FROM t", qtDelete},
      {"INSERT INTO t VALUES (:returning, 'returning')", qtInsert},
      {"INSERT INTO t VALUES (1) RETURNING x", qtInsertReturning},
      {"CREATE TABLE t AS SELECT 1", qtUnknown},
      {"EXPLAIN SELECT 1", qtUnknown},
  };
  for (const auto& [sql, type] : cases) {
    EXPECT_EQ(ParseEngineSQL(sql, kAdoNetSQLInfo, true).Type, type) << sql;
  }
}

TEST(EngineSQL, EveryMarkerHasTheNameOfItsParameter) {
  const MarkerCase cases[] = {
      {" ?, ? ", " :p1, :p2 ", {"p1", "p2"}},
      {":a, :A, :\"b c\", :1, :from", ":a, :A, :\"b c\", :1, :from", {"a", "b c", "1", "from"}},
      {":x, ?", ":x, :p2", {"x", "p2"}},
      {"?, ?, :P1, :p3", ":p2, :p4, :P1, :p3", {"p2", "p4", "P1", "p3"}},
      {"?AND ?1;?", ":p1 AND :p2 1;:p3", {"p1", "p2", "p3"}},
      {"'?' \"?\" /*?*/ a::int : b --?", "'?' \"?\" /*?*/ a::int : b --?", {}},
  };
  for (const MarkerCase& marker_case : cases) ExpectParsed(marker_case, true);
}

TEST(EngineSQL, WithoutScanningAQuestionMarkTakesTheNameThatAScanGivesIt) {
  const MarkerCase cases[] = {
      {"SELECT * FROM t WHERE a = :p1 AND b = ?",
       "SELECT * FROM t WHERE a = :p1 AND b = :p2",
       {"p2"}},
      {"?, :P1, :p2, ?", ":p3, :P1, :p2, :p4", {"p3", "p4"}},
      {"? :x ?", ":p1 :x :p3", {"p1", "p3"}},
      {"':p1' /* :p2 */ :p3 = ? -- :p4", "':p1' /* :p2 */ :p3 = :p2 -- :p4", {"p2"}},
      {"UPDATE t SET a = :x, b = ? RETURNING ?",
       "UPDATE t SET a = :x, b = :p2 RETURNING ?",
       {"p2"}},
      {"INSERT INTO t VALUES (?) RETURNING a INTO :p1, ?",
       "INSERT INTO t VALUES (:p2) RETURNING a INTO :p1, ?",
       {"p2"}},
  };
  for (const MarkerCase& marker_case : cases) {
    ExpectParsed(marker_case, false);
    if (marker_case.sql.find("RETURNING") == std::string_view::npos) {
      EXPECT_EQ(ParseEngineSQL(marker_case.sql, kAdoNetSQLInfo, true).Text, marker_case.text);
    }
  }
}

TEST(EngineSQL, SchemaOnlyTextLosesItsConditionsAndTheirParameters) {
  const struct {
    std::string_view sql;
    std::string_view text;
    Names removed;
  } cases[] = {
      {"SELECT :a FROM t", "SELECT :a FROM t", {}},
      {"SELECT a FROM t WHERE x = :p1 AND (y = 2) ORDER BY a",
       "SELECT a FROM t WHERE 1=0 ORDER BY a",
       {"p1"}},
      {"SELECT 1 WHERE :a = :b + :b UNION SELECT :A WHERE x IN (SELECT 1 WHERE :c ORDER BY 1)",
       "SELECT 1 WHERE 1=0 UNION SELECT :A WHERE 1=0 ",
       {"b", "c"}},
      {"SELECT * FROM (SELECT 1 WHERE :a) q", "SELECT * FROM (SELECT 1 WHERE 1=0 ) q", {"a"}},
  };
  for (const auto& [sql, text, removed] : cases) {
    const TSchemaOnlySQL result = RemoveConditions(sql, kAdoNetSQLInfo);
    EXPECT_EQ(result.Text, text);
    EXPECT_EQ(result.RemovedNames, removed) << sql;
  }
}

}  // namespace
}  // namespace tazmir
