/*
 * Starts a program with its standard input on a socket and its standard output on a pipe, and
 * talks with it in lines. The constructor keeps the parent's end of each: WriteLine sends on one,
 * ReadLine gathers from the other into read_ until a newline is there. Finish closes the input, so
 * that the child reads its end, and has Wait collect the status. Once the child is collected pid_
 * is -1, and then Finish and the destructor do nothing.
 */
#include "display/screen/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace harbor::testing {

namespace {

// Long enough for a loaded machine.
constexpr Milliseconds kEndWithin{10000};

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command) : name_(command.at(0)) {
  int input[2];
  int output[2];
  // Close-on-exec keeps the parent's ends out of the child, which would otherwise hold its own
  // input open and never read its end. The copies dup2 makes below lose the flag and stay open.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
    throw Failure("cannot make a socket for " + name_);
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    throw Failure("cannot make a pipe for " + name_);
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, input[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, output[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t session;
  sigemptyset(&session);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&session, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &session);
  // Without these flags the spawn ignores the mask and the signal set given above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&pid_, argv[0], &files, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // With its own copy of the write end open, the parent would never read an end of output after
  // the child has gone.
  close(input[1]);
  close(output[1]);
  input_ = input[0];
  output_ = output[0];
  if (failed) {
    close(input_);
    close(output_);
    // posix_spawnp returns its error, while Failure reads errno.
    errno = failed;
    throw Failure("cannot start " + name_);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ < 0) return;
  try {
    Finish(kEndWithin);
  } catch (const std::runtime_error&) {
    // The test that used it has said what went wrong, or will.
  }
}

void ChildProcess::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t sent = 0;
  while (sent < text.size()) {
    // One send may take only part of the line, so the loop goes on from sent. To a child that
    // ended it fails, and that throws.
    const ssize_t n = send(input_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("cannot write to " + name_);
    sent += std::size_t(n);
  }
}

std::string ChildProcess::ReadLine(Milliseconds within) {
  const auto give_up = std::chrono::steady_clock::now() + within;
  for (;;) {
    // Looked for before the time is checked: a line already here is returned even with no time
    // left. From "ab\ncd" it returns "ab" and keeps "cd" for the next call.
    if (const std::size_t end = read_.find('\n'); end != std::string::npos) {
      std::string line = read_.substr(0, end);
      read_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<Milliseconds>(give_up -
                                                               std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error(name_ + " said nothing in time");
    pollfd readable{output_, POLLIN, 0};
    const int ready = poll(&readable, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw Failure("cannot wait for " + name_);
    // Back to the top, where the time left decides.
    if (ready == 0) continue;
    char buffer[512];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(name_ + " ended without a word: " + read_);
    read_.append(buffer, std::size_t(n));
  }
}

void ChildProcess::Finish(Milliseconds within) {
  if (pid_ < 0) return;
  close(input_);
  input_ = -1;
  const int status = Wait(within);
  close(output_);
  output_ = -1;
  if (status != 0) throw std::runtime_error(name_ + " ended with status " + std::to_string(status));
}

// Polls for the end: a child's end has no descriptor to wait on, and the
// test's own SIGCHLD is not ours to take.
int ChildProcess::Wait(Milliseconds within) {
  const auto give_up = std::chrono::steady_clock::now() + within;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) break;
    if (ended < 0 && errno != EINTR) throw Failure("cannot wait for " + name_);
    if (std::chrono::steady_clock::now() >= give_up) {
      // SIGKILL cannot be caught or ignored, so the wait after it needs no limit of its own.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      throw std::runtime_error(name_ + " did not end in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The system may give a collected id to another process, so it must not be waited for or killed
  // again.
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // As shells report it: SIGTERM, 15, gives 143. It is never 0, so Finish throws for a child that
  // a signal ended.
  return 128 + WTERMSIG(status);
}

}  // namespace harbor::testing
