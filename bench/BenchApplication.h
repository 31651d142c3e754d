#pragma once

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

// The Qt application that painting and the desktop's text metrics need, for
// the life of main: Qt must be ended before the program's static objects are,
// so it lives on main's stack, never in a static.
class BenchApplication {
public:
    explicit BenchApplication(char* programName) : argv_{programName, nullptr}
    {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    }
    // The metrics hold Qt fonts: they go before the application does.
    ~BenchApplication() { TextMetrics::SetCurrent(nullptr); }

    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

private:
    // Qt keeps these for the application's life.
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QGuiApplication> application_;
};
