#pragma once
// The scene: owns every object, component and engine system, and runs the frame.
//
// One Scene::step(frameDt):
//   0. posted main-thread work runs
//   1. input events of the frame reach the input state and the systems (UI hit testing)
//   2. fixed steps from the accumulator: FixedUpdate, then each system's onFixedStep (physics)
//   3. Start of new components, Update, routines, delayed calls, systems' onUpdate (tweens)
//   4. LateUpdate, systems' onLateUpdate
//   5. systems' onRender
//   6. end-of-frame routines, systems' onEndOfFrame, destroyed objects go
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace te {

struct RoutineTask;

class Scene {
public:
    /// Creates a scene, makes it current and resets every class-wide field.
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene the static helpers (Time, Random, Input) read; the newest live one.
    static Scene* current();

    /// Creates an active object under parent (the root when null).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Destroys an object and its children at the end of this frame (or after `delay` seconds).
    void destroy(GameObject& go, float delay = 0);
    /// Destroys one component at the end of this frame.
    void destroy(Component& c);

    /// Runs one frame; frameDt is real seconds since the last frame.
    void step(float frameDt);
    /// Sends OnApplicationPause to every component and system.
    void applicationPause(bool paused);
    /// Sends OnApplicationQuit to every component and system; later steps still run if called.
    void applicationQuit();
    bool paused() const { return m_paused; }

    Clock& clock() { return m_clock; }
    Random& random() { return m_random; }
    InputState& input() { return m_input; }

    /// The system of type T, created on first use.
    template <class T>
    T& system() {
        const size_t id = systemId<T>();
        if (id < m_systemById.size() && m_systemById[id]) return *static_cast<T*>(m_systemById[id]);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        addSystem(id, std::move(s));
        return ref;
    }
    /// The system of type T if it exists.
    template <class T>
    T* findSystem() const {
        const size_t id = systemId<T>();
        return id < m_systemById.size() ? static_cast<T*>(m_systemById[id]) : nullptr;
    }

    /// First active object with this name (depth first from the roots), or nullptr.
    GameObject* find(std::string_view name) const;
    /// The same, hidden objects included (windows wait inactive until shown).
    GameObject* findAny(std::string_view name) const;
    /// Objects without a parent, in creation order.
    std::vector<GameObject*> roots() const;
    /// Number of live objects (including those destroyed this frame).
    size_t objectCount() const { return m_objectCount; }
    size_t componentCount() const { return m_components.size(); }
    size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend Object* resolveObject(uint32_t, uint64_t);
    friend uint32_t objectSlot(const Object*);

    struct Slot {
        Object* obj = nullptr;
        uint64_t serial = 0;
    };
    struct Invocation {
        Component* owner;
        uint64_t ownerSerial;
        std::string name;
        double due;
        float rate;  // < 0: once
        uint64_t order;
        std::function<void()> fn;
        bool dead = false;
    };
    struct PendingDestroy {
        Ref<GameObject> go;
        double due;
    };

    // A small number per system type, so that components reach their system (once per object
    // made) by indexing instead of hashing a type name.
    static size_t nextSystemId();
    template <class T>
    static size_t systemId() {
        static const size_t id = nextSystemId();
        return id;
    }
    void addSystem(size_t id, std::unique_ptr<SceneSystem> s);
    void registerObject(Object& o);
    void unregisterObject(Object& o);
    void registerComponent(Component& c);
    /// Lists a component that may now get its Start (enabled, or its object activated).
    void queueStart(Component& c);
    void startPending();
    void runHook(std::vector<Component*>& list, uint8_t doneFlag, void (Component::*hook)());
    void runFixedSteps();
    void runRoutines(bool endOfFrame);
    void resumeTask(RoutineTask& t);
    void runInvokes();
    void processDestroys(bool everything);
    void freeObject(GameObject& go);
    void buryFreed();
    void removeComponentNow(Component& c);
    void killRoutinesOf(const Component& c);
    RoutineId startRoutine(Component& owner, Routine r);
    void stopRoutine(const Component& owner, RoutineId id);
    bool isRoutineRunning(RoutineId id) const;
    void addInvoke(Component& owner, std::string_view name, float delay, float rate,
                   std::function<void()> fn);
    void cancelInvoke(const Component& owner, std::string_view name, bool all);
    bool isInvoking(const Component& owner, std::string_view name) const;
    template <class F>
    void forEachSystem(F&& f) {
        // By index: a system made on first use inside a phase joins the list while it is walked.
        for (size_t i = 0; i < m_systemsOrdered.size(); ++i) f(*m_systemsOrdered[i]);
    }

    Clock m_clock;
    Random m_random;
    InputState m_input;
    double m_accumulator = 0;
    bool m_paused = false;
    bool m_inStep = false;

    std::vector<Slot> m_slots{1};  // slot 0 is never used
    std::vector<uint32_t> m_freeSlots;
    // Objects are owned through this list (deleted by buryFreed or the destructor): a map from
    // pointer to owner cost a cache miss or two per object made or freed.
    std::vector<GameObject*> m_objects;  // creation order; null once freed
    // Serials of the entries of m_objects and m_components (ascending, as both are in creation
    // order), and of those freed in this destroy pass: buryFreed finds the freed entries by
    // merging the two lists instead of reading every live object, which is out of the caches.
    std::vector<uint64_t> m_objectSerials, m_componentSerials;
    std::vector<uint64_t> m_freedObjectSerials, m_freedComponentSerials;
    size_t m_objectCount = 0;

    std::vector<Component*> m_components;  // registration order; null once removed
    // Components that may get their Start soon, in registration (serial) order. One that cannot
    // (disabled, or on an inactive object) leaves the list until it is enabled or activated: a
    // board of thousands of hidden cells would otherwise be walked twice a frame.
    std::vector<Component*> m_pendingStart;
    size_t m_pendingCursor = 0;  // the entry startPending is at; inserts before it move it on
    // Started components that may override Update, FixedUpdate or LateUpdate, in registration
    // order; one leaves a list for good once the base version of that hook has run.
    std::vector<Component*> m_updaters, m_fixedUpdaters, m_lateUpdaters;
    // Per component class, the hooks it was seen to leave to the base version: later components of
    // that class skip those lists, rather than each being called once to find out.
    std::unordered_map<const std::type_info*, uint8_t> m_baseHooks;
    bool m_componentsDirty = false;

    std::vector<std::unique_ptr<RoutineTask>> m_routines;
    uint64_t m_nextRoutineId = 0;
    RoutineTask* m_runningTask = nullptr;

    std::vector<Invocation> m_invokes;
    uint64_t m_invokeOrder = 0;

    std::vector<PendingDestroy> m_destroyQueue;
    // Objects freed in this destroy pass: kept alive until the scene's lists are compacted once,
    // so that tearing down a board of thousands of cells costs one pass, not one per cell.
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<Transform*> m_detachFrom;
    std::vector<Component*> m_componentDestroyQueue;

    std::vector<std::unique_ptr<SceneSystem>> m_systems;
    std::vector<SceneSystem*> m_systemsOrdered;
    std::vector<SceneSystem*> m_systemById;  // by systemId; null where none was made
};

}  // namespace te
