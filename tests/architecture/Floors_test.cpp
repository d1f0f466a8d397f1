// The source tree stands on floors: a folder includes only itself and the floors it stands on.
// Every quoted include of every header and source under src is checked against the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Floor {
    const char* folder;                 // under src; a file belongs to the longest folder that holds it
    std::vector<const char*> standsOn;  // the floors directly below; what they stand on comes with them
};

const std::vector<const char*> kBackends = {"engine/platform/sdl", "engine/platform/http",
                                            "engine/platform/sqlite", "engine/platform/local",
                                            "engine/platform/web"};

// The engine as its modules' dependencies declare them (the DEPS and PRIVATE_DEPS of src/CMakeLists.txt,
// copied by hand: a module that gains one there gains it here), then the game bottom up, then the
// application, whose sub-folders stand on each other in the order run drives them.
std::vector<Floor> floorTable() {
    std::vector<Floor> t = {
        {"engine/math", {}},
        {"engine/input", {"engine/math"}},
        {"engine/core", {"engine/math", "engine/input"}},
        {"engine/tween", {"engine/core"}},
        {"engine/storage", {"engine/core"}},
        {"engine/data", {"engine/core", "engine/math"}},
        {"engine/physics/geometry", {"engine/math"}},
        {"engine/physics", {"engine/core", "engine/physics/geometry"}},
        {"engine/render", {"engine/core"}},
        {"engine/ui", {"engine/render", "engine/tween"}},
        {"engine/audio", {"engine/core"}},
        {"engine/platform", {"engine/core", "engine/storage", "engine/ui", "engine/data"}},
    };
    // A backend implements the interfaces and may build on another backend.
    for (const char* b : kBackends) {
        std::vector<const char*> on = {"engine/platform"};
        for (const char* other : kBackends)
            if (other != b) on.push_back(other);
        t.push_back({b, on});
    }
    // The game sees every engine interface, never a backend.
    std::vector<const char*> engine = {"engine/math",    "engine/input", "engine/core",    "engine/tween",
                                       "engine/storage", "engine/data",  "engine/physics", "engine/render",
                                       "engine/ui",      "engine/audio", "engine/platform"};
    const char* game[] = {"settings", "ui", "services", "shapes", "collection", "level", "economy"};
    for (size_t i = 0; i < std::size(game); ++i) {
        std::vector<const char*> on = engine;
        if (i > 0) on.push_back(game[i - 1]);
        t.push_back({game[i], on});
    }
    // Only the application picks backends.
    std::vector<const char*> bottom = {"economy"};
    bottom.insert(bottom.end(), kBackends.begin(), kBackends.end());
    // The bot, the scene builder and the recorder stand side by side; a run uses all three.
    t.push_back({"app/bot", bottom});
    t.push_back({"app/scene", bottom});
    t.push_back({"app/recording", bottom});
    t.push_back({"app/run", {"app/bot", "app/scene", "app/recording"}});
    t.push_back({"app/cli", {"app/run"}});
    t.push_back({"app", {"app/cli"}});
    // The team's collector is a program of its own on the engine's core and data readers.
    t.push_back({"collector", {"engine/core", "engine/data"}});
    return t;
}

class FloorChecker {
public:
    FloorChecker() {
        const std::vector<Floor> table = floorTable();
        std::map<std::string, std::vector<std::string>> direct;
        for (const Floor& f : table) {
            m_folders.push_back(f.folder);
            for (const char* d : f.standsOn) direct[f.folder].push_back(d);
        }
        // Longest first, so that a sub-folder with a floor of its own wins over its parent.
        std::sort(m_folders.begin(), m_folders.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const Floor& f : table) {
            std::set<std::string>& below = m_below[f.folder];
            std::vector<std::string> todo = direct[f.folder];
            while (!todo.empty()) {
                const std::string d = todo.back();
                todo.pop_back();
                if (!below.insert(d).second) continue;
                for (const std::string& dd : direct[d]) todo.push_back(dd);
            }
        }
    }

    /// One line per include that reaches a floor its file may not stand on, in file and line order.
    std::vector<std::string> check(const fs::path& src) const {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(src)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        std::vector<std::string> out;
        for (const fs::path& file : files) {
            const std::string rel = fs::relative(file, src).generic_string();
            const std::string* own = floorOf(rel);
            if (!own) {
                out.push_back(rel + ": is in no floor of the table");
                continue;
            }
            std::ifstream in(file);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::string target;
                if (!quotedInclude(line, target)) continue;
                const std::string* to = floorOf(target);
                if (!to || *to == *own || m_below.at(*own).count(*to)) continue;
                out.push_back(rel + ":" + std::to_string(n) + ": includes " + target + " (floor " + *own +
                              " may not include floor " + *to + ")");
            }
        }
        return out;
    }

private:
    // `#include "path"`, spaces allowed around the hash as the preprocessor allows them.
    static bool quotedInclude(const std::string& line, std::string& target) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') return false;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || line[at] != '"') return false;
        const size_t end = line.find('"', at + 1);
        if (end == std::string::npos) return false;
        target = line.substr(at + 1, end - at - 1);
        return true;
    }

    const std::string* floorOf(const std::string& path) const {
        for (const std::string& f : m_folders)
            if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/')
                return &f;
        return nullptr;
    }

    std::vector<std::string> m_folders;
    std::map<std::string, std::set<std::string>> m_below;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(Floors, EveryIncludeOfTheSourceTreeStaysOnItsFloorOrBelow) {
    const std::vector<std::string> violations = FloorChecker().check(fs::path(TESSERA_SOURCE_DIR) / "src");
    EXPECT_TRUE(violations.empty()) << violations.size() << " includes reach up or into a backend:\n"
                                    << joined(violations);
}

TEST(Floors, APlantedUpwardIncludeIsTheOneFailure) {
    te::testing::TempDir dir;
    const fs::path src = dir / "src";
    writeFile(src / "engine/core/Log.h", "#pragma once\n#include <string>\n");
    writeFile(src / "level/Level_Creator.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
    writeFile(src / "economy/Shop.cpp", "#include \"level/Level_Creator.h\"\n#include \"economy/Shop.h\"\n");
    writeFile(src / "economy/Shop.h", "#pragma once\n");
    writeFile(src / "app/scene/Wiring.cpp",
              "#include \"economy/Shop.h\"\n#include \"engine/platform/sdl/A.h\"\n");
    writeFile(src / "settings/Game_Manager.cpp",
              "#include \"settings/Game_Manager.h\"\n"
              "  #  include \"level/Level_Creator.h\"  // a step up\n");
    writeFile(src / "ui/Links.cpp", "#include \"engine/platform/sdl/AppInfo.h\"\n");
    EXPECT_EQ(
        FloorChecker().check(src),
        (std::vector<std::string>{
            "settings/Game_Manager.cpp:2: includes level/Level_Creator.h (floor settings may not include "
            "floor level)",
            "ui/Links.cpp:1: includes engine/platform/sdl/AppInfo.h (floor ui may not include floor "
            "engine/platform/sdl)",
        }));
}
