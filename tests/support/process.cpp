#include "support/process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/clock.h"
#include "runtime/exception.h"
#include "runtime/format.h"
#include "support/files.h"

namespace tazmir::test {

Process::Process(const Command& command, Stderr errors) {
  // The input is a socket, so that writing to a program that has gone raises no SIGPIPE.
  int in[2];
  int out[2];
  TAZMIR_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) == 0);
  TAZMIR_CHECK(::pipe2(out, O_CLOEXEC) == 0);
  input_ = TFileDescriptor(in[1]);
  output_ = TFileDescriptor(out[0]);
  const TFileDescriptor child_input(in[0]);
  const TFileDescriptor child_output(out[1]);

  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  pid_ = ::fork();
  TAZMIR_CHECK(pid_ >= 0);
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(child_input.get(), STDIN_FILENO);
    ::dup2(child_output.get(), STDOUT_FILENO);
    if (errors == Stderr::kIntoOutput) ::dup2(STDOUT_FILENO, STDERR_FILENO);
    if (errors == Stderr::kDiscard) ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);  // Whichever side runs first, Kill finds the group.
}

void Process::Write(std::string_view input) {
  while (!input.empty()) {
    const ssize_t sent = RetryOnInterrupt(
        [&] { return ::send(input_.get(), input.data(), input.size(), MSG_NOSIGNAL); });
    if (sent < 0) return;
    input.remove_prefix(sent);
  }
}

void Process::CloseInput() { ::shutdown(input_.get(), SHUT_WR); }

bool Process::Fill() {
  char block[65536];
  const ssize_t count =
      RetryOnInterrupt([&] { return ::read(output_.get(), block, sizeof block); });
  if (count > 0) unread_.append(block, count);
  return count > 0;
}

std::optional<std::string> Process::ReadLine() {
  while (unread_.find('\n') == std::string::npos && Fill()) {
  }
  if (unread_.empty()) return std::nullopt;
  std::string line = unread_.substr(0, unread_.find('\n'));
  unread_.erase(0, line.size() + 1);
  return line;
}

std::string Process::ReadToEnd() {
  while (Fill()) {
  }
  return std::exchange(unread_, {});
}

int Process::Wait() {
  if (pid_ > 0) {
    int status = 0;
    RetryOnInterrupt([&] { return ::waitpid(pid_, &status, 0); });
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
  }
  return status_;
}

bool Process::Ended() {
  if (pid_ <= 0) return true;
  int status = 0;
  if (RetryOnInterrupt([&] { return ::waitpid(pid_, &status, WNOHANG); }) != pid_) return false;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  return true;
}

void Process::Kill() {
  if (pid_ > 0) ::kill(-pid_, SIGKILL);
  Wait();
}

std::string RunProgram(const Command& command, std::string_view input, Process::Stderr errors) {
  Process process(command, errors);
  const std::jthread feeder([&] {
    process.Write(input);
    process.CloseInput();
  });
  std::string output = process.ReadToEnd();
  if (const int status = process.Wait(); status != 0) {
    throw Exception(Format("%s ended with status %d: %.2000s", command[0], status, output));
  }
  return output;
}

std::string RunPython(const std::string& script, std::string_view input) {
  return RunProgram({kSystemPython, "-X", "utf8", "-c", script}, input);
}

bool InOwnNetwork(OwnNetwork network) {
  static constexpr const char* kMark = "TAZMIR_OWN_NETWORK";
  if (std::getenv(kMark)) return true;
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) throw std::runtime_error("no path");
  std::string setup = "ip link set lo up";
  if (!network.IPv6Loopback) setup += " && ip -6 addr del ::1/128 dev lo";
  Process child({"unshare", "-rn", "env", std::string(kMark) + "=1", "sh", "-c",
                 setup + " && exec \"$0\" \"$1\"", self,
                 Format("--gtest_filter=%s.%s", test.test_suite_name(), test.name())},
                Process::Stderr::kIntoOutput);
  std::string failures;
  for (const std::string& line : Split(child.ReadToEnd()))
    if (!line.starts_with('[') && !line.empty()) failures += line + '\n';
  EXPECT_EQ(child.Wait(), 0) << failures;
  return false;
}

uint16_t FreePort() {
  const TFileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  TAZMIR_CHECK(::bind(socket.get(), generic, size) == 0);
  TAZMIR_CHECK(::getsockname(socket.get(), generic, &size) == 0);
  return ntohs(address.sin_port);
}

namespace {

// A listener's row in /proc has its port, then a remote address of zeros, then the state 0A.
bool Listens(uint16_t port) {
  const auto listens = [port](const char* table, size_t address_digits) {
    const std::string row = Format(":%.4X %s:0000 0A", port, std::string(address_digits, '0'));
    std::ifstream file(table);
    for (std::string line; std::getline(file, line);) {
      if (line.find(row) != std::string::npos) return true;
    }
    return false;
  };
  return listens("/proc/thread-self/net/tcp", 8) || listens("/proc/thread-self/net/tcp6", 32);
}

template <typename Stop>
bool WaitUntilListening(uint16_t port, Stop stop) {
  const TInstant deadline = SteadyNow() + std::chrono::seconds(60);
  while (!Listens(port)) {
    if (stop()) return false;
    if (SteadyNow() > deadline) throw Exception(Format("Nothing listens on port %d", port));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

void WaitForListener(uint16_t port) {
  WaitUntilListening(port, [] { return false; });
}

bool WaitForListener(uint16_t port, Process& program) {
  return WaitUntilListening(port, [&] { return program.Ended(); });
}

}  // namespace tazmir::test
