/*
 * Each hook only calls PlayerPrefs::save(), which does nothing without pending changes, so hooks
 * that run one after another commit a change once.
 */
#include "engine/storage/PrefsCommitter.h"

#include "engine/storage/PlayerPrefs.h"

namespace te {

PrefsCommitter::PrefsCommitter(Scene& /*scene*/) {}

PrefsCommitter::~PrefsCommitter() {
    PlayerPrefs::save();
}

void PrefsCommitter::onEndOfFrame() {
    PlayerPrefs::save();
}

void PrefsCommitter::onApplicationPause(bool paused) {
    if (paused) PlayerPrefs::save();
}

void PrefsCommitter::onApplicationQuit() {
    PlayerPrefs::save();
}

}  // namespace te
