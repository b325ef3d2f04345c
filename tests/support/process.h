// Other programs as peers and oracles. One that is missing or fails makes the test fail.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file_descriptor.h"

namespace tazmir::test {

using Command = std::vector<std::string>;

// Debian's interpreter, which sees the python3-* packages.
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// A running program with its standard input and output connected to the test. It is killed, with
// its own children, when this object goes or the test process dies.
class Process {
 public:
  enum class Stderr { kInherit, kIntoOutput, kDiscard };

  explicit Process(const Command& command, Stderr errors = Stderr::kInherit);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Kill(); }

  // What a program that has stopped reading does not take is dropped.
  void Write(std::string_view input);
  void CloseInput();

  // Without its line feed; nothing at the end of the output.
  std::optional<std::string> ReadLine();
  std::string ReadToEnd();

  // The exit status, or -1 after a signal.
  int Wait();
  // Whether the program has ended, without waiting for it.
  [[nodiscard]] bool Ended();
  void Kill();

 private:
  bool Fill();

  pid_t pid_ = -1;
  int status_ = -1;
  TFileDescriptor input_;
  TFileDescriptor output_;
  std::string unread_;
};

// Runs a program to its end and returns its output. Raises unless it exits with 0.
std::string RunProgram(const Command& command, std::string_view input = {},
                       Process::Stderr errors = Process::Stderr::kInherit);

std::string RunPython(const std::string& script, std::string_view input = {});

// What a network of a test's own has on its loopback interface besides 127.0.0.1.
struct OwnNetwork {
  bool IPv6Loopback = true;
};

// Servers that listen on every interface run in a network of their own, with loopback alone, and
// so does the test that talks to them; so does a test of a machine without some address:
//
//   if (!InOwnNetwork()) return;  // The test ran in a child process, and its result is known.
[[nodiscard]] bool InOwnNetwork(OwnNetwork network = {});

// A loopback port that was free a moment ago, for a peer that cannot choose its own.
[[nodiscard]] uint16_t FreePort();

// Returns once something listens on the TCP port, without connecting to it.
void WaitForListener(uint16_t port);

// Returns true once the program listens on the TCP port, or false when it ends first, as it does
// when another socket took the port in the meantime.
[[nodiscard]] bool WaitForListener(uint16_t port, Process& program);

}  // namespace tazmir::test
