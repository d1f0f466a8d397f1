/*
 * Darkens or restores a model through shader properties on its renderers' materials, passing over
 * renderers that are gone and shaders that lack the property.
 */
#include "collection/Character_Item_Locked.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

// The values go to the shared material itself, so another renderer using it changes as well.
void Character_Item_Locked::SetLocked(bool locked) {
    for (auto& r : msh)
        if (te::MeshRenderer* mr = r.get())
            if (auto& m = mr->sharedMaterial(); m && m->HasProperty("_OverallBrightNess"))
                m->setFloat("_OverallBrightNess", locked ? -0.65f : 0.0f);
    for (auto& r : Smsh)
        if (te::MeshRenderer* mr = r.get())
            if (auto& m = mr->sharedMaterial()) {
                if (m->HasProperty("_OverallBrightNess")) m->setFloat("_OverallBrightNess", locked ? -0.65f : 0.0f);
                if (m->HasProperty("_LockAlpha")) m->setFloat("_LockAlpha", locked ? -0.3f : 0.5f);
            }
}

}  // namespace tessera
