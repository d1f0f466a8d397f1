#include "app/scene/PlayData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/FileBytes.h"
#include "ui/VeloGlobal.h"

namespace tessera {

namespace {

using json = nlohmann::json;

// Thrown inside the parser only; Parse turns it into the returned error.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    Reader(const json& j, std::string path) : m_j(j), m_path(std::move(path)) {
        if (!j.is_object()) throw Bad(m_path + ": expected an object");
    }
    void only(std::initializer_list<const char*> keys) const {
        for (auto it = m_j.begin(); it != m_j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known |= it.key() == k;
            if (!known) throw Bad(key(it.key()) + ": unknown key");
        }
    }
    void num(const char* k, float& out, float lo, float hi) const {
        if (!m_j.contains(k)) return;
        const json& v = m_j[k];
        if (!v.is_number()) throw Bad(key(k) + ": expected a number");
        const float f = v.get<float>();
        if (!(f >= lo && f <= hi)) throw Bad(key(k) + ": " + v.dump() + " is outside " + range(lo, hi));
        out = f;
    }
    void vec(const char* k, te::Vector3& out) const {
        if (!m_j.contains(k)) return;
        const json& v = m_j[k];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            throw Bad(key(k) + ": expected [x, y, z]");
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    void color(const char* k, te::Color& out) const {
        if (!m_j.contains(k)) return;
        out = colorOf(m_j[k], key(k));
    }
    static te::Color colorOf(const json& v, const std::string& where) {
        if (!v.is_string()) throw Bad(where + ": expected a colour text RRGGBB or RRGGBBAA");
        const std::string s = v.get<std::string>();
        if (s.size() != 6 && s.size() != 8) throw Bad(where + ": \"" + s + "\" is not RRGGBB or RRGGBBAA");
        for (char c : s)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                throw Bad(where + ": \"" + s + "\" is not RRGGBB or RRGGBBAA");
        return VeloGlobal::HexToColor(s);
    }
    Reader sub(const char* k) const { return Reader(m_j[k], key(k)); }
    bool has(const char* k) const { return m_j.contains(k); }
    const json& raw(const char* k) const { return m_j[k]; }
    std::string key(const std::string& k) const { return m_path + "." + k; }

private:
    static std::string range(float lo, float hi) {
        std::ostringstream s;
        s << lo << " … " << hi;
        return s.str();
    }
    const json& m_j;
    std::string m_path;
};

}  // namespace

bool PlayData::Parse(const std::string& text, const std::string& fileName, PlayData& out,
                     std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    }
    PlayData d;
    try {
        Reader root(j, fileName);
        root.only({"scooper", "looseCube", "joystick", "player", "theme"});
        if (root.has("scooper")) {
            Reader s = root.sub("scooper");
            s.only({"position", "size", "color", "mass", "drag", "angularDrag", "grip", "moveSensitivity",
                    "turnSpeed", "force", "forceLimit", "friction", "frictionNoTouch", "minDragRequired",
                    "boostMultiplierScale"});
            auto& c = d.scooper;
            s.vec("position", c.position);
            s.vec("size", c.size);
            if (c.size.x <= 0 || c.size.y <= 0 || c.size.z <= 0)
                throw Bad(s.key("size") + ": every side must be > 0");
            s.color("color", c.color);
            s.num("mass", c.mass, 0.001f, 1e6f);
            s.num("drag", c.drag, 0, 1000);
            s.num("angularDrag", c.angularDrag, 0, 1000);
            s.num("grip", c.grip, 0, 100);
            s.num("moveSensitivity", c.moveSensitivity, 0, 100);
            s.num("turnSpeed", c.turnSpeed, 0, 1000);
            s.num("force", c.force, 0, 1000);
            s.num("forceLimit", c.forceLimit, 0, 1000);
            s.num("friction", c.friction, 0, 1000);
            s.num("frictionNoTouch", c.frictionNoTouch, 0, 1000);
            s.num("minDragRequired", c.minDragRequired, 0, 1);
            s.num("boostMultiplierScale", c.boostMultiplierScale, 0.01f, 100);
        }
        if (root.has("looseCube")) {
            Reader s = root.sub("looseCube");
            s.only({"mass", "drag", "angularDrag", "size"});
            s.num("mass", d.looseCube.mass, 0.001f, 1e6f);
            s.num("drag", d.looseCube.drag, 0, 1000);
            s.num("angularDrag", d.looseCube.angularDrag, 0, 1000);
            s.num("size", d.looseCube.size, 0.1f, 1);
        }
        if (root.has("joystick")) {
            Reader s = root.sub("joystick");
            s.only({"global_radius"});
            s.num("global_radius", d.global_radius, 1, 10000);
        }
        if (root.has("player")) {
            Reader s = root.sub("player");
            s.only({"hapicTimerWindow", "flashColor"});
            s.num("hapicTimerWindow", d.hapicTimerWindow, 0, 10);
            s.color("flashColor", d.flashColor);
        }
        if (root.has("theme")) {
            Reader s = root.sub("theme");
            s.only({"themes", "OuterGradients", "outlineColor", "flashMaterialColor"});
            s.color("outlineColor", d.outlineColor);
            s.color("flashMaterialColor", d.flashMaterialColor);
            if (s.has("themes")) {
                const json& a = s.raw("themes");
                if (!a.is_array() || a.empty()) throw Bad(s.key("themes") + ": expected a non-empty array");
                d.themes.clear();
                for (size_t i = 0; i < a.size(); ++i) {
                    Reader t(a[i], s.key("themes") + "[" + std::to_string(i) + "]");
                    t.only({"movingCubeColor", "fogColor"});
                    ThemeManager::Theme th;
                    t.color("movingCubeColor", th.movingCubeColor);
                    t.color("fogColor", th.fogColor);
                    d.themes.push_back(th);
                }
            }
            if (s.has("OuterGradients")) {
                const json& a = s.raw("OuterGradients");
                if (!a.is_array() || a.empty())
                    throw Bad(s.key("OuterGradients") + ": expected a non-empty array");
                d.OuterGradients.clear();
                for (size_t i = 0; i < a.size(); ++i) {
                    Reader g(a[i], s.key("OuterGradients") + "[" + std::to_string(i) + "]");
                    g.only({"TopColor", "MiddleColor", "BottomColor"});
                    ThemeManager::BGGradient bg;
                    g.color("TopColor", bg.TopColor);
                    g.color("MiddleColor", bg.MiddleColor);
                    g.color("BottomColor", bg.BottomColor);
                    d.OuterGradients.push_back(bg);
                }
            }
        }
    } catch (const Bad& e) {
        error = e.what();
        return false;
    }
    out = std::move(d);
    return true;
}

bool PlayData::Load(const std::string& path, PlayData& out, std::string& error) {
    const std::optional<std::string> text = te::readFileBytes(path);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    return Parse(*text, path, out, error);
}

}  // namespace tessera
