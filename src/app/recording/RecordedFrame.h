#pragma once
// One frame of a recording and how it is written: frame times without loss, the inputs that reached
// the game, the application's pause, resume and quit before the frame, the pinned wall-clock time,
// and the outside outcomes by channel.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace tessera {

struct RecordedFrame {
    /// Something the application did to the scene between frames.
    enum class Lifecycle { Pause, Resume, Quit };

    int frame = 0;                  ///< the scene's frame count once this frame ran (1 for the first)
    float gameDt = 0;               ///< game-clock length of the frame (checked on replay)
    float realDt = 0;               ///< the frame time given to Scene::step (fed on replay)
    int64_t wallMs = 0;             ///< the wall clock, pinned to this during the frame and just before it
    std::vector<Lifecycle> before;  ///< happened after the previous frame, before this one
    std::vector<te::InputEvent> inputs;                            ///< in the order the scene saw them
    std::vector<std::pair<std::string, nlohmann::json>> outcomes;  ///< channel, value; in order
    bool end = false;    ///< the closing record written at quit: `before`, `outcomes` and `wallMs` only
    bool setup = false;  ///< outcomes recorded while the scene was built, before its first frame

    /// The record's JSON.
    nlohmann::json toJson() const;
    /// Reads a record; false (with `why`) when a field is missing or has the wrong type.
    static bool fromJson(const nlohmann::json& j, RecordedFrame& out, std::string& why);
};

/// A float as JSON without loss: a number when finite (the writer prints the shortest text that
/// reads back to the same bits), else the hex text of its bits.
nlohmann::json floatToJson(float f);
/// Reads floatToJson(); false for anything else.
bool floatFromJson(const nlohmann::json& j, float& out);

}  // namespace tessera
