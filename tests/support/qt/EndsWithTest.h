#pragma once

#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>

// Makes a program that process starts end with the test that starts it,
// however the test ends: a QProcess kills its program as it is destroyed,
// but a test killed mid-run (a timeout) destroys nothing, and would leave it
// running. The system kills the program as the thread that started it ends,
// so start it on the test's main thread. Call before start().
inline void EndWithTheTest(QProcess& process)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test ended before the program was told to end with it.
        if (::getppid() != test) ::_exit(127);
    });
}
