/*
 * Forks a child that runs the work and sends its report back through a pipe, which the parent
 * drains before it reaps the child and turns an abnormal end into text.
 */
#include "engine/prefs/forked_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace engine {

std::string ForkedRun::Within(unsigned seconds, const std::function<std::string()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return "cannot make a pipe";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(fds[0]);
    // The default action of SIGALRM ends the child, which is how a hang shows.
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    std::string report;
    try {
      report = work();
    } catch (const std::exception& e) {
      report = std::string("threw: ") + e.what();
    } catch (...) {
      report = "threw";
    }
    const char* data = report.data();
    std::size_t left = report.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], data, left);
      if (n < 0 && errno == EINTR) continue;
      // _exit leaves without running the exit handlers or flushing the stdio buffers that fork
      // copied from the parent.
      if (n <= 0) ::_exit(3);
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[4096];
  // Reading comes before waitpid because a report larger than the pipe holds would block the child
  // in write; the loop ends once the write ends are closed.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A signal or a nonzero status outranks whatever part of a report arrived.
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGALRM) return "hung: killed by the alarm after " + std::to_string(seconds) + " s";
    return "killed by signal " + std::to_string(WTERMSIG(status));
  }
  if (WEXITSTATUS(status) != 0) return "exited with " + std::to_string(WEXITSTATUS(status));
  return report;
}

}  // namespace engine
