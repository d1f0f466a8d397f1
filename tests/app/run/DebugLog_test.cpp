/*
 * Runs the debug log against a temporary folder and reads back both the file and the captured
 * stderr. Log lines reach the file just while a DebugLog object lives, so the test keeps it in an
 * inner block and logs once more after it ends.
 */
#include "app/run/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace tessera;

namespace {
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(DebugLog, LinesGoToTheLogFileAndWithVerboseToStderr) {
    te::testing::TempDir dir;
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        testing::internal::CaptureStderr();
        {
            tessera::DebugLog log(dir.str(), verbose);
            EXPECT_EQ(log.path(), (dir / "tessera.log").string());
            te::Log::debug("Loaded From Server ");
            // Joined at once, so the worker's line is written before the log is destroyed.
            std::thread([] { te::Log::warning("from the worker {}", 7); }).join();
        }
        te::Log::debug("after the log has gone");
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string file = readAll(dir / "tessera.log");
        EXPECT_NE(file.find("debug   Loaded From Server \n"), std::string::npos) << file;
        EXPECT_NE(file.find("warning from the worker 7\n"), std::string::npos);
        EXPECT_EQ(file.find("after"), std::string::npos);
        // Both passes use the same folder, so appending would give 4 lines on the second.
        EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << "each run replaces the last run's file";
        // One comparison covers both passes: the line is on stderr exactly when verbose is set.
        EXPECT_EQ(err.find("Loaded From Server") != std::string::npos, verbose);
    }
    // A folder that cannot take the file: no path, no crash.
    tessera::DebugLog none((dir / "missing").string(), false);
    EXPECT_TRUE(none.path().empty());
    te::Log::debug("still fine");
}
