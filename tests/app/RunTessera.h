#pragma once
// Runs the command line in this process, as `tessera <args>` would, and keeps what it printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

namespace app_test {

struct CommandRun {
    int code;
    std::string out, err;
};

inline CommandRun runTessera(std::vector<std::string> args) {
    args.insert(args.begin(), "tessera");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = tessera::runCommandLine(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    CommandRun r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

}  // namespace app_test
