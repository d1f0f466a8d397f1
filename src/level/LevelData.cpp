#include "level/LevelData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "ui/VeloGlobal.h"

using nlohmann::json;

namespace {

// Reads optional keys into a copy of the defaults; the first problem stops the read with a message
// that names the key and what is wrong.
struct Reader {
    const json& root;
    std::string error;

    const json* at(const char* key) {
        if (!error.empty()) return nullptr;
        auto it = root.find(key);
        return it == root.end() ? nullptr : &*it;
    }
    void fail(const char* key, const std::string& what) {
        if (error.empty()) error = std::string(key) + ": " + what;
    }
    void number(const char* key, float& v, float min, float max) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_number()) return fail(key, "must be a number");
        const double d = j->get<double>();
        if (!(d >= min && d <= max))
            return fail(key, "must be between " + fmtNum(min) + " and " + fmtNum(max));
        v = static_cast<float>(d);
    }
    void integer(const char* key, int& v, int min, int max) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_number_integer()) return fail(key, "must be a whole number");
        const long long d = j->get<long long>();
        if (d < min || d > max)
            return fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        v = static_cast<int>(d);
    }
    void flag(const char* key, bool& v) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_boolean()) return fail(key, "must be true or false");
        v = j->get<bool>();
    }
    void vec3(const char* key, te::Vector3& v) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_array() || j->size() != 3 || !(*j)[0].is_number() || !(*j)[1].is_number() ||
            !(*j)[2].is_number())
            return fail(key, "must be an array of three numbers");
        v = te::Vector3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
    }
    void color(const char* key, te::Color& c) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_string()) return fail(key, "must be a colour text such as \"E8E8E8FF\"");
        const std::string s = j->get<std::string>();
        bool ok = s.size() == 6 || s.size() == 8;
        for (char ch : s) ok = ok && std::isxdigit(static_cast<unsigned char>(ch));
        if (!ok) return fail(key, "must be six or eight hexadecimal digits, not \"" + s + "\"");
        c = VeloGlobal::HexToColor(s);
    }
    static std::string fmtNum(float f) {
        std::ostringstream o;
        o << f;
        return o.str();
    }
};

}  // namespace

bool LevelData::Parse(const std::string& text, const std::string& fileName, LevelData& out,
                      std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = fileName + ": must hold one JSON object";
        return false;
    }
    LevelData d;
    Reader r{root, {}};

    if (const json* list = r.at("finalPathList")) {
        if (!list->is_array()) r.fail("finalPathList", "must be an array of picture paths");
        for (size_t i = 0; r.error.empty() && i < list->size(); ++i) {
            const json& p = (*list)[i];
            if (!p.is_string() || p.get<std::string>().empty()) {
                r.fail("finalPathList", "entry " + std::to_string(i) + " must be a picture path");
                break;
            }
            d.finalPathList.push_back(p.get<std::string>());
        }
    } else {
        r.fail("finalPathList", "is missing; the catalogue needs at least one picture");
    }
    if (r.error.empty() && d.finalPathList.empty()) r.fail("finalPathList", "must name at least one picture");
    if (const json* order = r.at("levelList")) {
        if (!order->is_array()) r.fail("levelList", "must be an array of catalogue indices");
        for (size_t i = 0; r.error.empty() && i < order->size(); ++i) {
            const json& v = (*order)[i];
            if (!v.is_number_integer() || v.get<long long>() < 0 ||
                v.get<long long>() >= static_cast<long long>(d.finalPathList.size())) {
                r.fail("levelList", "entry " + std::to_string(i) + " must be an index from 0 to " +
                                        std::to_string(d.finalPathList.size() - 1));
                break;
            }
            d.levelList.push_back(v.get<int>());
        }
        if (r.error.empty() && d.levelList.size() != d.finalPathList.size())
            r.fail("levelList", "must have as many entries as finalPathList (" +
                                    std::to_string(d.finalPathList.size()) + "), not " +
                                    std::to_string(d.levelList.size()));
    } else if (r.error.empty()) {
        for (int i = 0; i < static_cast<int>(d.finalPathList.size()); ++i) d.levelList.push_back(i);
    }
    r.flag("isForceFlip", d.isForceFlip);

    r.number("solidCubeScale", d.solidCubeScale, 0.01f, 10);
    r.number("emptyCubeScale", d.emptyCubeScale, 0.01f, 10);
    r.number("cubeScale", d.cubeScale, 0.01f, 10);
    r.color("solidColor", d.solidColor);
    r.vec3("holeTriggerSize", d.holeTriggerSize);
    r.vec3("holeTriggerCenter", d.holeTriggerCenter);

    r.integer("gridTexturePixels", d.gridTexturePixels, 4, 1024);
    r.integer("gridLineWidth", d.gridLineWidth, 0, 512);
    if (r.error.empty() && d.gridLineWidth * 2 >= d.gridTexturePixels)
        r.fail("gridLineWidth", "must be less than half of gridTexturePixels");
    r.color("gridLineColor", d.gridLineColor);
    r.color("gridFillColor", d.gridFillColor);
    r.number("floorY", d.floorY, -100, 100);

    r.flag("isInnerMode", d.isInnerMode);
    r.number("LeftMargin", d.LeftMargin, 0, 1000);
    r.number("RightMargin", d.RightMargin, 0, 1000);
    r.number("TopMargin", d.TopMargin, 0, 1000);
    r.number("BottomMargin", d.BottomMargin, 0, 1000);
    r.number("Inner_LeftMargin", d.Inner_LeftMargin, -1000, 1000);
    r.number("Inner_RightMargin", d.Inner_RightMargin, -1000, 1000);
    r.number("Inner_TopMargin", d.Inner_TopMargin, -1000, 1000);
    r.number("Inner_BottomMargin", d.Inner_BottomMargin, -1000, 1000);
    r.number("wallHeight", d.wallHeight, 0.01f, 100);
    r.color("wallColor", d.wallColor);

    r.vec3("heapHolderPosition", d.heapHolderPosition);
    r.vec3("heapParentPosition", d.heapParentPosition);
    r.vec3("baseTriggerPosition", d.baseTriggerPosition);
    r.vec3("baseTriggerSize", d.baseTriggerSize);
    r.number("wallReturnDepth", d.wallReturnDepth, 0, 10);

    r.vec3("cameraPosition", d.cameraPosition);
    r.vec3("cameraEuler", d.cameraEuler);
    r.flag("IS_FEATURE_ENABLED", d.IS_FEATURE_ENABLED);
    r.flag("is_Smart_FOV", d.is_Smart_FOV);
    r.number("Higher_Aspect_Ratio", d.Higher_Aspect_Ratio, 1, 10);
    r.number("Higher_Aspect_FOV", d.Higher_Aspect_FOV, 1, 179);
    r.number("Lower_Aspect_Ratio", d.Lower_Aspect_Ratio, 1, 10);
    r.number("Lower_Aspect_FOV", d.Lower_Aspect_FOV, 1, 179);
    r.flag("XFollow", d.XFollow);
    r.flag("YFollow", d.YFollow);
    r.flag("ZFollow", d.ZFollow);
    r.number("posSmoothFactor", d.posSmoothFactor, 0, 1000);

    if (!r.error.empty()) {
        error = fileName + ": " + r.error;
        return false;
    }
    out = std::move(d);
    return true;
}

bool LevelData::Load(const std::string& path, LevelData& out, std::string& error) {
    const std::optional<std::string> text = te::readFileBytes(path);
    if (!text) {
        error = path + ": cannot open the file";
        return false;
    }
    return Parse(*text, path, out, error);
}
