// The scene: its objects, systems and the frame. Sections, in order:
//   registration of systems, objects and components; creation and destruction requests
//   the frame (step: input, fixed steps, updates, late updates, render, end of frame)
//   routines, delayed calls, destruction at the end of the frame, application pause and quit, queries
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Dispatcher.h"
#include "engine/core/RoutineTask.h"
#include "engine/core/StaticRegistry.h"

namespace te {

namespace {
Scene* g_current = nullptr;
uint64_t g_nextSerial = 0;
constexpr double kTimeEpsilon = 1e-9;  // sums of frame times are not exact

// The input module keeps its own pointer to the current scene's input (it sits below the scene).
void makeCurrent(Scene* s) {
    g_current = s;
    InputState::setCurrent(s ? &s->input() : nullptr);
}

}  // namespace

Scene* Scene::current() {
    return g_current;
}

Object* resolveObject(uint32_t slot, uint64_t serial) {
    Scene* s = g_current;
    if (!s || slot >= s->m_slots.size()) return nullptr;
    const Scene::Slot& sl = s->m_slots[slot];
    return sl.serial == serial ? sl.obj : nullptr;
}

Scene::Scene() {
    StaticRegistry::resetAll();
    makeCurrent(this);
}

Scene::~Scene() {
    Scene* previous = g_current;
    makeCurrent(this);  // hooks that run now must see this scene
    for (GameObject* go : m_objects)
        if (go && !go->m_transform.parent()) destroy(*go);
    processDestroys(true);
    for (GameObject* go : m_objects) delete go;  // none should be left; any that is still goes
    m_objects.clear();
    m_routines.clear();
    m_invokes.clear();
    m_systemsOrdered.clear();
    m_systemById.clear();
    m_systems.clear();
    makeCurrent(previous == this ? nullptr : previous);
}

size_t Scene::nextSystemId() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Scene::addSystem(size_t id, std::unique_ptr<SceneSystem> s) {
    SceneSystem* raw = s.get();
    m_systems.push_back(std::move(s));
    if (m_systemById.size() <= id) m_systemById.resize(id + 1, nullptr);
    m_systemById[id] = raw;
    m_systemsOrdered.push_back(raw);
    std::stable_sort(m_systemsOrdered.begin(), m_systemsOrdered.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
}

void Scene::registerObject(Object& o) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    o.m_slot = slot;
    o.m_serial = ++g_nextSerial;
    m_slots[slot] = {&o, o.m_serial};
}

void Scene::unregisterObject(Object& o) {
    if (o.m_slot && o.m_slot < m_slots.size() && m_slots[o.m_slot].obj == &o) {
        m_slots[o.m_slot] = {};
        m_freeSlots.push_back(o.m_slot);
    }
}

void Scene::registerComponent(Component& c) {
    registerObject(c);
    m_components.push_back(&c);
    m_componentSerials.push_back(c.m_serial);
    m_pendingStart.push_back(&c);  // serials grow, so the list stays in serial order
    c.m_inPending = true;
}

namespace {
bool bySerial(const Component* a, const Component* b) {
    return a->serial() < b->serial();
}
// Inserts in serial order; returns the position. Mostly an append: newer components have higher serials.
size_t insertBySerial(std::vector<Component*>& v, Component* c) {
    if (v.empty() || v.back()->serial() < c->serial()) {
        v.push_back(c);
        return v.size() - 1;
    }
    auto at = std::lower_bound(v.begin(), v.end(), c, bySerial);
    const size_t pos = static_cast<size_t>(at - v.begin());
    v.insert(at, c);
    return pos;
}
}  // namespace

void Scene::queueStart(Component& c) {
    if (c.m_inPending || c.m_started || c.m_destroying) return;
    c.m_inPending = true;
    // Where the full list of unstarted components would have it, so that Start keeps its order.
    if (insertBySerial(m_pendingStart, &c) <= m_pendingCursor && m_pendingCursor < m_pendingStart.size())
        ++m_pendingCursor;
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    GameObject& ref = *new GameObject(*this, std::move(name));
    registerObject(ref);
    m_objects.push_back(&ref);
    m_objectSerials.push_back(ref.m_serial);
    ++m_objectCount;
    if (parent) {
        ref.m_transform.m_parent = parent;
        parent->m_children.push_back(&ref.m_transform);
        ref.m_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return ref;
}

void Scene::destroy(GameObject& go, float delay) {
    if (delay > 0) {
        m_destroyQueue.push_back({Ref<GameObject>(&go), m_clock.time + delay});
        return;
    }
    go.m_destroying = true;
    m_destroyQueue.push_back({Ref<GameObject>(&go), 0});
}

void Scene::destroy(Component& c) {
    if (c.m_destroying) return;
    c.m_destroying = true;
    m_componentDestroyQueue.push_back(&c);
}

size_t Scene::routineCount() const {
    size_t n = 0;
    for (auto& t : m_routines) n += t->dead ? 0 : 1;
    return n;
}

// ---- the frame ----

void Scene::step(float frameDt) {
    Scene* previous = g_current;
    makeCurrent(this);
    m_inStep = true;
    if (frameDt < 0) frameDt = 0;
    m_clock.unscaledDeltaTime = frameDt;
    m_clock.realtime += frameDt;
    m_clock.deltaTime = std::min(frameDt, m_clock.maximumDeltaTime) * m_clock.timeScale;
    m_clock.time += m_clock.deltaTime;
    // The first frame has no history to average with.
    m_clock.smoothDeltaTime =
        m_clock.frameCount == 0
            ? m_clock.deltaTime
            : m_clock.smoothDeltaTime + (m_clock.deltaTime - m_clock.smoothDeltaTime) * Time::kSmoothWeight;
    ++m_clock.frameCount;

    // 0. work posted from other threads
    Dispatcher::drain();

    // 1. input
    m_input.beginFrame();
    for (const InputEvent& e : m_input.takeQueue()) {
        m_input.apply(e);
        for (size_t i = 0; i < m_systemsOrdered.size(); ++i)
            if (m_systemsOrdered[i]->onInput(e)) break;
    }

    // 2. fixed steps
    startPending();
    runFixedSteps();

    // 3. Update, routines, delayed calls, tweens
    startPending();
    runHook(m_updaters, Component::kNoUpdate, &Component::Update);
    runRoutines(false);
    runInvokes();
    forEachSystem([&](SceneSystem& s) { s.onUpdate(m_clock.deltaTime, m_clock.unscaledDeltaTime); });

    // 4. LateUpdate
    runHook(m_lateUpdaters, Component::kNoLateUpdate, &Component::LateUpdate);
    forEachSystem([](SceneSystem& s) { s.onLateUpdate(); });

    // 5. render
    forEachSystem([](SceneSystem& s) { s.onRender(); });

    // 6. end of frame
    runRoutines(true);
    forEachSystem([](SceneSystem& s) { s.onEndOfFrame(); });
    processDestroys(false);

    m_inStep = false;
    makeCurrent(previous ? previous : this);
}

void Scene::startPending() {
    // Start may add or enable components; those behind the cursor are picked up by this same pass.
    for (m_pendingCursor = 0; m_pendingCursor < m_pendingStart.size(); ++m_pendingCursor) {
        Component* c = m_pendingStart[m_pendingCursor];
        if (c->m_started || c->m_destroying || !c->m_awoken || !c->isActiveAndEnabled()) continue;
        c->m_started = true;
        // In the hook lists before its Start runs, as it was in the one list of every component.
        if (auto known = m_baseHooks.find(&typeid(*c)); known != m_baseHooks.end())
            c->m_flags |= known->second;
        if (!(c->m_flags & Component::kNoUpdate)) insertBySerial(m_updaters, c);
        if (!(c->m_flags & Component::kNoFixedUpdate)) insertBySerial(m_fixedUpdaters, c);
        if (!(c->m_flags & Component::kNoLateUpdate)) insertBySerial(m_lateUpdaters, c);
        c->Start();
    }
    m_pendingCursor = 0;
    std::erase_if(m_pendingStart, [](Component* c) {
        const bool waits = !c->m_started && !c->m_destroying && c->m_awoken && c->isActiveAndEnabled();
        if (!waits) c->m_inPending = false;
        return !waits;
    });
}

void Scene::runHook(std::vector<Component*>& list, uint8_t doneFlag, void (Component::*hook)()) {
    // Components started during the pass wait for the next one, as before.
    const size_t n = list.size();
    bool drop = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->m_flags & doneFlag) {
            drop = true;
            continue;
        }
        if (!c->m_enabled || !c->m_gameObject->m_activeInHierarchy) continue;
        (c->*hook)();
        if (c->m_flags & doneFlag) {
            drop = true;
            m_baseHooks[&typeid(*c)] |= doneFlag;  // the base version ran: the class does not override it
        }
    }
    if (drop) std::erase_if(list, [&](Component* c) { return (c->m_flags & doneFlag) != 0; });
}

void Scene::runFixedSteps() {
    m_accumulator += m_clock.deltaTime;
    while (m_accumulator + kTimeEpsilon >= m_clock.fixedDeltaTime) {
        const float dt = m_clock.fixedDeltaTime;
        m_accumulator -= dt;
        m_clock.fixedTime += dt;
        m_clock.inFixedStep = true;
        runHook(m_fixedUpdaters, Component::kNoFixedUpdate, &Component::FixedUpdate);
        forEachSystem([&](SceneSystem& s) { s.onFixedStep(dt); });
        m_clock.inFixedStep = false;
    }
}

// ---- routines ----

RoutineId Scene::startRoutine(Component& owner, Routine r) {
    if (!r.valid()) return {};
    // As in the engines this mirrors, an inactive object cannot start a routine.
    if (!owner.m_gameObject->m_activeInHierarchy || owner.m_destroying) return {};
    auto task = std::make_unique<RoutineTask>();
    task->top = r.release();
    task->top.promise().task = task.get();
    task->current = task->top;
    task->owner = &owner;
    task->ownerSerial = owner.serial();
    task->id = ++m_nextRoutineId;
    RoutineTask& t = *task;
    m_routines.push_back(std::move(task));
    const RoutineId id{t.id};
    resumeTask(t);
    return id;
}

void Scene::resumeTask(RoutineTask& t) {
    RoutineTask* outer = m_runningTask;
    m_runningTask = &t;
    t.running = true;
    t.wait = WaitKind::None;
    t.current.resume();
    t.running = false;
    m_runningTask = outer;
    if (t.top.done()) t.dead = true;
    if (t.error) {
        std::exception_ptr e = t.error;
        t.error = nullptr;
        t.dead = true;
        std::rethrow_exception(e);
    }
}

void Scene::killRoutinesOf(const Component& c) {
    for (auto& t : m_routines)
        if (t->owner == &c) t->dead = true;
}

void Scene::stopRoutine(const Component& owner, RoutineId id) {
    for (auto& t : m_routines)
        if (t->id == id.value && t->owner == &owner) t->dead = true;
}

bool Scene::isRoutineRunning(RoutineId id) const {
    for (auto& t : m_routines)
        if (t->id == id.value) return !t->dead;
    return false;
}

void Scene::runRoutines(bool endOfFrame) {
    const int frame = m_clock.frameCount;
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *m_routines[i];
        if (t.dead || t.running) continue;
        bool due = false;
        if (endOfFrame) {
            due = t.wait == WaitKind::EndOfFrame;
        } else if (t.suspendedFrame != frame) {  // never resume in the frame it suspended in
            switch (t.wait) {
                case WaitKind::GameTime:
                    due = m_clock.time + kTimeEpsilon >= t.until;
                    break;
                case WaitKind::RealTime:
                    due = m_clock.realtime + kTimeEpsilon >= t.until;
                    break;
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::Until:
                    due = !t.pred || t.pred();
                    break;
                default:
                    break;
            }
        }
        if (due && !t.dead) resumeTask(t);
    }
    // Frames of finished or stopped routines go now, except one still on the stack.
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineTask>& t) { return t->dead && !t->running; });
}

// ---- delayed calls ----

void Scene::addInvoke(Component& owner, std::string_view name, float delay, float rate,
                      std::function<void()> fn) {
    if (!fn) return;
    m_invokes.push_back({&owner, owner.serial(), std::string(name), m_clock.time + std::max(0.0f, delay),
                         rate, ++m_invokeOrder, std::move(fn)});
}

void Scene::cancelInvoke(const Component& owner, std::string_view name, bool all) {
    for (auto& inv : m_invokes)
        if (inv.owner == &owner && (all || inv.name == name)) inv.dead = true;
}

bool Scene::isInvoking(const Component& owner, std::string_view name) const {
    for (auto& inv : m_invokes)
        if (!inv.dead && inv.owner == &owner && inv.name == name) return true;
    return false;
}

void Scene::runInvokes() {
    // Due calls in order of due time, then of scheduling; a call scheduled now runs next pass.
    std::vector<size_t> due;
    for (size_t i = 0; i < m_invokes.size(); ++i)
        if (!m_invokes[i].dead && m_invokes[i].due <= m_clock.time + kTimeEpsilon) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (m_invokes[a].due != m_invokes[b].due) return m_invokes[a].due < m_invokes[b].due;
        return m_invokes[a].order < m_invokes[b].order;
    });
    std::vector<uint64_t> orders;
    for (size_t i : due) orders.push_back(m_invokes[i].order);
    for (uint64_t ord : orders) {
        auto it = std::find_if(m_invokes.begin(), m_invokes.end(),
                               [&](const Invocation& v) { return v.order == ord; });
        if (it == m_invokes.end() || it->dead) continue;
        std::function<void()> fn = it->fn;  // the vector may grow inside the call
        if (it->rate > 0) {
            it->due += it->rate;
        } else {
            it->dead = true;
        }
        fn();
    }
    std::erase_if(m_invokes, [](const Invocation& v) { return v.dead; });
}

// ---- destruction ----

namespace {
// Nulls the entries of `list` whose serial is in `gone`; `serials` holds the serial of each entry
// of `list` in ascending order.
template <class T>
void dropBySerial(std::vector<T*>& list, const std::vector<uint64_t>& serials, std::vector<uint64_t>& gone) {
    std::sort(gone.begin(), gone.end());
    size_t j = 0;
    for (size_t i = 0; i < list.size() && j < gone.size(); ++i) {
        while (j < gone.size() && gone[j] < serials[i]) ++j;
        if (j < gone.size() && gone[j] == serials[i]) {
            list[i] = nullptr;
            ++j;
        }
    }
    gone.clear();
}

// Drops the null entries of `list` and their serials.
template <class T>
void compactList(std::vector<T*>& list, std::vector<uint64_t>& serials) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (list[r]) {
            list[w] = list[r];
            serials[w] = serials[r];
            ++w;
        }
    list.resize(w);
    serials.resize(w);
}
}  // namespace

// Skips what an earlier root of the same pass already freed (it stays listed until buryFreed).
static void collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    if (go.isFreed()) return;
    out.push_back(&go);
    for (Transform* c : go.transform().children()) collectSubtree(c->gameObject(), out);
}

void Scene::processDestroys(bool everything) {
    // Hooks may destroy more; go on until nothing is due (bounded against runaway loops).
    for (int round = 0; round < 64; ++round) {
        std::vector<Component*> comps;
        comps.swap(m_componentDestroyQueue);
        for (Component* c : comps) removeComponentNow(*c);

        // Handles, not pointers: an object queued twice, or under an ancestor of the same batch, is
        // gone by the time its second entry comes up.
        std::vector<Ref<GameObject>> due;
        std::vector<PendingDestroy> keep;
        for (auto& p : m_destroyQueue) {
            if (!p.go) continue;
            if (everything || p.due <= m_clock.time + kTimeEpsilon)
                due.push_back(p.go);
            else
                keep.push_back(p);
        }
        m_destroyQueue.swap(keep);
        if (due.empty() && m_componentDestroyQueue.empty()) break;
        for (const Ref<GameObject>& ref : due)
            if (GameObject* go = ref.get()) freeObject(*go);
        buryFreed();
    }
    if (m_componentsDirty) {
        compactList(m_components, m_componentSerials);
        compactList(m_objects, m_objectSerials);
        m_componentsDirty = false;
    }
}

void Scene::removeComponentNow(Component& c) {
    if (resolveObject(c.m_slot, c.m_serial) != &c) return;
    killRoutinesOf(c);
    cancelInvoke(c, {}, true);
    if (c.m_enabledCalled) {
        c.m_enabledCalled = false;
        c.OnDisable();
    }
    if (c.m_awoken) c.OnDestroy();
    c.m_subscriptions.clear();
    unregisterObject(c);
    std::replace(m_components.begin(), m_components.end(), &c, static_cast<Component*>(nullptr));
    for (auto* list : {&m_pendingStart, &m_updaters, &m_fixedUpdaters, &m_lateUpdaters})
        std::erase(*list, &c);
    m_componentsDirty = true;
    auto& list = c.m_gameObject->m_components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Scene::freeObject(GameObject& root) {
    std::vector<GameObject*> objs;
    collectSubtree(root, objs);
    for (GameObject* go : objs) go->m_destroying = true;
    // Disable first (top down), then OnDestroy, then free.
    for (GameObject* go : objs) {
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component& c = *go->m_components[i];
            c.m_destroying = true;
            killRoutinesOf(c);
            cancelInvoke(c, {}, true);
            if (c.m_enabledCalled) {
                c.m_enabledCalled = false;
                c.OnDisable();
            }
        }
    }
    for (GameObject* go : objs)
        for (size_t i = 0; i < go->m_components.size(); ++i)
            if (go->m_components[i]->m_awoken) go->m_components[i]->OnDestroy();
    for (GameObject* go : objs) forEachSystem([&](SceneSystem& s) { s.onObjectDestroyed(*go); });

    // The root leaves its parent's children in buryFreed, in one pass per parent.
    if (Transform* parent = root.m_transform.m_parent) m_detachFrom.push_back(parent);
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->m_components) {
            c->m_subscriptions.clear();
            unregisterObject(*c);
            c->m_freed = true;
            m_freedComponentSerials.push_back(c->m_serial);
        }
        unregisterObject(*go);
        go->m_freed = true;
        m_freedObjectSerials.push_back(go->m_serial);
        m_graveyard.emplace_back(go);
        --m_objectCount;
    }
    m_componentsDirty = true;
}

void Scene::buryFreed() {
    if (m_graveyard.empty()) return;
    dropBySerial(m_components, m_componentSerials, m_freedComponentSerials);
    for (auto* list : {&m_pendingStart, &m_updaters, &m_fixedUpdaters, &m_lateUpdaters})
        std::erase_if(*list, [](Component* c) { return c->m_freed; });
    dropBySerial(m_objects, m_objectSerials, m_freedObjectSerials);
    std::sort(m_detachFrom.begin(), m_detachFrom.end());
    m_detachFrom.erase(std::unique(m_detachFrom.begin(), m_detachFrom.end()), m_detachFrom.end());
    for (Transform* parent : m_detachFrom) {
        if (parent->gameObject().m_freed) continue;
        std::erase_if(parent->m_children, [](Transform* t) { return t->gameObject().m_freed; });
    }
    m_detachFrom.clear();
    // Children first would not matter: nothing below a freed root is reachable any more.
    for (auto& go : m_graveyard) {
        go->m_transform.m_children.clear();
        go->m_transform.m_parent = nullptr;
    }
    m_graveyard.clear();
}

// ---- application state ----

void Scene::applicationPause(bool paused) {
    Scene* previous = g_current;
    makeCurrent(this);
    m_paused = paused;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_awoken && c->m_gameObject->m_activeInHierarchy) c->OnApplicationPause(paused);
    }
    forEachSystem([&](SceneSystem& s) { s.onApplicationPause(paused); });
    makeCurrent(previous ? previous : this);
}

void Scene::applicationQuit() {
    Scene* previous = g_current;
    makeCurrent(this);
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_awoken && c->m_gameObject->m_activeInHierarchy) c->OnApplicationQuit();
    }
    forEachSystem([](SceneSystem& s) { s.onApplicationQuit(); });
    makeCurrent(previous ? previous : this);
}

// ---- queries ----

static GameObject* findIn(GameObject& go, std::string_view name, bool hiddenToo) {
    if (!hiddenToo && !go.activeInHierarchy()) return nullptr;
    if (go.name() == name) return &go;
    for (Transform* c : go.transform().children())
        if (GameObject* f = findIn(c->gameObject(), name, hiddenToo)) return f;
    return nullptr;
}

static GameObject* findFromRoots(const std::vector<GameObject*>& objects, std::string_view name,
                                 bool hiddenToo) {
    for (GameObject* go : objects)
        if (go && !go->transform().parent())
            if (GameObject* f = findIn(*go, name, hiddenToo)) return f;
    return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
    return findFromRoots(m_objects, name, false);
}

GameObject* Scene::findAny(std::string_view name) const {
    return findFromRoots(m_objects, name, true);
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* go : m_objects)
        if (go && !go->transform().parent()) out.push_back(go);
    return out;
}

}  // namespace te
