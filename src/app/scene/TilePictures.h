#pragma once
// The collection's vehicle pictures (53 PNGs of 256 x 256, which were most of the game's start):
// decoded after the first frame, a few a frame, and every one that is left at once when a window that
// shows them opens. A picture that comes with the assets' second part (LateFiles) waits until its
// file has come; one that cannot be read is logged and its image stays hidden.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/LateFiles.h"

namespace te {
class Image;
class Sprite;
}  // namespace te

namespace tessera {

class TilePictures : public te::Component {
public:
    /// Where the pictures come from: `assetsDir`/`file` for each, `late` saying which come later.
    void setSource(std::string assetsDir, te::LateFiles late);
    /// `image` shows the picture `file` (relative to the assets) once decoded, hidden till then;
    /// `first` puts it before the others (what the menu shows).
    void add(te::Image& image, const std::string& file, bool first = false);
    /// Decodes every picture whose file is here now: a window that shows them is opening.
    void loadAll();
    /// Pictures not shown yet (waiting to be decoded, or for their file).
    size_t pending() const { return m_pending.size(); }

    /// How many pictures each frame decodes after the first frame.
    int perFrame = 2;

    void Update() override;

private:
    struct Entry {
        te::Ref<te::Image> image;
        std::string file;
    };
    enum class Outcome { Shown, Waiting, Failed };
    Outcome load(const Entry& e);

    std::string m_assetsDir;
    te::LateFiles m_late;
    std::vector<Entry> m_pending;
    std::map<std::string, std::shared_ptr<te::Sprite>> m_decoded;  ///< a picture shown twice is decoded once
};

}  // namespace tessera
