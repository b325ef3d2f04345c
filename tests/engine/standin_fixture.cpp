#include "engine/standin_fixture.h"

#include "engine/host/engine_names.h"
#include "runtime/exception.h"
#include "standin/exports.h"
#include "support/process.h"

// Takes the type from the declaration and the export name from the same word, so the two cannot
// drift apart.
#define STANDIN(function) library_.Find<decltype(function)>(#function)

namespace tazmir::test {
namespace {

TSharedLibrary LoadEngine(const std::string& sub_folder) {
  std::string error;
  auto library =
      TSharedLibrary::Load(TEngineNames(kEngineFile, sub_folder).Directory() + kEngineFile, &error);
  if (!library) throw Exception(error);
  return std::move(*library);
}

// Runs `code` with `file` open and the input in `sql`.
std::string RunSqlite(const std::string& path, const std::string& code, std::string_view sql) {
  const std::string prologue =
      "import sqlite3, sys\n"
      "file = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
      "sql = sys.stdin.read()\n";
  // The SQL travels by standard input, so it needs no quoting. Without an isolation level sqlite3
  // commits each statement by itself, and nothing is lost when the process ends.
  return RunProgram({kSystemPython, "-S", "-X", "utf8", "-c", prologue + code, path}, sql);
}

}  // namespace

StandIn::StandIn(const std::string& sub_folder) : library_(LoadEngine(sub_folder)) { ClearCalls(); }

StandIn::~StandIn() { STANDIN(standin_reset)(); }

int32_t StandIn::LiveHandles() const { return STANDIN(standin_live_handles)(); }

int32_t StandIn::LiveFactories() const { return STANDIN(standin_live_factories)(); }

std::vector<std::string> StandIn::Calls(std::string_view prefix) const {
  auto* logged_call = STANDIN(standin_logged_call);
  std::vector<std::string> calls;
  for (int32_t index = 0; const char* call = logged_call(index); ++index) {
    if (std::string_view(call).starts_with(prefix)) calls.emplace_back(call);
  }
  return calls;
}

std::string StandIn::LastArguments(const std::string& entry) const {
  const std::vector<std::string> calls = Calls(entry + "(");
  if (calls.empty()) throw Exception(entry + " was not called");
  // For "SetCommandTimeout(60)" the entry has 17 characters and the call 21, so this takes 2
  // characters from position 18: "60".
  return calls.back().substr(entry.size() + 1, calls.back().size() - entry.size() - 2);
}

void StandIn::ClearCalls() { STANDIN(standin_log_calls)(true); }

void StandIn::Fail(const char* entry, const char* message, int32_t spared, int32_t status) {
  STANDIN(standin_fail_entry)(entry, spared, status, message);
}

void StandIn::Withhold(const char* entry, int32_t status) {
  STANDIN(standin_withhold_entry)(entry, status);
}

EngineTest::EngineTest(const std::string& sub_folder)
    : engine_(sub_folder), handles_before_(OwnedHandles()) {}

EngineTest::~EngineTest() { EXPECT_LE(OwnedHandles(), handles_before_) << "engine handles leaked"; }

std::string EngineTest::QueryFile(std::string_view sql) const {
  return RunSqlite(DatabasePath(), "print(file.execute(sql).fetchall(), end='')", sql);
}

void EngineTest::RunOnFile(std::string_view script) const {
  RunSqlite(DatabasePath(), "file.executescript(sql)", script);
}

int32_t EngineTest::OwnedHandles() const { return engine_.LiveHandles() - engine_.LiveFactories(); }

}  // namespace tazmir::test
