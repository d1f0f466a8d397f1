#include "economy/Coin_Beizer.h"

#include "engine/render/Camera.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace tessera {

namespace {

te::Tween moveTo(te::RectTransform* rt, te::Vector2 end, float duration) {
    return te::Tween::to(
        rt, [rt] { return rt->screenPosition(); }, [rt](te::Vector2 p) { rt->setScreenPosition(p); }, end,
        duration);
}

}  // namespace

void Coin_Beizer::Awake() {
    _sequenceFinishAction = [this](PARTICLE& p) { Sequence_Finish(p); };
    const int n = PoolCount > 0 ? PoolCount : 0;
    // Index k ties the three lists together: particles[k], particle_Pool[k] and coin_startPos[k]
    // belong to the same coin, so they must keep the same size.
    particle_Pool.assign(static_cast<size_t>(n), {});
    coin_startPos.assign(static_cast<size_t>(n), {0, 0});
    particles.assign(static_cast<size_t>(n), {});
    if (!makeParticle) return;
    const te::GameObject* tpl = particleObj.get();
    const te::Vector3 scale = tpl ? tpl->transform().localScale() : te::Vector3(1);
    for (int k = 0; k < n; ++k) {
        te::GameObject& coin = makeParticle(gameObject());
        coin.setName(std::to_string(k));
        coin.transform().setLocalScale(scale);
        coin.setActive(false);
        particle_Pool[static_cast<size_t>(k)] = &coin;
        particles[static_cast<size_t>(k)] = PARTICLE{&coin, true};
    }
}

void Coin_Beizer::Respwan() {
    if (gameObject().activeInHierarchy()) Spwan_Particles();
}

void Coin_Beizer::Spwan_Particles() {
    if (gameObject().activeInHierarchy()) startRoutine(Burst());
}

void Coin_Beizer::Sequence_Finish(PARTICLE& obj) {
    if (te::GameObject* c = obj.coinObject.get()) c->setActive(false);
    obj.isAvail = true;
}

te::Vector2 Coin_Beizer::ownScreenPosition() const {
    // On the interface layer the screen-space canvas is its own camera: the widget's place is
    // already a screen point. A 3D object is projected through the world camera.
    if (auto* rt = getComponent<te::RectTransform>()) return rt->screenPosition();
    if (te::Camera* cam = worldCamera.get()) {
        const te::Vector3 p = cam->worldToScreenPoint(transform().position());
        return {p.x, p.y};
    }
    return {transform().position().x, transform().position().y};
}

// Screen length of one local unit along x, which turns the radius into screen points. If one unit
// covers 2 pixels, a radius of 50 becomes 100.
float Coin_Beizer::pixelsPerUnit() const {
    if (auto* rt = getComponent<te::RectTransform>()) {
        const te::UiFrame f = rt->frame();
        return glm::length(f.screenPoint({1, 0}) - f.screenPoint({0, 0}));
    }
    return 1;
}

te::Routine Coin_Beizer::Burst() {
    // The burst's centre on screen, and the pixels of one unit, which scale the ring's radius.
    centerPos = ownScreenPosition();
    const float unit = pixelsPerUnit();
    // Whole degrees: 7 coins stand 51° apart and leave a wider gap before the first.
    angleOffset = particleAmount != 0 ? static_cast<float>(360 / particleAmount) : 0.0f;
    // Walk the pool by slot; slots still flying from an earlier burst are skipped.
    const size_t length = particles.size();
    int launched = 0;
    // At most particleAmount coins start, and fewer if the pool runs out, since the slots are
    // walked once and busy ones are skipped.
    for (size_t i = 0; i < length && launched < particleAmount;) {
        PARTICLE& slot = particles[i];
        // 3.1
        if (!slot.isAvail) {
            ++i;
            continue;
        }
        // The angle follows the slot index, not the count launched.
        slot.isAvail = false;
        ++launched;
        // The step comes from a whole-number division: 12 coins are 30 degrees apart, so slot 3
        // sits at 90; 7 coins get 51 degrees, not 51.4.
        const float a = angleOffset * static_cast<float>(i) * 3.14159265358979f / 180.0f;
        const float r = te::Random::Range(_Min_Radius, _Max_Radius);
        coin_startPos[i] = centerPos + te::Vector2(std::cos(a), std::sin(a)) * r * unit;
        // 3.3
        te::GameObject* coin = slot.coinObject.get();
        auto* rt = coin ? coin->getComponent<te::RectTransform>() : nullptr;
        te::Sequence seq;
        if (rt) {
            rt->setScreenPosition(centerPos);
            coin->setActive(true);
            // The draws in the order radius, leg-1 duration and delay, leg-2 duration and delay.
            const float d1 = te::Random::Range(_Min_Expand_Duration, _Max_Expand_Duration);
            const float w1 = te::Random::Range(_Min_Expand_Dealy, _Max_Expand_Dealy);
            const float d2 = te::Random::Range(_Min_Dest_Duration, _Max_Dest_Duration);
            const float w2 = te::Random::Range(_Min_Dest_Dealy, _Max_Dest_Dealy);
            te::Vector2 dest = centerPos;
            // The destination is read once, at launch; a target that moves later is not followed.
            // Without one, the coin returns to the centre.
            if (te::GameObject* d = DestinationObj.get()) {
                if (auto* drt = d->getComponent<te::RectTransform>()) dest = drt->screenPosition();
            }
            seq = te::Sequence::create();
            seq.appendInterval(w1).append(moveTo(rt, coin_startPos[i], d1));
            seq.appendInterval(w2).append(moveTo(rt, dest, d2).setEase(te::Ease::InQuad));
            // Back to the pool when the flight ends; given before the sequence starts playing next frame.
            seq.onComplete([this, at = i] {
                // at is a copy, because i moves on while the coin flies.
                if (at < particles.size() && _sequenceFinishAction) _sequenceFinishAction(particles[at]);
            });
        }
        // Coins launch two frames apart: this wait and the one below.
        co_await te::endOfFrame();
        // With no sequence to call Sequence_Finish, the slot is given back here; otherwise it
        // would stay taken for good.
        if (!rt) Sequence_Finish(slot);  // nothing to fly
        // 3.7
        co_await te::endOfFrame();
        // The two waits above spread the launches over frames instead of starting all coins at
        // once.
        ++i;
    }
    // 4
    co_await te::nextFrame();
}

}  // namespace tessera
