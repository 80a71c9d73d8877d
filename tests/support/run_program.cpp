/*
 * Starts the program as a child process with its standard streams on pipes and collects what it
 * prints until both outputs close or its time is up. Both RunProgram forms fill in a Launch and
 * hand over to Run, which forks and then drives one poll loop that reads the outputs, feeds the
 * input and sends the signal when one is asked for. They share a loop because a child blocked on a
 * full output pipe would stop taking input. ChildEnvironment settles the variables before the
 * fork.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace votri::testing {

namespace {

// An entry without '=' comes back whole, since find gives npos; that is how a bare NAME can match
// a variable to remove.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::filesystem::path ProgramUnderTest() {
  const char* program = std::getenv("VOTRI_TEST_PROGRAM");
  return program != nullptr && *program != '\0' ? program : VOTRI_BINARY;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::set<std::string> replaced;
  for (const auto& entry : extra) replaced.insert(NameOf(entry));
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.rfind("BLASTER=", 0) == 0 || entry.rfind("VOTRI_", 0) == 0) continue;
    if (replaced.count(NameOf(entry))) continue;
    env.push_back(entry);
  }
  for (const auto& entry : extra)
    if (entry.find('=') != std::string::npos) env.push_back(entry);
  return env;
}

namespace {

// The pointers reach into the strings themselves, so the vector must stay alive and unchanged
// until execve; the null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Launch {
  std::filesystem::path binary = ProgramUnderTest();
  long fileSizeLimit = -1;
};

RunResult Run(const Launch& launch, const std::vector<std::string>& args,
              const std::string& input, const std::optional<SignalAfter>& signalAfter,
              const std::vector<std::string>& extraEnv, int timeoutSeconds) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv{launch.binary.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto env = ChildEnvironment(extraEnv);
  auto argp = Pointers(argv);
  auto envp = Pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The copies on 0, 1 and 2 stay. A child keeping in[1] would hold its own stdin open and never
    // read its end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (launch.fileSizeLimit >= 0) {
      const auto size = static_cast<rlim_t>(launch.fileSizeLimit);
      const rlimit limit{size, size};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argp[0], argp.data(), envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and buffers copied from the
    // test process, and the run reports status 127.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Writing to a child that has quit then fails with an error instead of ending the test process.
  signal(SIGPIPE, SIG_IGN);
  RunResult result;
  std::size_t written = 0;
  int inFd = in[1];
  bool signalled = !signalAfter;
  std::optional<std::chrono::steady_clock::time_point> due;
  auto closeInput = [&inFd] {
    if (inFd >= 0) close(inFd);
    inFd = -1;
  };
  // The write step below closes the input after the last byte, and with no bytes it never runs.
  if (input.empty() && signalled) closeInput();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int* const outputs[2] = {&out[0], &err[0]};
  while (out[0] >= 0 || err[0] >= 0) {
    const bool writing = inFd >= 0 && written < input.size();
    // poll passes over a negative descriptor, so closed streams and finished input keep their
    // places in the array.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {writing ? inFd : -1, POLLOUT, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    auto wait = left;
    // Wakes in time for the signal: with 60 s left and the signal due in 200 ms, poll waits 200 ms
    // at most. A time already past turns negative and is raised to 0 below.
    if (due) wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                       *due - std::chrono::steady_clock::now()));
    if (poll(fds, 3, static_cast<int>(std::max<long>(wait.count(), 0))) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      const ssize_t n = read(*outputs[i], buffer, sizeof buffer);
      if (n <= 0) {
        close(*outputs[i]);
        *outputs[i] = -1;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      }
    }
    // Searches all output so far, so a text split between two reads is still found; due is set
    // once.
    if (!signalled && !due && result.out.find(signalAfter->text) != std::string::npos)
      due = std::chrono::steady_clock::now() + signalAfter->delay;
    if (!signalled && due && std::chrono::steady_clock::now() >= *due) {
      kill(pid, signalAfter->signal);
      signalled = true;
      closeInput();
    }
    if (writing && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A failed write counts as everything written, so the rest is dropped rather than tried
      // again.
      if (n < 0) written = input.size();
      if (written == input.size() && signalled) closeInput();
    }
  }
  closeInput();
  for (int fd : {out[0], err[0]})
    if (fd >= 0) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  // A run killed at its time limit gives 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds,
                     long fileSizeLimit, const std::filesystem::path& binary) {
  return Run({binary, fileSizeLimit}, args, input, std::nullopt, extraEnv, timeoutSeconds);
}

RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const SignalAfter& signal, const std::vector<std::string>& extraEnv,
                     int timeoutSeconds) {
  return Run({}, args, input, signal, extraEnv, timeoutSeconds);
}

std::vector<std::string> StreamOptions(const std::filesystem::path& drive) {
  return {"--drive-c", drive.string(), "--console", "stream", "--audio", "none"};
}


void PrepareDrive(const std::filesystem::path& root, const std::string& words) {
  namespace fs = std::filesystem;
  const fs::path compiler = root / "compiler";
  fs::create_directories(compiler / "SPKFILES");
  const fs::path data = fs::path(VOTRI_SOURCE_DIR) / "data" / "compiler";
  // copy_file throws when the target exists, so the root must not hold these sound files yet.
  if (fs::exists(data))
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().extension() == ".wav") fs::copy_file(entry.path(), compiler / entry.path().filename());
  for (const fs::path& file : {compiler / "Words.dat", compiler / "SPKFILES" / "Words.dat"}) {
    std::ofstream(file, std::ios::binary) << words;
  }
}

}  // namespace votri::testing
