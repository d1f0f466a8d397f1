#include "level/hold_Gesture_Sequence.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Image.h"

namespace tessera {

namespace {

const te::Vector3 kHandDown{0, 0, 24};

// The ring's scale from `from` (when given) to `end`; the ring's own transform owns the tween.
te::Tween ringScale(te::GameObject& ring, float end, float duration) {
    te::Transform* t = &ring.transform();
    return te::Tween::to(
        &ring, [t] { return t->localScale(); }, [t](te::Vector3 v) { t->setLocalScale(v); }, te::Vector3(end),
        duration);
}

te::Tween ringAlpha(te::Image& img, float end, float duration) {
    return te::Tween::to(
        &img, [&img] { return img.alpha(); }, [&img](float a) { img.setAlpha(a); }, end, duration);
}

void setShown(const te::Ref<te::Image>& img, bool on) {
    if (te::Image* i = img.get()) i->gameObject().setActive(on);
}

}  // namespace

void hold_Gesture_Sequence::OnEnable() {
    Play();
}

void hold_Gesture_Sequence::OnDisable() {
    // Back to the first frame, delay included, so the next show starts from the beginning.
    mySequence.rewind();
    mySequence.kill();
}

void hold_Gesture_Sequence::OnDestroy() {
    mySequence.kill();
}

void hold_Gesture_Sequence::Play() {
    mySequence.kill();
    mySequence = te::Sequence::create();
    switch (type) {
        case GESTURETYPE::TAP:
            buildTap(0.9f, 0.02f, 0.02f, 0.5f, 1.0f);
            break;
        case GESTURETYPE::HOLD:
            buildTap(1.3f, 0.7f, 0.5f, 1.8f, 4.0f);
            break;
        case GESTURETYPE::TAP_FIXED:
            buildTapFixed();
            break;
    }
    mySequence.setIgnoreTimeScale(true);
    // Each run is built afresh when the last one ends: the hint loops while its object is active.
    mySequence.onComplete([this] {
        if (gameObject().activeInHierarchy()) Play();
    });
}

void hold_Gesture_Sequence::buildTap(float holdDelay, float growTime, float alphaTime, float holdTime,
                                     float endScale) {
    const float s = sequenceSpeed;
    te::GameObject* hand = handObject.get();
    te::GameObject* ring = ringObject.get();
    te::Image* img = ringImage.get();
    // The finger comes down.
    mySequence.appendInterval(holdDelay * s);
    if (hand) mySequence.append(te::TransformTween::localRotate(hand->transform(), kHandDown, 0.5f * s));
    // The ring appears under it.
    if (ring)
        mySequence.append(ringScale(*ring, 1.0f, growTime * s).from(te::Vector3(0)));
    else
        mySequence.appendInterval(growTime * s);
    if (img) mySequence.join(ringAlpha(*img, 1.0f, alphaTime * s));
    // Held.
    if (ring)
        mySequence.append(ringScale(*ring, 1.001f, holdTime * s));
    else
        mySequence.appendInterval(holdTime * s);
    // Released: the ring spreads and fades while the hand lifts.
    if (ring)
        mySequence.append(ringScale(*ring, endScale, 0.7f * s));
    else
        mySequence.appendInterval(0.7f * s);
    if (img) mySequence.join(ringAlpha(*img, 0.0f, 0.7f * s));
    if (hand) mySequence.join(te::TransformTween::localRotate(hand->transform(), te::Vector3(0), 0.5f * s));
    mySequence.appendCallback([r = ringObject] {
        if (te::GameObject* g = r.get()) g->transform().setLocalScale(te::Vector3(0));
    });
}

void hold_Gesture_Sequence::buildTapFixed() {
    const float s = sequenceSpeed;
    // Each loop starts from the unpressed picture at full size.
    for (const auto* r : {&spr1, &spr2})
        if (te::Image* i = r->get()) i->transform().setLocalScale(te::Vector3(1));
    setShown(spr1, true);
    setShown(spr2, false);
    // A press, forth and back.
    if (te::Image* i = spr1.get())
        mySequence.append(te::TransformTween::scale(i->transform(), te::Vector3(0.15f), s)
                              .setRelative()
                              .setEase(te::Ease::OutSine)
                              .setLoops(2, te::LoopType::Yoyo));
    else
        mySequence.appendInterval(2 * s);
    mySequence.appendCallback([a = spr1, b = spr2] {
        setShown(a, false);
        setShown(b, true);
    });
    // The ring shrinks away; this part is not scaled by the speed.
    if (te::GameObject* ring = ringObject.get())
        mySequence.append(ringScale(*ring, 0.01f, 0.3f));
    else
        mySequence.appendInterval(0.3f);
}

}  // namespace tessera
