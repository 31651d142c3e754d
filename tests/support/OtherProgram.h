#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Another program: a process of its own, forked from the test, that runs
// work (holding a document's transaction, writing to it, or doing what may
// not be done to the test's own process) and signals the test by a pipe.
// It ends with the test however the test ends, and is ended and waited for
// with the object.
class OtherProgram {
public:
    // What the work has of the test.
    class Link {
    public:
        // Tells the test that the work is at work: its making returns.
        void AtWork() const;
        // Waits until the test lets the work go on (LetGo); false where the
        // test is gone.
        bool AwaitLetGo() const;
        // Writes text for the test to read (Output).
        void Write(const std::string& text) const;

    private:
        friend class OtherProgram;
        Link(int out, int in) : out_(out), in_(in) {}
        int out_;
        int in_;
    };

    enum class Start {
        // The making returns once the work is at work, or has ended.
        AtWork,
        // The making returns at once.
        AtOnce,
    };

    // Runs work in a process of its own, which then ends with status 0 (1
    // where work throws; work may end it itself with a status of its own).
    explicit OtherProgram(const std::function<void(const Link&)>& work, Start start = Start::AtWork);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Whether it came to work.
    bool AtWork() const { return atWork_; }
    // Whether it has not ended.
    bool Running() const;
    // Whether it came to work and still works.
    bool Working() const { return atWork_ && Running(); }
    // Waits until it stops itself (SIGSTOP); whether it did.
    bool Stopped();
    // Lets it go on (a stopped one continued); whether it then ended with
    // status 0.
    bool LetGo();
    // All the work writes, read until it ends.
    std::string Output();
    // Waits for its end; the status waitpid gives.
    int Ended();

private:
    // Made -1 once it is waited for.
    mutable pid_t pid_ = -1;
    int fromIt_ = -1;
    int toIt_ = -1;
    bool atWork_ = false;
};
