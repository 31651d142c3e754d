/*
 * Runs a test's work in a forked child, linked to the test by two pipes. Link is the child's end.
 * AtWork signals readiness, AwaitLetGo blocks until the test sends a byte or closes its end, and
 * Write sends output. The test's end can wait for AtWork in the constructor, then free a waiting
 * or stopped child with LetGo, collect its output, and reap it. pid_ becomes -1 once the child is
 * reaped, so later calls neither wait nor signal again.
 */
#include "support/OtherProgram.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

void OtherProgram::Link::AtWork() const
{
    const char byte = 1;
    if (::write(out_, &byte, 1) != 1) ::_exit(1);
}

// Returns true also at end of file, when the test has closed its end. It returns false only on a
// read error.
bool OtherProgram::Link::AwaitLetGo() const
{
    char byte = 0;
    return ::read(in_, &byte, 1) >= 0;
}

// Stops silently at the first failed or empty write.
void OtherProgram::Link::Write(const std::string& text) const
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(out_, text.data() + done, text.size() - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
}

OtherProgram::OtherProgram(const std::function<void(const Link&)>& work, Start start)
{
    int fromIt[2];
    int toIt[2];
    if (::pipe(fromIt) != 0) return;
    if (::pipe(toIt) != 0) {
        ::close(fromIt[0]);
        ::close(fromIt[1]);
        return;
    }
    const pid_t test = ::getpid();
    pid_ = ::fork();
    // Checking the parent afterwards covers a test that died before prctl took effect.
    if (pid_ == 0) {
        // It ends with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test) ::_exit(127);
        ::close(fromIt[0]);
        ::close(toIt[1]);
        try {
            // _exit ends the child without running the test process's exit handlers in the copy.
            work(Link(fromIt[1], toIt[0]));
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fromIt[1]);
    ::close(toIt[0]);
    fromIt_ = fromIt[0];
    toIt_ = toIt[1];
    // atWork_ is true only if a byte arrived. A child that ends without calling AtWork gives end
    // of file and leaves it false.
    if (pid_ < 0 || start != Start::AtWork) return;
    char byte = 0;
    atWork_ = ::read(fromIt_, &byte, 1) == 1;
}

OtherProgram::~OtherProgram()
{
    if (fromIt_ >= 0) ::close(fromIt_);
    if (toIt_ >= 0) ::close(toIt_);
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

// A waitpid result of 0 with WNOHANG means still running. A reaped child or a failed wait clears
// pid_.
bool OtherProgram::Running() const
{
    int status = 0;
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

// WUNTRACED blocks until the child stops or ends. An end reaps the child and clears pid_.
bool OtherProgram::Stopped()
{
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
    if (WIFSTOPPED(status)) return true;
    pid_ = -1;
    return false;
}

// SIGCONT resumes a stopped child, and the byte releases AwaitLetGo. The call then waits for the
// child's end and is true only for a raw status of 0.
bool OtherProgram::LetGo()
{
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGCONT);
    const char byte = 1;
    if (toIt_ >= 0 && ::write(toIt_, &byte, 1) != 1) {
        // Gone already: its status tells.
    }
    return Ended() == 0;
}

// Reads until end of file, that is, until every holder of the pipe's write end has closed it. If
// the constructor did not wait, AtWork's byte appears in this output.
std::string OtherProgram::Output()
{
    std::string output;
    char buffer[4096];
    for (ssize_t got; fromIt_ >= 0 && (got = ::read(fromIt_, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    return output;
}

// Returns the raw waitpid status, or -1 when there is no child to wait for or the wait fails.
int OtherProgram::Ended()
{
    if (pid_ <= 0) return -1;
    int status = -1;
    if (::waitpid(pid_, &status, 0) != pid_) status = -1;
    pid_ = -1;
    return status;
}
